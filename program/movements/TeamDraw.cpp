// The teams draw as the director edits it: the default draw, the boards each match
// plays, and the three texts of a match that the draw list retypes.
#include "program/movements/TeamMovementInitialiser.h"

#include "program/competition/Competition.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace qm {

namespace {

const QString kMatchInitialiserSource = QStringLiteral("cMatchInitialiser");
const QString kTeamDrawSource = QStringLiteral("cTeamMovementInitialiser");

Error TeamDrawMatchRefusal(const QString& message)
{
    return Error::User(kMatchInitialiserSource, message);
}

int TeamDrawRounded(double value)
{
    return RoundToInt16(value, kTeamDrawSource);
}

std::vector<int> TeamDrawConsecutive(int first, int count)
{
    std::vector<int> sets(static_cast<size_t>(std::max(count, 0)));
    for (size_t k = 0; k < sets.size(); ++k)
        sets[k] = first + static_cast<int>(k);
    return sets;
}

bool TeamDrawIsConsecutive(const std::vector<int>& sets)
{
    for (size_t k = 1; k < sets.size(); ++k)
        if (sets[k] != sets.front() + static_cast<int>(k))
            return false;
    return true;
}

}  // namespace

// ---- One match ----

int cMatchInitialiser::MatchSetSize(int boardsPerMatch, int boardSetsPerMatch, bool threesome, bool longThreesomes)
{
    if (threesome && longThreesomes)
        return std::max(boardsPerMatch, 1);
    // Both the draw list and the board distribution use this size, so the boards a
    // threesome is given are the boards the list shows.
    const double divisor = threesome ? 2.0 : std::max(boardSetsPerMatch, 1);
    return std::max(TeamDrawRounded(boardsPerMatch / divisor), 1);
}

int cMatchInitialiser::DefaultSetup(const cCompetition& competition, int firstTable, int firstBoardSet,
                                    int boardSetsPerMatch, int team1, int team2, int team3,
                                    const cIntegerList* reserved)
{
    Teams = team3 >= 1 ? std::vector<int>{team1, team2, team3} : std::vector<int>{team1, team2};
    const int pairs = competition.PairsPerTeam();
    // A threesome needs one and a half tables a team, in groups of three tables. The
    // three tables of a group play a set each; with more than two pairs a team every
    // group plays the same three sets, as every table of a two-team match plays the
    // same boards, so the threesome's boards fit a box as the match's do.
    const int tables = team3 >= 1 ? TeamDrawRounded(pairs * 3 / 2.0) : pairs;
    BoardSets = TeamDrawConsecutive(firstBoardSet, team3 >= 1 ? 3 : boardSetsPerMatch);
    Tables.clear();
    int t = firstTable;
    for (int k = 0; k < tables; ++k) {
        while (reserved && reserved->Contains(ToInt16(t, kMatchInitialiserSource)))
            ++t;
        Tables.push_back(t);
        ++t;
    }
    return t;
}

std::shared_ptr<CompetitionTeam> cMatchInitialiser::Team(const cCompetition& competition, int position) const
{
    return competition.Team(TeamNumber(position));
}

cMatchInitialiser cMatchInitialiser::Clone() const
{
    cMatchInitialiser copy = *this;
    copy.boxNo = 0;
    return copy;
}

QString cMatchInitialiser::Protagonists() const
{
    QStringList numbers;
    for (int team : Teams)
        numbers << QString::number(team);
    return numbers.join(QStringLiteral(" v "));
}

void cMatchInitialiser::SetConsecutiveBoardSets(int first)
{
    BoardSets = TeamDrawConsecutive(first, NumberOfBoardSets());
}

QString cMatchInitialiser::Boards(int boardsPerMatch, int boardSetsPerMatch, bool longThreesomes) const
{
    const int size = MatchSetSize(boardsPerMatch, boardSetsPerMatch, IsTeamsThreesome(), longThreesomes);
    const QString prefix = SectionPrefix(boxNo);
    if (BoardSets.empty())
        return prefix;
    const auto first = [&](int set) { return FirstOfBlock(ToInt16(set, kMatchInitialiserSource), ToInt16(size)); };
    if (TeamDrawIsConsecutive(BoardSets)) {
        const int total = NumberOfBoardSets() * size;
        const int from = first(BoardSets.front());
        if (total == 1)
            return prefix + QString::number(from);
        return prefix + QString::number(from) + u'-' + QString::number(from + total - 1);
    }
    QStringList pieces;
    for (int set : BoardSets) {
        const int from = first(set);
        pieces << (size == 1 ? QString::number(from) : QString::number(from) + u'-' + QString::number(from + size - 1));
    }
    return prefix + pieces.join(QStringLiteral(", "));
}

