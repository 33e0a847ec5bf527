// Movement card files: reading a card into the movement, holding it against the
// competition's format, and writing the movement as a card.
#include "program/movements/Movement.h"
#include "program/movements/MovementLines.h"

#include "program/competition/Sections.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Text.h"
#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"

#include <cmath>

namespace qm {

namespace {

// The limit is 4,194,304 bytes. ReadMovementFile hands it to ReadWholeFile and reports
// err::PathFileAccessError as a card that is too large.
constexpr qint64 kMaxCardBytes = 4 * 1024 * 1024;
// This number is both written on saved cards and the highest one ReadCardVersion accepts, so a
// change to the written format and the reader's checks must move together.
constexpr int kCardVersion = 6;
const QString kSaveErrorTitle = QStringLiteral("Movement Save Error");
const QString kMovementCardCrLf = QStringLiteral("\r\n");

Error CardError(const QString& description)
{
    return Error(kUserError, kMovementSource, description);
}

// A slot's box past the last box of boards refuses the card in the box's own words;
// letters too many to be a box at all are the slot's own check's to refuse.
void CheckSlotBox(const QString& slot)
{
    QString letters = slot.trimmed();
    int box = 0;
    try {
        box = TakeSectionLetters(letters);
    } catch (const Error&) {
        return;
    }
    CheckBoardBox(box, kMovementSource);
}

QString WithoutBlanks(QString text)
{
    text.remove(u' ');
    text.remove(u'\t');
    return text;
}

// A number item of a card: the whole trimmed text is a number, rounded half to
// even; anything else, or a number outside 16 bits, raises.
qint16 CardNumber(const QString& item)
{
    bool ok = false;
    const double value = item.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw Error::Runtime(err::TypeMismatch, kMovementSource);
    return RoundToInt16(value, kMovementSource);
}

// A seat's competitor number (0 for an empty seat or one up) or a slot's board set
// (0 for a slot without boards); a negative number raises like any item that is
// not a number.
qint16 CardNonNegativeNumber(const QString& item)
{
    const qint16 number = CardNumber(item);
    if (number < 0)
        throw Error::Runtime(err::TypeMismatch, kMovementSource);
    return number;
}

// The leading number of a key item's value, rounded; nullopt when it does not fit.
std::optional<qint16> KeyNumber(const QString& value)
{
    bool ok = false;
    const double number = LeadingNumber(value, &ok);
    // The range is tested before rounding, so whatever passes rounds to a value from -32767 to
    // 32767 and the cast cannot overflow.
    if (!ok || !std::isfinite(number) || std::abs(number) > 32767.0)
        return std::nullopt;
    return static_cast<qint16>(RoundHalfEven(number));
}

bool YesValue(const QString& value)
{
    const QString v = value.trimmed().toUpper();
    // The first character alone decides after trimming and upper-casing: "yes", "True" and "1" all
    // count, as does "10". Empty text means no.
    return v.startsWith(u'Y') || v.startsWith(u'T') || v.startsWith(u'1');
}

qint16 HalfEven(double value)
{
    return RoundToInt16(value, kMovementSource);
}

BoardPlay ParseSheetPlay(const QString& text, QString& errorText, int version, bool individual, bool mitchell)
{
    BoardPlay play;
    const QStringList numbers = text.split(u',');
    // An individual round needs exactly four numbers. A pairs round takes two or four, and a third
    // and fourth number are then ignored.
    if (individual ? numbers.size() != 4 : numbers.size() != 2 && numbers.size() != 4) {
        errorText = individual ? QStringLiteral("Round does not specify 4 players")
                               : QStringLiteral("Round does not specify 2 pairs");
        return play;
    }
    // Faults come back as text instead of an exception, so that ReadSheetPlays can name the round
    // and the board set. The play may be half filled by then, so the caller has to look at
    // errorText first.
    try {
        play.NS = CardNonNegativeNumber(numbers[0]);
        play.EW = CardNonNegativeNumber(numbers[1]);
        // The condition is true just for Mitchell cards below version 2. ParseRoundInfo passes the
        // same one, so sheet plays and table lines read their EW numbers alike.
        SplitThousandFlag(play.EW, version < 2 && mitchell);
        if (individual) {
            play.South = CardNonNegativeNumber(numbers[2]);
            play.West = CardNonNegativeNumber(numbers[3]);
        }
    } catch (const Error&) {
        errorText = QStringLiteral("Illegal pair, or player, number");
    }
    return play;
}

TeamPair ParseTeamPairItem(const QString& item, int pairsPerTeam)
{
    // "3:2" becomes team 3, pair 2. The pair must lie within 1 to pairsPerTeam; the team is held
    // to a lower bound of 1 alone.
    const qsizetype colon = item.indexOf(u':');
    if (colon < 0)
        throw Error::Runtime(err::TypeMismatch, kMovementSource);
    TeamPair teamPair{CardNumber(item.left(colon)), CardNumber(item.mid(colon + 1))};
    if (teamPair.Team < 1 || teamPair.Pair < 1 || teamPair.Pair > pairsPerTeam)
        throw Error::Runtime(err::InvalidProcedureCall, kMovementSource);
    return teamPair;
}

// A name or code the card cannot carry: a ";" would split its line, a line break
// would end it, and a character with no Windows-1252 byte would come back as "?".
bool CardCannotCarry(const QString& text)
{
    for (const QChar c : text) {
        unsigned char byte = 0;
        if (c == u';' || c == u'\r' || c == u'\n' || !cp1252::ToByte(c, &byte))
            return true;
    }
    return false;
}

}  // namespace

// ---- Reading ---------------------------------------------------------------

bool cMovement::ReadMovementFile(const QString& fileName, Prompter& prompter)
{
    QByteArray bytes;
    try {
        bytes = ReadWholeFile(fileName, kMaxCardBytes);
    } catch (const Error& e) {
        // A file that cannot be read also drops the movement held so far, leaving the same emptied
        // state as a card that fails to parse.
        ClearAfterFailedRead();
        if (e.number() == err::PathFileAccessError)
            throw CardError(QStringLiteral("The movement card file is too large to be a movement card."));
        throw CardError(QStringLiteral("Unable to open movement card file."));
    }
    return ParseMovementCard(bytes, prompter);
}

void cMovement::TakeDefaultTotal(int section, int session)
{
    // The first session starts from a fixed figure, 6 boards for Swiss pairs and 26 otherwise.
    // Later sessions take the possible total nearest to the previous session's.
    if (session <= 1) {
        SetTotalBoards(IsSwissPairs() ? 6 : 26);
        return;
    }
    const auto* previous = dynamic_cast<const cMovement*>(Competition().GetMovement(section, session - 1).get());
    // The cast gives null both when the previous session has no movement and when it holds another
    // type, so both cases end in the same user error.
    if (!previous)
        throw Error::User(QStringLiteral("PromptForNewMovement"),
                          QStringLiteral("The previous session has no movement for this section."));
    SetTotalBoards(NearestTotal(GetPossibleBoardCounts(), previous->TotalBoards()));
}

int cMovement::NearestTotal(const cIntegerList& counts, int previous)
{
    // The counts must ascend, as the search stops at the first one above previous. With 20, 24, 28
    // and previous 25, the distances are 3 up and 1 down, giving 24; with 26 they tie and the
    // upper, 28, wins. If no count is higher, previous itself comes back, even when it is not in
    // the list.
    int upper = previous;
    int lower = previous;
    for (int i = 1; i <= counts.Count(); ++i) {
        const int count = counts.Item(i);
        if (count > previous) {
            upper = count;
            lower = i > 1 ? counts.Item(i - 1) : count;
            break;
        }
    }
    return upper - previous <= previous - lower ? upper : lower;
}

bool cMovement::ParseMovementCard(const QByteArray& bytes, Prompter& prompter)
{
    try {
        const QStringList lines = MovementFileLines(bytes);
        return ParseCard(lines, prompter);
    } catch (const Error& e) {
        // ParseCard writes into the members as it reads, so a card that fails half way has to be
        // wiped here. The error is then raised again as a user error with the same description.
        ClearAfterFailedRead();
        throw CardError(e.description());
    }
}

qint16 cMovement::BoardsPerBoxSetting(const Registry* registry)
{
    qint32 perBox = 24;
    if (registry)
        perBox = registry->GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Available Boards"), 24);
    // A stored value outside 16 bits falls back to 24, as does a null registry, so the cast cannot
    // wrap.
    return perBox >= -32768 && perBox <= 32767 ? static_cast<qint16>(perBox) : qint16(24);
}

qint16 cMovement::RegistryBoardsPerBox() const
{
    return BoardsPerBoxSetting(context_.registry);
}

void cMovement::ClearAfterFailedRead()
{
    ClearMissingPlayers();
    Reset(true, true, true);
    maxRoundsPerTable_ = 0;
    pairsPerTeam_ = 0;
}

// One card as it is read: what its lines have said so far.
struct cMovement::CardReading {
    enum class Kind { Individual, Pairs, Mitchell, Teams, RoundRobin, SwissPairs };
    explicit CardReading(const QStringList& lines) : source(lines) {}
    MovementLineReader source;
    Kind kind = Kind::Pairs;
    bool teams = false;
    bool individual = false;
    // True for a card with table lines, read by ReadFullCard; false for one that lists the plays
    // of each board set, read by ReadSheetPlays.
    bool fullCard = false;
    // Stays 0 when the card has no version line; the version tests then treat it as older than
    // version 2.
    int version = 0;
    // 0 means that the card gave no total. ParseCard then builds the groups for 26 boards and
    // returns false.
    int total = 0;
    int tableCount = 0;
    int numberOfTeams = 0;
    // Whether the competition can take the card is decided as soon as it is known;
    // its format is changed only once the whole card has been read.
    std::optional<FormatChange> formatChange;
    QString line;  // the line read last and not yet taken
};

// Reads in card order: signature, name, version, then plays or tables, since each step sets what
// the next ones test. The competition's format is changed after that, in TakeCardFormat. A false
// result is no failure; it says that the card gave no total. Failures throw, and ParseMovementCard
// clears up after them.
bool cMovement::ParseCard(const QStringList& lines, Prompter& prompter)
{
    CardReading card(lines);
    sharedBoardsKnown_ = false;
    firstBoardNo_ = 1;
    boardsPerBox_ = RegistryBoardsPerBox();
    ClearMissingPlayers();
    boardSetPlays_.clear();
    forcedMitchell_ = false;

    ReadCardSignature(card);
    name_ = card.source.Next();
    if (name_.isEmpty())
        throw CardError(QStringLiteral("No movement name."));
    card.line = card.source.Next();
    if (card.line.isEmpty())
        throw CardError(QStringLiteral("No movement information found."));
    Reset(false, false, false);
    // ReadCardSignature set this flag before the Reset above. It is set once more so that the
    // steps below find it on, whatever Reset did to it.
    if (card.kind == CardReading::Kind::SwissPairs)
        swissFlags_ = 1;
    ReadCardVersion(card);
    if (!card.fullCard)
        ReadSheetPlays(card);
    else
        ReadFullCard(card);

    if (card.kind == CardReading::Kind::SwissPairs) {
        // A Swiss card without a usable group size forms one group of all its tables, so 12 tables
        // give a group size of 12.
        if (tableGroupSize_ < 1)
            tableGroupSize_ = static_cast<qint16>(card.tableCount);
        // This is asked before TakeCardFormat, so a user who answers no leaves the competition's
        // format as it was.
        if (!CheckSwissPairsAnomalies(prompter))
            throw CardError(QStringLiteral("Movement load aborted"));
    }
    TakeCardFormat(card);
    BuildBoardSetGroups(card.total > 0 ? card.total : 26);
    if (card.total > 0)
        SetTotalBoards(card.total);
    // A Swiss card gives one set's boards; a match whose boards move from table to
    // table round by round is all of its group's sets.
    if (card.kind == CardReading::Kind::SwissPairs && SwissBoardsMoveOn())
        swissFlags_ = static_cast<qint16>(swissFlags_ | 2);
    MakeBoardRangeTable();
    // For a teams movement the skip round is read off groups_, so this has to come after
    // BuildBoardSetGroups.
    DeriveSkipAndArrowRounds();
    return card.total > 0;
}

void cMovement::ReadCardSignature(CardReading& card)
{
    using Kind = CardReading::Kind;
    // Blanks, tabs, hyphens and case do not matter: "Round-Robin Movement" is compared as
    // ROUNDROBINMOVEMENT.
    QString signature = WithoutBlanks(card.source.Next());
    signature.remove(u'-');
    signature = signature.toUpper();
    pairsPerTeam_ = 0;
    // The value is a set of bits: 1 marks a Swiss card, 4 is added by a "Tri" key, and 2 when the
    // boards move on between rounds. A Swiss card with triples and boards that stay put ends up
    // with 5.
    swissFlags_ = 0;
    if (signature == u"INDIVIDUALMOVEMENT") {
        card.kind = Kind::Individual;
    } else if (signature == u"PAIRSMOVEMENT") {
        card.kind = Kind::Pairs;
    } else if (signature == u"MITCHELLMOVEMENT") {
        card.kind = Kind::Mitchell;
        forcedMitchell_ = true;
    } else if (signature == u"TEAMSMOVEMENT" || signature == u"ROUNDROBINMOVEMENT") {
        card.kind = signature == u"TEAMSMOVEMENT" ? Kind::Teams : Kind::RoundRobin;
        pairsPerTeam_ = 1;
        matchPlay_ = card.kind == Kind::Teams;
    } else if (signature == u"SWISSPAIRSMOVEMENT") {
        card.kind = Kind::SwissPairs;
    } else {
        throw CardError(QStringLiteral("The selected file does not contain a valid movement  card signature."));
    }
    card.teams = card.kind == Kind::Teams || card.kind == Kind::RoundRobin;
    card.individual = card.kind == Kind::Individual;
    // A teams card cannot be held against the competition yet, because its pairs per team and
    // number of teams stand in the format line. ReadFormatItems makes the plan for those cards.
    if (!card.teams) {
        // The check asks whether this card is a Swiss pairs one.
        swissFlags_ = card.kind == Kind::SwissPairs ? 1 : 0;
        card.formatChange = PlanFormatChange(card.individual, 0);
    }
}

void cMovement::ReadCardVersion(CardReading& card)
{
    static const QString kFull = QStringLiteral("Extended Vn");
    static const QString kSheet = QStringLiteral("Sheet Only.  Extended Vn");
    const QString& line = card.line;
    // The line is used up only if it carries a version. Otherwise it stays in card.line as the
    // first board set of a score sheet, with version 0 and fullCard false.
    if (line.startsWith(kFull, Qt::CaseInsensitive) || line.startsWith(kSheet, Qt::CaseInsensitive)) {
        card.fullCard = line.startsWith(kFull, Qt::CaseInsensitive);
        QString rest = line.mid(card.fullCard ? kFull.size() : kSheet.size());
        card.version = TakeInteger(rest, 1, true);
        card.line = card.source.Next();
    }
    if (card.version > kCardVersion)
        throw CardError(QStringLiteral("The selected movement file is designed for use with a later version of this "
                                       "application.\r\n\r\nPlease ensure you have the latest version of Quillmark.  "
                                       "At the time of writing, this could be downloaded from ")
                        + kDownloadAddress);
    // Version 0 is refused here too, so a teams card must have a version line.
    if (card.teams && card.version < 4)
        throw CardError(QStringLiteral(
            "This teams movement was produced using a beta release of Quillmark (vn 17.1 or 17.2).  Unfortunately "
            "this movement file format is no longer supported because it does not contain sufficient information to "
            "fully regenerate the movement.\r\n\r\nPlease recreate this movement card using the movement "
            "wizard.\r\n\r\nAll beta testers please accept my apologies for any inconvenience caused"));
}

void cMovement::ReadSheetPlays(CardReading& card)
{
    if (card.kind == CardReading::Kind::SwissPairs)
        throw CardError(
            QStringLiteral("Swiss Pairs movements must be full movement cards, not Score-sheet-only movements"));
    // A line's position is its board set number, and the first empty line ends the sheet. Within a
    // line the rounds are split at ";", so a trailing ";" makes an empty last round, which is
    // refused.
    for (int setNo = 1; !card.line.isEmpty(); ++setNo, card.line = card.source.Next()) {
        const QStringList texts = WithoutBlanks(card.line).split(u';');
        BoardSetPlays set;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QString errorText;
            BoardPlay play = ParseSheetPlay(texts[i], errorText, card.version, card.individual, forcedMitchell_);
            if (!errorText.isEmpty())
                throw CardError(QStringLiteral("Error in round %1 of board set %2: \r\n\r\n%3")
                                    .arg(i + 1)
                                    .arg(setNo)
                                    .arg(errorText));
            set.Plays.append(play);
        }
        boardSetPlays_.append(std::move(set));
    }
}

