#pragma once
// Records what a hand-file reader would show in the "Error list" window.

#include "program/hands/HandSet.h"

#include <QStringList>

namespace qm {

class FakeHandErrorList : public ErrorListWindow {
public:
    void ShowErrorList(const QString& text) override { shown << text; }
    QStringList shown;
};

}  // namespace qm