void cMatchInitialiser::BoardSetsFromBoards(const QList<int>& boards, int boardsPerMatch, int boardSetsPerMatch,
                                            bool longThreesomes)
{
    const int size = MatchSetSize(boardsPerMatch, boardSetsPerMatch, IsTeamsThreesome(), longThreesomes);
    const int expected = NumberOfBoardSets();
    std::vector<int> sets;
    for (qsizetype at = 0; at < boards.size(); at += size) {
        const int from = boards[at];
        // A set is named by its boards from its first: "2-5" is no set of four.
        if (from < 1 || (from - 1) % size != 0)
            throw TeamDrawMatchRefusal(QStringLiteral("Illegal first board of set"));
        for (int k = 1; k < size; ++k)
            if (at + k >= boards.size() || boards[at + k] != from + k)
                throw TeamDrawMatchRefusal(QStringLiteral("Board set does not contain %1 boards").arg(size));
        if (static_cast<int>(sets.size()) + 1 > expected)
            throw TeamDrawMatchRefusal(QStringLiteral("Too many board sets defined (expected %1)").arg(expected));
        sets.push_back(BlockNumber(ToInt16(from), ToInt16(size)));
    }
    if (static_cast<int>(sets.size()) < expected)
        throw TeamDrawMatchRefusal(QStringLiteral("Not enough board sets defined (expected %1)").arg(expected));
    BoardSets = std::move(sets);
}

void cMatchInitialiser::ChangeTables(const QList<int>& tables)
{
    if (tables.size() != static_cast<qsizetype>(Tables.size()))
        throw TeamDrawMatchRefusal(QStringLiteral("Wrong number of tables (expected %1 for this match).")
                                       .arg(static_cast<int>(Tables.size())));
    Tables.assign(tables.begin(), tables.end());
    std::sort(Tables.begin(), Tables.end());
}

void cMatchInitialiser::ResetProtagonists(const cCompetition& competition, const QString& text,
                                          const std::vector<int>* drawnTeams)
{
    // A blank between two digits leaves two numbers: "1 2" is neither team 1 nor 12.
    static const QRegularExpression split(QStringLiteral("[0-9]\\s+[0-9]"));
    if (const QRegularExpressionMatch blank = split.match(text); blank.hasMatch())
        throw TeamDrawMatchRefusal(QStringLiteral("Invalid team number ") + blank.captured());
    QString compact = text;
    compact.remove(u' ');
    compact = compact.toLower().replace(QStringLiteral("v."), QStringLiteral("v"));
    const QStringList parts = compact.split(u'v');
    const bool threesome = IsTeamsThreesome();
    if (!threesome && parts.size() != 2)
        throw TeamDrawMatchRefusal(QStringLiteral("For normal matches you must specify two team numbers ")
                                   + QStringLiteral("separated by a v character"));
    if (threesome && parts.size() != 3)
        throw TeamDrawMatchRefusal(QStringLiteral("For threesomes you must specify three team numbers ")
                                   + QStringLiteral("separated by v characters"));
    std::vector<int> numbers;
    for (const QString& part : parts) {
        bool ok = false;
        const int typed = part.toInt(&ok);
        // A team of this section, by its own number (as the draw shows it) or by its
        // number within the section. A part that is no number at all ("3v", "3vs8") is
        // refused like one out of range. A withdrawn team keeps its number in the
        // competition but has no place in the draw.
        const auto ofSection = [&](int team) {
            return team >= 1 && competition.Team(team) && competition.GetTeamsSection(team, SessionNo) == SectionNo;
        };
        int number = 0;
        if (ok && ofSection(typed))
            number = typed;
        else if (ok && typed >= 1 && typed <= 999 && ofSection(competition.MakeSectionAndNumber(SectionNo, typed)))
            number = competition.MakeSectionAndNumber(SectionNo, typed);
        const auto drawn = [&] {
            return !drawnTeams || std::find(drawnTeams->begin(), drawnTeams->end(), number) != drawnTeams->end();
        };
        if (number == 0 || !drawn())
            throw TeamDrawMatchRefusal(QStringLiteral("Invalid team number ") + part);
        if (std::find(numbers.begin(), numbers.end(), number) != numbers.end())
            throw TeamDrawMatchRefusal((threesome ? QStringLiteral("All three") : QStringLiteral("Both"))
                                       + QStringLiteral(" team numbers must be different."));
        numbers.push_back(number);
    }
    Teams = std::move(numbers);
}