void cMovement::ReadFullCard(CardReading& card)
{
    // With 0 here, ParseRoundInfo takes the number of rounds from the first table's line. A Teams
    // card gets its limit from ReadFormatItems instead.
    maxRoundsPerTable_ = 0;
    const QStringList items = card.line.split(u';');
    QString first = items[0];
    card.tableCount = TakeInteger(first, 0, true);
    if (card.tableCount < 2 || card.tableCount > 100)
        throw CardError(QStringLiteral("The number of tables is missing or illegal."));
    const qsizetype keysFrom = ReadFormatItems(card, items);
    // Key items such as "Tot=24" are read from version 5 on; in older cards they are passed over.
    if (card.version >= 5) {
        ReadCardKeys(card, items, keysFrom);
        // A format line ending in ";" goes on in the next line.
        QString last = card.line;
        // An empty line ends the continuation. The empty item after a final ";" has no "=", so
        // ReadCardKeys skips it.
        while (last.endsWith(u';')) {
            last = WithoutBlanks(card.source.Next());
            if (last.isEmpty())
                break;
            ReadCardKeys(card, last.split(u';'), 0);
        }
    }
    if (usesSwissTriples()) {
        // The total is brought to a multiple of three: 25 / 3 rounds to 8 and gives 24, while 26 /
        // 3 rounds to 9 and gives 27. The result is at least 3, even from a total of 0.
        const int thirds = HalfEven(card.total / 3.0);
        card.total = thirds < 1 ? 3 : 3 * thirds;
    }
    // Fewer than 12 boards a box, which includes a Swiss card whose item for it is absent, is
    // replaced by the registry setting. It waits until the keys are read, since "Box" may set the
    // value.
    if (boardsPerBox_ < 12)
        boardsPerBox_ = RegistryBoardsPerBox();
    ReadCardTables(card);
    // This must follow ReadCardTables, because it overwrites the instructions that the card gave
    // for the last table.
    if (usesSwissTriples())
        SetSwissTripleInstructions();
    boardSetPlays_.clear();
}

