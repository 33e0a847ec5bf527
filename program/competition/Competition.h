#pragma once
// The competition: the event's format (pairs, individual or teams; whether North-
// South and East-West are numbered apart; how numbers run across sections), its
// sessions and sections with their movements, its team list and the per-event
// options that the rest of the program reads and writes. One instance lives for
// the whole run and is reset in place by SetFormat.

#include "program/competition/CompetitorID.h"
#include "program/competition/KeyedList.h"
#include "program/competition/MasterPoints.h"
#include "program/competition/Neighbours.h"
#include "program/competition/Sections.h"
#include "program/competition/Team.h"
#include "program/foundation/CompetitionView.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Registry.h"
#include "program/foundation/TeamsScoring.h"

#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QObject;

namespace qm {

class cResult;
class cCompTypeRegSettings;
class EditBox;
class EventNotifier;
class GridCells;

// What a competition is built with. The results container, the membership front
// end and the main window come later in start-up and are attached when they exist.
struct CompetitionServices {
    Registry* registry = nullptr;            // required: the per-user settings
    MasterPointHost* calculators = nullptr;  // the master-point calculator host, may be absent
};

class cCompetition final : public CompetitionView {
public:
    explicit cCompetition(CompetitionServices services);
    ~cCompetition() override;
    cCompetition(const cCompetition&) = delete;
    cCompetition& operator=(const cCompetition&) = delete;

    void AttachResults(cResult* results) { results_ = results; }
    void AttachMembership(Membership* membership) { membership_ = membership; }
    void AttachMainWindow(MainWindowHooks* mainWindow) { mainWindow_ = mainWindow; }
    // Where a change of the competition's type is announced; none: kept apart.
    void AttachNotifier(EventNotifier* notifier) { notifier_ = notifier; }
    // Tells the main window the format, the sessions or the sections changed (an event
    // read whole); nothing while none is attached.
    void NoteFormatChange() const;
    // Tells an open result-entry window (through the notifier) that the competition's
    // type, sessions or sections changed; nothing while none is attached.
    void NoteTypeChange() const;
    cResult* Results() const { return results_; }

    // ---- Public option fields ----
    bool P2POptionsViewed = false;
    bool IsRateable = false;
    QString GoverningBodyAcronym;
    bool SwissLastRound = false;
    KeyedList<TeamPtr> AllTeams;
    int NameFormat = 7;
    bool TransferSurname = false;
    bool IsHandicapped = false;
    bool AdditiveHandicaps = false;
    bool BarometerEntryOrder = false;
    bool ACBLPairsScoring = false;
    bool RecordInDatabase = false;
    bool IncludeInHandicaps = false;
    TeamsScoring TeamsScoringMethod = TeamsScoring::kAddThenImp;
    int SwissTeamsMaxRematches = 0;
    bool QualiFinal = false;
    bool EnoughBoardsForMasterPoints = false;

    // ---- Format and options ----
    bool Stratified() const;
    void SetStratified(bool value);
    int TeamMovementOptions() const { return teamMovementOptions_; }
    void SetTeamMovementOptions(int value);
    // Refused once results exist; otherwise rebuilds the format.
    void SetFormat(bool individual, bool forcedMitchell, int pairsPerTeam, int numberOfTeams);
    QString CompetitorTitle(bool longForm) const;
    bool Individual() const override { return individual_; }
    bool ForcedMitchell() const override { return forcedMitchell_; }
    // A change of scheme gives every team its default members for the new scheme.
    void SetForcedMitchell(bool value);
    int PairsPerTeam() const { return pairsPerTeam_; }
    bool IsTeams() const { return pairsPerTeam_ >= 1; }
    void NoLongerTeams() { pairsPerTeam_ = 0; }
    bool UseFullNames() const { return NameFormat != 1 && NameFormat != 9; }
    void ResetCompSpecificOptions();
    QObject* MPCalculator() const;
    void CheckFormat(bool individual, bool forcedMitchell, int numberOfSections, bool uniqueNumbers) const;
    QString Name() const { return name_; }
    void SetName(const QString& text) { name_ = text.trimmed(); }
    QDate compDate() const;
    void SetCompDate(const QDateTime& date);
    QString GetDescriptiveName(bool html, bool includeDate) const;
    bool IsShortCompetition() const { return true; }