// ---- The draw ----

int cTeamMovementInitialiser::NumberOfTeams(const cCompetition& competition) const
{
    return Basis ? static_cast<int>(Basis->ranking.size()) : competition.NumberOfTeams(SessionNo, SectionNo);
}

std::vector<int> cTeamMovementInitialiser::TeamNumbers(const cCompetition& competition) const
{
    std::vector<int> teams;
    if (Basis) {
        teams = Basis->ranking;
    } else {
        for (const TeamPtr& team : competition.TeamsInSection(SessionNo, SectionNo))
            teams.push_back(team->TeamNo());
    }
    std::sort(teams.begin(), teams.end());
    return teams;
}

int cTeamMovementInitialiser::LargestTableNo() const
{
    int largest = 0;
    for (const cMatchInitialiser& match : Matches)
        largest = std::max(largest, match.LargestTableNo());
    return largest;
}

void cTeamMovementInitialiser::SetToDefault(const cCompetition& competition, int roundsPerMatch, bool roundRobin,
                                            const std::vector<int>& rankedCompetitors)
{
    std::vector<int> teams;
    cIntegerList reserved;
    if (rankedCompetitors.empty()) {
        // The section's own teams: a later section's are not numbered from 1.
        for (const TeamPtr& team : competition.TeamsByNumber(SessionNo, SectionNo))
            teams.push_back(team->TeamNo());
    } else {
        for (int number : rankedCompetitors) {
            const TeamPtr team = competition.FindTeamContaining(number);
            if (!team)
                throw Error::Runtime(err::ObjectNotSet, kTeamDrawSource);
            teams.push_back(team->TeamNo());
        }
        // A threesome that spans two sessions keeps its tables in the later one.
        const MovementPtr& current = competition.GetMovement(1, competition.CurrentSession());
        if (!current)
            throw Error::Runtime(err::ObjectNotSet, kTeamDrawSource);
        if (current->PlaysLongThreesomes())
            for (int t = 1; t <= current->MaxTableNo(); ++t)
                if (current->IsTeamsThreesome(t))
                    reserved.Add(ToInt16(t, kTeamDrawSource));
    }
    PairInOrder(competition, roundsPerMatch, roundRobin, teams, reserved);
}

void cTeamMovementInitialiser::DrawFromBasis(const cCompetition& competition, int roundsPerMatch)
{
    if (!Basis)
        return SetToDefault(competition, roundsPerMatch, false);
    cIntegerList reserved;
    for (const int table : Basis->reservedTables)
        reserved.Add(ToInt16(table, kTeamDrawSource));
    const std::vector<int> order = DrawNextRound(Basis->ranking, Basis->met, Basis->maxRematches);
    Basis->rematches = DrawRematches(order, Basis->met, Basis->maxRematches);
    PairInOrder(competition, roundsPerMatch, false, order, reserved);
}

void cTeamMovementInitialiser::PairInOrder(const cCompetition& competition, int roundsPerMatch, bool roundRobin,
                                           const std::vector<int>& teams, const cIntegerList& reserved)
{
    if (teams.size() < 2)
        throw Error::Runtime(err::SubscriptOutOfRange, kTeamDrawSource);
    Matches.clear();
    RoundRobin = roundRobin;
    size_t i = 0;
    size_t left = teams.size();
    int nextTable = 1;
    while (left > 0) {
        cMatchInitialiser match;
        match.SectionNo = SectionNo;
        match.SessionNo = SessionNo;
        if (left == 3) {
            match.DefaultSetup(competition, nextTable, 1, roundsPerMatch, teams[i], teams[i + 1], teams[i + 2],
                               &reserved);
            left = 0;
        } else {
            nextTable =
                match.DefaultSetup(competition, nextTable, 1, roundsPerMatch, teams[i], teams[i + 1], 0, &reserved);
            i += 2;
            left -= 2;
        }
        Matches.push_back(std::move(match));
    }
}

