/*
 * Proposes who sits where in round 1 of a later Swiss pairs session and keeps the proposal as a
 * grid of cells beside one pairing per table. Initialise has to run first: it loads the movement,
 * ranks the pool and counts earlier meetings. ReseatFrom, or BeginFrom and FinishFrom around a
 * separate solve, then fills the tables from a restart point on, and ChooseSeat puts in the
 * director's changes. The steps share each competitor's SwissSeatCode, which says where it sits or
 * that it is free. CheckSeatedOnce, AssignmentsPage and BuildCompetitorMap read the finished
 * seating.
 */
#include "program/wizards/SwissSeating.h"

#include "program/competition/Competition.h"
#include "program/competition/CompetitorMap.h"
#include "program/competition/Result.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "program/foundation/Trace.h"
#include "program/foundation/Xml.h"
#include "program/movements/Movement.h"
#include "program/movements/SwissMovementQueries.h"
#include "platform/Codec1252.h"
#include "platform/Error.h"

#include <algorithm>
#include <set>

namespace qm {

namespace {

const QString kSwissSeatingSource = QStringLiteral("frmSeatAssignments");

[[noreturn]] void RefuseSwissSeating(const QString& description)
{
    throw Error::User(kSwissSeatingSource, description);
}

// Four codes a table, in seating order: table 3 gives 12 for North-South, 13 for East-West and 14
// for the third pair. Real tables start at 4, which leaves 0 to 2 for the special table's pairs as
// PickSpecialTable marks them. Comparing codes therefore tells which seats come before or after a
// restart point.
int SwissSeatIndex(int table, bool ew, bool third)
{
    return table * 4 + (third ? 2 : (ew ? 1 : 0));
}

// Turns text into code page 1252 bytes, with a numeric character reference for whatever the page
// can't hold, so no character is lost.
QByteArray SeatAssignmentsBytes(const QString& text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        if (cp1252::ToByte(text[i], &byte)) {
            out += static_cast<char>(byte);
            continue;
        }
        // The two halves of a surrogate pair become one reference, and the extra step of i skips
        // the second half: U+1F600 is written as &#128512;. A half without its partner is written
        // under its own code.
        char32_t code = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(text[i], text[i + 1]), ++i;
        out += "&#" + QByteArray::number(static_cast<quint32>(code)) + ';';
    }
    return out;
}

}  // namespace

SwissSeating::SwissSeating(cResult& result, cCompetition& competition, const Trace* trace)
    : result_(result), competition_(competition), trace_(trace)
{}

SwissSeating::~SwissSeating() = default;

// False until Initialise has found a movement.
bool SwissSeating::movementUsesTriples() const
{
    return movement_ && movement_->usesSwissTriples();
}

void SwissSeating::Initialise(int section, int session)
{
    section_ = section;
    session_ = session;
    movement_ = std::dynamic_pointer_cast<cMovement>(competition_.GetMovement(section, session));
    if (!movement_)
        throw Error::Runtime(err::ObjectNotSet, kSwissSeatingSource);
    caption_ = QStringLiteral("Seat assignments in ");
    if (competition_.NumberOfSessions() > 1)
        caption_ += SessionTitle(session, false);
    if (competition_.NumberOfSections(static_cast<qint16>(session)) > 1) {
        if (competition_.NumberOfSessions() > 1)
            caption_ += QStringLiteral(", ");
        caption_ += QStringLiteral("section ") + SectionLetter(section);
    }
    // Later code uses table numbers as row indexes and in seat codes, so they must run from 1
    // without a gap. Tables 1, 2 and 4 are refused: the count is 3 but the largest number is 4.
    tableList_ = movement_->TableList();
    tables_ = tableList_.Count();
    if (tableList_.Smallest(16383) != 1 || tableList_.Largest() != tables_)
        RefuseSwissSeating(QStringLiteral("Table numbers must be contiguous and start at one for Swiss pairs"));
    pool_.clear();
    if (session < 2)
        RefuseSwissSeating(QStringLiteral("Seat assignments cannot be set for session 1"));

    // The special table is the last one, either a triple or the sit-out table left by a missing
    // pair; 0 means there is none. With 7 tables the movement needs 14 pairs, 15 with a triple and
    // 13 with a missing pair. rows counts the heading row as well, and a triple adds a row for its
    // third pair.
    missing_ = !movement_->GetMissingPlayers().empty();
    specialTable_ = missing_ ? tableList_.Largest() : 0;
    int needed = 2 * tables_;
    int rows = tables_ + 1;
    if (movementUsesTriples()) {
        ++needed;
        ++rows;
        specialTable_ = tableList_.Largest();
    }
    if (missing_) {
        --needed;
        CheckMissingSeat();
    }
    // The order from here on matters: the sit-out counts can be reset only once the pool is known,
    // and AddEarlierSessions then adds to both those counts and replays_.
    BuildPool();
    if (static_cast<int>(pool_.size()) < needed)
        RefuseSwissSeating(QStringLiteral("Not enough competitors to populate movement"));

    // Each opening counts the sit-outs afresh.
    for (const CompetitorPtr& c : pool_)
        c->SwissSitOutCount = 0;
    replays_.Clear();
    AddEarlierSessions();

    pairings_.clear();
    // Entry 0 matches the heading row and holds no table, so a table's number is its index. The
    // loop also makes an entry for the third-pair row, which BuildCompetitorMap indexes, though
    // the third pair itself is kept in the last table's entry.
    for (int r = 0; r <= rows; ++r)
        pairings_.push_back(std::make_unique<cSwissPairing>(replays_));
    special_ = std::make_unique<cSwissPairing>(replays_);
    strategy_.Clear();
    tripleSummary_.clear();
    cells_.assign(size_t(rows), {});
    empty_.assign(size_t(rows), {});
    cells_[0] = {QString(), QStringLiteral("NS"), QStringLiteral("EW"), QStringLiteral("Played")};
    for (int r = 1; r < rows; ++r) {
        cells_[size_t(r)][0] =
            r > tables_ ? QStringLiteral("3rd Pair") : QStringLiteral("Table ") + QString::number(tableList_.Item(r));
        // The grid opens with the seating the movement holds now; a proposal comes only with a
        // later call.
        ShowMovementSeat(r, 1);
        ShowMovementSeat(r, 2);
    }
}

