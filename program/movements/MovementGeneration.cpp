// Standard movements from the wizard's settings: Mitchells, Howells (the 3-table
// Howell apart), the two-table revolving teams, rovers and arrow switches.
//
// The Mitchell and Howell generators lay the positions out along the path of the
// board sets, one row per position with its table (0 for a relay stand), and fill
// every round of every row; MakeFromWizTable turns the rows into tables and works
// out the table-card codes from how pairs and boards pass from round 1 to round 2.
#include "program/movements/GeneratorSupport.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"

#include "program/foundation/Keys.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <QRegularExpression>

#include <utility>
#include <vector>

namespace qm {

// One position of a layout: its table (below 1: a relay stand) and, per round,
// the pairs and the board set there.
struct WizTableRow {
    // MakeFromWizTable makes no table from a relay row but still reads its board sets, because
    // boards can pass to a relay stand for round 2.
    qint16 RealTable = 0;
    OneBased<qint16> NS;
    OneBased<qint16> EW;
    OneBased<qint16> BoardSet;
};

namespace {

using movegen::Refusal;
using movegen::Wrap;

// A number of the wizard's grid as a seat holds it; one that no seat can hold
// becomes 0, which the checks refuse.
qint16 GridNumber(int n)
{
    // These are the limits of qint16; casting a larger number would wrap it into a different,
    // possibly legal, one.
    return n >= -32768 && n <= 32767 ? static_cast<qint16>(n) : qint16(0);
}

// A seat code carries the direction, as "#4E"; a board code is the bare table, as "#4".
QString TableCode(int table, const char* suffix = "")
{
    return u'#' + QString::number(table) + QLatin1String(suffix);
}

// The rounds of a schedule among 1 .. rounds, joined by "&".
QString ScheduleText(const cSwitchSchedule& schedule, int rounds, cIntegerList* collect = nullptr)
{
    // Rounds beyond the movement are dropped from both the text and the collected list: a schedule
    // of 2, 5 and 9 in a 7-round movement gives "2&5".
    QStringList parts;
    const cIntegerList listed = schedule.ToIntegerList();
    for (qint16 round : listed.items())
        if (round >= 1 && round <= rounds) {
            parts << QString::number(round);
            if (collect)
                collect->Add(round);
        }
    return parts.join(u'&');
}

}  // namespace

// ---- The wizard's entry point -------------------------------------------------

void cMovement::InitialiseFromWizard(int boardSetsPerRound, const WizardSettings& settings)
{
    Reset(false, true, true);
    boardSetsPerRound_ = ToInt16(boardSetsPerRound, kMovementSource);
    // Without a host to ask, 26 boards are assumed.
    const int defaultTotal = context_.host ? context_.host->GetDefaultTotalBoards() : 26;
    int total = defaultTotal;
    switch (settings.Choice) {
    case WizardChoice::SwissPairs:
        // The Swiss generator sizes its own board-set groups.
        MakeSwissPairsMovement(settings.Swiss);
        // Returns past the grouping and the board total below, which would otherwise be applied on
        // top of the generator's own.
        return;
    case WizardChoice::TwoTableTeams:
        MakeTwoTableTeams();
        break;
    case WizardChoice::Mitchell: {
        // The generator settles the first EW pair in its own copy of the record.
        MitchellWizardSettings mitchell = settings.Mitchell;
        MakeMitchellMovement(mitchell);
        break;
    }
    case WizardChoice::Howell:
        MakeHowellMovement(settings);
        // The Howell generator has already derived its boards per set from this total, so the
        // host's default must not replace it.
        total = settings.Howell.TotalBoards;
        break;
    }
    BuildBoardSetGroups(26);
    SetTotalBoards(total);
}

// ---- Layouts into tables ------------------------------------------------------

void cMovement::MakeFromWizTable(std::vector<WizTableRow>& layout, int rounds, int tables, bool pairsMove,
                                 const WizardSettings& settings)
{
    // The rows hold one set per round and are indexed by round. With split sets a round would take
    // two slots and the arrays copied below would no longer match.
    if (boardSetsPerRound_ != 1)
        throw Refusal(QStringLiteral("ASSERT: MakeFromWizTable called for split board set"));
    tables_.assign(static_cast<size_t>(tables), TableRecord{});
    for (int t = 1; t <= tables; ++t)
        SetRoundsAtTable(t, rounds * boardSetsPerRound_);

    const int n = static_cast<int>(layout.size());
    // Numbers the rows from 1, as tables and rounds are numbered.
    auto row = [&layout](int i) -> WizTableRow& { return layout[static_cast<size_t>(i - 1)]; };
    // Round r of an array, 0 past its end.
    auto at = [](const OneBased<qint16>& array, int r) { return array.has(r) ? array.at(r) : qint16(0); };

    for (int i = 1; i <= n; ++i) {
        const WizTableRow& here = row(i);
        if (here.RealTable < 1)
            continue;
        // The number indexes the records just made, so a larger one has no record to fill.
        if (here.RealTable > tables)
            throw Refusal(QStringLiteral("ASSERT: Real table number out of range"));
        const int t = here.RealTable;
        TableRecord& table = TableAt(t);
        // The tables get copies of the arrays. The codes are worked out from the layout, which
        // stays unchanged while the tables fill up.
        table.BoardSet = here.BoardSet;
        table.NS = here.NS;
        table.EW = here.EW;
        table.BoardInstructions.clear();
        table.NSInstructions.clear();
        table.EWInstructions.clear();
        // A card tells where to go after round 1, so every search below looks for the row that has
        // this set, or this pair, in round 2.
        const qint16 set1 = at(here.BoardSet, 1);

        if (pairsMove) {
            // Remembers the last real table passed along the path, so that a relay stand can be
            // described by its neighbours.
            int jReal = 0;
            for (int j = 1; j <= n; ++j) {
                const WizTableRow& other = row(j);
                if (other.RealTable >= 1) {
                    jReal = other.RealTable;
                    const qint16 ns2 = at(other.NS, 2);
                    const qint16 ew2 = at(other.EW, 2);
                    // A pair may change direction as it moves, so both seats are tried: the pair
                    // at NS here that is found at EW of table 3 gets "#3E". A stationary pair
                    // finds its own table.
                    if (ns2 == at(here.NS, 1))
                        table.NSInstructions = TableCode(jReal, "N");
                    else if (ew2 == at(here.NS, 1))
                        table.NSInstructions = TableCode(jReal, "E");
                    if (ns2 == at(here.EW, 1))
                        table.EWInstructions = TableCode(jReal, "N");
                    else if (ew2 == at(here.EW, 1))
                        table.EWInstructions = TableCode(jReal, "E");
                }
                // Boards bound for a relay stand get the tables on either side of it, as "#3,4";
                // after the last table the second number wraps to 1. This relies on the tables
                // standing in number order along the path, which CheckHowellTableSequence has
                // ensured.
                if (at(other.BoardSet, 2) == set1)
                    table.BoardInstructions = other.RealTable < 1
                                                  ? TableCode(jReal) + u',' + QString::number(Wrap(jReal + 1, tables))
                                                  : TableCode(other.RealTable);
            }
        } else {
            // In a Mitchell the NS pair stays at its table.
            table.NSInstructions = TableCode(t, "N");
            // Boards move one row a round, so only the two neighbouring rows can have this set in
            // round 2. When the set numbers at a table rise, set 4 of row 4 is at row 3 in round 2
            // and the row before matches; when they fall, it is the row after.
            int prev = Wrap(i - 1, n);
            int next = Wrap(i + 1, n);
            if (at(row(prev).BoardSet, 2) == set1)
                table.BoardInstructions = row(prev).RealTable < 1
                                              ? TableCode(t) + u',' + QString::number(Wrap(t - 1, tables))
                                              : TableCode(row(prev).RealTable);
            else if (at(row(next).BoardSet, 2) == set1)
                table.BoardInstructions = row(next).RealTable < 1
                                              ? TableCode(t) + u',' + QString::number(Wrap(t + 1, tables))
                                              : TableCode(row(next).RealTable);
            // The EW pair goes to a table, never to a relay stand.
            for (int k = 0; k < n && row(next).RealTable < 1; ++k)
                next = Wrap(next + 1, n);
            for (int k = 0; k < n && row(prev).RealTable < 1; ++k)
                prev = Wrap(prev - 1, n);
            // One step is enough here. An even Mitchell with a skip has at least 4 tables, so its
            // skip comes in round 3 or later and round 2 is an ordinary move.
            if (at(row(prev).EW, 2) == at(here.EW, 1))
                table.EWInstructions = TableCode(row(prev).RealTable, "E");
            else if (at(row(next).EW, 2) == at(here.EW, 1))
                table.EWInstructions = TableCode(row(next).RealTable, "E");
        }

        // Shared boards: the first earlier table playing the same set in round 1.
        for (int j = 1; j < i; ++j)
            if (row(j).RealTable > 0 && at(row(j).BoardSet, 1) == set1) {
                // Takes precedence over the code worked out above. In a 6-table Mitchell with
                // shared boards, table 6 starts with the same set as table 1 and reads "#=1".
                table.BoardInstructions = QStringLiteral("#=") + QString::number(row(j).RealTable);
                break;
            }
    }

    // The rover goes in once all codes exist, because placing it rewrites some of them. The arrow
    // switches follow, because they swap whole seats: a rover seated after them would face the
    // wrong way in the switched rounds.
    if (settings.Choice == WizardChoice::Mitchell)
        PlaceMitchellRover(settings.Mitchell);
    else
        PlaceHowellRover(settings.Howell);
    MarkArrowSwitches(settings);
}

// ---- Two-table revolving teams ------------------------------------------------

void cMovement::MakeTwoTableTeams()
{
    Reset(false, true, true);
    name_ = QStringLiteral("Two table revolving teams");
    boardSetPlays_.clear();
    maxRoundsPerTable_ = 3;
    pairsPerTeam_ = 0;
    matchPlay_ = false;
    LongThreesomes = false;
    tables_.assign(2, TableRecord{});
    struct Fill {
        std::array<qint16, 3> ns, ew;
        const char *boards, *nsCode, *ewCode;
    };
    // Pair 1 stays NS at table 1 while the others revolve. The rounds are 1-2 and 4-3, then 1-3
    // and 2-4, then 1-4 and 3-2, so all pairs meet once. The codes follow from this: pair 2 goes
    // from table 1 to NS at table 2, hence "#2N".
    static const Fill kFill[2] = {{{1, 1, 1}, {2, 3, 4}, "", "#1N", "#2N"}, {{4, 2, 3}, {3, 4, 2}, "", "#2E", "#1E"}};
    for (int t = 1; t <= 2; ++t) {
        SetRoundsAtTable(t, 3);
        TableRecord& table = TableAt(t);
        const Fill& f = kFill[t - 1];
        for (int r = 1; r <= 3; ++r) {
            table.NS.set(r, f.ns[static_cast<size_t>(r - 1)]);
            table.EW.set(r, f.ew[static_cast<size_t>(r - 1)]);
            // Both tables play set r in round r, so the boards are shared throughout.
            table.BoardSet.set(r, static_cast<qint16>(r));
        }
        table.BoardInstructions = QString::fromLatin1(f.boards);
        table.NSInstructions = QString::fromLatin1(f.nsCode);
        table.EWInstructions = QString::fromLatin1(f.ewCode);
    }
}

// ---- Mitchells ----------------------------------------------------------------

void cMovement::MakeMitchellMovement(MitchellWizardSettings& settings)
{
    // Fewer tables leave the EW pairs nobody new to meet; switched pairs of the same
    // numbers would meet their own number.
    if (settings.Tables < 3)
        throw Refusal(QStringLiteral("A Mitchell movement needs at least 3 tables."));
    if (settings.SamePairNos && settings.Switches.Count() != 0)
        throw Refusal(QStringLiteral("Arrow switches cannot be used with the same pair numbers for NS and EW."));
    const int tables = settings.Tables;
    bool shared = false;
    // With an odd number of tables the pairs and boards, moving in opposite directions, do not
    // meet again within a full cycle, so no skip is needed.
    if (tables % 2 != 0) {
        maxRoundsPerTable_ = ToInt16(tables, kMovementSource);
        m_SkipRound = 0;
    } else if (settings.SharedBoards) {
        // The relay stand and the shared set take the place of a skip, and all rounds can be
        // played.
        maxRoundsPerTable_ = ToInt16(tables, kMovementSource);
        m_SkipRound = 0;
        shared = true;
    } else {
        // Pairs and boards close on each other by two tables a round, so with an even number of
        // tables they would meet again after half the rounds. With 8 tables the EW pairs therefore
        // skip a table for round 5. Because of that extra step, round 8 would bring back the
        // opponents of round 1, and it is played only when a replay is wanted.
        m_SkipRound = ToInt16(tables / 2 + 1, kMovementSource);
        maxRoundsPerTable_ = ToInt16(settings.Replay ? tables : tables - 1, kMovementSource);
    }
    // The rounds played switched, as a card read back shows them (and as the wireless
    // terminals take them); the table cards' codes list the rounds that switch.
    m_ArrowList.Clear();
    for (int r = 1; r <= maxRoundsPerTable_; ++r)
        if (settings.Switches.Switched(r))
            m_ArrowList.Add(static_cast<qint16>(r));
    name_ = QString::number(tables)
            + (settings.Switches.Count() != 0 ? QStringLiteral("-Table Arrow Switched Mitchell")
                                              : QStringLiteral("-Table Mitchell"));

    // Unless both directions use the same numbers, the EW numbers must lie above the NS ones,
    // which are the table numbers. With 5 tables a first pair of 3 is raised to 6, and the EW
    // pairs are 6 to 10.
    const int first = settings.SamePairNos ? 1 : std::max(settings.FirstEWPair, tables + 1);
    settings.FirstEWPair = first;
    const int last = first + tables - 1;
    // The steps are changes of the number seen at a fixed table, so they run against the movement
    // itself. With boards going up, table 3 has set 3 and then set 2, while its EW number rises by
    // one as the pairs go down.
    const int setStep = settings.BoardsUp ? -1 : 1;
    const int ewStep = settings.BoardsUp ? 1 : -1;

    // Sharing adds one row for the relay stand, halfway along the path. With 6 tables there are 7
    // rows and row 4 is the relay, between tables 3 and 4.
    const int rows = shared ? tables + 1 : tables;
    const int relay = shared ? (rows + 1) / 2 : 0;
    const int rounds = maxRoundsPerTable_;
    std::vector<WizTableRow> layout(static_cast<size_t>(rows));
    int nextTable = 1;
    for (int i = 1; i <= rows; ++i) {
        WizTableRow& row = layout[static_cast<size_t>(i - 1)];
        // The table number advances only at real tables, so 7 rows with a relay in the middle are
        // numbered 1, 2, 3, 0, 4, 5, 6.
        row.RealTable = static_cast<qint16>(i == relay ? 0 : nextTable++);
        row.NS.assign(rounds);
        row.EW.assign(rounds);
        row.BoardSet.assign(rounds);
        for (int r = 1; r <= rounds; ++r) {
            // The extra row starts with set 1 like the first row. Both then step alike, so the
            // first and last tables share their boards in every round.
            int set = shared && i == rows ? 1 : i;
            if (r >= 2) {
                set = row.BoardSet.at(r - 1) + setStep;
                if (set < 1)
                    set = tables;
                else if (set > tables)
                    set = 1;
            }
            row.BoardSet.set(r, static_cast<qint16>(set));
            // A relay stand holds boards only; its seats stay unset.
            if (row.RealTable < 1)
                continue;
            row.NS.set(r, row.RealTable);
            int ew = first - 1 + row.RealTable;
            if (r >= 2) {
                ew = row.EW.at(r - 1);
                // In the skip round the pair number takes two steps, each wrapped within first to
                // last. With 8 tables and EW pairs 9 to 16, table 1 sees 9, 16, 15, 14 and then,
                // in round 5, passes over 13 to 12.
                for (int step = 0; step < (r == m_SkipRound ? 2 : 1); ++step) {
                    ew += ewStep;
                    if (ew < first)
                        ew = last;
                    else if (ew > last)
                        ew = first;
                }
            }
            row.EW.set(r, ToInt16(ew, kMovementSource));
        }
    }
    // Carries the settled first EW pair onwards. A Mitchell needs no other part of the record from
    // here on.
    WizardSettings all;
    all.Choice = WizardChoice::Mitchell;
    all.Mitchell = settings;
    MakeFromWizTable(layout, tables, tables, false, all);
}

// Gives the rover a number no other pair has. With 5 tables it is normally 11. If the EW pairs are
// 8 to 12, 11 is taken and the rover becomes 13; if they start at 21, 11 is free again. Placing
// the rover and checking it against the arrow switches both use this number, so they agree on who
// the rover is.
int MitchellRoverPair(const MitchellWizardSettings& settings)
{
    const int tables = settings.Tables;
    if (settings.SamePairNos)
        return tables + 1;
    // The same lower limit as in MakeMitchellMovement, so settings give the same rover before and
    // after their first EW pair is settled.
    const int firstEW = std::max(settings.FirstEWPair, tables + 1);
    const int lastEW = firstEW + tables - 1;
    const int usual = 2 * tables + 1;
    return usual >= firstEW && usual <= lastEW ? lastEW + 1 : usual;
}

void cMovement::PlaceMitchellRover(const MitchellWizardSettings& settings)
{
    const int tables = settings.Tables;
    const qint16 rover = ToInt16(MitchellRoverPair(settings), kMovementSource);
    // Entry r of the sequence is the rover's table in round r.
    for (int r = 1; r <= static_cast<int>(settings.RoverTables.size()); ++r) {
        const int t = settings.RoverTables[static_cast<size_t>(r - 1)];
        // A number that is no table means the rover sits out that round.
        if (t < 1 || t > tables || t > MaxTableNo())
            continue;
        TableRecord& table = TableAt(t);
        OneBased<qint16>& seat = settings.RoverNS ? table.NS : table.EW;
        // Entries beyond the rounds played are ignored.
        if (r <= seat.size())
            seat.set(r, rover);
    }
    // Without a rover each code is still true as MakeFromWizTable wrote it.
    if (settings.RoverTables.empty())
        return;

    // The round-1 codes tell each pair where it plays in round 2. The rover takes a
    // pair's seat, so a code whose pair is not where it says is told again: where
    // the pair plays in round 2, or that it sits out and returns where it next
    // plays; a pair that plays no more is told nothing.
    static const QRegularExpression plainSeat(QStringLiteral("^#(\\d+)([NE])$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const int tableCount = MaxTableNo();
    // Finds the pair in one direction only and returns 0 when it sits out. The round count is
    // tested first, so no table is asked for a round it does not have.
    const auto playsAt = [this, tableCount](int pair, bool ew, int round) {
        for (int u = 1; u <= tableCount; ++u)
            if (round <= RoundsAtTable(u) && (ew ? EWAtTable(u, round, true) : NSAtTable(u, round, true)) == pair)
                return u;
        return 0;
    };
    // Starts at round 3, because it is asked only after round 2 has been searched in vain.
    const auto returnsTo = [&playsAt, this](int pair, bool ew) {
        for (int round = 3; round <= MaxRoundsPerTable(); ++round)
            if (const int u = playsAt(pair, ew, round))
                return u;
        return 0;
    };
    for (int t = 1; t <= tableCount; ++t) {
        if (RoundsAtTable(t) < 1)
            continue;
        for (const bool ew : {false, true}) {
            // Read after the rover is seated, so where the rover starts in round 1 the card is
            // checked for the rover itself and not for the pair it replaced.
            const int pair = ew ? EWAtTable(t, 1, true) : NSAtTable(t, 1, true);
            QString& code = ew ? TableAt(t).EWInstructions : TableAt(t).NSInstructions;
            // Codes of any other form, as well as empty ones, are left as they stand.
            const QRegularExpressionMatch match = plainSeat.match(code.trimmed());
            if (pair < 1 || !match.hasMatch())
                continue;
            const int u = match.captured(1).toInt();
            const bool toEW = match.captured(2).toUpper() == QStringLiteral("E");
            // The code holds if the seat it names really has this pair in round 2.
            if (u >= 1 && u <= tableCount && RoundsAtTable(u) >= 2
                && (toEW ? EWAtTable(u, 2, true) : NSAtTable(u, 2, true)) == pair)
                continue;
            const QString seatLetter = ew ? QStringLiteral("E") : QStringLiteral("N");
            // Suppose pair 7 of a 5-table Mitchell starts EW at table 2 and the rover takes EW at
            // table 3 in round 2. Its code "#3E" is no longer true. It plays nowhere in round 2
            // and next sits at table 4 in round 3, so the code becomes "#S4E".
            if (const int now = playsAt(pair, ew, 2))
                code = u'#' + QString::number(now) + seatLetter;
            else if (const int back = returnsTo(pair, ew))
                code = QStringLiteral("#S") + QString::number(back) + seatLetter;
            else
                code.clear();
        }
    }
}

// ---- Howells ------------------------------------------------------------------

int cMovement::NextHowellPairNo(int pair) const
{
    // The pairs up to the round count form one cycle and any above it are stationary. With 7
    // rounds pair 7 is followed by 1 and pair 8 stays; with 5 rounds and 4 tables pairs 6, 7 and 8
    // all stay. The round count must be set before this is called.
    if (pair < maxRoundsPerTable_)
        return pair + 1;
    if (pair == maxRoundsPerTable_)
        return 1;
    return pair;
}

namespace {

const HowellStart& HowellGridStart(const HowellWizardSettings& howell, int t)
{
    // The grid is indexed from 0 and tables from 1, so the range is tested before the subtraction.
    if (t < 1 || t > static_cast<int>(howell.Grid.size()))
        throw Error::Runtime(err::SubscriptOutOfRange, kMovementSource);
    return howell.Grid[static_cast<size_t>(t - 1)];
}

// The board set each table starts with, from the first boards of the grid.
class HowellStartSets {
public:
    // The vector has one entry more than there are tables, so that a table number indexes it
    // directly; entry 0 is unused.
    HowellStartSets(const HowellWizardSettings& howell, int rounds, qint16 perSet)
        : tables_(howell.Tables), rounds_(rounds), setOf_(static_cast<size_t>(howell.Tables + 1))
    {
        for (int t = 1; t <= tables_; ++t)
            setOf_[static_cast<size_t>(t)] = BlockNumber(GridNumber(HowellGridStart(howell, t).FirstBoard), perSet);
    }

    int operator()(int t) const
    {
        if (t < 1 || t > tables_)
            throw Error::Runtime(err::SubscriptOutOfRange, kMovementSource);
        return setOf_[static_cast<size_t>(t)];
    }
    int Tables() const { return tables_; }
    int Rounds() const { return rounds_; }

private:
    int tables_;
    int rounds_;
    std::vector<int> setOf_;
};

// Which way the sets travel (1 up, -1 down), from three sets in play in round 1.
int HowellSetStep(const HowellStartSets& s)
{
    // Takes table 1's set f, the first different set a going up from table 2, and the last
    // different set b coming down from the highest table. Walking up from f, whichever comes first
    // tells the direction. With 7 sets, f = 1, a = 3 and b = 6, the walk reaches 3 first and the
    // sets go up; with a = 6 and b = 3 they go down.
    const int tables = s.Tables();
    const int rounds = s.Rounds();
    const int f = s(1);
    // Starting from a real table's set means that, if every table has set f, a equals f and the
    // test below refuses the layout.
    int a = s(tables);
    for (int t = 2; t <= tables; ++t)
        if (s(t) != f) {
            a = s(t);
            break;
        }
    // Needs a third table; with fewer, the lookup itself raises an error.
    int b = s(3);
    for (int t = tables; t >= 3; --t)
        if (s(t) != f) {
            b = s(t);
            break;
        }
    if (a == b || a == f || b == f)
        throw Refusal(QStringLiteral("Fewer than three board sets in play at round 1"));
    // The walk below ends only when it reaches a or b, and it visits only 1 to rounds, so numbers
    // outside that range would keep it going for ever.
    for (int set : {a, b, f})
        if (set < 1 || set > rounds)
            throw Refusal(QStringLiteral("Illegal board set in play"));
    int step = 0;
    for (int set = f % rounds + 1; step == 0; set = set % rounds + 1) {
        if (set == a)
            step = 1;
        else if (set == b)
            step = -1;
    }
    return step;
}

// Round 1 along the path of the sets: one row per set, and one more for each table
// sharing its set with the one before; a set at no table is a relay stand.
std::vector<WizTableRow> LayOutHowellRoundOne(const HowellWizardSettings& howell, const HowellStartSets& s)
{
    const int tables = s.Tables();
    const int rounds = s.Rounds();
    const int step = HowellSetStep(s);
    int sharing = 0;
    // Table 1 is compared with the last table, as the path of the sets is a circle.
    for (int t = 1; t <= tables; ++t)
        if (s(t) == s(t == 1 ? tables : t - 1))
            ++sharing;
    const int rowCount = rounds + sharing;
    std::vector<WizTableRow> layout(static_cast<size_t>(rowCount));
    for (WizTableRow& row : layout) {
        row.NS.assign(rounds);
        row.EW.assign(rounds);
        row.BoardSet.assign(rounds);
    }
    const QString badStart = QStringLiteral("Error in initial board numbers");
    // Refuses any step past the last row, which happens when the sets and tables do not fit the
    // number of rows counted above.
    auto row = [&](int i) -> WizTableRow& {
        if (i < 1 || i > rowCount)
            throw Refusal(badStart);
        return layout[static_cast<size_t>(i - 1)];
    };
    int current = 1;
    // Visits each set once, starting from table 1's, so the first row belongs to table 1 and not
    // to a relay stand.
    for (int k = 1, set = s(1); k <= rounds; ++k) {
        row(current).BoardSet.set(1, static_cast<qint16>(set));
        // The row counts as a relay stand until a table with this set claims it.
        row(current).RealTable = 0;
        for (int t = 1; t <= tables; ++t) {
            if (s(t) != set)
                continue;
            // The row already has a table, so this one shares the set and gets the next row with
            // the same set.
            if (row(current).RealTable >= 1) {
                ++current;
                row(current).BoardSet.set(1, static_cast<qint16>(set));
            }
            WizTableRow& here = row(current);
            here.RealTable = static_cast<qint16>(t);
            here.NS.set(1, GridNumber(HowellGridStart(howell, t).NS));
            here.EW.set(1, GridNumber(HowellGridStart(howell, t).EW));
        }
        ++current;
        set += step;
        if (set < 1)
            set = rounds;
        else if (set > rounds)
            set = 1;
    }
    // Unfilled rows would have no board set, so a layout that does not use them all is refused.
    if (current - 1 < rowCount)
        throw Refusal(badStart);
    return layout;
}

void CheckHowellTableSequence(const std::vector<WizTableRow>& layout, int tables)
{
    // Relay rows are passed over; the real tables must read 1, 2, 3 and so on along the path.
    // MakeFromWizTable depends on this when it describes a relay stand by the table before it and
    // the next number.
    int expected = 1;
    for (const WizTableRow& here : layout) {
        if (here.RealTable < 1)
            continue;
        if (here.RealTable != expected)
            throw Refusal(QStringLiteral("Boards must visit the tables in sequence"));
        ++expected;
    }
    // Catches tables missing at the end, which the loop cannot notice.
    if (expected - 1 < tables)
        throw Refusal(QStringLiteral("Boards must visit the tables in sequence"));
}

// The sets move on one a round.
void AdvanceHowellBoardSets(WizTableRow& here, int rounds)
{
    // There are as many sets as rounds, so after the last set comes set 1. Relay rows advance too,
    // because their round-2 set shows where the boards rest.
    for (int r = 2; r <= rounds; ++r)
        here.BoardSet.set(r, static_cast<qint16>(here.BoardSet.at(r - 1) == rounds ? 1 : here.BoardSet.at(r - 1) + 1));
}

// What the rows so far have their pairs do: the table each starts at, whom each has
// met and which sets each has played.
class HowellMeetings {
public:
    // Pair and set numbers index the vectors directly, so each has one entry more and entry 0 is
    // unused. A start table of 0 means the pair has not been seated yet.
    HowellMeetings(int pairs, int rounds)
        : pairs_(pairs), rounds_(rounds), startTable_(static_cast<size_t>(pairs + 1)),
          met_(static_cast<size_t>(pairs + 1), std::vector<bool>(pairs + 1)),
          played_(static_cast<size_t>(pairs + 1), std::vector<bool>(rounds + 1))
    {}

    // The round-1 pairs of a table's row: legal numbers, two of them, each starting once.
    void CheckStart(const WizTableRow& here)
    {
        const int t = here.RealTable;
        const int ns = here.NS.at(1);
        if (ns < 1 || ns > pairs_)
            throw Refusal(QStringLiteral("Illegal NS pair number on table %1").arg(t));
        Starts(ns, t);
        const int ew = here.EW.at(1);
        if (ew == ns)
            throw Refusal(QStringLiteral("Table %1: Same pair number for NS and EW").arg(t));
        if (ew < 1 || ew > pairs_)
            throw Refusal(QStringLiteral("Illegal EW pair number on table %1").arg(t));
        Starts(ew, t);
    }

    // Every round of a table's row: no two pairs meet twice, no pair plays a set twice.
    void Mark(const WizTableRow& here)
    {
        // Indexes without checking, so CheckStart must have accepted the row first. Later rounds
        // stay in range because NextHowellPairNo keeps a legal number legal.
        for (int r = 1; r <= rounds_; ++r) {
            const auto ns = static_cast<size_t>(here.NS.at(r));
            const auto ew = static_cast<size_t>(here.EW.at(r));
            const auto set = static_cast<size_t>(here.BoardSet.at(r));
            // The marks last from row to row, so a repeat is found wherever in the movement the
            // first meeting was.
            if (met_[ns][ew])
                throw Refusal(QStringLiteral("Some pairs will play each other more than once."));
            // Marked both ways round, since the pairs may meet again with the directions
            // exchanged.
            met_[ns][ew] = met_[ew][ns] = true;
            if (played_[ns][set] || played_[ew][set])
                throw Refusal(QStringLiteral("Some pairs will play the same boards more than once."));
            played_[ns][set] = played_[ew][set] = true;
        }
    }

private:
    void Starts(int pair, int t)
    {
        // A reference, so that the table is recorded in the same entry that was tested.
        int& seen = startTable_[static_cast<size_t>(pair)];
        if (seen != 0)
            throw Refusal(QStringLiteral("Pair %1 starting on tables %2 and %3").arg(pair).arg(t).arg(seen));
        seen = t;
    }

    int pairs_;
    int rounds_;
    std::vector<int> startTable_;
    std::vector<std::vector<bool>> met_;
    std::vector<std::vector<bool>> played_;
};

}  // namespace

void cMovement::MakeHowellMovement(const WizardSettings& settings)
{
    const HowellWizardSettings& howell = settings.Howell;
    m_ArrowList.Clear();
    m_SkipRound = 0;
    // Three tables have a generator of their own, with fixed board sets and, if wanted, two sets a
    // round.
    if (howell.Tables == 3) {
        MakeThreeTableHowell(howell);
        return;
    }
    const int tables = howell.Tables;
    name_ = QString::number(tables) + QStringLiteral("-Table Howell");
    // A full Howell meets every pair once in 2T - 1 rounds; a round more meets one again.
    if (howell.RoundLimit > 2 * tables - 1)
        throw Refusal(QStringLiteral("Some pairs will play each other more than once."));
    // A limit below 1 asks for the full movement: 7 rounds for 4 tables.
    const int rounds = howell.RoundLimit >= 1 ? howell.RoundLimit : 2 * tables - 1;
    // Must precede the rotation below, as NextHowellPairNo takes the length of its cycle from it.
    maxRoundsPerTable_ = ToInt16(rounds, kMovementSource);
    // Rounded to whole boards: 26 boards over 7 rounds make 4 a set. The start sets are derived
    // from this size.
    const qint16 perSet = RoundToInt16(static_cast<double>(howell.TotalBoards) / rounds, kMovementSource);

    std::vector<WizTableRow> layout = LayOutHowellRoundOne(howell, HowellStartSets(howell, rounds, perSet));
    CheckHowellTableSequence(layout, tables);

    // Rotate pairs and sets, checking the pairs as the rows come.
    HowellMeetings meetings(2 * tables, rounds);
    for (WizTableRow& here : layout) {
        const bool atTable = here.RealTable >= 1;
        if (atTable) {
            meetings.CheckStart(here);
            // Each seat's column is filled from its own previous round, so the round-1 numbers
            // decide the whole row.
            for (int r = 2; r <= rounds; ++r) {
                here.NS.set(r, static_cast<qint16>(NextHowellPairNo(here.NS.at(r - 1))));
                here.EW.set(r, static_cast<qint16>(NextHowellPairNo(here.EW.at(r - 1))));
            }
        }
        AdvanceHowellBoardSets(here, rounds);
        if (atTable)
            meetings.Mark(here);
    }

    MakeFromWizTable(layout, rounds, tables, true, settings);
    if (howell.ThreeQuarterHowell)
        name_ = QString::number(tables) + QStringLiteral("-Table 3/4 Howell");
}

void cMovement::PlaceHowellRover(const HowellWizardSettings& settings)
{
    if (settings.RoverTable < 1)
        return;
    const int roverTable = settings.RoverTable;
    const qint16 rover = ToInt16(2 * settings.Tables + 1, kMovementSource);
    TableRecord& table = TableAt(roverTable);
    OneBased<qint16>& seat = settings.RoverNS ? table.NS : table.EW;
    // The first slot of round 2: slot 2 with one set a round, slot 3 with two.
    const int slotTwo = boardSetsPerRound_ + 1;
    // Read before the rover is written into the column, which would hide the pair it displaces.
    const int displaced = seat.has(slotTwo) ? seat.at(slotTwo) : 0;

    int where = 0;
    bool displacedNS = false;
    // Finds where the displaced pair sits in round 1, since that is the card that sends it to this
    // seat. An empty seat has nobody to look for and ends in the refusal below.
    for (int t = 1; t <= MaxTableNo() && where == 0 && displaced >= 1; ++t) {
        const TableRecord& other = Table(t);
        if (other.EW.has(1) && other.EW.at(1) == displaced) {
            where = t;
        } else if (other.NS.has(1) && other.NS.at(1) == displaced) {
            where = t;
            displacedNS = true;
        }
    }
    // The displaced pair takes the rover's place on the table cards; one that plays
    // nowhere in round 1 has no place to describe.
    if (where == 0)
        throw Refusal(QStringLiteral("The rover cannot take its seat at table %1: pair %2, who would sit out, does "
                                     "not play in round 1.")
                          .arg(roverTable)
                          .arg(displaced));

    const int startRound = settings.RoverStartRound;
    // From its starting round on, the rover keeps this seat to the end, whatever pair would have
    // come there.
    for (int slot = std::max(FirstSlotOfRound(startRound), 1); slot <= seat.size(); ++slot)
        seat.set(slot, rover);
    QString& roverCode = settings.RoverNS ? table.NSInstructions : table.EWInstructions;
    // Taken before the rover's own code is rewritten. From a seat code "#4E" the displaced pair
    // gets "#S4E". The rover gets "#R4E" when it starts before round 3, and "#R@3@4E" when it
    // starts in round 3.
    QString displacedCode = roverCode;
    displacedCode.replace(u'#', QStringLiteral("#S"));
    QString bare = roverCode;
    bare.remove(u'#');
    roverCode = startRound < 3 ? QStringLiteral("#R") + bare : QStringLiteral("#R@%1@").arg(startRound) + bare;

    TableRecord& at = TableAt(where);
    QString& code = displacedNS ? at.NSInstructions : at.EWInstructions;
    // With an early start the displaced pair cannot take its round-2 seat, so its whole code is
    // replaced. With a later start it still goes there, so its own code keeps the destination and
    // is only marked: "#2N" becomes "#C2N".
    if (startRound < 3)
        code = displacedCode;
    else
        code.replace(u'#', QStringLiteral("#C"));
}

// ---- The 3-table Howell -------------------------------------------------------

void cMovement::MakeThreeTableHowell(const HowellWizardSettings& settings)
{
    // Table 2 seats one of the pairs 2 to 5 NS and its complement to 7 EW; table 3
    // seats the other two pairs the same way.
    const int ns2 = settings.Table2NS;
    // Complements add up to 7, so pairs 2 and 5 share a table, as do 3 and 4.
    if (ns2 < 2 || ns2 > 5)
        throw Refusal(QStringLiteral("Table 2's NS pair must be pair 2, 3, 4 or 5."));
    // The two pairs not at table 2, either of which may sit NS at table 3. With pair 2 at table 2
    // they are 3 and 4.
    std::vector<int> left;
    for (int p = 2; p <= 5; ++p)
        if (p != ns2 && p != 7 - ns2)
            left.push_back(p);
    const int ns3 = settings.Table3NS;
    if (ns3 != left[0] && ns3 != left[1])
        throw Refusal(QStringLiteral("Table 3's NS pair must be pair %1 or pair %2.").arg(left[0]).arg(left[1]));

    name_ = QStringLiteral("3-Table Howell");
    boardSetsPerRound_ = settings.ContiguousBoards ? 1 : 2;
    maxRoundsPerTable_ = 5;
    tables_.assign(3, TableRecord{});
    for (int t = 1; t <= 3; ++t) {
        // Five rounds take 5 slots with one set each and 10 with two.
        SetRoundsAtTable(t, 5 * boardSetsPerRound_);
        TableAt(t).BoardInstructions = QStringLiteral("#s");
    }
    // Pair 6 starts NS at table 1 against pair 1. All round-1 seats are filled before any code is
    // made, because RoundOneSeatCode searches them.
    const std::array<std::pair<int, int>, 3> roundOne{{{6, 1}, {ns2, 7 - ns2}, {ns3, 7 - ns3}}};
    for (int t = 1; t <= 3; ++t) {
        TableAt(t).NS.set(1, static_cast<qint16>(roundOne[static_cast<size_t>(t - 1)].first));
        TableAt(t).EW.set(1, static_cast<qint16>(roundOne[static_cast<size_t>(t - 1)].second));
    }
    // tA seats pairs 3 and 4, tB pairs 2 and 5.
    const int tA = ns2 == 2 || ns2 == 5 ? 3 : 2;
    const int tB = 5 - tA;

    TableAt(1).NSInstructions = QStringLiteral("#1N");
    // A seat's number rises by one each round, so every moving pair goes to the seat where the
    // number below its own started. Pair 4 follows pair 3, and pair 1 follows pair 5.
    TableAt(1).EWInstructions = RoundOneSeatCode(5);
    for (int t : {tA, tB}) {
        TableRecord& table = TableAt(t);
        table.NSInstructions = RoundOneSeatCode(table.NS.at(1) - 1);
        table.EWInstructions = RoundOneSeatCode(table.EW.at(1) - 1);
    }

    // The first index runs over table 1, tA and tB, the second over the rounds. With one set a
    // round, all three tables play set 5 in the last round; with two sets, no set is at two tables
    // in the same round.
    static const int kOne[3][5] = {{1, 2, 3, 4, 5}, {2, 3, 2, 3, 5}, {4, 4, 1, 1, 5}};
    static const int kTwo[3][5][2] = {{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}},
                                      {{3, 9}, {1, 5}, {3, 7}, {5, 9}, {1, 7}},
                                      {{6, 8}, {8, 10}, {2, 10}, {2, 4}, {4, 6}}};
    const std::array<int, 3> order{1, tA, tB};
    for (size_t k = 0; k < 3; ++k)
        for (int r = 1; r <= 5; ++r) {
            if (boardSetsPerRound_ == 1)
                SetBoardSetsAt(order[k], r, kOne[k][r - 1], 0);
            else
                SetBoardSetsAt(order[k], r, kTwo[k][r - 1][0], kTwo[k][r - 1][1]);
        }
    // Completes the columns from their first slot. The rover comes afterwards, as it needs the
    // pair of round 2 and would otherwise be overwritten.
    for (int t = 1; t <= 3; ++t) {
        AdvanceThreeTablePairs(TableAt(t).NS);
        AdvanceThreeTablePairs(TableAt(t).EW);
    }
    PlaceHowellRover(settings);
    boardSetPlays_.clear();
}

void cMovement::SetBoardSetsAt(int table, int round, int set, int second)
{
    TableRecord& record = TableAt(table);
    const int slot = FirstSlotOfRound(round);
    record.BoardSet.set(slot, ToInt16(set, kMovementSource));
    // A second set below 1 stands for the one following the first. With one set a round it is
    // ignored.
    if (boardSetsPerRound_ > 1)
        record.BoardSet.set(slot + 1, ToInt16(second < 1 ? set + 1 : second, kMovementSource));
}

QString cMovement::RoundOneSeatCode(int pair) const
{
    // Looks at the first slot only, so it works before later rounds are filled. A pair not seated
    // there gives an empty code.
    for (int t = 1; t <= MaxTableNo(); ++t) {
        const TableRecord& table = Table(t);
        if (table.NS.has(1) && table.NS.at(1) == pair)
            return TableCode(t, "N");
        if (table.EW.has(1) && table.EW.at(1) == pair)
            return TableCode(t, "E");
    }
    return QString();
}

void cMovement::AdvanceThreeTablePairs(OneBased<qint16>& column) const
{
    for (int k = 2; k <= column.size(); ++k) {
        const qint16 previous = column.at(k - 1);
        qint16 next = previous;
        // Pair 6 never moves. With two slots a round the number changes only at odd slots, where a
        // new round begins: a seat starting with pair 4 reads 4, 4, 5, 5, 1, 1.
        if (previous != 6 && (k % 2 == 1 || boardSetsPerRound_ != 2))
            next = previous + 1 > 5 ? qint16(1) : static_cast<qint16>(previous + 1);
        column.set(k, next);
    }
}

// ---- Arrow switches -----------------------------------------------------------

void cMovement::SwitchPairs(TableRecord& table, const cSwitchSchedule& schedule)
{
    // Uses the round as an index into the slots, which is right because MakeFromWizTable admits
    // only one set per round.
    for (int r = 1; r <= table.NS.size() && r <= table.EW.size(); ++r) {
        if (schedule.Switched(r)) {
            const qint16 ns = table.NS.at(r);
            table.NS.set(r, table.EW.at(r));
            table.EW.set(r, ns);
        }
    }
}

namespace {

void MaskSeatLetters(QString& text)
{
    // Turns "#4N" into "#4?", so the card names the table but leaves the direction open.
    for (QChar& c : text)
        if (c == u'N' || c == u'E' || c == u'S' || c == u'W')
            c = u'?';
}

// An arrow-switched Mitchell gives every table's North-South seat the code that keeps
// its pair there, switching at the listed rounds. A North-South rover that plays
// round 1 and leaves its table for round 2 would need that code and its own move on
// one card, which no code says; such a sequence is refused with the reason.
void RefuseMovingRoundOneRover(const cMovement& movement, const MitchellWizardSettings& settings)
{
    if (!settings.RoverNS || settings.RoverTables.empty())
        return;
    // The first entry is the rover's table in round 1.
    const int t = settings.RoverTables.front();
    // An entry that is no table means the rover sits out round 1, and a table with a single round
    // has no move to describe; round 2 can then be read without a test.
    if (t < 1 || t > settings.Tables || t > movement.MaxTableNo() || movement.RoundsAtTable(t) < 2)
        return;
    const int rover = MitchellRoverPair(settings);
    const TableRecord& table = movement.Table(t);
    if (table.NS.at(1) != rover || table.NS.at(2) == rover)
        return;
    throw movegen::Refusal(
        QStringLiteral("With an arrow switch, a North-South rover that plays round 1 must stay at table %1 for "
                       "round 2: the table card cannot tell it both to move and where the arrow switch is. "
                       "Let the rover sit out round 1, or keep it at table %1 in round 2.")
            .arg(t));
}

}  // namespace

void cMovement::MarkArrowSwitches(const WizardSettings& settings)
{
    if (settings.Choice == WizardChoice::Mitchell) {
        const cSwitchSchedule& schedule = settings.Mitchell.Switches;
        // Without switches the cards keep the codes they already have.
        if (schedule.Count() < 1)
            return;
        // Must run before the seats are swapped, since a switch could take the rover out of the NS
        // column that is examined.
        RefuseMovingRoundOneRover(*this, settings.Mitchell);
        const QString list = ScheduleText(schedule, maxRoundsPerTable_);
        for (int t = 1; t <= MaxTableNo(); ++t) {
            TableRecord& table = TableAt(t);
            // NS pairs stay at the table of their own number, so the table number serves for the
            // pair. Table 3 with switches in rounds 4 and 5 gets "#A3~4&5".
            table.NSInstructions = QStringLiteral("#A%1~").arg(t) + list;
            SwitchPairs(table, schedule);
        }
        return;
    }
    const HowellWizardSettings& howell = settings.Howell;
    if (!howell.ThreeQuarterHowell)
        return;
    // Only pairs in the stationary range can have a switch schedule, and those without one keep
    // their codes and seats.
    for (int n = howell.FirstStationary; n <= howell.LastStationary; ++n) {
        const auto found = howell.Switches.find(n);
        if (found == howell.Switches.end() || found->second.Count() < 1)
            continue;
        const cSwitchSchedule& schedule = found->second;
        // Also adds the rounds to the movement's own switch list, which MakeHowellMovement cleared
        // at its start.
        const QString list = ScheduleText(schedule, maxRoundsPerTable_, &m_ArrowList);
        int where = 0;
        bool sitsNS = false;
        // A stationary pair may start in either direction, and the side it has decides which code
        // on the card belongs to its opponent.
        for (int t = 1; t <= MaxTableNo() && where == 0; ++t) {
            const TableRecord& table = Table(t);
            if (table.NS.has(1) && table.NS.at(1) == n) {
                where = t;
                sitsNS = true;
            } else if (table.EW.has(1) && table.EW.at(1) == n) {
                where = t;
            }
        }
        if (where == 0)
            throw Refusal(QStringLiteral("Arrow pair %1 not found in 1st round").arg(n));
        TableRecord& table = TableAt(where);
        // The opponent arriving for round 2, read while the columns are still unswitched.
        const qint16 other = (sitsNS ? table.EW : table.NS).at(2);
        // The opponent's moving code goes to the EW side, so "#3N" becomes "#O3N". This must come
        // before the next line: when the stationary pair sits EW, the opponent's code is still in
        // the NS field, which that line overwrites.
        table.EWInstructions = QStringLiteral("#O") + (sitsNS ? table.EWInstructions : table.NSInstructions).mid(1);
        table.NSInstructions = QStringLiteral("#A%1~").arg(n) + list;
        SwitchPairs(table, schedule);
        // Finds the starting table of the pair that arrives in round 2 and masks the direction on
        // its card, as the seat it takes there is subject to the switch.
        for (int t = 1; t <= MaxTableNo(); ++t) {
            TableRecord& arriving = TableAt(t);
            if (arriving.NS.has(1) && arriving.NS.at(1) == other) {
                MaskSeatLetters(arriving.NSInstructions);
                break;
            }
            if (arriving.EW.has(1) && arriving.EW.at(1) == other) {
                MaskSeatLetters(arriving.EWInstructions);
                break;
            }
        }
    }
}

bool cMovement::IsArrowSwitch(int table, int round) const
{
    // Round 1 has no earlier round to compare with.
    if (forcedMitchell_ || !IsFullMovement() || round <= 1)
        return false;
    const TableRecord& record = Table(table);
    const OneBased<qint16>& ns = record.NS;
    const OneBased<qint16>& ew = record.EW;
    int x = 0;
    // A switch shows as a pair that stays at the table and changes sides, so either side's present
    // number may be the other side's previous one.
    if (ns.at(round) == ew.at(round - 1))
        x = ns.at(round);
    else if (ew.at(round) == ns.at(round - 1))
        x = ew.at(round);
    else
        return false;
    auto sitsAt = [&](int r) { return ns.at(r) == x || ew.at(r) == x; };
    // One change of sides is not enough, since a moving pair may stay for two rounds by chance of
    // the layout. The pair must also be here two rounds back or in the round to come. A pair
    // sitting NS, EW, NS in rounds 1 to 3 is switched in round 2, shown by round 3.
    if (round > 2 && sitsAt(round - 2))
        return true;
    // In the last round there is no next one to look at, and only the earlier round can confirm
    // the switch.
    return round + 1 <= ns.size() && round + 1 <= ew.size() && sitsAt(round + 1);
}

}  // namespace qm