qsizetype cMovement::ReadFormatItems(CardReading& card, const QStringList& items)
{
    using Kind = CardReading::Kind;
    // An item past the end of the line reads as empty text, so a short format line is accepted and
    // its flags count as not given.
    auto item = [&items](int i) { return i < items.size() ? items[i].toUpper() : QString(); };
    if (!card.teams) {
        if (card.kind == Kind::SwissPairs && card.version >= 5) {
            QString perBox = item(1);
            boardsPerBox_ = TakeInteger(perBox, 0, true);
        }
        // The flags are item 1 on non-Swiss cards from version 5, and item 2 on older cards and on
        // Swiss ones. So "12;2B;Tot=24" in version 6 means 12 tables, two sets a round and
        // Barometer. The returned index is where the key items begin, 3 for Swiss and 2 otherwise.
        const QString flags = item(card.version >= 5 && card.kind != Kind::SwissPairs ? 1 : 2);
        if (flags.contains(u'2'))
            boardSetsPerRound_ = 2;
        if (flags.contains(u'B'))
            Barometer = true;
        return card.kind == Kind::SwissPairs ? 3 : 2;
    }
    QString perTeam = item(1);
    const int pairsPerTeam = TakeInteger(perTeam, 0, true);
    if (pairsPerTeam < 2 || pairsPerTeam > 20 || pairsPerTeam % 2 != 0)
        throw CardError(QStringLiteral("Invalid pairs-per-team value."));
    pairsPerTeam_ = static_cast<qint16>(pairsPerTeam);
    // Half the pairs per team is the number of tables per team: 12 tables with 4 pairs per team
    // give 12 / 2 = 6 teams.
    card.numberOfTeams = HalfEven(static_cast<double>(card.tableCount) / (pairsPerTeam / 2.0));
    CheckTeamCount(card.numberOfTeams, kMovementSource);
    // Planned as soon as the team count is known, so a card that the competition cannot take is
    // refused before its tables are read.
    card.formatChange = PlanFormatChange(false, card.numberOfTeams);
    if (card.kind == Kind::Teams) {
        const QString flags = item(2);
        // Without a letter the limit is 2 rounds, or 1 with two pairs per team. "A" raises it to
        // half the pairs per team, so 8 pairs give 4 rounds, and wins over "N". MovementCardBytes
        // picks its letters to match.
        maxRoundsPerTable_ = pairsPerTeam == 2 ? 1 : 2;
        if (flags.contains(u'A'))
            maxRoundsPerTable_ = static_cast<qint16>(pairsPerTeam / 2);
        else if (flags.contains(u'N'))
            maxRoundsPerTable_ = 1;
        LongThreesomes = flags.contains(u'L');
    }
    return 3;
}

