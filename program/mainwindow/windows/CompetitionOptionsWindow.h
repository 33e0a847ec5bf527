#pragma once
// "Competition options": a tab strip of nine pages over the dialog's state
// (CompetitionOptions). Each control of the state's table is one widget named after
// it; a change by the director goes to the state, and then every widget shows the
// state again. OK closes the window only when the state stored everything; the
// window is hidden, not destroyed, between uses.

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

class QTabWidget;
class QPushButton;

namespace qm {

class CompetitionOptions;
class Prompter;

class frmCompetitionOptions : public QDialog {
    Q_OBJECT
public:
    frmCompetitionOptions(CompetitionOptions& state, Prompter& prompter, QWidget* parent = nullptr);

    CompetitionOptions& State() { return state_; }
    // The widget of a control of the state's table, or the OK or Cancel button
    // (nullptr for an unknown name).
    QWidget* Control(const QString& name) const { return widgets_.value(name); }
    QTabWidget* TabStrip1 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;

    // Every widget shows the state.
    void Refresh();

private:
    CompetitionOptions& state_;
    Prompter& prompter_;
    QHash<QString, QWidget*> widgets_;
    QList<QWidget*> typed_;  // the boxes a director types into
    bool refreshing_ = false;

    void BuildPages();
    QWidget* MakeControl(const QString& name);
    // Runs the director's change guarded, then shows the state.
    template <class F>
    void Run(F&& change);
    void ShowControl(const QString& name);
    // Greys OK while a box holds a text that is refused.
    void GreyOk();
    void OK_Click();
    void Cancel_Click();
};

}  // namespace qm