    // ---- Sessions and sections ----
    qint16 NumberOfSections(qint16 session) const override;
    void SetNumberOfSections(int session, int n);
    qint16 NumberOfSessions() const override { return static_cast<qint16>(sessions_.size()); }
    cSessionInfo& GetSession(int n);
    const cSessionInfo& GetSession(int n) const;
    // Appends a session; a null one is created with as many sections as the last.
    // Raises, changing nothing, past the sessions an event holds (kMaxSessions).
    void AddSession(SessionPtr& session);
    void DeleteLastSession();
    void UndoAddSession() { DeleteLastSession(); }
    // Raises, changing nothing, past the sessions or sections an event holds.
    void MakeSureSectionExists(int session, int section);
    bool MultiSectionInAnySession() const;
    int MaxSectionNo() const;
    void AddNewSection(int session);
    // Keeps sections 1 to n of the session. In a one-session event the teams of the
    // sections dropped go with them.
    void DeleteSectionsAfter(int session, int n);
    // Takes back sections just added to the session, down to n, leaving the numbering
    // scheme as it is; section n gets back the movement it had (a Swiss pairs field
    // gave half its tables to the section added after it). The teams made for them
    // (those of the dropped sections beyond the first teamsBefore of the list) go too.
    void UndoAddSections(int session, int n, const MovementPtr& movementBefore, int teamsBefore);
    void SetMovement(int section, int session, const MovementPtr& movement);
    // The section's movement in the session, held by the section (null when none).
    const MovementPtr& GetMovement(int section, int session) const;
    MovementPtr GetOldMovement(int session, int section) const;
    void clearOldMovements();
    MovementKind MovementType() const;
    void EnsureValidMovementsAllSections();
    bool ValidMasterPointsIn(int session, int section) const;
    void SetValidMasterPointsIn(int session, int section, bool value);
    std::vector<cCompetitorID> AllMissingCompetitors(int session) const;
    void SetAllMissingCompetitors(int session, const std::vector<cCompetitorID>& competitors);
    // A competitor's number typed for the session's movements: read as
    // ReadCompetitorText reads it, and refused unless some competitor of the session has
    // it (one seated by a movement, or one marked missing from it).
    Figure<cCompetitorID> ReadSessionCompetitor(const QString& text, int session) const;

    // ---- Numbering ----
    int MakeSectionAndNumber(int section, int number) const;
    // Inline for numbers joined as (section - 1) x 1000 + number: scoring asks it for
    // every line.
    void SplitOutSectionAndNumber(int number, int session, int& section, int& numberWithinSection) const
    {
        if (!uniqueNumbers_) {
            section = number / 1000 + 1;
            numberWithinSection = number % 1000;
            return;
        }
        FindSectionOfUniqueNumber(number, session, section, numberWithinSection);
    }
    int GetPlayersSection(int number, int session) const
    {
        int section = 0;
        int within = 0;
        SplitOutSectionAndNumber(number, session, section, within);
        return section;
    }
    int GetRawPairNumber(int number) const;
    int CompetitorNumberFromSectionAndNumber(int number) const;
    // A competitor number as a section's movement gives it (its bare number within the
    // section, or one already joined with a section) joined with that section; an
    // empty seat (below 1) stays as it is.
    int InSection(int section, int number) const;
    cCompetitorID MakeCompetitorID(int section, int number, bool ew) const;
    bool UniqueNumbersAcrossSections() const override { return uniqueNumbers_; }
    void SetUniqueNumbersAcrossSections(bool value);
    int NextPairNo(int number, bool ew) const;
    int PreviousPairNo(int number, bool ew) const;
    bool IsValidCompetitorNo(int number, bool ew) const;
    QString CompetitorIDString(int number, bool ew, int flags, const QString& noCompetitor) const;
    int MaxCompetitorNo() const { return uniqueNumbers_ ? 9999 : 999; }
    QString CompetitorNoFormatReminder() const;
    // A typed competitor number read whole within the competition's limits (the box or
    // cell is never rewritten); nullopt while nothing is typed or when the text reads as
    // no number. Side 0: the direction is typed as a suffix; 1 North-South; 2 East-West.
    std::optional<cCompetitorID> ParseCompetitorInput(EditBox& box, bool& busy, int side) const;
    std::optional<cCompetitorID> ParseCompetitorCell(GridCells& grid, int row, int column, int side) const;
    // A competitor's number typed for a side, read whole within the competition's limits
    // (the text is never rewritten): the identity, or why the text is refused. An empty
    // text is refused too; callers that allow one test for it first.
    Figure<cCompetitorID> ReadCompetitorText(const QString& text, int side) const;
    // The identity for a value from the number-entry filter (negative when an
    // East-West suffix was typed).
    std::optional<cCompetitorID> CompetitorFromEnteredValue(int value, int side) const;
    bool DistinctSections() const;
    // The results container's current session, 1 without one.
    qint16 CurrentSession() const override;
    // The results container's scoring method, match points without one.
    ScoringMethod Scoring() const override;
    // The program-wide decimal places of scores, which the main window sets.
    qint16 RoundingDecimals() const override { return roundingDecimals_; }
    void SetRoundingDecimals(qint16 decimals) { roundingDecimals_ = decimals; }
    // Decimals of IMP averages (cross-IMPs and datums), 0 to 4; a value outside is
    // brought to the nearer end.
    qint16 IMPRoundingDecimals() const { return impRoundingDecimals_; }
    void SetIMPRoundingDecimals(qint16 decimals)
    {
        impRoundingDecimals_ = decimals < 0 ? 0 : decimals > 4 ? 4 : decimals;
    }