// Under a forced Mitchell, East-West competitors are left out of the ranked pool. Where numbers
// run on across sections, any other ranked pair may be seated here, whichever section it has been
// in.
bool SwissSeating::BelongsToSection(const cCompetitor& c) const
{
    if (competition_.ForcedMitchell() && c.IsEW)
        return false;
    return competition_.UniqueNumbersAcrossSections() || c.SectionNo(session_) == section_;
}

void SwissSeating::BuildPool()
{
    // Keeps a competitor from entering the pool twice, be it listed twice in the ranking or found
    // there and again in the movement.
    std::set<const cCompetitor*> pooled;
    // Pairs another section of the session has seated are not this section's to seat.
    const cIntegerList elsewhere = cMovement::SeatedInOtherSections(competition_, section_, session_, 1);
    // The ranking after the previous session sets the order of pool_, best first. The picks for
    // the special table rely on it by walking the pool from its end.
    if (const std::shared_ptr<RankingPool> ranking = result_.RankingList(session_ - 1, true, false, true)) {
        for (const CompetitorPtr& c : *ranking) {
            if (!c || !BelongsToSection(*c) || elsewhere.Contains(c->SectionAndNumber)
                || !pooled.insert(c.get()).second)
                continue;
            c->SwissSeatCode = kSwissNotYetSeated;
            pool_.push_back(c);
        }
    }
    // The same sum as in Initialise, which refuses the session if the pool is still short after
    // the top-up below.
    const int needed = 2 * tables_ + (movementUsesTriples() ? 1 : 0) - (missing_ ? 1 : 0);
    if (static_cast<int>(pool_.size()) >= needed)
        return;
    // The movement's competitors nobody ranked come after the ranked ones.
    for (const cCompetitorID& id : movement_->AllCompetitorsInMovement()) {
        const CompetitorPtr c = result_.MakeSureCompetitorExists(id.SectionAndNumber(), id.EW());
        if (!c || elsewhere.Contains(c->SectionAndNumber) || !pooled.insert(c.get()).second)
            continue;
        // Every pooled competitor starts out free, so a code left from an earlier use can't be
        // taken for a seat.
        c->SwissSeatCode = kSwissNotYetSeated;
        pool_.push_back(c);
    }
}

void SwissSeating::CheckMissingSeat() const
{
    // The sit-out table is the last: a missing pair anywhere else would leave a
    // table of the proposal short and map its seats onto the wrong competitors.
    for (const cCompetitorID& id : movement_->GetMissingPlayers()) {
        cMovement::SeatFound found;
        const int table = movement_->FindTableFor(id.SectionAndNumber(), id.EW(), 1, found, true);
        if (table != tableList_.Largest())
            RefuseSwissSeating(QStringLiteral("The missing pair must sit at the last table for Swiss seating"));
    }
}

