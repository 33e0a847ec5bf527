#pragma once
// The draw of a teams session, as the teams wizard hands it to the movement: its
// matches with their teams, tables and board sets, and whether the session is a
// round robin (perhaps a Thurner) instead.
//
// A board set is a block of consecutive boards played together at a table in one
// round: with s boards a set, set k holds boards (k - 1) x s + 1 to k x s.

#include "program/movements/TeamMeetings.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class cCompetition;
class cIntegerList;
class CompetitionTeam;

// One match of the draw. Positions are numbered from 1; reading one the match does
// not hold raises "Subscript out of range".
struct cMatchInitialiser {
    std::vector<int> Teams;      // two teams, or three in a threesome
    std::vector<int> Tables;     // the table of each position (pair slot), ascending
    std::vector<int> BoardSets;  // the set of each round of a two-team match, or of each table of a threesome's groups
    int boxNo = 0;               // the board box the boards come from, 0 for the first
    int SectionNo = 1;
    int SessionNo = 1;

    int TeamNumber(int position) const { return At(Teams, position); }
    int tableNo(int position) const { return At(Tables, position); }
    int BoardSet(int position) const { return At(BoardSets, position); }
    bool HasPosition(int position) const { return position >= 1 && position <= static_cast<int>(Tables.size()); }
    int LargestTableNo() const;
    bool IsTeamsThreesome() const { return Teams.size() == 3; }
    int NumberOfBoardSets() const { return static_cast<int>(BoardSets.size()); }

    // Sets the teams (team3 of 1 or more makes a threesome), the tables from
    // firstTable on, skipping the reserved ones, and consecutive board sets from
    // firstBoardSet: one a round of a match, three for a threesome (a set for each
    // table of a group of three, every group playing the same three). Returns the
    // first table after the match's tables.
    int DefaultSetup(const cCompetition& competition, int firstTable, int firstBoardSet, int boardSetsPerMatch,
                     int team1, int team2, int team3, const cIntegerList* reserved);
    // The team at a position; null when the competition has no such team.
    std::shared_ptr<CompetitionTeam> Team(const cCompetition& competition, int position) const;
    // A copy in box 0.
    cMatchInitialiser Clone() const;

    // "3 v 8", "1 v 2 v 5".
    QString Protagonists() const;
    // Board sets first, first + 1, ... keeping their count.
    void SetConsecutiveBoardSets(int first);
    // The boards as shown: "1-24", "A:17-32", "1-8, 17-24", "5, 9".
    QString Boards(int boardsPerMatch, int boardSetsPerMatch, bool longThreesomes) const;

    // The three edits of the draw list. Each raises a user error (source
    // "cMatchInitialiser") for what it cannot take and then leaves the match as it was.
    // The boards of a number list as read ("1-12, 25-36"), in the order typed: whole
    // sets, each from its first board, as many sets as the match has.
    void BoardSetsFromBoards(const QList<int>& boards, int boardsPerMatch, int boardSetsPerMatch, bool longThreesomes);
    // The tables of a number list as read ("3-4", "5,7"), as many as the match has;
    // kept in order of number.
    void ChangeTables(const QList<int>& tables);
    // Teams such as "3 v 8" or "1 v 2 v 5", each a team of the match's section and,
    // when the draw names the teams it seats (a later Swiss session's ranking, which
    // leaves a withdrawn team out), one of those.
    void ResetProtagonists(const cCompetition& competition, const QString& text,
                           const std::vector<int>* drawnTeams = nullptr);

    // The boards of one set: boards per match over its sets for a match; for a
    // threesome the boards per match with long threesomes, else half of them
    // (rounded half to even, at least 1). The draw distributes boards with it too.
    static int MatchSetSize(int boardsPerMatch, int boardSetsPerMatch, bool threesome, bool longThreesomes);

private:
    static int At(const std::vector<int>& items, int position);
};

// The boards one match of a draw plays in one round: a block of consecutive boards of
// one box, as the draw list shows them.
struct DrawnBoards {
    size_t match = 0;  // the match's place in the draw, from 0
    int round = 1;
    int box = 0;
    int first = 1;
    int last = 1;
};

// What the draw of a later Swiss session is made from: the teams to draw in ranking
// order (a team added in the wizard last), how often each two have met and each has
// sat in a threesome, and the tables a threesome that goes on from the session
// before keeps.
struct SwissDrawBasis {
    std::vector<int> ranking;
    TeamMeetings met;
    int maxRematches = 0;
    std::vector<int> reservedTables;
    std::vector<int> added;  // teams the competition gained for this draw
    // The meetings beyond the limit that the draw made from it could not avoid.
    std::vector<std::pair<int, int>> rematches;
};

