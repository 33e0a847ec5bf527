// Table-card instructions: the "#" codes of a table's instruction texts in
// English, the rotation texts of individual movements played in triples, and the
// test that recognises such a movement.
#include "program/movements/Movement.h"

#include "program/competition/Competition.h"
#include "program/foundation/Text.h"
#include "platform/Numbers.h"

#include <cmath>
#include <optional>

namespace qm {

namespace {

// Turns the short codes stored with each table into sentences for its table card, and writes
// rotation texts for movements played in triples. The expanding methods first look for a leading
// "#", then cut off any suffix, and only then read the table number and seat letter. A code they
// cannot read comes back as stored, so hand-written text passes through. The triples methods work
// upward from three rounds at one table to all tables, and the resulting pattern number (1, 2, or
// 0 for none) selects the wording.
const QString kMovementInstructionsCrLf = QStringLiteral("\r\n");

// The leading number of a code's text, rounded; none when it does not fit 16 bits.
std::optional<int> CodeNumber(const QString& text)
{
    bool ok = false;
    const double value = LeadingNumber(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Rounding comes before the range test, so 32767.4 is accepted as 32767. The test in turn
    // keeps the cast to int from meeting a value it cannot hold.
    const double rounded = RoundHalfEven(value);
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<int>(rounded);
}

// The position of an "x" or "X" from the second character on; -1 when none.
qsizetype ExceptMark(const QString& code)
{
    // Starting at the second character means an "x" that opens the code is never taken as a
    // suffix, so something is always left in front of it.
    for (qsizetype i = 1; i < code.size(); ++i)
        if (code[i] == u'x' || code[i] == u'X')
            return i;
    return -1;
}

// Cuts an except-round suffix ("x" and a round) off the code, setting the tail to
// " (except round r)" for r above 0; nullopt when the round cannot be read, else
// whether there was a suffix.
std::optional<bool> CutExceptSuffix(QString& code, QString& tail)
{
    const qsizetype x = ExceptMark(code);
    if (x < 0)
        return false;
    const std::optional<int> round = CodeNumber(code.mid(x + 1));
    if (!round)
        return std::nullopt;
    // For "5Nx3" the tail becomes " (except round 3)" and the code "5N". A round of 0 or below
    // still cuts the suffix off but leaves the tail empty.
    tail = *round > 0 ? QStringLiteral(" (except round %1)").arg(*round) : QString();
    code = code.left(x).trimmed();
    return true;
}

// The phrases begin with a space so that they can follow a seat name directly.
struct Verbs {
    QString go, remain, switchTo, sitOut, goToCheck, checkSeat;
};

Verbs VerbsFor(bool individual)
{
    if (individual)
        return {QStringLiteral(" goes"),           QStringLiteral(" remains"),
                QStringLiteral(" switches"),       QStringLiteral(" sits out then returns"),
                QStringLiteral(" goes to table "), QStringLiteral(" and checks seat")};
    return {QStringLiteral(" go"),           QStringLiteral(" remain"),
            QStringLiteral(" switch"),       QStringLiteral(" sit out then return"),
            QStringLiteral(" go to table "), QStringLiteral(" and check seat")};
}

}  // namespace

QString cMovement::BoardMovementInstructions(int table) const
{
    if (table < 1 || table > MaxTableNo())
        return QString();
    QString stored = Table(table).BoardInstructions.trimmed();
    // Text without "#" is already in its final wording and needs no expansion.
    if (!stored.startsWith(u'#'))
        return stored;
    QString code = stored.mid(1).trimmed();
    QString tail;
    const std::optional<bool> except = CutExceptSuffix(code, tail);
    if (!except || code.isEmpty())
        return stored;
    const QChar first = code[0].toUpper();
    if (first == u'S')
        return QStringLiteral("Boards to central stack at end of round");
    if (first == u'=') {
        QString rest = code.mid(1).trimmed();
        const int n = TakeInteger(rest, 0, false);
        return n >= 1 ? QStringLiteral("Boards shared with table %1").arg(n) : stored;
    }
    // One number is a destination and two are the neighbours of a relay table. At table 3, "#3"
    // gives "Boards remain on this table", "#5x2" gives "Boards to table 5 (except round 2)" and
    // "#2,3" gives "Boards to relay table between 2 and 3". Three or more parts fall through to
    // the stored text.
    const QStringList parts = code.split(u',');
    if (parts.size() == 1) {
        const std::optional<int> n = CodeNumber(parts[0]);
        if (!n)
            return stored;
        return (*n == table ? QStringLiteral("Boards remain on this table")
                            : QStringLiteral("Boards to table %1").arg(*n))
               + tail;
    }
    if (parts.size() == 2) {
        const std::optional<int> a = CodeNumber(parts[0].trimmed());
        const std::optional<int> b = CodeNumber(parts[1].trimmed());
        if (!a || !b)
            return stored;
        return QStringLiteral("Boards to relay table between %1 and %2").arg(*a).arg(*b) + tail;
    }
    return stored;
}

// Seats 1 to 4 select the NS, EW, S and W texts. An impossible table or seat gives an empty
// string, while an unreadable code gives the stored text, so callers can tell the two apart only
// by the content.
QString cMovement::ExpandMovementInstructions(int table, int seat) const
{
    if (table < 1 || table > MaxTableNo() || seat < 1 || seat > 4)
        return QString();
    const TableRecord& record = Table(table);
    static const QString kSeatNames[4] = {QStringLiteral("NS"), QStringLiteral("EW"), QStringLiteral("S"),
                                          QStringLiteral("W")};
    QString stored = seat == 1   ? record.NSInstructions
                     : seat == 2 ? record.EWInstructions
                     : seat == 3 ? record.SInstructions
                                 : record.WInstructions;
    QString seatName = kSeatNames[seat - 1];
    const QString trimmed = stored.trimmed();
    if (!trimmed.startsWith(u'#'))
        return stored;
    QString code = trimmed.mid(1).trimmed();

    // The suffix: an except round, or else "+" and free text.
    QString tail;
    const std::optional<bool> except = CutExceptSuffix(code, tail);
    if (!except)
        return stored;
    // Free text is looked for only when no except round was cut, so a code carries one kind of
    // suffix or the other. "5N+quietly" leaves the code "5N" and the tail " quietly".
    if (!*except) {
        if (const qsizetype plus = code.indexOf(u'+', 1); plus >= 1) {
            tail = u' ' + code.mid(plus + 1);
            code = code.left(plus);
        }
    }
    if (code.isEmpty())
        return stored;

    const bool individual = Competition().Individual();
    const Verbs verbs = VerbsFor(individual);
    // Stays a null character when the code has no prefix letter, which matches none of the prefix
    // tests below.
    QChar prefix;
    const QChar first = code[0].toUpper();
    if (first == u'A' || first == u'C' || first == u'O' || first == u'R' || first == u'S') {
        prefix = first;
        code = code.mid(1).trimmed();
    }

    // The code "A5~3&6&9" gives "Pair 5 remain, switch at rounds 3, 6 & 9" when pairs play. This
    // form has no destination table, so it must be handled before the number is read.
    if (prefix == u'A') {
        const qsizetype tilde = code.indexOf(u'~');
        if (tilde < 0)
            return stored;
        const QString who = code.left(tilde).trimmed();
        QStringList rounds;
        for (const QString& round : code.mid(tilde + 1).split(u'&'))
            rounds << round.trimmed();
        // The verb's leading space is dropped here because the comma already brings one.
        QString text = QStringLiteral("Pair ") + who + verbs.remain + QStringLiteral(", ") + verbs.switchTo.mid(1)
                       + QStringLiteral(" at ");
        if (rounds.size() == 1) {
            text += QStringLiteral("round ") + rounds[0];
        } else {
            // The last round is taken off before joining so that it can follow "&" instead of a
            // comma.
            const QString lastRound = rounds.takeLast();
            text += QStringLiteral("rounds ") + rounds.join(QStringLiteral(", ")) + QStringLiteral(" & ") + lastRound;
        }
        return text + tail;
    }

    // The rover's number is one more than two per table: with 7 tables it is 15.
    const int rover = 2 * MaxTableNo() + 1;
    int k = 2;
    // The code "R@4@5N" is split into k = 4 and the move "5N". Without the "@" part k stays 2,
    // which means the move is made after round 1 only.
    if (prefix == u'R' && code.startsWith(u'@')) {
        const QString after = code.mid(1).trimmed();
        const qsizetype at = after.indexOf(u'@');
        QString count = at >= 0 ? after.left(at) : after;
        k = TakeInteger(count, 2, false);
        code = at >= 0 ? after.mid(at + 1) : QString();
    }
    code = code.trimmed();
    const std::optional<int> number = CodeNumber(code);
    if (!number)
        return stored;
    const int n = *number;
    // The last character decides the form of the sentence, so "5N" is table 5 with seat letter N,
    // and "5?" is table 5 with a request to check the seat.
    const QChar letter = code.isEmpty() ? QChar() : code.back().toUpper();
    if (prefix == u'O')
        seatName = QStringLiteral("Other pair");

    if (letter == u'?')
        return seatName + verbs.goToCheck + QString::number(n) + verbs.checkSeat + tail;
    // Without a seat letter only the table can be named. The wording for the R, S and C prefixes
    // lies beyond this point, whereas O has already replaced the seat name and so affects these
    // sentences too.
    if (letter != u'N' && letter != u'E' && letter != u'S')
        return seatName + verbs.go + QStringLiteral(" to table ") + QString::number(n) + tail;

    const QString seatWord = letter == u'N'   ? (individual ? QStringLiteral("N") : QStringLiteral("NS"))
                             : letter == u'E' ? (individual ? QStringLiteral("E") : QStringLiteral("EW"))
                                              : QStringLiteral("S");
    // Tells whether the letter names the seat being asked about. At table 5, "5N" reads "NS
    // remain" for seat 1 but "EW switch to NS at this table" for seat 2. Seat 4 has no letter of
    // its own and never matches.
    const bool matching =
        (seat == 1 && letter == u'N') || (seat == 2 && letter == u'E') || (seat == 3 && letter == u'S');
    const QString thereafter =
        individual ? QStringLiteral("player %1 remains").arg(rover) : QStringLiteral("pair %1 remain").arg(rover);

    // With 7 tables, "R5N" for EW at table 3 gives "R1: EW go to table 5 NS" and, on a second
    // line, "Thereafter pair 15 remain". With k = 4 the opening becomes "R1-3: ". When k is 1 the
    // rover's sentence stands alone and the move is not shown.
    if (prefix == u'R') {
        if (k == 1)
            return (individual ? QStringLiteral("Player %1 remains") : QStringLiteral("Pair %1 remain")).arg(rover)
                   + tail;
        const QString roverPrefix = k == 2 ? QStringLiteral("R1: ") : QStringLiteral("R1-%1: ").arg(k - 1);
        const QString move = n == table
                                 ? verbs.switchTo + QStringLiteral(" to ") + seatWord + QStringLiteral(" at this table")
                                 : verbs.go + QStringLiteral(" to table ") + QString::number(n) + u' ' + seatWord;
        return roverPrefix + seatName + move + kMovementInstructionsCrLf + QStringLiteral("Thereafter ") + thereafter
               + tail;
    }
    if (prefix == u'S') {
        if (n == table)
            return seatName + verbs.sitOut + QStringLiteral(" as ") + seatWord + QStringLiteral(" at this table")
                   + tail;
        return seatName + verbs.sitOut + QStringLiteral(" as table ") + QString::number(n) + u' ' + seatWord + tail;
    }
    const QString check = prefix == u'C' ? QStringLiteral(" and check if sitting out") : QString();
    if (n == table && matching)
        return seatName + verbs.remain + check + tail;
    if (n == table)
        return seatName + verbs.switchTo + QStringLiteral(" to ") + seatWord + QStringLiteral(" at this table") + check
               + tail;
    return seatName + verbs.go + QStringLiteral(" to table ") + QString::number(n) + u' ' + seatWord + check + tail;
}

// ---- Triples ------------------------------------------------------------------

int cMovement::StanzaPattern(int table, int s) const
{
    const TableRecord& record = Table(table);
    const auto& N = record.NS;
    const auto& E = record.EW;
    const auto& S = record.South;
    const auto& W = record.West;
    const auto& B = record.BoardSet;
    if (N.at(s) != N.at(s + 1))
        return 0;
    // North may change only in the third round, and the newcomer must have sat West and then
    // South. Such a stanza can only be pattern 1.
    const bool northJoins = N.at(s + 2) != N.at(s);
    if (northJoins) {
        const int x = N.at(s + 2);
        if (W.at(s) != x || S.at(s + 1) != x)
            return 0;
    }
    // The three rounds must use consecutive board sets, for example 4, 5 and 6.
    if (B.at(s + 1) != B.at(s) + 1 || B.at(s + 2) != B.at(s) + 2)
        return 0;
    const int s0 = S.at(s);
    if (northJoins)
        return W.at(s + 1) == s0 && E.at(s + 2) == s0 && S.at(s + 2) == E.at(s + 1) ? 1 : 0;
    // With S, W, E holding 2, 3, 4 at first, pattern 1 continues 4, 2, 3 and then 3, 4, 2, while
    // pattern 2 continues 3, 4, 2 and then 4, 2, 3. Following the players who start South and West
    // is enough to tell them apart.
    const int w0 = W.at(s);
    if (W.at(s + 1) == s0)
        return E.at(s + 2) == s0 && S.at(s + 2) == w0 && E.at(s + 1) == w0 ? 1 : 0;
    return E.at(s + 1) == s0 && W.at(s + 2) == s0 && E.at(s + 2) == w0 && S.at(s + 1) == w0 ? 2 : 0;
}

int cMovement::TableTriplesPattern(int table) const
{
    // A table that plays fewer rounds than the longest breaks the stanzas: it is not
    // in triples, and its rounds are not read past their end.
    const TableRecord& record = Table(table);
    for (const OneBased<qint16>* filled : {&record.NS, &record.EW, &record.South, &record.West, &record.BoardSet})
        if (filled->size() < maxRoundsPerTable_)
            return 0;
    const int p = StanzaPattern(table, 1);
    if (p != 1 && p != 2)
        return 0;
    // Later stanzas begin at rounds 4, 7 and so on, and each must turn the same way as the first.
    // With 9 rounds the last one starts at 7.
    for (int s = 4; s <= maxRoundsPerTable_ - 2; s += 3)
        if (StanzaPattern(table, s) != p)
            return 0;
    return p;
}

int cMovement::IsInTriples() const
{
    // Zero needs its own test because it is divisible by 3. Passing this check also guarantees the
    // three rounds that the first stanza reads.
    if (maxRoundsPerTable_ == 0 || maxRoundsPerTable_ % 3 != 0)
        return 0;
    if (!IsIndividual())
        return 0;
    // Table 1 sets the pattern that all other tables must share.
    const int p = TableTriplesPattern(1);
    if (p == 0)
        return 0;
    for (int t = 2; t <= MaxTableNo(); ++t)
        if (TableTriplesPattern(t) != p)
            return 0;
    return p;
}

void cMovement::SetTriplesMovementInstructions()
{
    if (IsInTriples() == 0)
        return;
    for (int t = 1; t <= MaxTableNo(); ++t)
        SetTriplesRotationText(t);
}

void cMovement::SetTriplesRotationText(int table)
{
    TableRecord& record = TableAt(table);
    const QString boards = boardSetsPerRound_ == 1 ? QStringLiteral("each board")
                                                   : QStringLiteral("every %1 boards").arg(boardSetsPerRound_);
    // Only blank texts are filled, so wording already entered is kept. If this one is blank and
    // the movement is not in triples, the method leaves before touching the others.
    if (record.NSInstructions.trimmed().isEmpty()) {
        const int rotation = IsInTriples();
        if (rotation == 1)
            record.NSInstructions =
                QStringLiteral("S/W/E rotate clockwise after ") + boards + QStringLiteral(" (S->W->E->S)");
        else if (rotation == 2)
            record.NSInstructions =
                QStringLiteral("S/E/W rotate anticlockwise after ") + boards + QStringLiteral(" (S->E->W->S)");
        else
            return;
    }
    // A stanza covers three rounds at one table, so 2 board sets per round give "every 2 boards"
    // above and 6 boards here.
    if (record.EWInstructions.trimmed().isEmpty())
        record.EWInstructions = QStringLiteral("Move tables after playing %1 boards").arg(3 * boardSetsPerRound_);
    if (!record.BoardInstructions.trimmed().isEmpty() || !record.BoardSet.has(1))
        return;
    // The boards go to the table that plays them in round 4; a table with fewer
    // rounds plays none of them later and is passed over.
    const int set = record.BoardSet.at(1);
    // The lowest-numbered table that has the set in round 4, the start of the next stanza, is
    // named. When none has it, the text stays blank.
    for (int t = 1; t <= MaxTableNo(); ++t) {
        const TableRecord& other = Table(t);
        if (other.BoardSet.has(4) && other.BoardSet.at(4) == set) {
            record.BoardInstructions = t == table ? QStringLiteral("Boards remain on this table")
                                                  : QStringLiteral("Boards to table %1").arg(t);
            return;
        }
    }
}

}  // namespace qm