void SwissSeating::AddEarlierSessions()
{
    const bool unique = competition_.UniqueNumbersAcrossSections();
    for (int s = 1; s < session_; ++s) {
        // With numbers running on across sections a pair may have played an earlier
        // session in another section: its meetings and sit-outs are in that section's
        // movement. Otherwise the pairs are the section's own (and an earlier session
        // may have had fewer sections).
        const int sections = competition_.NumberOfSections(static_cast<qint16>(s));
        for (int k = 1; k <= sections; ++k) {
            if (!unique && k != section_)
                continue;
            const auto earlier = std::dynamic_pointer_cast<cMovement>(competition_.GetMovement(k, s));
            if (!earlier)
                continue;
            std::vector<CompetitorPtr> played;
            // Where numbers run on, a pair is passed only to the section it played in that
            // session, so its boards are counted once although every section's movement is
            // visited.
            for (const CompetitorPtr& c : pool_)
                if (!unique || c->SectionNo(s) == k)
                    played.push_back(c);
            replays_.AddSession(MovementSwissQueries(*earlier), played, s, trace_);
        }
    }
}

// The competitor number the movement has at a grid seat in round 1, or 0 for a row below 1 or
// another column. Below the last table, either column gives the triple's third pair, so a caller
// must not take column 2 of that row for a seat of its own.
int SwissSeating::SeatCompetitorNumber(int row, int column) const
{
    if (!movement_ || row < 1 || (column != 1 && column != 2))
        return 0;
    if (row > tables_)
        return movement_->SwissTriplesPair(false);
    const int table = tableList_.Item(row);
    return column == 1 ? movement_->NSAtTable(table, 1, true) : movement_->EWAtTable(table, 1, true);
}

// Shows a seat as the movement has it now and puts its competitor into the row's pairing. An
// unused seat gets an empty cell; a number with no competitor behind it shows as "New player" and
// leaves null in the pairing.
void SwissSeating::ShowMovementSeat(int row, int column)
{
    const int number = SeatCompetitorNumber(row, column);
    const bool ew = column == 2;
    if ((ew && row > tables_) || number == 0) {
        SetCell(row, column, QString(), true);
        return;
    }
    const int competitorNo = movement_->CompetitorNoForSeat(number, ew, false);
    const CompetitorPtr c = result_.GetCompetitor(competitorNo, ew);
    SetCell(row, column, c ? c->IDAndName() : QStringLiteral("New player"), row == GridRows() && missing_);
    if (ew)
        Pairing(row).SetEWPair(c);
    else if (row > tables_)
        Pairing(row - 1).SetThirdPair(c);
    else
        Pairing(row).SetNSPair(c);
}

// A row outside the grid throws; the column is not checked.
void SwissSeating::SetCell(int row, int column, const QString& text, bool empty)
{
    cells_.at(size_t(row))[size_t(column)] = text;
    empty_.at(size_t(row))[size_t(column)] = empty;
}

QString SwissSeating::SeatText(const CompetitorPtr& competitor)
{
    return competitor ? competitor->IDAndName() : QStringLiteral("Sit-out");
}

// ---- Proposals ----

void SwissSeating::ReseatFrom(int table, int seat)
{
    // With rematches allowed, BeginFrom has already seated and shown everything, and the problem
    // it returns is empty, so there is nothing to solve.
    const PairingProblem problem = BeginFrom(table, seat);
    if (!result_.SwissAvoidRematches())
        return;
    FinishFrom(table, problem, SolvePairing(problem));
}

void SwissSeating::FreeSeatsFrom(int table, int seat)
{
    // Seats before the restart point keep their competitors; the special table's
    // are picked again.
    const int restart = SwissSeatIndex(table, seat == 2, false);
    for (const CompetitorPtr& c : pool_)
        if (c->SwissSeatCode >= restart || c->SwissSeatCode < 4)
            c->SwissSeatCode = kSwissNotYetSeated;
}

PairingProblem SwissSeating::BeginFrom(int table, int seat)
{
    FreeSeatsFrom(table, seat);
    if (!result_.SwissAvoidRematches()) {
        SeatInRankingOrder(table, seat);
        return {};
    }
    // Goes before BuildProblem, so that the special table's pairs no longer carry the free mark
    // when the pool is handed over.
    PickSpecialTable();
    // On a restart at the East-West seat the table already has its North-South pair, which
    // FreeSeatsFrom left seated; it is passed separately as the one still to be given opponents.
    const CompetitorPtr director = seat == 2 ? Pairing(table).NSPair() : nullptr;
    return cPairingStrategy::BuildProblem(pool_, replays_, table, NumberOfStandardTables(), director.get());
}

// Takes the answer to a problem from BeginFrom, and needs the same table: the pairings found fill
// the grid from that row on.
void SwissSeating::FinishFrom(int table, const PairingProblem& problem, const PairingAnswer& answer)
{
    strategy_.Clear();
    strategy_.Apply(pool_, replays_, table, problem, answer);
    ShowSeating(table);
}