void cMovement::ReadCardKeys(CardReading& card, const QStringList& items, qsizetype from)
{
    const bool swiss = card.kind == CardReading::Kind::SwissPairs;
    // Keys are known by their first three letters, so "Total=26" works like "Tot=26". Unknown
    // keys, and numbers that do not fit, change nothing. A key that comes twice takes its last
    // usable number.
    for (qsizetype i = from; i < items.size(); ++i) {
        const QStringList parts = items[i].split(u'=');
        if (parts.size() < 2)
            continue;
        const QString key = parts[0].trimmed().toUpper();
        const QString& value = parts[1];
        if (key.startsWith(u"TOT")) {
            if (auto n = KeyNumber(value))
                card.total = *n;
        } else if (key.startsWith(u"GRP")) {
            if (swiss)
                if (auto n = KeyNumber(value))
                    tableGroupSize_ = *n;
        } else if (key.startsWith(u"MIT")) {
            // The key can switch shared numbering on but not off. A Mitchell card has it on from
            // its signature, and a saved teams movement relies on this key.
            if (YesValue(value))
                forcedMitchell_ = true;
        } else if (key.startsWith(u"TRI")) {
            if (swiss && YesValue(value))
                swissFlags_ = static_cast<qint16>(swissFlags_ | 4);
        } else if (key.startsWith(u"BOX")) {
            if (auto n = KeyNumber(value))
                boardsPerBox_ = *n;
        }
    }
}

void cMovement::ReadCardTables(CardReading& card)
{
    tables_.assign(static_cast<size_t>(card.tableCount), TableRecord{});
    for (int t = 1; t <= card.tableCount; ++t) {
        const QString tableLine = card.source.Next();
        const QString where = QStringLiteral("Error in movement information for table %1\r\n\r\n").arg(t);
        // A blank line counts as the end of the card here, so table lines have to follow each
        // other without gaps.
        if (tableLine.isEmpty())
            throw CardError(where + QStringLiteral("The movement card ends before this table's line."));
        try {
            ParseRoundInfo(tableLine, t, card.version, card.individual);
        } catch (const Error& e) {
            throw CardError(where + e.description());
        }
    }
}

