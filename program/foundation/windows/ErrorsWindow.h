#pragma once
// The resizable "Error list" that the hand-record reader fills.

#include "program/foundation/windows/TextListWindow.h"

namespace qm {

// "Error list": shows a text with an OK button.
class frmErrors : public TextListWindow {
    Q_OBJECT
public:
    explicit frmErrors(QWidget* parent = nullptr);
    void Initialise(const QString& text);
};

}  // namespace qm