void SwissSeating::LeaveEmptyFrom(int table)
{
    // With no pairings kept, ShowSeating has none to copy over the empty ones made here.
    strategy_.Clear();
    for (int r = table; r <= NumberOfStandardTables(); ++r)
        pairings_[size_t(r)] = std::make_unique<cSwissPairing>(replays_);
    ShowSeating(table);
    // Must follow ShowSeating, which writes "Sit-out" for a seat without a competitor; these seats
    // are undecided and have to look empty.
    for (int r = table; r <= NumberOfStandardTables(); ++r) {
        SetCell(r, 1, QString(), true);
        SetCell(r, 2, QString(), true);
    }
}

// Fills special_ anew and gives its pairs the codes 0, 1 and 2 for North-South, East-West and
// third. Such low codes make them free again at the next restart and let ChoicesFor offer them at
// other tables.
void SwissSeating::PickSpecialTable()
{
    if (specialTable_ == 0)
        return;
    special_ = std::make_unique<cSwissPairing>(replays_);
    if (KeepDirectorsSpecialSeats()) {
        // The director's choice stays; only the special seats still empty are filled.
        FillSpecialSeats();
    } else if (movementUsesTriples()) {
        PickTriple();
    } else {
        PickSitOut();
    }
    const CompetitorPtr members[] = {special_->NSPair(), special_->EWPair(), special_->thirdPair()};
    for (int i = 0; i < 3; ++i)
        if (members[i])
            members[i]->SwissSeatCode = static_cast<qint16>(i);
}

// Looks for pairs still holding the table's real codes, such as 32 and 33 for table 8, which
// survive FreeSeatsFrom only if the restart lies after their seat. A sit-out table has no
// East-West seat to keep.
bool SwissSeating::KeepDirectorsSpecialSeats()
{
    bool kept = false;
    for (const CompetitorPtr& c : pool_) {
        if (c->SwissSeatCode == SwissSeatIndex(specialTable_, false, false)) {
            special_->SetNSPair(c);
            kept = true;
        } else if (c->SwissSeatCode == SwissSeatIndex(specialTable_, true, false) && movementUsesTriples()) {
            special_->SetEWPair(c);
            kept = true;
        }
    }
    return kept;
}

void SwissSeating::FillSpecialSeats()
{
    cSwissPairing& t = *special_;
    const bool triple = movementUsesTriples();
    // Walks from the lowest-ranked pair up and fills the empty seats in the order North-South,
    // East-West, third. For a sit-out table the loop does nothing, as its one seat is the one that
    // was kept.
    for (auto it = pool_.rbegin(); it != pool_.rend() && triple; ++it) {
        const CompetitorPtr& c = *it;
        if (c->SwissSeatCode != kSwissNotYetSeated || c == t.NSPair() || c == t.EWPair())
            continue;
        if (!t.NSPair())
            t.SetNSPair(c);
        else if (!t.EWPair())
            t.SetEWPair(c);
        else if (!t.thirdPair())
            t.SetThirdPair(c);
        else
            break;
    }
    if (triple && !t.thirdPair())
        RefuseSwissSeating(QStringLiteral("Not enough competitors found for triple table."));
}

void SwissSeating::PickSitOut()
{
    // The lowest-ranked of those who sat out least; at once one who never sat out.
    int fewest = kSwissNotYetSeated;
    // Only a strictly smaller count replaces the choice, so the lower-ranked pair wins a tie. With
    // counts 8, 4, 4 and 0 from the bottom up, the choice goes from the first pair to the second,
    // passes over the third and ends at the fourth.
    for (auto it = pool_.rbegin(); it != pool_.rend(); ++it) {
        const CompetitorPtr& c = *it;
        if (c->SwissSeatCode != kSwissNotYetSeated || c->SwissSitOutCount >= fewest)
            continue;
        special_->SetNSPair(c);
        if (c->SwissSitOutCount == 0)
            break;
        fewest = c->SwissSitOutCount;
    }
    if (!special_->NSPair())
        RefuseSwissSeating(QStringLiteral("No competitor found for sit-out table."));
}

