/*
 * Keeps a movement as a flat list of seatings, each one table in one round with its two numbers
 * and its board range, and works out its answers by scanning that list. The forcedMitchell flag
 * decides whether the two directions have separate numbering, so that a number needs its direction
 * to identify a competitor. MissingPlayer adds to missing_, which then changes the expected
 * scores, the table cards, the tables in play and who is involved. AddCompetitorsToCollection
 * needs the competition to be set first; Combined falls back to the plain number without it.
 */
#include "tests/support/FakeMovement.h"

#include "program/competition/Competition.h"
#include "program/foundation/IntegerList.h"
#include "platform/Error.h"

#include <algorithm>
#include <map>
#include <set>

namespace qm {

std::shared_ptr<FakeMovement> FakeMovement::Pairs(int firstPair, int tables, int rounds, int boardsPerRound,
                                                  QString name)
{
    std::vector<FakeSeating> seating;
    for (int r = 1; r <= rounds; ++r)
        for (int t = 1; t <= tables; ++t) {
            // With 3 boards a round, round 2 gets boards 4 to 6. The range depends on the round
            // alone, so all tables play the same boards at once, and each pair keeps its table
            // throughout.
            const int low = (r - 1) * boardsPerRound + 1;
            seating.push_back(
                {t, r, firstPair + 2 * (t - 1), firstPair + 2 * (t - 1) + 1, low, low + boardsPerRound - 1});
        }
    return std::make_shared<FakeMovement>(std::move(name), std::move(seating));
}

std::shared_ptr<FakeMovement> FakeMovement::ScoreSheet()
{
    auto movement = std::make_shared<FakeMovement>(QStringLiteral("Score sheet"), std::vector<FakeSeating>{});
    movement->full = false;
    return movement;
}

SeatingFormat FakeMovement::MovementFormat() const
{
    // A zero pairsPerTeam settles that this is not a teams movement; matchPlay is looked at only
    // for teams, and individual only otherwise.
    if (pairsPerTeam == 0)
        return individual ? SeatingFormat::kIndividual : SeatingFormat::kPairs;
    return matchPlay ? SeatingFormat::kTeamMatches : SeatingFormat::kOtherTeams;
}

int FakeMovement::MaxPlayerNo(int direction, bool) const
{
    // Direction 1 looks at ns alone, 2 at ew alone, and other values at both. Without
    // forcedMitchell the two sides share one run of numbers, so the direction is dropped.
    if (!forcedMitchell)
        direction = 0;
    int most = 1;
    for (const FakeSeating& s : seating_) {
        if (direction != 2)
            most = std::max(most, s.ns);
        if (direction != 1)
            most = std::max(most, s.ew);
    }
    return most;
}

int FakeMovement::MaxTableNo() const
{
    int most = 0;
    for (const FakeSeating& s : seating_)
        most = std::max(most, s.table);
    return most;
}

int FakeMovement::MaxRoundsPerTable() const
{
    if (!full)
        return 0;
    // Counts seatings, not round numbers: a table seated in rounds 1 and 3 gives 2 here, but 3
    // from RoundsAtTable.
    std::map<int, int> rounds;
    for (const FakeSeating& s : seating_)
        ++rounds[s.table];
    int most = 0;
    for (const auto& [table, count] : rounds)
        most = std::max(most, count);
    return most;
}

int FakeMovement::TotalBoards() const
{
    if (totalBoards > 0)
        return totalBoards;
    // Without a total set by the test, table 1 stands for the whole movement: three rounds of 2
    // boards there give 6.
    int total = 0;
    for (const FakeSeating& s : seating_)
        if (s.table == 1)
            total += s.highBoard - s.lowBoard + 1;
    return total;
}

int FakeMovement::MinBoardsPerOpponent() const
{
    if (minBoardsPerOpponent > 0)
        return minBoardsPerOpponent;
    // Zero means no seating has been seen yet. The result is the smallest single seating; boards
    // from repeat meetings are not added together.
    int fewest = 0;
    for (const FakeSeating& s : seating_) {
        const int boards = s.highBoard - s.lowBoard + 1;
        fewest = fewest == 0 ? boards : std::min(fewest, boards);
    }
    return fewest;
}

int FakeMovement::TablesInPlay(bool countPartTables) const
{
    std::set<int> tables;
    for (const FakeSeating& s : seating_)
        tables.insert(s.table);
    int count = static_cast<int>(tables.size());
    // One table comes off however many competitors are marked missing.
    if (!missing_.empty() && !countPartTables)
        --count;
    return count;
}

bool FakeMovement::Seats(int number, bool ew) const
{
    for (const FakeSeating& s : seating_) {
        if (forcedMitchell) {
            if ((ew ? s.ew : s.ns) == number)
                return true;
        } else if (s.ns == number || s.ew == number) {
            return true;
        }
    }
    return false;
}

bool FakeMovement::InvolvesCompetitor(int number, bool ew) const
{
    return !IsMissing(number, ew) && Seats(number, ew);
}

int FakeMovement::BoxPlayedBy(int numberWithinSection, bool ew) const
{
    for (const FakeSeating& s : seating_)
        if ((forcedMitchell && ew) ? s.ew == numberWithinSection : s.ns == numberWithinSection)
            return boxForTables;
    return 0;
}

cBoardRange FakeMovement::FindBoardRange(int board, int box) const
{
    // The set drops repeated ranges and sorts them by low board, which gives each its number: with
    // 1-3 and 4-6, board 5 is in range 2. The box is passed through unchecked.
    std::set<std::pair<int, int>> sets;
    for (const FakeSeating& s : seating_)
        sets.insert({s.lowBoard, s.highBoard});
    int number = 0;
    for (const auto& [low, high] : sets) {
        ++number;
        if (board >= low && board <= high)
            return cBoardRange{number, low, high, box};
    }
    return cBoardRange{};
}

void FakeMovement::AddBoxNos(cIntegerList& boxes) const
{
    // Box 0 is listed even when there are no seatings.
    boxes.Add(0);
    if (!seating_.empty())
        boxes.Add(static_cast<qint16>(boxForTables));
}

void FakeMovement::AddCompetitorsToCollection(CompetitorIDCollection& collection) const
{
    // The collection keys are made by the competition, so there is no fallback without one.
    if (!competition)
        throw Error::Runtime(err::ObjectNotSet, QStringLiteral("FakeMovement"));
    auto add = [&](int number, bool ew) {
        const cCompetitorID id(number, ew, forcedMitchell);
        const QString key = id.CollectionKey(*competition);
        // A competitor comes up again in each round it plays; only its first appearance is added.
        if (!collection.contains(key))
            collection.add(key, id);
    };
    for (const FakeSeating& s : seating_) {
        add(s.ns, false);
        add(s.ew, true);
    }
}

bool FakeMovement::IsMissing(int number, bool ew) const
{
    // The direction counts only under forcedMitchell; otherwise the number alone identifies who is
    // missing.
    for (const cCompetitorID& id : missing_)
        if (id.SectionAndNumber() == number && (!forcedMitchell || id.EW() == ew))
            return true;
    return false;
}

int FakeMovement::ExpectedScores(int board, int box) const
{
    if (box != boxForTables)
        return 0;
    // Each seating that plays the board with both sides present is one score: two tables on boards
    // 1-3 in a single round, with one pair missing, give 1 for board 2.
    return static_cast<int>(std::count_if(seating_.begin(), seating_.end(), [&](const FakeSeating& s) {
        return board >= s.lowBoard && board <= s.highBoard && !IsMissing(s.ns, false) && !IsMissing(s.ew, true);
    }));
}

cIntegerList FakeMovement::BoardsAtTable(int table, int round) const
{
    // A table and round with no seating give an empty list here, whereas GetTableCardInfo raises
    // an error.
    cIntegerList boards;
    for (const FakeSeating& s : seating_)
        if (s.table == table && s.round == round)
            boards.AddAllIntegersBetween(static_cast<qint16>(s.lowBoard), static_cast<qint16>(s.highBoard));
    return boards;
}

int FakeMovement::BoxNoAtTable(int table) const
{
    return table >= 1 && table <= MaxTableNo() ? boxForTables : 0;
}

bool FakeMovement::GetTableCardInfo(int table, int round, int& ns, int& ew, int&, int&) const
{
    const FakeSeating* s = At(table, round);
    if (!s)
        throw Error::Runtime(err::SubscriptOutOfRange, QStringLiteral("FakeMovement"));
    // The numbers are filled in even when the result is false. The missing check below uses the
    // seating's own numbers, because missing_ holds numbers within the section, not combined ones.
    ns = Combined(s->ns);
    ew = Combined(s->ew);
    const bool outOfPlay = std::find(roundsOutOfPlay.begin(), roundsOutOfPlay.end(), std::make_pair(table, round))
                           != roundsOutOfPlay.end();
    return !outOfPlay && !IsMissing(s->ns, false) && !IsMissing(s->ew, true);
}

int FakeMovement::FirstBoardNo() const
{
    int first = 0;
    for (const FakeSeating& s : seating_)
        first = first == 0 ? s.lowBoard : std::min(first, s.lowBoard);
    return first;
}

int FakeMovement::HighestKnownBoard(int box) const
{
    int highest = 0;
    if (box == boxForTables)
        for (const FakeSeating& s : seating_)
            highest = std::max(highest, s.highBoard);
    return highest;
}

void FakeMovement::MissingPlayer(int numberWithinSection, bool ew, bool applyLimits)
{
    // Counted before any check, so refused and repeated calls are included.
    ++missingCalls;
    if (!refusal.isEmpty())
        throw Error::User(QStringLiteral("cMovement"), refusal);
    const cCompetitorID id(numberWithinSection, ew, forcedMitchell);
    if (std::find(missing_.begin(), missing_.end(), id) != missing_.end())
        return;  // marked already: nothing changes
    // An individual takes three missing players and refuses the fourth; pairs and teams refuse the
    // second. The repeat check comes first, so marking the same competitor again at the limit
    // raises nothing.
    if (applyLimits) {
        QString problem;
        if (individual && missing_.size() >= 3)
            problem = QStringLiteral("You cannot have more than three missing players in an individual.");
        else if (!individual && !missing_.empty())
            problem = QStringLiteral("You cannot have more than one missing pair in pairs or teams.");
        if (!problem.isEmpty()) {
            // The movement's own session, as the real one asks; the current one until it is set.
            const int session = sessionNo_ >= 1 ? sessionNo_ : competition ? competition->CurrentSession() : 1;
            // The section is named only when the session has more than one; section 2 shows as B.
            if (competition && competition->NumberOfSections(static_cast<qint16>(session)) > 1)
                problem = QStringLiteral("Error in section %1:\r\n\r\n").arg(QChar(u'A' + sectionNo_ - 1)) + problem;
            throw Error::User(QStringLiteral("cMovement"), problem);
        }
    }
    missing_.push_back(id);
}

void FakeMovement::SetContiguousBlock(int first)
{
    // Both directions go into one sorted set, so order is kept and gaps close: 3, 4 and 9 with
    // first 11 become 11, 12 and 13. Marks in missing_ keep their old numbers, so renumber before
    // marking anyone.
    std::set<int> numbers;
    for (const FakeSeating& s : seating_) {
        numbers.insert(s.ns);
        numbers.insert(s.ew);
    }
    std::map<int, int> renumber;
    int next = first;
    for (int n : numbers)
        renumber[n] = next++;
    for (FakeSeating& s : seating_) {
        s.ns = renumber[s.ns];
        s.ew = renumber[s.ew];
    }
}

// The pointer leads into seating_, so it holds only while that list is not resized or replaced.
// Null means that the table has no such round.
const FakeSeating* FakeMovement::At(int table, int round) const
{
    for (const FakeSeating& s : seating_)
        if (s.table == table && s.round == round)
            return &s;
    return nullptr;
}

int FakeMovement::Combined(int number) const
{
    // Until both the competition and a section number are set, callers get the number within the
    // section.
    if (!competition || sectionNo_ < 1)
        return number;
    return competition->MakeSectionAndNumber(sectionNo_, number);
}

int FakeMovement::RoundsAtTable(int table) const
{
    // This is the highest round number at the table, and 0 for a table with no seatings.
    int most = 0;
    for (const FakeSeating& s : seating_)
        if (s.table == table)
            most = std::max(most, s.round);
    return most;
}

bool FakeMovement::IsTeamsThreesome(int table) const
{
    return std::find(threesomeTables.begin(), threesomeTables.end(), table) != threesomeTables.end();
}

}  // namespace qm
