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
class QMenu;
class QPushButton;
class QScrollBar;
class QTableWidget;

namespace qm {

class DialogRunner;
class Prompter;

class EnterResultsWindow : public QWidget, private EntryView, private BoxChooser, private AwardsDialog {
    Q_OBJECT
public:
    // Opens the Score Calculator over a result cell's editor.
    using CalculatorOpener = std::function<void(EditBox& editor, qint16& board, QWidget* owner)>;

    EnterResultsWindow(EntryServices services, Prompter& prompter, CalculatorOpener calculator = {},
                       QWidget* parent = nullptr);

    EntryController& controller() { return *controller_; }
    // The dialogs the line commands open run through this; none: they are cancelled.
    void SetDialogRunner(DialogRunner* dialogs) { dialogs_ = dialogs; }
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
    QCheckBox* showLeadsBox() const { return showLeads_; }
    // The pop-up menus: "Floater" over a line, "FloaterNoHit" over the headings.
    QMenu* lineMenu() const { return mnuFloater_; }
    QMenu* headingMenu() const { return mnuFloatNoHit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool Visible() const override { return isVisible(); }
    void FocusEditor() override { focusEditorPending_ = true; }
    void FocusBoardBox() override;
    void FocusBesideTable(bool forward) override;
    void OpenScoreCalculator(EditBox& editor, qint16& board) override;
    void HideWindow() override { hide(); }
    std::optional<BoxChoice> ChooseBox(const BoxChoiceRequest& request) override;
    bool AskAwards(int board, const QString& description, int ns, int ew, int south, int west, cScoreLine& line,
                   std::array<qint16, 4>& codes) override;

    void BuildMenus();
    // A right button released over a row (0: the headings) at a point of the window.
    void ShowLineMenu(int row, const QPoint& at);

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
    DialogRunner* dialogs_ = nullptr;
    cCompetition* competition_ = nullptr;
    cResult* result_ = nullptr;
    ScoreTextParser* scoreText_ = nullptr;
    QMenu* mnuFloater_ = nullptr;
    QMenu* mnuFloatNoHit_ = nullptr;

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