// Starts with the three lowest-ranked free pairs and works up the ranking, swapping in pairs that
// sat out less, until none of the three has sat out before or the pool ends.
void SwissSeating::PickTriple()
{
    cSwissPairing& t = *special_;
    // Reads all three pairs, so it may be called only once the third is set.
    const auto allFresh = [&t] {
        return t.NSPair()->SwissSitOutCount < 1 && t.EWPair()->SwissSitOutCount < 1
               && t.thirdPair()->SwissSitOutCount < 1;
    };
    for (auto it = pool_.rbegin(); it != pool_.rend(); ++it) {
        const CompetitorPtr& c = *it;
        if (c->SwissSeatCode != kSwissNotYetSeated)
            continue;
        if (!t.NSPair()) {
            t.SetNSPair(c);
        } else if (!t.EWPair()) {
            t.SetEWPair(c);
        } else if (!t.thirdPair()) {
            t.SetThirdPair(c);
            if (allFresh())
                break;
        } else {
            // The newcomer takes the place of the first member, in the order tested, that sat out
            // more. With counts 2, 0 and 0 a newcomer with 0 replaces the North-South pair; all
            // three are then fresh and the search ends.
            if (t.NSPair()->SwissSitOutCount > c->SwissSitOutCount)
                t.SetNSPair(c);
            else if (t.EWPair()->SwissSitOutCount > c->SwissSitOutCount)
                t.SetEWPair(c);
            else if (t.thirdPair()->SwissSitOutCount > c->SwissSitOutCount)
                t.SetThirdPair(c);
            else
                continue;
            if (allFresh())
                break;
        }
    }
    if (!t.thirdPair())
        RefuseSwissSeating(QStringLiteral("Not enough competitors found for triple table."));
}

namespace {

// Pairs to be seated two a table in the order given, re-ordered so that as few
// tables as possible hold two pairs that have met before and, among such orders, the
// one nearest the ranking: each pair in turn, best first, meets the best-ranked pair
// still free that keeps the replays that few. The given order when the search takes
// too long.
class ReplayAvoidingOrder {
public:
    explicit ReplayAvoidingOrder(const ReplayHistory& history) : history_(history) {}

    // pairs[0] may already be seated (kept): it is paired but left out of the result.
    std::vector<CompetitorPtr> Order(const std::vector<CompetitorPtr>& pairs, bool firstKept)
    {
        pairs_ = pairs;
        used_.assign(pairs.size(), false);
        nodes_ = 0;
        // Tries to manage with no replay, then with one, and so on, so the first budget that works
        // is the smallest. Five pairs fill two tables and get budgets 0 to 2. At the last budget
        // every table may be a replay, so only the search limit can lead to the fallback below.
        for (int budget = 0; budget <= static_cast<int>(pairs.size()) / 2; ++budget) {
            order_.clear();
            if (Place(budget)) {
                if (firstKept && !order_.empty())
                    order_.erase(order_.begin());
                return order_;
            }
            // nodes_ runs on over all budgets, so the limit holds for the whole search and a
            // further budget would fail at once.
            if (nodes_ > kReplaySearchLimit)
                break;
        }
        std::vector<CompetitorPtr> given = pairs;
        if (firstKept && !given.empty())
            given.erase(given.begin());
        return given;
    }

private:
    // One board met is enough, and more boards make it no worse: the search counts tables with a
    // replay, not boards.
    bool Met(size_t a, size_t b) const { return history_.GetReplayCount(pairs_[a].get(), pairs_[b].get()) > 0; }

    // Seats the best-ranked free pair with each possible partner in turn and calls itself for the
    // rest, undoing a choice that leads nowhere. Say the order is 1, 2, 3, 4, only 1 and 2 have
    // met, and the budget is 0: 1 skips 2 and takes 3, then 2 takes 4, giving 1, 3, 2, 4. On
    // failure used_ and order_ are as they were at the call.
    bool Place(int budget)
    {
        if (++nodes_ > kReplaySearchLimit)
            return false;
        size_t first = 0;
        while (first < pairs_.size() && used_[first])
            ++first;
        if (first == pairs_.size())
            return true;
        used_[first] = true;
        order_.push_back(pairs_[first]);
        bool partnered = false;
        for (size_t other = first + 1; other < pairs_.size(); ++other) {
            if (used_[other])
                continue;
            // Set before the cost is looked at: a pair whose remaining partners all cost too much
            // has failed, and must not pass for the odd pair left over.
            partnered = true;
            const int cost = Met(first, other) ? 1 : 0;
            if (cost > budget)
                continue;
            used_[other] = true;
            order_.push_back(pairs_[other]);
            if (Place(budget - cost))
                return true;
            order_.pop_back();
            used_[other] = false;
        }
        // The last pair of an odd number has no partner here.
        if (!partnered)
            return true;
        order_.pop_back();
        used_[first] = false;
        return false;
    }

    static constexpr int kReplaySearchLimit = 200000;
    const ReplayHistory& history_;
    std::vector<CompetitorPtr> pairs_;
    std::vector<bool> used_;
    std::vector<CompetitorPtr> order_;
    int nodes_ = 0;
};

}  // namespace

