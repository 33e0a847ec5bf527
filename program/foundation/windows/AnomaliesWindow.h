#pragma once
// The two windows that show the director a list of text: the anomalies noted during
// scoring, gravest first and coloured by the gravest, with OK and Cancel; and the
// resizable "Error list" that the hand-record reader fills. In both the list grows
// with the window and the OK button keeps its place by the lower right corner.

#include "program/foundation/Anomalies.h"
#include "program/foundation/SizeMonitor.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace qm {

class DialogRunner;

// A resizable window holding one read-only text box and an OK button.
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

// "Anomalies noted during scoring." over the program's anomalies list. OK clears
// the list's Cancelled flag and Cancel sets it; either closes the window.
class AnomaliesWindow : public TextListWindow {
    Q_OBJECT
public:
    // Empties its list box whenever the list is cleared, for as long as it lives.
    explicit AnomaliesWindow(Anomalies& anomalies, QWidget* parent = nullptr);
    ~AnomaliesWindow() override;

    // Writes the items into the list and colours it by the gravest item.
    void MakeDisplayList();
    // Shows the window modally, with Cancel only while the list wants it.
    int ShowModal(DialogRunner& runner);

    QPushButton* cancelButton() const { return cancel_; }

private:
    Anomalies& anomalies_;
    QPushButton* cancel_;
};

// "Error list": shows a text with an OK button.
class frmErrors : public TextListWindow {
    Q_OBJECT
public:
    explicit frmErrors(QWidget* parent = nullptr);
    void Initialise(const QString& text);
};

}  // namespace qm