    // ---- Teams ----
    void AddTeam(const TeamPtr& team);
    int MaxTeamNo() const;
    int NumberOfTeams(int session, int section) const;
    void SetNumberOfTeams(int session, int section, int count);
    // Adds a team with default members to the section under the section's next number
    // that no team holds, so a number freed by a team taken out is used again; returns it.
    // Raises, adding none, when the section holds as many teams as a section may.
    int AddNextTeam(int session, int section);
    // Makes a team with default members for the section of the session and adds it.
    TeamPtr AddTeamToSection(int session, int section, int teamNumber);
    // The section of the session a team plays in: every question of a team's section
    // comes here. With section letters its number says; with numbers running on across
    // sections the section whose draw seats the team does.
    int GetTeamsSection(int teamNumber, int session) const;
    // Takes one team out of the list (nothing when there is no such team).
    void RemoveTeam(int teamNumber);
    // With numbers running on across sections, a team added since its section was drawn
    // has no number of its own to show its section. The results file keeps each section's
    // team count: given those counts (index = section), the session's undrawn teams are
    // placed so that each section holds its count again.
    void PlaceUndrawnTeams(int session, const std::vector<int>& sectionCounts);
    std::vector<TeamPtr> TeamsInSection(int session, int section) const;
    // The teams of one section of the session (section 0: every team) in the order of
    // their numbers. A section's teams are numbered from 1 within it, or run on from the
    // section before when numbers are unique across sections.
    std::vector<TeamPtr> TeamsByNumber(int session, int section) const;
    // Whether the team takes part in the session: it has a seat in the session's
    // match-play movement, or in a threesome of the session before that spans both.
    // A team joins a Swiss event from the session it is added for and leaves it from
    // the session it is withdrawn for; a movement that seats no teams by number
    // (round robins) takes every team with a member pair in it.
    bool TeamPlaysInSession(int teamNumber, int session) const;
    // Whether the team played an earlier session but has left the event by this one:
    // it keeps its place in the standings to date, marked as withdrawn.
    bool TeamWithdrawnBy(int teamNumber, int session) const;
    // Through an index of competitor to team, made afresh after any change of teams.
    TeamPtr FindTeamContaining(int competitorNumber) const;
    // A team's members changed: the index is made afresh at the next look-up.
    void TeamMembershipChanged() const { teamIndexStale_ = true; }
    TeamPtr Team(int teamNumber) const;
    void ArchiveTeamList(BinaryWriter& out, int fileVersion) const;
    void RestoreTeamList(BinaryReader& in, int fileVersion, bool merge);
    int DefaultRoundsPerMatch(int options) const;
    bool IsSwiss() const { return IsTeams() ? IsSwissTeams() : IsSwissPairs(); }
    bool IsSwissPairs() const;
    bool IsVPdSwissPairs() const;
    bool IsSwissTeams() const;