// The pool from the restart on, those of the standard tables re-ordered so that the
// ranking-order proposal holds no replay that another order avoids.
std::vector<CompetitorPtr> SwissSeating::RankingOrderFrom(int table, bool eastWest)
{
    // Takes in the free pairs as well, whose mark has to compare above every seat code for this to
    // work.
    const int restart = SwissSeatIndex(table, eastWest, false);
    std::vector<CompetitorPtr> left;
    for (const CompetitorPtr& c : pool_)
        if (c->SwissSeatCode >= restart)
            left.push_back(c);
    const int standard = NumberOfStandardTables();
    if (table > standard)
        return left;
    // Only pairs bound for standard tables are re-ordered. With 6 standard tables and a restart at
    // table 4's East-West seat, that is 2 * 3 - 1 = 5 pairs, and the seated North-South pair in
    // front makes 6.
    const size_t seats = std::min(left.size(), static_cast<size_t>(2 * (standard - table + 1) - (eastWest ? 1 : 0)));
    std::vector<CompetitorPtr> head;
    if (eastWest)
        head.push_back(Pairing(table).NSPair());
    head.insert(head.end(), left.begin(), left.begin() + static_cast<std::ptrdiff_t>(seats));
    if (eastWest && !head.front())
        return left;
    std::vector<CompetitorPtr> ordered = ReplayAvoidingOrder(replays_).Order(head, eastWest);
    // The rest follow in ranking order, so a special table gets its pairs from those ranked below
    // the ones seated at the standard tables.
    ordered.insert(ordered.end(), left.begin() + static_cast<std::ptrdiff_t>(seats), left.end());
    return ordered;
}

void SwissSeating::SeatInRankingOrder(int table, int seat)
{
    FreeSeatsFrom(table, seat);
    strategy_.Clear();
    int current = table;
    bool eastWest = seat == 2;
    std::unique_ptr<cSwissPairing> candidate;
    // A restart at the East-West seat goes on with a half-filled table, so its North-South pair is
    // put into a new pairing for the loop to complete.
    if (eastWest) {
        const CompetitorPtr director = Pairing(table).NSPair();
        auto kept = std::make_unique<cSwissPairing>(replays_);
        kept->SetNSPair(director);
        (table == specialTable_ ? special_ : candidate) = std::move(kept);
    }
    for (const CompetitorPtr& c : RankingOrderFrom(table, eastWest)) {
        // At a triple table, finishing the East-West seat moves current past the last table, and
        // the next pair becomes the third.
        if (current > tables_) {
            c->SwissSeatCode = static_cast<qint16>(SwissSeatIndex(specialTable_, false, true));
            special_->SetThirdPair(c);
            break;
        }
        // Each table takes two turns of the loop: this one seats North-South and sets eastWest,
        // the next one seats East-West, stores the table and moves on.
        if (!eastWest) {
            c->SwissSeatCode = static_cast<qint16>(SwissSeatIndex(current, false, false));
            auto next = std::make_unique<cSwissPairing>(replays_);
            next->SetNSPair(c);
            const bool atSpecial = current == specialTable_;
            (atSpecial ? special_ : candidate) = std::move(next);
            eastWest = true;
            // The sit-out table is complete with its one pair, and it is the last table.
            if (atSpecial && !movementUsesTriples())
                break;
            continue;
        }
        if (current == specialTable_ && !movementUsesTriples())
            break;  // the sit-out table has no East-West pair
        c->SwissSeatCode = static_cast<qint16>(SwissSeatIndex(current, true, false));
        if (current == specialTable_) {
            special_->SetEWPair(c);
        } else {
            candidate->SetEWPair(c);
            // Standard tables collect in strategy_, from where ShowSeating copies them; the
            // special table stays in special_.
            strategy_.addPairing(*candidate);
        }
        eastWest = false;
        ++current;
    }
    ShowSeating(table);
}

// Copies the kept pairings into the rows from table on and rewrites those rows; earlier rows keep
// their cells.
void SwissSeating::ShowSeating(int table)
{
    int r = table;
    for (const auto& kept : strategy_.BestPairings()) {
        if (r >= static_cast<int>(pairings_.size()))
            break;
        auto copy = std::make_unique<cSwissPairing>(replays_);
        copy->SetNSPair(kept->NSPair());
        copy->SetEWPair(kept->EWPair());
        pairings_[size_t(r++)] = std::move(copy);
    }
    // A clone, so that a later change in the grid's pairing does not reach special_;
    // ChooseThirdPair copies its own change back.
    if (specialTable_ > 0)
        pairings_[size_t(specialTable_)] = special_->Clone();
    for (int row = table; row <= tables_; ++row)
        ShowSeatingRow(row);
}

