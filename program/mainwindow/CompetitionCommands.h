#pragma once
// The commands that set up and look after the competition as a whole: result
// entry with the boards per set, the names and handicaps buttons, deleting a board,
// the membership check and the handicap commands of the Tools menu, the
// Competition menu's name, teams and strata, the options behind the three
// "&Options" items and the director's adjustments. Most open a window of the
// names subsystem or the options dialog, then bring the main window up to date.

#include <QString>

#include <optional>

namespace qm {

class CommandContext;
class MainState;
class MenuBarModel;
enum class ScoringMethod;

// The main window's own windows these commands open.
class CompetitionWindows {
public:
    virtual ~CompetitionWindows() = default;
    // The boards-per-set question with the buttons of common sizes: nothing when
    // cancelled, 0 for Unknown.
    virtual std::optional<int> AskBoardsPerSet() = 0;
    // Result entry over the current session, shown without waiting, at its first
    // incomplete board.
    virtual void OpenResultEntry() = 0;
    // The director's adjustments, the list refreshed, shown without waiting.
    virtual void ShowAdjustments() = 0;
    // The tag of the board list's selected item ("session!label"); "" when none.
    virtual QString SelectedBoardTag() const = 0;
};

// Until the window connects them: nothing is asked or shown.
class NoCompetitionWindows : public CompetitionWindows {
public:
    std::optional<int> AskBoardsPerSet() override { return std::nullopt; }
    void OpenResultEntry() override {}
    void ShowAdjustments() override {}
    QString SelectedBoardTag() const override { return {}; }
};

class CompetitionCommands {
public:
    CompetitionCommands(MainState& host, const CommandContext& context) : host_(host), context_(context) {}

    // Registers the commands; those that open the names windows or the options once
    // the main window has connected them.
    void RegisterCommands(MenuBarModel& menus);

    // "More &Scores" and "Input &Results".
    void DoDataEntry();
    // "&Names".
    void GetPairNames();
    // "Handicaps".
    void EditHandicapsButton();
    // "Review  &handicaps".
    void ReviewHandicaps();
    // "Check names against current &Membership list".
    void CheckMembers();
    // "E&venwright settings".
    void EvenwrightSettings();
    // "Competition &Name".
    void CompetitionName();
    // "&Team names".
    void TeamNames();
    // "Str&ata".
    void Strata();
    // The three "&Options" items.
    void Options();
    // Board "&Delete" and the board list's Delete key, for the item with this tag.
    void DeleteBoard(const QString& tag);

    // The handicap list; complain refuses with a message when it has nobody to
    // list, rescore rescores afterwards when results exist.
    void EditHandicaps(bool complain, bool rescore);
    // The scoring method, and under IMPs the IMP method; the menus follow and
    // results are rescored.
    void SetScoringMethod(ScoringMethod method, int impMethod);

private:
    bool ResultsExist() const;
    // Competitors over all sessions: flags 2 named, 4 named or played.
    bool AnyCompetitors(int flags) const;
    void Rescore() const;
    void RescoreIfResults() const;

    MainState& host_;
    const CommandContext& context_;
};

}  // namespace qm
