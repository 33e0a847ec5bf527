#pragma once
// A resizable window holding one read-only text box and an OK button: the list
// grows with the window and the OK button keeps its place by the lower right corner.

#include "program/foundation/SizeMonitor.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace qm {

class TextListWindow : public QDialog {
    Q_OBJECT
public:
    QPlainTextEdit* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }

protected:
    TextListWindow(const QString& title, const QString& listName, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

    SizeMonitors monitors_;
    QPlainTextEdit* list_;
    QPushButton* ok_;
};

}  // namespace qm
