#pragma once
// The row of controls above the panes, without widgets: boards per set, the
// competition date with its weekday and day buttons, the section selector and the
// number-of-boards list of the current section's movement. The window shows these
// fields and hands every change and click to the handlers here; a handler writes the
// fields back with the populating flag set, so that the window's change handlers,
// called again by the write, do nothing.

#include "program/movements/Movement.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace qm {

class MainState;

class HeaderControls {
public:
    explicit HeaderControls(MainState& state) : state_(state) {}
    HeaderControls(const HeaderControls&) = delete;
    HeaderControls& operator=(const HeaderControls&) = delete;

    // The boards per set stay within these; "+" at the top and "-" at 0 change nothing.
    static constexpr int kMaxBoardsPerSet = 99;
    // What GetDefaultTotalBoards answers while the list offers none.
    static constexpr int kDefaultTotalBoards = 26;

    // Set while the program writes the controls for its own purposes: the change
    // handlers do nothing meanwhile. The result views' section commands share it.
    bool& PopulatingControls() { return *populating_; }
    void SharePopulatingFlag(bool& flag) { populating_ = &flag; }

    // ---- What the window shows ----
    QString bpsText = QStringLiteral("?");
    int bpsCaret = 1;
    bool BpsFrameVisible = true;
    bool TotalBoardsFrameVisible = false;
    QString dateText;
    QString dowText;
    bool dayButtonsVisible = true;
    QStringList sectionEntries;  // "A Section", "B Section", ...
    int sectionIndex = -1;       // -1: nothing selected
    bool sectionSelectorVisible = false;
    bool nmlPromptVisible = false;
    BoardCountList NoOfBoards;

    // Why the typed boards per set or date were refused when their box was left; the
    // event keeps its value meanwhile. Empty when they read.
    QString bpsRefusal;
    QString dateRefusal;

    // ---- Boards per set ----
    // The box's text after a change, with the caret, kept as typed.
    void bps_Change(const QString& text, int caret);
    // Leaving the box: a count from 1 up is stored; any other text is refused.
    void bps_Commit();
    void bpsUp_Click() { StepBoardsPerSet(1); }
    void bpsDown_Click() { StepBoardsPerSet(-1); }

    // ---- The date ----
    // Shows the date, time cut off, with the day buttons and no weekday of another
    // date, without running the change handler.
    void ShowCompetitionDate(const QDate& date);
    // The box's text after a change: a date shows its weekday and the day buttons; any
    // other text blanks the weekday and hides the buttons. Nothing is stored yet.
    void CompetitionDate_Change(const QString& text);
    // Leaving the box: a date is stored; a text that is no date is refused with a
    // warning, and the event keeps its date.
    void CompetitionDate_LostFocus();
    void Earlier_Click() { StepDate(-1); }
    void Later_Click() { StepDate(1); }
    // A typed date by the locale's date rules (its short numeric form with a year of
    // two or four digits, its other forms) or in the program's own, "Mar 5, 2012" or
    // "2012-03-05"; invalid when it is none of them. A two-digit year is taken within
    // the hundred years that end a few years after today.
    static QDate ParseDate(const QString& text, const QLocale& locale, const QDate& today);

    // ---- Number of boards ----
    // An entry of the list chosen: the current section's movement takes its count;
    // "Change" opens the board-set sizes and shows the list again.
    void NoOfBoards_Click(int index);
    // The count of the chosen entry while the list is shown; otherwise 26.
    int GetDefaultTotalBoards() const;
    // Fills the list from a movement, or empties it for none.
    void FillNoOfBoards(const cMovement* movement);

private:
    // ParseDate under the program's locale and clock.
    QDate ParseTypedDate(const QString& text) const;
    // The weekday of a date and the day buttons; blank and hidden for no date.
    void ShowWeekday(const QDate& date);
    void StepBoardsPerSet(int step);
    void StepDate(int days);

    MainState& state_;
    bool ownFlag_ = false;
    bool* populating_ = &ownFlag_;
};

}  // namespace qm