void SwissSeating::ShowSeatingRow(int row)
{
    cSwissPairing& p = Pairing(row);
    if (trace_)
        trace_->TraceLine(
            QStringLiteral("Setting grid row %1: %2|%3").arg(row).arg(SeatText(p.NSPair()), SeatText(p.EWPair())));
    SetCell(row, 1, SeatText(p.NSPair()));
    SetCell(row, 2, SeatText(p.EWPair()));
    if (row == tables_ && movementUsesTriples()) {
        SetCell(row + 1, 1, SeatText(p.thirdPair()));
        // Undesirability has to be called before replaySummary, which holds the text left by the
        // last cost. The raw count is 0 at a triple table, so a star on both of its rows stands
        // for any earlier meeting or sit-out.
        const QString played = p.Undesirability() != 0 ? QStringLiteral("*") : QString();
        SetCell(row, 3, played);
        SetCell(row + 1, 3, played);
        tripleSummary_ = p.replaySummary();
        return;
    }
    // The cell shows boards, not cost: a lone pair that sat out 9 boards before costs 9 * 128 =
    // 1152 but shows 9.
    SetCell(row, 3, p.Undesirability() == 0 ? QString() : QString::number(p.RawReplayCount()));
}

// ---- The director's changes ----

CompetitorPtr SwissSeating::SeatedAt(int row, int column) const
{
    // The third pair is read from the special table's pairing, as its own row holds no pairing to
    // show.
    if (IsThirdPairRow(row))
        return column == 1 ? pairings_.at(static_cast<size_t>(specialTable_))->thirdPair() : nullptr;
    if (row < 1 || row > tables_ || (column != 1 && column != 2))
        return nullptr;
    const cSwissPairing& p = *pairings_.at(static_cast<size_t>(row));
    return column == 1 ? p.NSPair() : p.EWPair();
}

std::vector<CompetitorPtr> SwissSeating::ChoicesFor(int row, int column) const
{
    // Offers pairs seated later, free pairs, those with codes below 4 and the pair already there.
    // For table 3's East-West seat, code 13, that leaves out tables 1 and 2 and the row's own
    // North-South pair. On the third pair's row the code lies above every table's, so no pair
    // seated under a real table code is offered, except the present third pair.
    const int seat = SwissSeatIndex(row, column == 2, false);
    const CompetitorPtr seated = SeatedAt(row, column);
    std::vector<CompetitorPtr> out;
    for (const CompetitorPtr& c : pool_)
        if (c->SwissSeatCode > seat || c->SwissSeatCode < 4 || c == seated)
            out.push_back(c);
    return out;
}

QString SwissSeating::ChoiceText(int row, int column, const cCompetitor& competitor) const
{
    QString text = competitor.IDAndName();
    // An East-West choice also shows in brackets the replay count against the row's North-South
    // pair.
    if (column == 2)
        text += QStringLiteral(" (%1)").arg(GetReplayCount(pairings_.at(size_t(row))->NSPair().get(), &competitor));
    return text;
}

// Puts the director's choice into a seat and frees every pair seated after that row. True means
// that a North-South or East-West seat changed. A third-pair change is completed and shown by
// ChooseThirdPair and gives false, as does a choice that changes nothing.
bool SwissSeating::ChooseSeat(int row, int column, const CompetitorPtr& competitor)
{
    if (competitor && column == 1 && IsThirdPairRow(row)) {
        ChooseThirdPair(competitor);
        return false;
    }
    if (!competitor || row < 1 || row > tables_ || (column != 1 && column != 2))
        return false;
    cSwissPairing& p = Pairing(row);
    if (competitor == (column == 1 ? p.NSPair() : p.EWPair()))
        return false;
    // The pair being replaced must be freed while the pairing still holds it.
    if (const CompetitorPtr& now = column == 1 ? p.NSPair() : p.EWPair())
        now->SwissSeatCode = kSwissNotYetSeated;
    // For row 3 the limit is 14: codes 12 and 13 stay, while 16 and up, as well as those below 4,
    // are freed.
    const int lastOfRow = SwissSeatIndex(row, false, true);
    for (const CompetitorPtr& c : pool_)
        if (c->SwissSeatCode < 4 || c->SwissSeatCode > lastOfRow)
            c->SwissSeatCode = kSwissNotYetSeated;
    competitor->SwissSeatCode = static_cast<qint16>(SwissSeatIndex(row, column == 2, false));
    SetCell(row, column, competitor->IDAndName());
    // The row's East-West pair and its Played cell are left alone here; ReseatFrom(row, 2)
    // replaces them and keeps this choice.
    if (column == 1) {
        p.SetNSPair(competitor);
        return true;
    }
    p.SetEWPair(competitor);
    const qint32 met = p.RawReplayCount();
    SetCell(row, 3, met == 0 ? QString() : QString::number(met));
    return true;
}

