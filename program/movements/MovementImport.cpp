// Text movement files: a movement written by hand or taken from a movement
// library, laid out by table (one line per round of each table) or by round (one
// line per round, an entry per table, where a line of an individual in triples or
// quintuples stands for three or five rounds).
//
// Nothing is kept of a file that does not read: the competition's format is
// worked out from the title first and changed only once the whole file, the
// competitor-number question and the rovers have gone through.
#include "program/movements/Movement.h"
#include "program/movements/MovementLines.h"
#include "program/movements/RoverDef.h"

#include "program/competition/Competition.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Text.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

namespace qm {

namespace {

// Turns the lines of a text movement into the movement's tables, stopping with an error at the
// first thing that does not fit. The entry points fetch the lines and hand them to
// MovementTextImport::Run, which resets the movement, reads the title, lets the second line choose
// the layout, seats the rovers and finally builds the board-set groups. What the title settles
// (pairs or individual, separate NS and EW numbers, rounds per line) steers all later steps, so it
// must be read first. When an error comes out, the entry points clear the movement before passing
// it on.
constexpr qint64 kMaxImportBytes = 4 * 1024 * 1024;
constexpr int kMaxImportTables = 100;
// The largest qint16, the type in which seats, sets and round counts are stored. TakeImportDigits
// returns one more than this to signal a number that is too large.
constexpr int kMaxImportNumber = 32767;

Error ImportError(const QString& description)
{
    return Error(kUserError, kMovementSource, description);
}

// A refusal found on a line of the file says where.
Error ImportErrorAt(const QString& description, int line, int column)
{
    return ImportError(description + QStringLiteral("\r\nLine %1, column %2.").arg(line).arg(column));
}

// One column of a header or round line and the index in the line where it starts.
struct ImportToken {
    QString text;
    qsizetype at = 0;
};

// The columns of a line: commas and tabs count as blanks, runs of blanks as one.
std::vector<ImportToken> SplitImportTokens(const QString& line)
{
    std::vector<ImportToken> tokens;
    // "1, 4-6  3" gives the columns "1", "4-6" and "3", starting at 0, 3 and 8. Since a comma
    // separates, "1,2" under Boards makes two columns, not a list of two boards.
    auto isGap = [](QChar c) { return c == u' ' || c == u',' || c == u'\t'; };
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && isGap(line[i]))
            ++i;
        if (i >= line.size())
            break;
        const qsizetype start = i;
        while (i < line.size() && !isGap(line[i]))
            ++i;
        tokens.push_back({line.mid(start, i - start), start});
    }
    return tokens;
}

// What follows the first blank of the text, trimmed; "" when it holds no blank.
QString DropImportFirstWord(const QString& text)
{
    // Only a space ends the first word: "Table 3" gives "3", while "Table3" gives an empty text.
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? QString() : text.mid(blank + 1).trimmed();
}