struct cTeamMovementInitialiser {
    std::vector<cMatchInitialiser> Matches;  // in draw order
    int SectionNo = 1;
    int SessionNo = 1;
    bool RoundRobin = false;
    bool IsThurner = false;  // a round robin played as a Thurner
    // Match play: the boards each match plays; round robin: the boards in circulation.
    int BoardsPerMatch = 0;
    int MaxBoardsPerBox = 24;  // the highest board number of one board box
    // A later Swiss session's draw: a team added or withdrawn is drawn again from it.
    std::optional<SwissDrawBasis> Basis;
    // The teams the matches name.
    int NumberOfTeams() const;
    // The teams of the drawn section in the session: those of the ranking in a
    // later Swiss session, else every team of the section in the competition.
    int NumberOfTeams(const cCompetition& competition) const;
    // Their numbers, in number order.
    std::vector<int> TeamNumbers(const cCompetition& competition) const;
    // The largest table of any match; 0 without matches.
    int LargestTableNo() const;

    // Replaces the matches by the default draw: 1 v 2, 3 v 4, ... with the last three
    // of an odd number of teams as a threesome. Without competitors the teams meet in
    // number order; otherwise in the order of the teams holding the given competitors
    // (one a team, in ranking order), and the tables of a long threesome of section
    // 1's current movement are kept free.
    void SetToDefault(const cCompetition& competition, int roundsPerMatch, bool roundRobin,
                      const std::vector<int>& rankedCompetitors = {});
    // The draw of a later Swiss session from its basis: the ranking paired as
    // DrawNextRound pairs it, the basis's reserved tables kept free; the rematches it
    // could not avoid are noted in the basis.
    void DrawFromBasis(const cCompetition& competition, int roundsPerMatch);
    // A copy for editing; the box limit is left at its default.
    cTeamMovementInitialiser Clone() const;
    // Adds a team to the section (or drops its last, while more than two are left)
    // and redraws as match play. In a later Swiss session the new team joins the
    // ranking's end and the draw is made again from the ranking.
    void AddTeam(cCompetition& competition, int roundsPerMatch);
    void DropLastTeam(cCompetition& competition, int roundsPerMatch);
    // A later Swiss session withdraws any team from its draw, while more than two
    // are left, and draws again from the ranking; the team stays in the competition
    // for the sessions it played, unless it was added for this draw. Otherwise only
    // the last team can go (DropLastTeam).
    void DropTeam(cCompetition& competition, int team, int roundsPerMatch);
    // Whether DropTeam takes the team.
    bool CanDropTeam(const cCompetition& competition, int team) const;
    // Gives each match its own boards, a set for each round of a two-team match,
    // starting a new box at board 1 when a match does not fit below highestBoard.
    void DistributeBoards(int boardsPerMatch, int roundsPerMatch, bool longThreesomes, int highestBoard);
    // Raises "Team n is drawn in more than one match." for the first team drawn twice.
    void Validate() const;

    // The blocks of boards every match plays in every round: a two-team match one set
    // a round, a threesome all of its sets in each of its two rounds.
    std::vector<DrawnBoards> BoardBlocks(int roundsPerMatch, bool longThreesomes) const;
    // Boards of one box that two matches play in sets of different sizes, which no
    // movement can number: the message naming them, "" when there are none.
    QString BoardsOfTwoSizes(int roundsPerMatch, bool longThreesomes) const;
    // Boards a match plays beyond the highest board of a box (MaxBoardsPerBox), which
    // nobody has: the message naming the match and its boards as the draw list shows
    // them, "" when every match's boards lie within a box.
    QString BoardsBeyondTheBox(int roundsPerMatch, bool longThreesomes) const;
    // Boards of one box that two matches play in the same round, which needs
    // duplicated boards: the message naming them, "" when there are none.
    QString BoardsSharedInARound(int roundsPerMatch, bool longThreesomes) const;

private:
    // 1 v 2, 3 v 4, ... of the teams in the given order, the last three of an odd
    // number as a threesome, skipping the reserved tables.
    void PairInOrder(const cCompetition& competition, int roundsPerMatch, bool roundRobin,
                     const std::vector<int>& teams, const cIntegerList& reserved);
};

}  // namespace qm
