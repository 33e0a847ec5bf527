#pragma once
// The Score Calculator: the director builds a contract and result by clicking or
// by single keys and sees North-South's score. It serves a result cell modally
// (ScoreCalculatorHost::SetTextboxFromDialog), writing the contract back into the
// cell, and the Tools menu as a free-standing calculator that stays open.
//
// Keys act on release, before the controls see them: C, D, H clubs to hearts, T no
// trumps (no key picks spades: S is the declarer South), N, S, E, W the declarer,
// Alt+1 to Alt+7 the level, "*" steps the doubling, "+", "-" and "=" start the
// result, B starts and ends editing the board number.

#include <QDialog>
#include <QPointer>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qm {

class DialogRunner;
class EditBox;
class ScoreTextParser;
struct CalculatorContract;

class ScoreCalculator : public QDialog {
    Q_OBJECT
public:
    explicit ScoreCalculator(QWidget* parent = nullptr);

    // True while the dialog serves a result cell: the next successful Score clears
    // it and hides the dialog.
    bool HideWhenScoreClicked = false;
    // The score of the last successful Score click; -9999 while a cell's use has none.
    qint16 FinalNSScore = 0;
    // The contract and result of the last successful Score click ("4S-2 E").
    QString ContractAndResult;

    // Selects the vulnerability button of the board.
    void SelectVulnerabilityForBoard(qint16 board);
    // Puts the board number into its box and selects the board's vulnerability.
    void SetBoardNumber(qint16 board);
    // Sets the buttons from a result cell's text.
    void PresetFrom(const QString& cell);
    // What the buttons show, and setting them.
    CalculatorContract Shown() const;
    void Show(const CalculatorContract& contract);

    bool EditingBoardNumber() const { return editingBoard_; }
    // True once the window was closed (not hidden by a Score).
    bool WasClosed() const { return closed_; }

    void reject() override;

    std::array<QRadioButton*, 8> Level{};  // 1 to 7 (0 unused)
    std::array<QRadioButton*, 5> Suit{};   // clubs, diamonds, hearts, spades, no trumps
    QCheckBox* Doubled;
    QCheckBox* Redoubled;
    std::array<QRadioButton*, 4> By{};  // North, South, East, West
    QRadioButton* LoveAll;
    QRadioButton* NSVul;
    QRadioButton* EWVul;
    QRadioButton* GameAll;
    QLineEdit* Outcome;
    QPushButton* ScoreIt;
    QLabel* ScoreBox;

    // Runs f; a failure is shown in the score box instead of leaving the slot.
    template <class F>
    void ShowingFailures(F&& f) noexcept;
    QLineEdit* BoardNoDisplay;
    QLabel* BoardNoPrompt;

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ScoreClicked();
    void BoardNumberChanged();
    void StartBoardEditing();
    void EndBoardEditing();
    void KeyReleased(int key, const QString& text, Qt::KeyboardModifiers modifiers);
    void StartOutcome(const QString& sign);

    QButtonGroup* levels_;
    QButtonGroup* suits_;
    QButtonGroup* declarers_;
    QButtonGroup* vulnerability_;
    bool busy_ = false;
    bool editingBoard_ = false;
    bool closed_ = false;
    const QEvent* releaseSeen_ = nullptr;
};

// The one calculator of the program: created on first use, hidden by a Score from a
// cell, destroyed when closed, so that the next use starts with no button selected.
class ScoreCalculatorHost {
public:
    ScoreCalculatorHost(DialogRunner& dialogs, ScoreTextParser& parser);
    ~ScoreCalculatorHost();
    ScoreCalculatorHost(const ScoreCalculatorHost&) = delete;
    ScoreCalculatorHost& operator=(const ScoreCalculatorHost&) = delete;

    // Opens the calculator over owner, preset from the box's text with the board's
    // vulnerability. When the director scores, the box gets the contract and result
    // and the answer is true; closing the calculator leaves the box as it was.
    bool SetTextboxFromDialog(EditBox& box, qint16& boardNo, QWidget* owner);
    // Shows the free-standing calculator (which stays open after scoring) with the
    // vulnerability of the last board parsed.
    ScoreCalculator& ShowFreeStanding(QWidget* owner);

    // The calculator while it exists, else null.
    ScoreCalculator* Window() const { return window_; }

private:
    ScoreCalculator& Load(QWidget* owner);

    DialogRunner& dialogs_;
    ScoreTextParser& parser_;
    QPointer<ScoreCalculator> window_;
};

}  // namespace qm
