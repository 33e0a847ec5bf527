#pragma once
// The result entry window: the list of a board's lines with one text box floating
// over the cell being edited, the board box, the session scroll bar, the sections
// list and Done. Every key passes the window's filter before the controls see it;
// what the keys and controls do is EntryController's.

#include "program/entry/EntryController.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;

namespace qm {

class Prompter;

class EnterResultsWindow : public QWidget, private EntryView {
public:
    // Opens the Score Calculator over a result cell's editor.
    using CalculatorOpener = std::function<void(EditBox& editor, qint16& board, QWidget* owner)>;

    EnterResultsWindow(EntryServices services, Prompter& prompter, CalculatorOpener calculator = {},
                       QWidget* parent = nullptr);

    EntryController& controller() { return *controller_; }
    // Shows the controller's state in the controls.
    void Sync();
    // The competition's format or sections changed: columns and sections list follow.
    void CompetitionTypeChanged();
    // The scoring method changed: the points headings follow.
    void NoteScoringMethod(ScoringMethod scoring);

    QTableWidget* resultList() const { return resultList_; }
    QLineEdit* inputBox() const { return inputBox_; }
    QLineEdit* boardNumber() const { return boardNumber_; }
    QLabel* errorMessage() const { return errorMessage_; }
    QComboBox* sectionsList() const { return sectionsList_; }
    QPushButton* doneButton() const { return done_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool Visible() const override { return isVisible(); }
    void FocusEditor() override { focusEditorPending_ = true; }
    void FocusBoardBox() override;
    void OpenScoreCalculator(EditBox& editor, qint16& board) override;
    void HideWindow() override { hide(); }

    // Runs a controller call under the window's guard and shows the result.
    template <typename F>
    void Run(F&& f);
    EntryFocus FocusOf(QObject* watched) const;
    // The controller's editor takes the text box's text and selection.
    void TakeEditorText();

    Prompter& prompter_;
    CalculatorOpener calculator_;
    std::unique_ptr<EntryController> controller_;
    bool syncing_ = false;
    bool focusEditorPending_ = false;
    bool lostFocusPending_ = false;

    QLabel* boardOrRound_;
    QLineEdit* boardNumber_;
    QScrollBar* sessionScroll_;
    QLabel* lSession_;
    QComboBox* sectionsList_;
    QTableWidget* resultList_;
    QLineEdit* inputBox_;
    QLabel* errorMessage_;
    QLabel* precedentPrompt_;
    QLabel* indicator_;
    QCheckBox* showLeads_;
    QLabel* hoverLabel_;
    QPushButton* done_;
};

}  // namespace qm