// The whole card has been read: the competition takes its format now. A round robin
// drops the section's teams beyond its count; once names or results are in, those
// teams may carry them, so the card is refused instead.
void cMovement::TakeCardFormat(const CardReading& card)
{
    const bool roundRobin = card.kind == CardReading::Kind::RoundRobin;
    cCompetition& competition = Competition();
    if (roundRobin) {
        // This test comes before the first change to the competition, so a refused round robin
        // card leaves its format and teams untouched.
        const int held = competition.NumberOfTeams(competition.CurrentSession(), 1);
        const cResult* results = competition.Results();
        if (held > card.numberOfTeams && results && !results->IsEmpty(true))
            throw CardError(QStringLiteral("The selected movement card is for %1 teams, and section 1 has %2.  Teams "
                                           "cannot be dropped once results or player names have been entered.")
                                .arg(card.numberOfTeams)
                                .arg(held));
    }
    if (const std::optional<FormatChange>& change = card.formatChange)
        competition.SetFormat(change->individual, change->forcedMitchell, change->pairsPerTeam, change->numberOfTeams);
    // The plan was made before the card's keys were read, so a "Mit" key may have changed the
    // numbering since. This brings the competition into line.
    if (competition.ForcedMitchell() != forcedMitchell_)
        competition.SetForcedMitchell(forcedMitchell_);
    if (roundRobin)
        competition.SetNumberOfTeams(competition.CurrentSession(), 1, card.numberOfTeams);
    // ParseRoundInfo stores a teams card's seats as team and pair and leaves NS and EW unset. The
    // numbers are worked out here, after the competition has taken the card's format.
    if (card.teams)
        PairNosFromTeamPairs();
}

void cMovement::ParseRoundInfo(const QString& line, int table, int version, bool individual)
{
    const QStringList parts = line.split(u';');
    const QStringList slotTexts = parts[0].split(u'/');
    const int n = static_cast<int>(slotTexts.size());
    int capacity = maxRoundsPerTable_ * boardSetsPerRound_;
    // The first table fixes the number of rounds, and later tables may have fewer slots but not
    // more. With 2 sets a round, 26 slots give 13 rounds; 25 give 12.5, which rounds to 12 and a
    // capacity of 24, so the line is refused.
    if (capacity == 0) {
        maxRoundsPerTable_ = HalfEven(static_cast<double>(n) / boardSetsPerRound_);
        capacity = maxRoundsPerTable_ * boardSetsPerRound_;
    }
    // A teams table may hold three slots even where the limit is one or two rounds.
    if (n > capacity && !(pairsPerTeam_ >= 1 && n == 3))
        throw CardError(QStringLiteral("Too many rounds specified."));

    TableRecord& record = TableAt(table);
    record.NS.assign(n);
    record.EW.assign(n);
    record.BoardSet.assign(n);
    if (individual) {
        record.South.assign(n);
        record.West.assign(n);
    }
    if (pairsPerTeam_ >= 1) {
        record.NSTeamPair.assign(n);
        record.EWTeamPair.assign(n);
    }
    for (int i = 1; i <= n; ++i) {
        // Called outside the try block below, which would replace the box's own message with the
        // general one about an illegal board set.
        CheckSlotBox(slotTexts[i - 1]);
        try {
            const QStringList items = slotTexts[i - 1].split(u',');
            // The kind of error raised inside this block does not reach the user; the catch turns
            // it into a message that names the round.
            if (items.size() != (individual ? 5 : 3))
                throw Error::Runtime(err::SubscriptOutOfRange, kMovementSource);
            QString setText = items[0].trimmed();
            // The letters are the box and the rest is the set, with an optional colon between
            // them: "B12" and "B:12" read the same.
            const qint16 box = TakeSectionLetters(setText);
            if (setText.startsWith(u':'))
                setText.remove(0, 1);
            // The first slot decides the table's box. A later slot that names another box is
            // refused, since a table record holds one box.
            if (i == 1)
                record.BoxNo = box;
            else if (box != record.BoxNo)
                throw Error::Runtime(err::InvalidProcedureCall, kMovementSource);
            record.BoardSet.set(i, CardNonNegativeNumber(setText));
            if (pairsPerTeam_ >= 1) {
                record.NSTeamPair.set(i, ParseTeamPairItem(items[1], pairsPerTeam_));
                record.EWTeamPair.set(i, ParseTeamPairItem(items[2], pairsPerTeam_));
            } else {
                record.NS.set(i, CardNonNegativeNumber(items[1]));
                qint16 ew = CardNonNegativeNumber(items[2]);
                SplitThousandFlag(ew, version < 2 && forcedMitchell_);
                record.EW.set(i, ew);
            }
            if (individual) {
                record.South.set(i, CardNonNegativeNumber(items[3]));
                record.West.set(i, CardNonNegativeNumber(items[4]));
            }
        } catch (const Error&) {
            throw CardError(QStringLiteral("Illegal board set for round %1").arg(i));
        }
    }
    // Trailing instruction items may be left out; they read as empty text.
    auto part = [&parts](int i) { return i < parts.size() ? parts[i].trimmed() : QString(); };
    record.BoardInstructions = part(1);
    record.NSInstructions = part(2);
    record.EWInstructions = part(3);
    record.SInstructions = part(4);
    record.WInstructions = part(5);
}

// ---- Holding the card against the competition ---------------------------------