// A competitor number of the layout by table: the whole column is a number,
// rounded half to even, from 0 (an empty seat) up; nullopt otherwise.
std::optional<qint16> ImportSeatNumber(const QString& text)
{
    bool ok = false;
    // The conversion must use up the whole text, so "12x" is refused here. "2.5" becomes 2 and
    // "3.5" becomes 4.
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    const double rounded = RoundHalfEven(value);
    if (rounded < 0 || rounded > kMaxImportNumber)
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

bool IsImportLetter(QChar c)
{
    // Only A to Z count, because the board-set code is worked out from a letter's distance to A.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsImportDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The digits at index i on (i moves past them); -1 when there are none, and
// kMaxImportNumber + 1 for a number above that.
int TakeImportDigits(const QString& text, qsizetype& i)
{
    const qsizetype start = i;
    int value = 0;
    while (i < text.size() && IsImportDigit(text[i])) {
        // Capping at every digit keeps the product small, so a digit run of any length cannot
        // overflow the int and still ends up above the limit.
        value = std::min(value * 10 + (text[i].unicode() - u'0'), kMaxImportNumber + 1);
        ++i;
    }
    return i == start ? -1 : value;
}

// One table's entry of a line of the layout by round.
struct ImportEntry {
    int code = 0;  // the board-set letters, A = 1 ... Z = 26, AA = 27
    // Pairs fill two places, NS then EW; an individual fills four, North, South, East, West; a
    // quintuple line fills all five. Places not filled stay 0.
    std::array<qint16, 5> players{};
};

// The seats of the five rounds of a quintuple line: for round R + k, the entry's
// player (0-based) at North, South, East and West and the one who sits out.
constexpr std::array<std::array<int, 5>, 5> kQuintupleSeats = {{
    {0, 1, 2, 3, 4},
    {2, 0, 4, 1, 3},
    {4, 2, 3, 0, 1},
    {3, 4, 1, 2, 0},
    {1, 3, 0, 4, 2},
}};

}  // namespace

// Reads one text movement into a movement; the movement is complete only when
// Run returns.
class MovementTextImport {
public:
    // A trial leaves the competition's format as it is and shows no note.
    MovementTextImport(cMovement& movement, const QStringList& lines, const QString& path, Prompter& prompter,
                       bool trial)
        : m_(movement), reader_(lines), path_(path), prompter_(prompter), trial_(trial)
    {}

    void Run(bool barometer, const std::vector<cRoverDef>* rovers);

private:
    struct Header {
        // Indexes into the columns of a line, with -1 for a heading not seen. The highest index
        // tells how many columns a round line must at least have.
        std::array<int, 5> column{-1, -1, -1, -1, -1};  // Boards, NS, EW, South, West
        int highest = -1;
    };
    struct RoundLine {
        // Entries are parsed only after all round lines have been read, when the reader has moved
        // on. Each line therefore carries its own position for refusals.
        QString text;  // after the round number
        int lineNo = 0;
        int firstColumn = 0;  // the column of text's first character
    };

    void ReadTitle();
    void ReadByTable(const QString& firstLine);
    void TableLine(const QString& line);
    void FinishTable(bool onLine);
    void RoundLineByTable(const QString& line);
    void HeaderLine(const QString& line);
    void ReadByRound();
    int ReadTableNumbers();
    std::vector<RoundLine> ReadRoundLines(int& q0);
    std::vector<ImportEntry> ReadEntries(const RoundLine& line, int i, int entries, int numbers, bool quintuple,
                                         int expected, int& highestCode, bool& beyondRange);
    void StoreLine(const std::vector<ImportEntry>& entries, int i, int q0, int highestCode);
    void PlaceRovers(const std::vector<cRoverDef>& rovers, QString& seatText);
    void SizeTable(int table, int slotCount, bool keep);
    int HighestSeated() const;
    void Name(int tables);
    // Tables count from 1. The reference is lost when tables_ is resized or reassigned.
    TableRecord& At(int table) { return m_.tables_[static_cast<size_t>(table) - 1]; }
    // Names the line the reader is on now, so it suits only checks made before the next line is
    // fetched.
    [[noreturn]] void RefuseAt(const QString& message, qsizetype index = 0) const
    {
        throw ImportErrorAt(message, reader_.LineNo(), reader_.Column(index));
    }
    QString Seat(const QString& pairs, const QString& individual) const { return individual_ ? individual : pairs; }

    cMovement& m_;
    MovementLineReader reader_;
    QString path_;
    Prompter& prompter_;
    bool trial_ = false;

    // From the title.
    int format_ = 0;  // 0 plain, 1 triples, 2 triples turning the other way, 3 triples and quintuples
    bool individual_ = false;
    bool mitchell_ = false;  // NS and EW numbered apart
    std::optional<cMovement::FormatChange> change_;

    // The layout by table.
    std::vector<int> roundsAt_;  // round lines read for each table
    int table_ = 0;              // the open table; 0 before the first
    // Stays in force across tables until another header line replaces it.
    std::optional<Header> header_;
    // Fixed by the first round line read and then required of every later one in the file.
    int boardsPerSet_ = 0;

    // The layout by round: for each competitor number, the last line it was seen on.
    std::vector<int> seenOn_;
    std::vector<int> seenEWOn_;  // EW numbers, when NS and EW are numbered apart
};

// The order of the steps protects the competition: its format changes only after the reading, the
// question and the rovers, any of which may throw. The movement itself is overwritten from the
// start, so a failure leaves it half filled until the caller clears it.
void MovementTextImport::Run(bool barometer, const std::vector<cRoverDef>* rovers)
{
    m_.Reset(false, true, true);
    m_.boardSetsPerRound_ = 1;
    // 0 means that the number of rounds is not known yet; in the layout by table the first
    // finished table sets it.
    m_.maxRoundsPerTable_ = 0;
    m_.pairsPerTeam_ = 0;
    m_.boardSetPlays_.clear();
    m_.ClearMissingPlayers();
    m_.Barometer = barometer;
    ReadTitle();

    // Table 1 exists from the start, so a file that defines no table is refused as missing table
    // 1. roundsAt_ always has as many entries as tables_ while the layout by table is read.
    m_.tables_.assign(1, TableRecord{});
    roundsAt_.assign(1, 0);
    const QString second = reader_.Next();
    if (second.startsWith(QStringLiteral("Round"), Qt::CaseInsensitive)) {
        ReadByRound();
    } else {
        // An empty second line is let through here and refused by ReadByTable, which then finds
        // table 1 without rounds.
        if (format_ != 0 && !second.isEmpty())
            RefuseAt(QStringLiteral("Triples only valid in EBU format import file"));
        ReadByTable(second);
    }
    if (m_.MaxTableNo() < 2)
        throw ImportError(QStringLiteral("A movement needs at least 2 tables."));

    QString seatText;
    if (rovers)
        PlaceRovers(*rovers, seatText);
    Name(m_.MaxTableNo());

    // The whole file has read: the competition takes the movement's format now.
    if (change_ && !trial_)
        m_.Competition().SetFormat(change_->individual, change_->forcedMitchell, change_->pairsPerTeam,
                                   change_->numberOfTeams);
    m_.BuildBoardSetGroups(26);
    if (!seatText.isEmpty() && !trial_)
        prompter_.ask(QStringLiteral("Rovers in Triples"),
                      QStringLiteral("Please note that your rover seat specification has been ignored for this "
                                     "individual movement in triples.  The rover player(s) will occupy the ")
                          + seatText + QStringLiteral(" seats respectively in each triple."),
                      MsgIcon::Information);
}

void MovementTextImport::ReadTitle()
{
    const QString title = reader_.Next();
    if (title.isEmpty())
        throw ImportError(QStringLiteral("Read error on file ") + path_);
    const cCompetition& competition = m_.Competition();
    // The competition's own settings hold unless the title names a kind of movement.
    individual_ = competition.Individual();
    mitchell_ = competition.ForcedMitchell();
    std::optional<bool> individual;  // the kind of movement, when the title gives one
    QString name;
    // The first letter alone decides, so "Pairs", "P" and "Plain" all make a pairs movement. With
    // any other letter the kind stays open and no format change is planned.
    switch (title[0].toUpper().unicode()) {
    case u'P':
        individual = false;
        name = QStringLiteral("Pairs");
        break;
    case u'I':
        individual = true;
        name = QStringLiteral("Individual");
        break;
    case u'T':
        individual = true;
        name = QStringLiteral("Individual");
        // Looks at the first word only: "Triples-A Hall" turns the other way, "Triples Hall-A"
        // does not.
        format_ = title.section(u' ', 0, 0).contains(QStringLiteral("-a"), Qt::CaseInsensitive) ? 2 : 1;
        break;
    case u'Q':
        individual = true;
        name = QStringLiteral("Individual");
        format_ = 3;
        break;
    case u'M':
        individual = false;
        name = QStringLiteral("Mitchell");
        m_.forcedMitchell_ = true;
        break;
    default:
        break;
    }
    if (individual) {
        m_.name_ = name;
        // Only plans the change. The file is read as the planned format requires, while the
        // competition keeps its present one until Run applies the plan.
        change_ = m_.PlanFormatChange(*individual, 0);
        if (change_) {
            individual_ = change_->individual;
            mitchell_ = change_->forcedMitchell;
        }
    }
    const QString rest = DropImportFirstWord(title);
    // "Pairs Howell" leaves "Howell" as the name; "Pairs" alone keeps the kind's name set above.
    if (!rest.isEmpty())
        m_.name_ = rest;
}

// ---- The layout by table -------------------------------------------------------

void MovementTextImport::ReadByTable(const QString& firstLine)
{
    for (QString line = firstLine; !line.isEmpty(); line = reader_.Next()) {
        // The first character decides what a line is, so a header line cannot begin with T or a
        // digit. A header may stand before or after the table line, as long as both come before
        // the first round.
        const QChar first = line[0];
        if (first == u't' || first == u'T')
            TableLine(line);
        else if (IsImportDigit(first))
            RoundLineByTable(line);
        else
            HeaderLine(line);
    }
    // The last table has no following table line to close it, and there is no line left to point
    // at.
    if (table_ != 0)
        FinishTable(false);
    // Naming table 3 creates tables 1 to 3, so a table that was skipped shows up here with no
    // rounds.
    for (int t = 1; t <= static_cast<int>(roundsAt_.size()); ++t)
        if (roundsAt_[static_cast<size_t>(t) - 1] == 0)
            throw ImportError(QStringLiteral("Table %1 missing").arg(t));
}

void MovementTextImport::TableLine(const QString& line)
{
    if (table_ != 0)
        FinishTable(true);
    const QString rest = DropImportFirstWord(line);
    bool ok = false;
    const double number = RoundHalfEven(LeadingNumber(rest, &ok));
    // The rest is the tail of the line, so the difference in length is where it starts: for "Table
    // 12", 8 - 2 = 6.
    const qsizetype at = rest.isEmpty() ? 0 : line.size() - rest.size();
    if (!ok || number < 1 || number > kMaxImportTables)
        RefuseAt(QStringLiteral("Illegal table number"), at);
    const int table = static_cast<int>(number);
    if (table > m_.MaxTableNo()) {
        m_.tables_.resize(static_cast<size_t>(table));
        roundsAt_.resize(static_cast<size_t>(table), 0);
    }
    // FinishTable lets no table close without rounds, so a count above 0 is enough to recognise a
    // second definition.
    if (roundsAt_[static_cast<size_t>(table) - 1] > 0)
        RefuseAt(QStringLiteral("Duplicate definition for table %1").arg(table), at);
    table_ = table;
    // While the number of rounds is unknown the table gets one slot and RoundLineByTable lengthens
    // it; later tables get their full size at once.
    SizeTable(table, std::max<int>(m_.maxRoundsPerTable_, 1), false);
}

void MovementTextImport::FinishTable(bool onLine)
{
    const int rounds = roundsAt_[static_cast<size_t>(table_) - 1];
    QString refusal;
    // The first table to be finished sets the number of rounds for the movement, and each later
    // one must match it exactly.
    if (m_.maxRoundsPerTable_ == 0) {
        if (rounds == 0)
            refusal = QStringLiteral("No rounds defined for table %1").arg(table_);
        else
            m_.maxRoundsPerTable_ = static_cast<qint16>(rounds);
    } else if (rounds != m_.maxRoundsPerTable_) {
        refusal = QStringLiteral("Incorrect number of rounds defined for table %1").arg(table_);
    }
    if (refusal.isEmpty())
        return;
    if (onLine)
        RefuseAt(refusal);
    throw ImportError(refusal);
}

void MovementTextImport::RoundLineByTable(const QString& line)
{
    if (!header_)
        RefuseAt(QStringLiteral("Missing column headers"));
    if (table_ == 0)
        RefuseAt(QStringLiteral("Missing table number"));
    const int t = table_;
    // The round is counted from the lines, not read from them. A first line "5 1-2 3 4" under
    // "Round Boards NS EW" is still round 1, and its leading 5 is ignored, like every column
    // without a known heading.
    const int r = ++roundsAt_[static_cast<size_t>(t) - 1];
    if (m_.maxRoundsPerTable_ == 0) {
        if (r > kMaxImportNumber)
            RefuseAt(QStringLiteral("Too many rounds defined for table %1").arg(t));
        // The first round starts from cleared slots; later rounds must keep the ones already
        // filled.
        SizeTable(t, r, r > 1);
    } else if (r > m_.maxRoundsPerTable_) {
        RefuseAt(QStringLiteral("Too many rounds defined for table %1").arg(t));
    }
    const QString where = QStringLiteral(" for round %1 at table %2").arg(r).arg(t);
    const std::vector<ImportToken> tokens = SplitImportTokens(line);
    if (static_cast<int>(tokens.size()) - 1 < header_->highest)
        RefuseAt(QStringLiteral("Not enough columns specified") + where);

    // The boards, which say only which set the round plays.
    const ImportToken& boards = tokens[static_cast<size_t>(header_->column[0])];
    cIntegerList list;
    int count = 0;
    // A text the list cannot take is turned into a count of 0, so that it gets the same refusal,
    // with line and column, as an empty list.
    try {
        list.SetTo(boards.text);
        count = list.Count();
    } catch (const Error&) {
        count = 0;
    }
    if (count == 0 || list.Smallest() < 1)
        RefuseAt(QStringLiteral("Illegal number of boards specified") + where, boards.at);
    if (boardsPerSet_ == 0)
        boardsPerSet_ = count;
    else if (count != boardsPerSet_)
        RefuseAt(QStringLiteral("Wrong number of boards per set") + where, boards.at);
    // With 3 boards per set, 7 to 9 give (7-1)/3+1 = 3 and (9-1)/3+1 = 3, so the round plays set
    // 3. Boards 8 to 10 give 3 and 4 and are refused.
    const int set = (list.Smallest() - 1) / boardsPerSet_ + 1;
    if ((list.Largest() - 1) / boardsPerSet_ + 1 != set)
        RefuseAt(QStringLiteral("Boards%1 do not comprise a single set.").arg(where), boards.at);
    TableRecord& record = At(t);
    record.BoardSet.set(r, static_cast<qint16>(set));

    struct Column {
        OneBased<qint16>* seats;
        QString name;
    };
    // The order must follow Header::column after Boards, since the loop below pairs entry c with
    // heading c + 1. In an individual, NS holds North and EW holds East.
    std::vector<Column> columns{{&record.NS, Seat(QStringLiteral("NS"), QStringLiteral("North"))},
                                {&record.EW, Seat(QStringLiteral("EW"), QStringLiteral("East"))}};
    if (individual_)
        columns.insert(columns.end(),
                       {{&record.South, QStringLiteral("South")}, {&record.West, QStringLiteral("West")}});
    for (size_t c = 0; c < columns.size(); ++c) {
        const ImportToken& token = tokens[static_cast<size_t>(header_->column[c + 1])];
        const std::optional<qint16> number = ImportSeatNumber(token.text);
        if (!number)
            RefuseAt(QStringLiteral("Illegal value in %1 Column").arg(columns[c].name) + where, token.at);
        columns[c].seats->set(r, *number);
    }
}

void MovementTextImport::HeaderLine(const QString& line)
{
    Header header;
    const int used = individual_ ? 5 : 3;
    const std::array<QString, 5> names{QStringLiteral("Boards"), Seat(QStringLiteral("NS"), QStringLiteral("North")),
                                       Seat(QStringLiteral("EW"), QStringLiteral("East")), QStringLiteral("South"),
                                       QStringLiteral("West")};
    const std::vector<ImportToken> tokens = SplitImportTokens(line);
    for (size_t i = 0; i < tokens.size(); ++i) {
        // A letter's place here is its index in Header::column. Only the first letter of a heading
        // counts: "Round" is skipped, while "Set" is taken for South and so refused in a pairs
        // movement.
        const QString letters = QStringLiteral("bnesw");
        const qsizetype which = letters.indexOf(tokens[i].text[0].toLower());
        if (which < 0)
            continue;
        if (which >= used)
            RefuseAt(QStringLiteral("%1 column only legal in individual").arg(names[static_cast<size_t>(which)]),
                     tokens[i].at);
        int& column = header.column[static_cast<size_t>(which)];
        if (column >= 0)
            RefuseAt(QStringLiteral("Duplicate %1 column").arg(names[static_cast<size_t>(which)]), tokens[i].at);
        column = static_cast<int>(i);
        header.highest = std::max(header.highest, column);
    }
    for (int c = 0; c < used; ++c)
        if (header.column[static_cast<size_t>(c)] < 0)
            RefuseAt(QStringLiteral("Missing column header: ") + names[static_cast<size_t>(c)]);
    header_ = header;
}

// ---- The layout by round -------------------------------------------------------

void MovementTextImport::ReadByRound()
{
    const int m = format_ == 0 ? 1 : 3;
    const int tables = ReadTableNumbers();
    // This value stands for no quintuple lines, because no line index reaches it.
    int q0 = std::numeric_limits<int>::max();
    const std::vector<RoundLine> lines = ReadRoundLines(q0);
    const int n = static_cast<int>(lines.size());
    if (n == 0)
        throw ImportError(QStringLiteral("No rounds defined for table 1"));
    // A Q line after the last round line leaves q0 at n + 1, which counts as no quintuples.
    const bool quintuples = q0 <= n;
    // Each quintuple line adds two rounds to the three of a triple. Five lines with q0 = 4 make
    // 5*3 + 2*2 = 19 rounds: three triples are 9 and two quintuples are 10. Computed in 64 bits so
    // that the limit is checked before anything is narrowed.
    const qint64 rounds = static_cast<qint64>(n) * m + (quintuples ? 2 * static_cast<qint64>(n - q0 + 1) : 0);
    if (rounds > kMaxImportNumber)
        throw ImportError(QStringLiteral("The movement has more rounds than a movement can hold."));
    if (quintuples && tables % 5 != 0)
        throw ImportError(QStringLiteral("Cannot have quintuples unless the number of tables is a multiple of five."));

    // Every line is read and checked before anything is sized.
    const int seats = individual_ ? 4 : 2;
    const int expected = seats * tables;
    int highestCode = 0;
    bool beyondRange = false;
    std::vector<std::vector<ImportEntry>> entries;
    entries.reserve(lines.size());
    for (int i = 1; i <= n; ++i) {
        const bool quintuple = i >= q0;
        // Five tables seat 20 players, who make four groups of five. Ten tables therefore have
        // eight entries on a quintuple line and ten on a triple line.
        entries.push_back(ReadEntries(lines[static_cast<size_t>(i) - 1], i, quintuple ? tables * 4 / 5 : tables,
                                      quintuple ? 5 : seats, quintuple, expected, highestCode, beyondRange));
    }
    // Asked once for the whole file, after every line has passed its checks. Cancel ends the
    // import before the tables are sized.
    if (beyondRange) {
        const MsgAnswer answer = prompter_.ask(
            QStringLiteral("Unexpected competitor number range"),
            QStringLiteral("Competitor numbers greater than %1 were encountered.  This is unusual but not "
                           "necessarily  an error.")
                .arg(expected),
            MsgIcon::None, MsgButtons::OKCancel);
        if (answer == MsgAnswer::Cancel)
            throw ImportError(QStringLiteral("Import aborted"));
    }

    m_.maxRoundsPerTable_ = static_cast<qint16>(rounds);
    m_.tables_.assign(static_cast<size_t>(tables), TableRecord{});
    // The last fifth of the tables stand idle during quintuples and get slots only for the
    // triples. With 5 tables, 5 lines and q0 = 4, tables 1 to 4 have 19 slots and table 5 has 9.
    // PlaceRovers finds the first quintuple round from this difference.
    for (int t = 1; t <= tables; ++t)
        SizeTable(t, quintuples && t > tables * 4 / 5 ? (q0 - 1) * m : static_cast<int>(rounds), false);
    // The quintuple lines' sets follow those of the lines before them.
    for (int i = 1; i <= n; ++i)
        StoreLine(entries[static_cast<size_t>(i) - 1], i, q0, highestCode);
}

int MovementTextImport::ReadTableNumbers()
{
    QString line = reader_.Next();
    if (line.isEmpty())
        throw ImportError(QStringLiteral("Read error on file ") + path_);
    // Blanking the letter instead of removing it keeps every index, and so the reported columns,
    // right.
    line.replace(u'R', u' ');
    line.replace(u'r', u' ');
    int count = 0;
    qsizetype i = 0;
    for (;;) {
        while (i < line.size() && line[i] == u' ')
            ++i;
        const qsizetype at = i;
        const int number = TakeImportDigits(line, i);
        if (number < 0)
            break;
        // The numbers must run 1, 2, 3 without a gap, which makes the count of columns the number
        // of tables.
        if (number != count + 1)
            RefuseAt(QStringLiteral("Table columns not in ascending order"), at);
        if (number > kMaxImportTables)
            RefuseAt(QStringLiteral("Illegal table number"), at);
        ++count;
    }
    if (count == 0)
        RefuseAt(QStringLiteral("Table numbers missing"));
    return count;
}

std::vector<MovementTextImport::RoundLine> MovementTextImport::ReadRoundLines(int& q0)
{
    std::vector<RoundLine> lines;
    for (QString line = reader_.Next(); !line.isEmpty(); line = reader_.Next()) {
        if (line[0] == u'Q' || line[0] == u'q') {
            if (format_ != 3)
                RefuseAt(QStringLiteral("Quintuples found in non Quintuple movement"));
            // Marks the next round line as the first quintuple. The minimum keeps the earliest
            // mark when several Q lines occur.
            q0 = std::min(q0, static_cast<int>(lines.size()) + 1);
            continue;
        }
        qsizetype i = 0;
        const int number = TakeImportDigits(line, i);
        // A line that does not start with a number ends the rounds, as an empty line does; what
        // follows is not read.
        if (number < 0)
            break;
        if (number != static_cast<int>(lines.size()) + 1)
            RefuseAt(QStringLiteral("Rounds not in ascending order"));
        lines.push_back({line.mid(i), reader_.LineNo(), reader_.Column(i)});
    }
    return lines;
}

std::vector<ImportEntry> MovementTextImport::ReadEntries(const RoundLine& line, int i, int entries, int numbers,
                                                         bool quintuple, int expected, int& highestCode,
                                                         bool& beyondRange)
{
    const QString& text = line.text;
    auto refuse = [&](const QString& message, qsizetype at) {
        throw ImportErrorAt(message, line.lineNo, line.firstColumn + static_cast<int>(at));
    };
    auto isGap = [](QChar c) { return c == u' ' || c == u',' || c == u'\t'; };
    // The numbers seen on the line: one list, or NS and EW apart when pairs are
    // numbered apart. An empty seat (0) may come more than once.
    // A number is seen on this line when its stamp holds the line's index.
    if (seenOn_.empty()) {
        seenOn_.assign(kMaxImportNumber + 1, 0);
        seenEWOn_.assign(kMaxImportNumber + 1, 0);
    }
    std::vector<ImportEntry> result;
    qsizetype i0 = 0;
    for (int t = 1; t <= entries; ++t) {
        auto where = [i, t] { return QStringLiteral("in line %1, table %2").arg(i).arg(t); };
        ImportEntry entry;
        std::array<qsizetype, 5> at{};
        int count = 0;
        // An entry is complete once it has both its letters and all its numbers, in either order:
        // "A 1 2" and "1 2 A" read the same.
        while (entry.code == 0 || count < numbers) {
            while (i0 < text.size() && isGap(text[i0]))
                ++i0;
            const qsizetype start = i0;
            if (i0 < text.size() && IsImportLetter(text[i0])) {
                if (entry.code != 0)
                    refuse(QStringLiteral("Duplicate board set ID (or missing competitor numbers) ") + where(), start);
                qint64 code = 0;
                while (i0 < text.size() && IsImportLetter(text[i0])) {
                    // Letters count in base 26 without a zero, so AB is 1*26 + 2 = 28. The cap
                    // keeps a long run of letters from overflowing and lets the check below refuse
                    // it.
                    code =
                        std::min<qint64>(code * 26 + (text[i0].toUpper().unicode() - u'A' + 1), kMaxImportNumber + 1);
                    ++i0;
                }
                entry.code = static_cast<int>(code);
                const int m = format_ == 0 ? 1 : 3;
                // The last set the code stands for, matching the numbering in StoreLine. In
                // triples code 3 ends at set 9; with 4 as the highest triple code, quintuple code
                // 5 ends at 3*4 + 5 = 17.
                const qint64 lastSet = quintuple ? 5LL * (code - highestCode - 1) + 3LL * highestCode + 5 : code * m;
                if (lastSet > kMaxImportNumber)
                    refuse(QStringLiteral("Illegal board set ID ") + where(), start);
                // Only triple lines raise the highest code. All of them come before the quintuple
                // lines, so it is final when the first quintuple code is compared with it, and the
                // two kinds never share a set.
                if (!quintuple)
                    highestCode = std::max(highestCode, entry.code);
                else if (entry.code <= highestCode)
                    refuse(QStringLiteral("Board set %1 already used as a triple").arg(entry.code), start);
                continue;
            }
            if (count == numbers)
                refuse(QStringLiteral("Too many competitor numbers (or missing board set ID) ") + where(), start);
            // A minus sign, another stray character or the end of the line all give -1 and are
            // refused together.
            const int number = i0 < text.size() && text[i0] == u'-' ? -1 : TakeImportDigits(text, i0);
            if (number < 0 || number > kMaxImportNumber)
                refuse(QStringLiteral("Illegal or missing competitor number ") + where(), start);
            if (number > expected)
                beyondRange = true;
            at[static_cast<size_t>(count)] = start;
            entry.players[static_cast<size_t>(count++)] = static_cast<qint16>(number);
        }
        // Checked only when the entry is complete, because a number's place among the others tells
        // which seat it takes.
        for (int k = 0; k < numbers; ++k) {
            const qint16 number = entry.players[static_cast<size_t>(k)];
            if (number == 0)
                continue;
            const bool ew = !individual_ && k == 1;
            // When the two directions are numbered apart, NS 3 and EW 3 are different pairs and
            // may be on the same line.
            std::vector<int>& seen = ew && mitchell_ ? seenEWOn_ : seenOn_;
            if (seen[static_cast<size_t>(number)] == i) {
                static const std::array<QString, 5> kSeats{QStringLiteral("North"), QStringLiteral("South"),
                                                           QStringLiteral("East"), QStringLiteral("West"), QString()};
                QString who;
                if (!individual_)
                    who = QStringLiteral("Pair %1, sitting %2").arg(number).arg(ew ? u"EW" : u"NS");
                else if (k == 4)
                    who = QStringLiteral("Player %1, sit-out").arg(number);
                else
                    who = QStringLiteral("Player %1, sitting %2").arg(number).arg(kSeats[static_cast<size_t>(k)]);
                refuse(QStringLiteral("%1 at table %2, has already featured in line %3").arg(who).arg(t).arg(i),
                       at[static_cast<size_t>(k)]);
            }
            seen[static_cast<size_t>(number)] = i;
        }
        result.push_back(entry);
    }
    return result;
}

void MovementTextImport::StoreLine(const std::vector<ImportEntry>& entries, int i, int q0, int highestCode)
{
    const int m = format_ == 0 ? 1 : 3;
    const bool quintuple = i >= q0;
    const int first = quintuple ? 3 * (q0 - 1) + 5 * (i - q0) + 1 : (i - 1) * m + 1;
    for (int t = 1; t <= static_cast<int>(entries.size()); ++t) {
        const ImportEntry& entry = entries[static_cast<size_t>(t) - 1];
        TableRecord& table = At(t);
        auto put = [&](int round, int set, qint16 north, qint16 south, qint16 east, qint16 west) {
            table.NS.set(round, north);
            table.EW.set(round, east);
            table.BoardSet.set(round, static_cast<qint16>(set));
            if (individual_) {
                table.South.set(round, south);
                table.West.set(round, west);
            }
        };
        const auto& p = entry.players;
        if (quintuple) {
            // Quintuple sets start after the last triple set: with 4 as the highest triple code,
            // code 5 gets sets 13 to 17.
            const int s0 = 5 * (entry.code - highestCode - 1) + 3 * highestCode + 1;
            for (int k = 0; k < 5; ++k) {
                const auto& seat = kQuintupleSeats[static_cast<size_t>(k)];
                // The modulo shifts the five sets by one from table to table, so each table plays
                // all five over the five rounds. The fifth place in the seat table, the player
                // sitting out, is not stored.
                put(first + k, s0 + (t + k - 1) % 5, p[static_cast<size_t>(seat[0])], p[static_cast<size_t>(seat[1])],
                    p[static_cast<size_t>(seat[2])], p[static_cast<size_t>(seat[3])]);
            }
            continue;
        }
        const int set = (entry.code - 1) * m + 1;
        if (!individual_) {
            put(first, set, p[0], 0, p[1], 0);
            continue;
        }
        // North stays; South, West and East turn one seat a round.
        qint16 south = p[1];
        qint16 east = p[2];
        qint16 west = p[3];
        put(first, set, p[0], south, east, west);
        for (int k = 1; k < m; ++k) {
            // With players 1, 2, 3, 4 at North, South, East, West, the South seat facing North
            // goes 2, 4, 3 in this branch and 2, 3, 4 in the other. make_tuple copies the old
            // seats first; assigning them one by one would overwrite a seat still needed.
            if (format_ == 2)
                std::tie(east, south, west) = std::make_tuple(south, west, east);
            else
                std::tie(east, south, west) = std::make_tuple(west, east, south);
            put(first + k, set + k, p[0], south, east, west);
        }
    }
}

// ---- Both layouts ------------------------------------------------------------------

void MovementTextImport::SizeTable(int table, int slotCount, bool keep)
{
    TableRecord& record = At(table);
    const int n = std::max(slotCount, 1);
    for (OneBased<qint16>* seats : {&record.NS, &record.EW, &record.BoardSet}) {
        // Resizing keeps the rounds already read, assigning starts them afresh.
        if (keep)
            seats->resize(n);
        else
            seats->assign(n);
    }
    // A pairs movement gets no South or West slots here, so has() finds no such seat in
    // PlaceRovers.
    if (individual_) {
        for (OneBased<qint16>* seats : {&record.South, &record.West}) {
            if (keep)
                seats->resize(n);
            else
                seats->assign(n);
        }
    }
}

int MovementTextImport::HighestSeated() const
{
    int highest = 0;
    for (const TableRecord& table : m_.tables_)
        for (const OneBased<qint16>* seats : {&table.NS, &table.EW, &table.South, &table.West})
            for (const qint16 number : *seats)
                highest = std::max<int>(highest, number);
    return std::max(highest, 1);
}

void MovementTextImport::PlaceRovers(const std::vector<cRoverDef>& rovers, QString& seatText)
{
    if (!individual_ && rovers.size() > 1)
        throw ImportError(QStringLiteral("You can only have one rover in a pairs movement"));
    const int tables = m_.MaxTableNo();
    const int lastRound = m_.maxRoundsPerTable_;
    // With quintuples, the first round that table 1 plays and the last table does not.
    int firstQuintuple = At(1).NS.size() + 1;
    // The last table has slots only for the triples, so its first missing round starts the
    // quintuples. If none is missing, the value stays one past the last round and is never
    // reached.
    if (format_ == 3)
        for (int r = 1; r <= At(1).NS.size(); ++r)
            if (!At(tables).NS.has(r)) {
                firstQuintuple = r;
                break;
            }
    for (const cRoverDef& rover : rovers) {
        // Searched again for each rover, since the previous one may just have been seated with the
        // highest number.
        const int highest = HighestSeated();
        if (highest >= kMaxImportNumber)
            throw ImportError(QStringLiteral("There is no competitor number left for a rover."));
        const qint16 number = static_cast<qint16>(highest + 1);
        // Pairs are stored only as NS and EW, so either seat of a pair stands for both.
        QString seat = rover.Seat.trimmed().toUpper();
        if (!individual_ && seat == u"S")
            seat = QStringLiteral("N");
        else if (!individual_ && seat == u"W")
            seat = QStringLiteral("E");
        // In triples the start counts groups of three rounds: start 2 means round 4.
        int round = format_ == 0 ? rover.StartRound : (rover.StartRound - 1) * 3 + 1;
        static const std::array<QString, 4> kRotations{QString(), QStringLiteral("WSN"), QStringLiteral("ESN"),
                                                       QStringLiteral("WSNEX")};
        static const std::array<QString, 4> kRotationTexts{QString(), QStringLiteral("West, South then North"),
                                                           QStringLiteral("East, South then North"),
                                                           QStringLiteral("West, South, North, East then Sit Out")};
        // The format dictates the seats here, whatever the rover asked for; Run shows the text
        // afterwards.
        if (format_ != 0) {
            seat = kRotations[static_cast<size_t>(format_)];
            seatText = kRotationTexts[static_cast<size_t>(format_)];
        }
        int table = rover.tableNo;
        if (table < 1 || table > tables)
            throw ImportError(QStringLiteral("Rover table %1 is not in the movement.").arg(table));
        for (round = std::max(round, 1); round <= lastRound; ++round) {
            // The table changes inside the loop. A move beyond the last table wraps round, but one
            // that falls below 1 does not and is refused here.
            if (table < 1 || table > tables)
                throw ImportError(QStringLiteral("Rover table %1 is not in the movement.").arg(table));
            TableRecord& record = At(table);
            // A single letter keeps its seat throughout. A triple goes through its first letter,
            // South and North, so West gives W, S, N in rounds 4, 5 and 6. From the first
            // quintuple round on, the five letters are followed instead, and X leaves the rover
            // without a seat.
            QChar where;
            if (seat.size() == 1) {
                where = seat[0];
            } else if (seat.size() == 5 && round >= firstQuintuple) {
                where = QStringLiteral("WSNEX")[(round - firstQuintuple) % 5];
            } else {
                const QChar firsts[3] = {u'N', seat[0], u'S'};  // round mod 3 = 0, 1, 2
                where = firsts[round % 3];
            }
            OneBased<qint16>* seats = where == u'N'   ? &record.NS
                                      : where == u'E' ? &record.EW
                                      : where == u'S' ? &record.South
                                      : where == u'W' ? &record.West
                                                      : nullptr;
            // A seat the table does not have in this round is passed over, and the rover sits out.
            if (seats && seats->has(round))
                seats->set(round, number);
            if (round % 3 == 0) {
                table += rover.MoveUpnTables;
                // With 7 tables, a move of 2 up from table 6 gives 8, which becomes (8-1) % 7 + 1
                // = 1.
                if (table > tables)
                    table = (table - 1) % tables + 1;
            }
        }
    }
}

void MovementTextImport::Name(int tables)
{
    // A title without a name leaves none to follow: no blank is left at the end,
    // where a card would lose it.
    m_.name_ = (QStringLiteral("%1-table ").arg(tables) + m_.name_).trimmed();
}

// ---- The movement's side -------------------------------------------------------------

namespace {

// The bytes of a text movement file.
QByteArray ReadImportFile(const QString& path)
{
    try {
        return ReadWholeFile(path, kMaxImportBytes);
    } catch (const Error& e) {
        // This number is taken to mean that the size limit was exceeded; every other failure is
        // reported as a file that could not be opened.
        if (e.number() == err::PathFileAccessError)
            throw ImportError(QStringLiteral("The file is too large to be a movement file."));
        throw ImportError(QStringLiteral("Failed to open file ") + path);
    }
}

// Answers OK to the question a trial import may ask.
class ImportTrialPrompter : public Prompter {
public:
    using Prompter::ask;
    // Accepts competitor numbers above the expected range, the one question whose answer can stop
    // an import.
    MsgAnswer ask(const Message&) override { return MsgAnswer::OK; }
};

}  // namespace

void cMovement::Import(const QString& path, bool barometer, const std::vector<cRoverDef>* rovers, Prompter& prompter)
{
    QByteArray bytes;
    try {
        bytes = ReadImportFile(path);
    } catch (const Error&) {
        // Reading happens before ImportBytes and its handler, so the movement has to be cleared
        // here as well. The error already has its final form and is passed on unchanged.
        ClearAfterFailedRead();
        throw;
    }
    ImportBytes(bytes, path, barometer, rovers, prompter);
}

// Fills or clears this movement just as a real import does; only the competition's format and the
// user are left alone.
void cMovement::TryImport(const QString& path, bool barometer, const std::vector<cRoverDef>* rovers)
{
    ImportTrialPrompter prompter;
    try {
        const QStringList lines = MovementFileLines(ReadImportFile(path));
        MovementTextImport(*this, lines, path, prompter, true).Run(barometer, rovers);
    } catch (const Error& e) {
        ClearAfterFailedRead();
        throw ImportError(e.description());
    }
}

void cMovement::ImportBytes(const QByteArray& bytes, const QString& path, bool barometer,
                            const std::vector<cRoverDef>* rovers, Prompter& prompter)
{
    // Errors raised by lists, lines or groups are reissued as import errors, keeping only their
    // description, so callers see one kind of error. The path serves only for messages.
    try {
        const QStringList lines = MovementFileLines(bytes);
        MovementTextImport(*this, lines, path, prompter, false).Run(barometer, rovers);
    } catch (const Error& e) {
        ClearAfterFailedRead();
        throw ImportError(e.description());
    }
}

}  // namespace qm