// Changes the third pair at a triple table. A newcomer that already sits North-South or East-West
// there swaps places with the present third pair; otherwise the pair replaced becomes free.
void SwissSeating::ChooseThirdPair(const CompetitorPtr& competitor)
{
    cSwissPairing& triple = Pairing(specialTable_);
    const CompetitorPtr replaced = triple.thirdPair();
    if (competitor == replaced)
        return;
    // Only the triple table's own pairs and those seated nowhere are offered here.
    const bool wasNS = competitor == triple.NSPair();
    if (wasNS || competitor == triple.EWPair()) {
        // The swap hands over the newcomer's old code, so it must be read before the newcomer gets
        // the third seat's code below.
        if (replaced)
            replaced->SwissSeatCode = competitor->SwissSeatCode;
        if (wasNS)
            triple.SetNSPair(replaced);
        else
            triple.SetEWPair(replaced);
    } else if (replaced) {
        replaced->SwissSeatCode = kSwissNotYetSeated;
    }
    competitor->SwissSeatCode = static_cast<qint16>(SwissSeatIndex(specialTable_, false, true));
    triple.SetThirdPair(competitor);
    // Later proposals show the special table from here.
    special_ = triple.Clone();
    ShowSeatingRow(specialTable_);
}

// Returns the first problem found, table by table with North-South first, or an empty text if
// there is none.
QString SwissSeating::CheckSeatedOnce() const
{
    std::set<const cCompetitor*> seated;
    for (int r = 1; r <= tables_; ++r) {
        const cSwissPairing& p = *pairings_[size_t(r)];
        for (int column = 1; column <= 2; ++column) {
            // A seat the movement does not use, such as East-West at a sit-out table, may stay
            // without a competitor.
            if (SeatCompetitorNumber(r, column) < 1)
                continue;
            const CompetitorPtr& c = column == 1 ? p.NSPair() : p.EWPair();
            // A seat the movement fills with nobody: a proposal left unfinished.
            if (!c)
                return QStringLiteral("No competitor at ") + CellText(r, 0);
            if (!seated.insert(c.get()).second)
                return QStringLiteral("Duplicated: ") + c->IDAndName();
        }
    }
    return {};
}

QByteArray SwissSeating::AssignmentsPage() const
{
    QStringList lines{QStringLiteral("<html>"),
                      QStringLiteral("<head>"),
                      QStringLiteral(" <title>Seat Assignments</title>"),
                      QStringLiteral("</head>"),
                      QStringLiteral("<body>"),
                      XmlElement(QStringLiteral("h3"), QStringLiteral("Seat assignments for session %1").arg(session_)),
                      QStringLiteral("<table border=1>"),
                      QStringLiteral("<tr><th>Table</th><th>NS</th><th>EW</th><th>Played</th></tr>")};
    for (int r = 1; r <= GridRows(); ++r) {
        lines << QStringLiteral("<tr><th>%1</th>").arg(r);
        for (int c = 1; c <= 3; ++c)
            lines << QStringLiteral("    <td>") + XmlEscape(CellText(r, c)) + QStringLiteral("</td>");
        lines << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    // The bytes are made after the cells are escaped: escaping later would turn the & of a
    // character reference into &amp; and show the reference as plain text.
    return SeatAssignmentsBytes(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Maps each seat number of the movement to the competitor the grid has there. A North-South or
// third seat without a competitor keeps whatever mapping Initialise gave it.
std::shared_ptr<cCompetitorMap> SwissSeating::BuildCompetitorMap() const
{
    auto map = std::make_shared<cCompetitorMap>(competition_);
    map->Initialise(*movement_, section_, false);
    const bool directional = competition_.ForcedMitchell();
    for (int r = 1; r <= GridRows(); ++r) {
        const cSwissPairing& p = *pairings_[size_t(r)];
        const int ns = SeatCompetitorNumber(r, 1);
        if (ns > 0) {
            const cCompetitorID seat(ns, false, directional);
            if (r > tables_) {
                if (const CompetitorPtr& third = pairings_[size_t(tables_)]->thirdPair())
                    map->ForceMapping(seat, third->GetID());
                // Stops before column 2, for which SeatCompetitorNumber would return the third
                // pair's number again.
                break;
            }
            if (p.NSPair())
                map->ForceMapping(seat, p.NSPair()->GetID());
        }
        const int ew = SeatCompetitorNumber(r, 2);
        if (ew > 0) {
            const cCompetitorID seat(ew, true, directional);
            if (p.EWPair()) {
                map->ForceMapping(seat, p.EWPair()->GetID());
            } else {
                // An East-West seat that has a number but no competitor is the missing pair's, so
                // it is mapped to the first missing player's ID.
                const std::vector<cCompetitorID> missing = movement_->GetMissingPlayers();
                if (!missing.empty())
                    map->ForceMapping(seat, missing.front());
            }
        }
    }
    return map;
}

}  // namespace qm