std::optional<cMovement::FormatChange> cMovement::PlanFormatChange(bool individual, int numberOfTeams) const
{
    // Works out what would have to change without changing it, so a refusal leaves the competition
    // as it was. The result is nullopt when the format already fits.
    const cCompetition& competition = Competition();
    if (pairsPerTeam_ > 0 && numberOfTeams < 2)
        numberOfTeams = 2;

    QString reasonText;
    bool onlyResults = false;
    const cResult* results = competition.Results();
    // The first obstacle that applies supplies the text the user reads, so the order matters. An
    // empty text further down means that the format may change.
    if (context_.host && context_.host->ConnectedToBridgematePro()) {
        reasonText = QStringLiteral("when you have an active wireless scoring session.");
    } else if (competition.NumberOfSections(static_cast<qint16>(sessionNo_)) >= 2) {
        reasonText = QStringLiteral("of a multi-section competition.");
    } else if (competition.NumberOfSessions() >= 2) {
        reasonText = QStringLiteral("of a multi-session competition.");
    } else if (results && !results->IsEmpty(false)) {
        reasonText = QStringLiteral("once results have been entered.");
        onlyResults = true;
    } else if (results && !results->IsEmpty(true)) {
        reasonText = QStringLiteral("once results or player names have been entered.");
    }
    const bool mayChange = reasonText.isEmpty();
    const QString reason =
        QStringLiteral("It is not possible to change the competition format or competitor numbering method ")
        + reasonText;
    auto refuse = [&reason](const QString& sentence) { return CardError(sentence + reason); };

    // The competition as it stands after the changes decided so far.
    FormatChange now{competition.Individual(), competition.ForcedMitchell(), competition.PairsPerTeam(), numberOfTeams};
    std::optional<FormatChange> change;
    auto setFormat = [&](bool ind, bool mitchell, int perTeam, int teams) {
        now = FormatChange{ind, mitchell, perTeam, teams};
        change = now;
    };

    // Results on their own do not stop a card of the other kind, Swiss or not, at this point; the
    // remaining obstacles do.
    if (competition.IsSwissPairs() != IsSwissPairs() && !mayChange && !onlyResults)
        throw refuse(IsSwissPairs() ? QStringLiteral("The selected movement card is for a Swiss Pairs competition.  ")
                                    : QStringLiteral("The selected movement card is not for a Swiss Pairs "
                                                     "competition.  "));
    if (pairsPerTeam_ != now.pairsPerTeam) {
        // A change of team size also switches off individual play and shared numbering. The tests
        // below look at the updated state in now, so they may plan a second change that replaces
        // this one and keeps the team size.
        if (mayChange)
            setFormat(false, false, pairsPerTeam_, numberOfTeams);
        else if (pairsPerTeam_ >= 1 && now.pairsPerTeam >= 1)
            throw refuse(QStringLiteral("The selected movement card is for a different number of pairs per team.  "));
        else if (pairsPerTeam_ >= 1)
            throw refuse(QStringLiteral("The selected movement card is for a teams competition.  "));
        else
            throw refuse(QStringLiteral("The selected movement card is not for a teams competition.  "));
    }
    if (individual) {
        if (!now.individual) {
            if (!mayChange)
                throw refuse(QStringLiteral("The selected movement card is for an individual tournament.  "));
            setFormat(true, false, 0, 0);
        }
        // An individual card stops here because shared NS and EW numbering is not compared for it.
        return change;
    }
    // A change of numbering keeps a teams movement's teams.
    const int teamsKept = pairsPerTeam_ >= 1 ? numberOfTeams : 0;
    if (now.individual) {
        if (!mayChange)
            throw refuse(QStringLiteral("The selected movement card is for a pairs tournament.  "));
        // The numbering is set in the same step: a Mitchell card in an individual competition
        // plans a pairs format with shared numbers and no teams.
        setFormat(false, forcedMitchell_, pairsPerTeam_, teamsKept);
    } else if (forcedMitchell_ && !now.forcedMitchell) {
        if (!mayChange)
            throw refuse(
                QStringLiteral("The selected movement is only suitable for competitions where the NS and EW "
                               "pairs use the same pair numbers.  "));
        setFormat(false, true, pairsPerTeam_, teamsKept);
    } else if (!forcedMitchell_ && now.forcedMitchell) {
        if (!mayChange)
            throw refuse(
                QStringLiteral("The selected movement is not suitable for competitions where the NS and EW "
                               "pairs use the same pair numbers.  "));
        setFormat(false, false, pairsPerTeam_, teamsKept);
    }
    return change;
}

void cMovement::EnsureMatchesCompetition(bool individual, int numberOfTeams)
{
    // Plans and applies in one go, unlike card reading, which holds the plan back until
    // TakeCardFormat.
    if (const auto change = PlanFormatChange(individual, numberOfTeams))
        Competition().SetFormat(change->individual, change->forcedMitchell, change->pairsPerTeam,
                                change->numberOfTeams);
}

// ---- Swiss pairs ---------------------------------------------------------------

void cMovement::SetSwissTripleInstructions()
{
    if (tables_.empty())
        return;
    TableRecord& table = tables_.back();
    table.BoardInstructions.clear();
    table.NSInstructions = QStringLiteral("Sit out next");
    table.EWInstructions = QStringLiteral("Switch to NS");
}

bool cMovement::SwissBoardsMoveOn() const
{
    // Each slot is compared with the table's first one, and one difference at one table is enough.
    // Tables with a single slot cannot make the result true.
    for (const TableRecord& table : tables_)
        for (int r = 2; r <= table.BoardSet.size(); ++r)
            if (table.BoardSet.at(r) != table.BoardSet.at(1))
                return true;
    return false;
}

bool cMovement::CheckSwissPairsAnomalies(Prompter& prompter) const
{
    // Two pairs sit at each table, so with 8 tables the highest pair number accepted is 16.
    const int limit = 2 * MaxTableNo();
    bool moving = false;
    for (int t = 1; t <= MaxTableNo(); ++t) {
        const TableRecord& table = tables_[static_cast<size_t>(t - 1)];
        for (int r = 1; r <= table.NS.size() && r <= table.EW.size(); ++r) {
            const int ns = table.NS.at(r);
            const int ew = table.EW.at(r);
            if (ns > limit)
                throw CardError(
                    QStringLiteral("Table %1 NS in round %2 exceeds twice the number of tables").arg(t).arg(r));
            if (ew > limit)
                throw CardError(
                    QStringLiteral("Table %1 EW in round %2 exceeds twice the number of tables").arg(t).arg(r));
            if (ew == ns)
                throw CardError(QStringLiteral("Pair %1 features more than once in round %2").arg(ew).arg(r));
            if (r >= 2) {
                const int ns1 = table.NS.at(1);
                const int ew1 = table.EW.at(1);
                // Swapping seats is no move: a table with 1 against 2 may go on with 2 against 1,
                // but 3 against 2 counts as moving.
                if ((ns != ns1 && ns != ew1) || (ew != ns1 && ew != ew1))
                    moving = true;
            }
        }
    }
    // Movement between tables is not refused outright. The user decides, and an answer other than
    // yes makes ParseCard abort the load.
    if (!moving)
        return true;
    return prompter.ask(Message{QStringLiteral("Swiss Pairs Movement Anomalies"),
                                QStringLiteral("This movement has pairs moving between tables, which is unusual during "
                                               "a single Swiss Pairs match.\r\n\r\nAre you sure you wish to use this "
                                               "movement?"),
                                MsgIcon::Question, MsgButtons::YesNo, 2})
           == MsgAnswer::Yes;
}