    // ---- Movement queries ----
    void SetDefaultBoardsPerSet(int n) { defaultBoardsPerSet_ = n; }
    int DefaultBoardsPerSet() const { return defaultBoardsPerSet_; }
    bool BoardsPerSetKnown() const;
    cBoardRange BoardRangeInfo(int section, int session, int board, int box) const;
    int MinBoardsPerOpponent(int session, int section) const;
    int TablesInPlay(int session, int section, bool countPartTables) const;
    int MaxTablesInSection(int section, int firstSession, int lastSession) const;
    cIntegerList BoxNos(int session, bool withExtraBoxes) const;
    int MaxMovementBox(int session) const;
    int MaxRoundsInSectionInSession(int section, int session) const;
    int BoxPlayedBy(int number, bool ew, int session) const;
    bool SessionComplete(int session, bool& previousThreesomesIncomplete) const;
    int FirstIncompleteSessionInSection(int section, bool& previousThreesomesIncomplete) const;
    CompetitorIDCollection CompetitorsInMovement(int session, int section) const;
    SeatingFormat MovementFormat(int section, int session) const;
    QString GetMovementDescription(int session) const;

    // Creates an empty team of this competition.
    TeamPtr NewTeam() const;

private:
    int AddTeamAfterLast(int session, int section);
    // A team number taken out or added anew is no longer one made here for a section.
    void ForgetTeamsSection(int teamNumber);
    // Unique numbers, by section of the session: the teams its draw seats that no earlier
    // section's draw seats, ascending.
    static std::vector<std::vector<int>> OwnDrawnTeams(const cSessionInfo& session);
    // The teams, from the first-th of the list on, that play in a section of the
    // session after n (asked before those sections go).
    std::vector<int> TeamsOfSectionsAfter(int session, int n, int first) const;
    // Unique numbers: the section of a team that no draw of the session seats.
    static int UndrawnTeamsSection(const std::vector<std::vector<int>>& own, int teamNumber);
    // Unique numbers: the section whose competitors include the number (1 when none do).
    void FindSectionOfUniqueNumber(int number, int session, int& section, int& numberWithinSection) const;
    void SetUpFormat(bool individual, bool forcedMitchell, int pairsPerTeam, int numberOfTeams);
    void ReadSettings();
    int SideCode(bool ew) const;
    // Whether a box of this side takes an "NS" or "EW" suffix (a forced Mitchell's either-side box).
    bool EntryTakesDirection(int side) const;
    qint16 EntrySections() const { return uniqueNumbers_ ? qint16(0) : static_cast<qint16>(MaxSectionNo()); }
    int HighestNumberInSection(int session, int section, bool ew) const;
    bool FullMovement() const { return MovementType() == MovementKind::kFullCards; }
    const cSectionInfo& SectionOf(int session, int section) const;
    MovementView& MovementOf(int session, int section) const;
    cCompTypeRegSettings TypeSettings() const;
    bool ExtendedOption(const QString& code) const;

    CompetitionServices services_;
    cResult* results_ = nullptr;
    Membership* membership_ = nullptr;
    MainWindowHooks* mainWindow_ = nullptr;
    EventNotifier* notifier_ = nullptr;

    bool individual_ = false;
    bool forcedMitchell_ = false;
    int pairsPerTeam_ = 0;
    bool uniqueNumbers_ = true;
    QString name_;
    int defaultBoardsPerSet_ = 0;
    int teamMovementOptions_ = 0;
    qint16 roundingDecimals_ = 4;
    qint16 impRoundingDecimals_ = 0;
    std::vector<SessionPtr> sessions_;

    // Competitor number -> the first team in AllTeams that holds it.
    void RebuildTeamIndex() const;
    mutable std::unordered_map<int, std::weak_ptr<CompetitionTeam>> teamIndex_;
    mutable bool teamIndexStale_ = true;
    mutable int teamIndexSize_ = -1;
    mutable bool teamIndexForced_ = false;
    // (session, team) -> section, for teams made here for a section that no draw seats yet.
    std::map<std::pair<int, int>, int> teamSections_;
};

}  // namespace qm