cTeamMovementInitialiser cTeamMovementInitialiser::Clone() const
{
    // The box limit comes from the wizard again; every match starts in box 0.
    cTeamMovementInitialiser copy = *this;
    copy.MaxBoardsPerBox = cTeamMovementInitialiser{}.MaxBoardsPerBox;
    for (cMatchInitialiser& match : copy.Matches)
        match = match.Clone();
    return copy;
}

void cTeamMovementInitialiser::AddTeam(cCompetition& competition, int roundsPerMatch)
{
    // The section's lowest free number: after a team added and dropped again, the next
    // one takes its number instead of one that is still held.
    const int team = competition.AddNextTeam(SessionNo, SectionNo);
    if (!Basis)
        return SetToDefault(competition, roundsPerMatch, false);
    // The new team has no ranking yet: it is drawn after the ranked teams.
    Basis->ranking.push_back(team);
    Basis->added.push_back(team);
    DrawFromBasis(competition, roundsPerMatch);
}

void cTeamMovementInitialiser::DropLastTeam(cCompetition& competition, int roundsPerMatch)
{
    const int teams = NumberOfTeams(competition);
    if (teams <= 2)
        return;
    if (Basis)
        return DropTeam(competition, TeamNumbers(competition).back(), roundsPerMatch);
    competition.SetNumberOfTeams(SessionNo, SectionNo, teams - 1);
    SetToDefault(competition, roundsPerMatch, false);
}

bool cTeamMovementInitialiser::CanDropTeam(const cCompetition& competition, int team) const
{
    const std::vector<int> teams = TeamNumbers(competition);
    if (teams.size() <= 2 || std::find(teams.begin(), teams.end(), team) == teams.end())
        return false;
    return Basis || team == teams.back();
}

void cTeamMovementInitialiser::DropTeam(cCompetition& competition, int team, int roundsPerMatch)
{
    if (!CanDropTeam(competition, team))
        return;
    if (!Basis)
        return DropLastTeam(competition, roundsPerMatch);
    std::erase(Basis->ranking, team);
    // A team added for this draw and withdrawn again leaves the competition; any
    // other stays there for the sessions it played.
    if (std::find(Basis->added.begin(), Basis->added.end(), team) != Basis->added.end()) {
        std::erase(Basis->added, team);
        competition.RemoveTeam(team);
    }
    DrawFromBasis(competition, roundsPerMatch);
}

void cTeamMovementInitialiser::DistributeBoards(int boardsPerMatch, int roundsPerMatch, bool longThreesomes,
                                                int highestBoard)
{
    const int setSize = cMatchInitialiser::MatchSetSize(boardsPerMatch, roundsPerMatch, false, longThreesomes);
    const int threesomeSetSize = cMatchInitialiser::MatchSetSize(boardsPerMatch, roundsPerMatch, true, longThreesomes);
    int next = 1;
    int box = 0;
    for (cMatchInitialiser& match : Matches) {
        const bool threesome = match.IsTeamsThreesome();
        const int size = threesome ? threesomeSetSize : setSize;
        // A two-team match plays a set a round: when the rounds have changed since the
        // draw was made, so has the number of its sets.
        if (!threesome)
            match.BoardSets.resize(static_cast<size_t>(std::max(roundsPerMatch, 1)));
        // The boards of all the match's sets: a threesome has three for every two
        // pairs of a team.
        const int boards = match.NumberOfBoardSets() * size;
        // A match starts on the first board of one of its sets, after the boards
        // given so far, so that no two matches share a board.
        next = (next - 1 + size - 1) / size * size + 1;
        // A match that does not fit in what is left of the box starts the next box.
        if (next + boards - 1 > highestBoard) {
            ++box;
            next = 1;
        }
        match.SetConsecutiveBoardSets(BlockNumber(ToInt16(next, kTeamDrawSource), ToInt16(size, kTeamDrawSource)));
        next += boards;
        match.boxNo = box;
    }
}

void cTeamMovementInitialiser::Validate() const
{
    cIntegerList seen;
    const auto check = [&](int team) {
        if (seen.Contains(ToInt16(team, kTeamDrawSource)))
            throw Error::User(kTeamDrawSource, QStringLiteral("Team %1 is drawn in more than one match.").arg(team));
    };
    for (const cMatchInitialiser& match : Matches) {
        for (int team : match.Teams)
            check(team);
        for (int team : match.Teams)
            seen.Add(ToInt16(team, kTeamDrawSource));
    }
}

}  // namespace qm