// ---- Skip round and arrow switches ----------------------------------------------

void cMovement::DeriveSkipAndArrowRounds()
{
    // Both results are cleared first, so the early returns below leave no skip round or arrow
    // switch from an earlier movement.
    m_ArrowList.Clear();
    m_SkipRound = 0;
    if (!IsFullMovement() || Competition().Individual() || boardSetsPerRound_ > 1)
        return;
    const int n = MaxTableNo();
    if (pairsPerTeam_ >= 1) {
        if (groups_.size() >= 2 && n >= 1) {
            const TableRecord& first = tables_.front();
            int slot = 1;
            // The skip round is the first slot at table 1 whose set lies outside the first group.
            // If that group holds sets 1 to 6 and the table plays them in order, the loop stops at
            // slot 7. Slots equal rounds, as movements with more sets a round have already left.
            while (slot <= first.BoardSet.size() && groups_.front().Contains(first.BoardSet.at(slot), first.BoxNo))
                ++slot;
            m_SkipRound = static_cast<qint16>(slot);
        }
        return;
    }
    if (!forcedMitchell_) {
        for (int t = 1; t <= n; ++t)
            for (int s = 1; s <= tables_[static_cast<size_t>(t - 1)].NS.size(); ++s)
                if (!SlotKeepsMitchellShape(t, s)) {
                    DetectArrowSwitches(n);
                    return;
                }
    }
    // An even Mitchell skips after half its rounds: 8 tables give round 5. When the first and last
    // tables start with the same set, no skip round is set.
    if (n >= 2 && n % 2 == 0) {
        const TableRecord& first = tables_.front();
        const TableRecord& last = tables_.back();
        if (first.BoardSet.has(1) && last.BoardSet.has(1) && first.BoardSet.at(1) != last.BoardSet.at(1))
            m_SkipRound = static_cast<qint16>(n / 2 + 1);
    }
    if (forcedMitchell_)
        return;
    for (int r = 1; r <= maxRoundsPerTable_; ++r)
        for (int t = 1; t <= n; ++t) {
            const TableRecord& table = tables_[static_cast<size_t>(t - 1)];
            // A round is arrow-switched when some table's own number sits EW against a pair, such
            // as pair 3 EW at table 3. The break keeps a round from being added once for each
            // table.
            if (table.NS.has(r) && table.EW.has(r) && table.EW.at(r) == t && table.NS.at(r) > 0) {
                m_ArrowList.Add(static_cast<qint16>(r));
                break;
            }
        }
}

// The shape holds if the table's own number is in a seat or a seat is empty. Otherwise it depends
// on where that pair is: with 9 against 14 at table 4, the answer is false if pair 4 plays
// elsewhere in that slot and true if it sits out.
bool cMovement::SlotKeepsMitchellShape(int table, int slot) const
{
    const TableRecord& record = tables_[static_cast<size_t>(table - 1)];
    const int ns = record.NS.at(slot);
    const int ew = record.EW.has(slot) ? record.EW.at(slot) : 0;
    if (ns == table || ew == table || ns == 0 || ew == 0)
        return true;
    // A rover sits in the seat of the pair it stands in for, and that pair sits
    // out: the table is still that pair's. A Howell's pairs play elsewhere instead.
    for (const TableRecord& other : tables_)
        if ((other.NS.has(slot) && other.NS.at(slot) == table) || (other.EW.has(slot) && other.EW.at(slot) == table))
            return false;
    return true;
}

void cMovement::DetectArrowSwitches(int tableCount)
{
    // With n tables there are 2n pairs, and each can meet the others in 2n - 1 rounds: 8 tables
    // allow 15. Longer movements, and those below 4 tables, are not examined.
    if (tableCount < 4 || maxRoundsPerTable_ > 2 * tableCount - 1)
        return;
    for (int t = 1; t <= tableCount; ++t) {
        const TableRecord& table = tables_[static_cast<size_t>(t - 1)];
        if (!table.NS.has(1) || !table.EW.has(1))
            continue;
        // Numbers above the round count are taken as pairs that keep their table: 8 tables and 13
        // rounds make these 14 to 16.
        auto stationary = [&](int number) { return number >= maxRoundsPerTable_ + 1 && number <= 2 * tableCount; };
        int pair = 0;
        bool ew = false;
        if (stationary(table.NS.at(1))) {
            pair = table.NS.at(1);
        } else if (stationary(table.EW.at(1))) {
            pair = table.EW.at(1);
            ew = true;
        } else {
            continue;
        }
        for (int r = 2; r <= maxRoundsPerTable_; ++r) {
            if (!table.NS.has(r) || !table.EW.has(r))
                break;
            // A round is noted when the pair changes sides, not for each round it spends there.
            // NS, NS, EW, EW, NS gives rounds 3 and 5.
            if (!ew && table.EW.at(r) == pair) {
                ew = true;
                m_ArrowList.Add(static_cast<qint16>(r));
            } else if (ew && table.NS.at(r) == pair) {
                ew = false;
                m_ArrowList.Add(static_cast<qint16>(r));
            }
        }
    }
}

// ---- Writing ---------------------------------------------------------------------

QByteArray cMovement::MovementCardBytes() const
{
    const cCompetition& competition = Competition();
    const bool individual = competition.Individual();
    auto refuseIfBad = [](const QString& text, const QString& what) {
        if (CardCannotCarry(text))
            throw CardError(what
                            + QStringLiteral(" cannot be saved in a movement card: it holds a \";\", a line "
                                             "break or a character that the card cannot carry."));
    };
    refuseIfBad(name_, QStringLiteral("The movement name"));

    QString signature;
    // The order decides when several properties hold. Teams come before Mitchell, so a teams
    // movement with shared numbers keeps its teams signature and says the rest with the "Mitch"
    // key below.
    if (individual)
        signature = QStringLiteral("Individual Movement");
    else if (pairsPerTeam_ >= 1 && matchPlay_)
        signature = QStringLiteral("Teams Movement");
    else if (pairsPerTeam_ >= 1)
        signature = QStringLiteral("Round Robin Movement");
    else if (forcedMitchell_)
        signature = QStringLiteral("Mitchell Movement");
    else if (swissFlags_ != 0)
        signature = QStringLiteral("Swiss Pairs Movement");
    else
        signature = QStringLiteral("Pairs Movement");

    QString card = signature + kMovementCardCrLf + name_ + kMovementCardCrLf + kMovementCardCrLf;
    if (!tables_.empty()) {
        card += QStringLiteral("Extended Vn %1").arg(kCardVersion) + kMovementCardCrLf;
        QString format = QStringLiteral(" %1 ").arg(MaxTableNo());
        // Teams and Swiss cards put a number in item 1 and their flags in item 2. Other cards go
        // straight to the flags, which is where ReadFormatItems looks for them from version 5 on.
        if (pairsPerTeam_ >= 1)
            format += u';' + QString::number(pairsPerTeam_);
        else if (swissFlags_ != 0)
            format += u';' + QString::number(boardsPerBox_);
        format += u';';
        if (pairsPerTeam_ < 1) {
            if (boardSetsPerRound_ == 2)
                format += u'2';
            if (Barometer)
                format += u'B';
        } else if (matchPlay_) {
            // Two rounds with more than two pairs per team is what a reader assumes without a
            // letter, so it gets none. With 8 pairs per team, 1 round writes "N" and 4 rounds
            // write "A".
            if (maxRoundsPerTable_ == 1)
                format += u'N';
            else if (!(maxRoundsPerTable_ == 2 && pairsPerTeam_ >= 3))
                format += u'A';
            if (LongThreesomes)
                format += u'L';
        }
        // A Swiss match whose boards circulate is written as one set's boards, as
        // every card has given it.
        const int total = swissFlags_ != 0 ? TotalBoards() / SwissSetCount() : TotalBoards();
        format += QStringLiteral(";Tot=%1;Grp=%2").arg(total).arg(tableGroupSize_);
        if (pairsPerTeam_ >= 1 && forcedMitchell_)
            format += QStringLiteral(";Mitch=Y");
        if (usesSwissTriples())
            format += QStringLiteral(";Tri=y");
        if (swissFlags_ != 0 || pairsPerTeam_ >= 1)
            format += QStringLiteral(";Box=%1").arg(boardsPerBox_);
        card += format + kMovementCardCrLf;

        for (int t = 1; t <= MaxTableNo(); ++t) {
            const TableRecord& table = tables_[static_cast<size_t>(t - 1)];
            // The first arg call fills in the table number and leaves %2, which each check below
            // replaces with the name of its instruction.
            const QString where = QStringLiteral("The instruction codes of table %1 (%2)").arg(t);
            refuseIfBad(table.BoardInstructions, where.arg(QStringLiteral("boards")));
            refuseIfBad(table.NSInstructions, where.arg(individual ? QStringLiteral("North") : QStringLiteral("NS")));
            refuseIfBad(table.EWInstructions, where.arg(individual ? QStringLiteral("East") : QStringLiteral("EW")));
            if (individual) {
                refuseIfBad(table.SInstructions, where.arg(QStringLiteral("South")));
                refuseIfBad(table.WInstructions, where.arg(QStringLiteral("West")));
            }
            QStringList slotTexts;
            const QString prefix = SectionPrefix(table.BoxNo);
            for (int s = 1; s <= table.BoardSet.size(); ++s) {
                QStringList items{prefix + QString::number(table.BoardSet.at(s))};
                if (pairsPerTeam_ >= 1) {
                    for (const TeamPair& tp : {table.NSTeamPair.at(s), table.EWTeamPair.at(s)})
                        items << QStringLiteral("%1:%2").arg(tp.Team).arg(tp.Pair);
                } else {
                    items << QString::number(table.NS.at(s)) << QString::number(table.EW.at(s));
                }
                // South and West come after the first two seats, the order in which ParseRoundInfo
                // takes an individual slot's five items.
                if (individual)
                    items << QString::number(table.South.at(s)) << QString::number(table.West.at(s));
                slotTexts << items.join(u',');
            }
            QStringList parts{slotTexts.join(u'/'), table.BoardInstructions, table.NSInstructions,
                              table.EWInstructions};
            if (individual)
                parts << table.SInstructions << table.WInstructions;
            card += parts.join(u';') + kMovementCardCrLf;
        }
        card += kMovementCardCrLf;
    } else {
        card += QStringLiteral("Sheet Only.  Extended Vn %1").arg(kCardVersion) + kMovementCardCrLf;
        // The lines carry no set number; their order is the numbering. The blank after each ";" is
        // removed again on reading.
        for (const BoardSetPlays& set : boardSetPlays_) {
            QStringList plays;
            for (const BoardPlay& play : set.Plays) {
                QString text = QStringLiteral("%1,%2").arg(play.NS).arg(play.EW);
                if (individual)
                    text += QStringLiteral(",%1,%2").arg(play.South).arg(play.West);
                plays << text;
            }
            card += plays.join(QStringLiteral("; ")) + kMovementCardCrLf;
        }
    }
    return cp1252::Encode(card);
}

void cMovement::SaveAsMovementFile(const QString& fileName, Prompter& prompter) const
{
    // A blank file name ends the save without a message. The other failures handled here are shown
    // as warnings and not thrown, so the caller is not told of them.
    if (fileName.trimmed().isEmpty())
        return;
    if (!ValidMovement()) {
        prompter.warn(kSaveErrorTitle, QStringLiteral("No movement to save."));
        return;
    }
    QByteArray bytes;
    try {
        // The whole card is built before the file is touched, so a name or instruction that cannot
        // be carried leaves an existing file as it was.
        bytes = MovementCardBytes();
    } catch (const Error& e) {
        prompter.warn(kSaveErrorTitle, e.description());
        return;
    }
    try {
        WriteFileAtomically(fileName, bytes);
    } catch (const Error&) {
        prompter.warn(kSaveErrorTitle, QStringLiteral("Unable to create.open file ") + fileName + u'.');
    }
}

}  // namespace qm
