// Every box that takes a figure, in every window the program opens over a pairs, a
// teams and an individual event and a forced Mitchell (the walk of WindowWalk.h): a few
// texts of the box's kind, and their one-key typos, typed key by key into the real
// widget and committed as the box commits (Enter). Each is held to a reading of its
// kind written here, never the program's reader: the box keeps every key typed (blanks
// and letter case aside); it is refused (pink, with its reason) exactly when the text
// is not one value; and where the value can be read back, a taken text reads back as
// the value it reads as here, never another.

#include "PopulatedWalk.h"
#include "WindowWalk.h"

#include "program/entry/EntryController.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "program/entry/windows/ScoreCalculator.h"
#include "program/entry/windows/WeightedScoresWindow.h"
#include "program/files/ResultsFile.h"
#include "program/files/ResultsFileNeighbours.h"
#include "program/foundation/FigureReaders.h"
#include "program/scoring/windows/AdjustmentWindows.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/mainwindow/windows/AskBPSWindow.h"
#include "program/movements/TeamMovementInitialiser.h"
#include "program/wizards/HowellPage.h"
#include "program/wizards/windows/MissingWindow.h"
#include "program/wizards/windows/TeamWizardWindow.h"
#include "tests/entry/EntryGrammar.h"
#include "tests/support/OneKeyTypos.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {
namespace {

// What a text reads as here: refused, one value (shown as text), or a number whose
// range the sweep does not know for this box (taken as that value, or refused).
struct Expected {
    enum class State { Refused, Reads, ReadsIfInRange };
    State state = State::Refused;
    QString value;
};

Expected Refused()
{
    return {};
}

Expected Reads(const QString& value)
{
    return {Expected::State::Reads, value};
}

// A number of a known range reads when inside it; of an unknown range (lowest above
// highest) it may read.
Expected InRange(double value, double lowest, double highest)
{
    const QString shown = QString::number(value);
    if (lowest > highest)
        return {Expected::State::ReadsIfInRange, shown};
    return value >= lowest && value <= highest ? Reads(shown) : Refused();
}

constexpr double kUnknown[2] = {1, 0};

// ---- The readings, one per kind ---------------------------------------------------

// Digits only, blanks around them aside.
std::optional<qint64> Whole(const QString& typed)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,12}$"));
    const QString t = typed.trimmed();
    return digits.match(t).hasMatch() ? std::optional<qint64>(t.toLongLong()) : std::nullopt;
}

// Digits with one decimal point at most and a digit somewhere; a sign first when signed.
std::optional<double> Decimal(const QString& typed, bool signedNumber)
{
    static const QRegularExpression number(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    QString t = typed.trimmed();
    double sign = 1;
    if (signedNumber && (t.startsWith(u'-') || t.startsWith(u'+'))) {
        sign = t.startsWith(u'-') ? -1 : 1;
        t.remove(0, 1);
    }
    if (!number.match(t).hasMatch())
        return std::nullopt;
    return sign * QLocale::c().toDouble(t);
}

Expected Count(const QString& typed, double lowest, double highest)
{
    const std::optional<qint64> n = Whole(typed);
    return n ? InRange(static_cast<double>(*n), lowest, highest) : Refused();
}

// A percentage: a number and a "%" after it or not.
Expected Percent(const QString& typed, double lowest, double highest)
{
    QString t = typed.trimmed();
    if (t.endsWith(u'%'))
        t.chop(1);
    const std::optional<double> n = Decimal(t, false);
    return n ? InRange(*n, lowest, highest) : Refused();
}

// A competitor's number: a section's letter first or not, the number, and in a forced
// Mitchell "NS" or "EW" ("N", "E") after it where the box takes a direction.
Expected Competitor(const QString& typed, QChar lastSection, bool direction)
{
    static const QRegularExpression shape(QStringLiteral("^([A-Z]?)([0-9]{1,5})(NS|EW|N|E)?$"));
    const QRegularExpressionMatch m = shape.match(typed.trimmed().toUpper());
    if (!m.hasMatch() || (!direction && m.capturedLength(3) > 0))
        return Refused();
    const QString letter = m.captured(1);
    if (!letter.isEmpty() && letter[0] > lastSection)
        return Refused();
    const int number = m.captured(2).toInt();
    if (number < 1 || number > 999)
        return Refused();
    const int section = letter.isEmpty() ? 0 : letter[0].unicode() - u'A';
    const int value = number + 1000 * section;
    return Reads(QString::number(m.captured(3).startsWith(u'E') ? -value : value));
}

// Whether a competitor's number (as Competitor reads it) is seated by the walk's event:
// the Mitchells of the pairs' two sections seat pairs 1 to 14, the forced Mitchell's
// North-South 1 to 7 and East-West 8 to 14, the teams' match play the numbers of its
// pairs' seats (1, 2, 4, 5, 7 and 9), the Swiss pairs' six tables 1 to 12; the other
// events have no movement.
bool SeatedCompetitor(const EventKind& event, int value)
{
    const int number = std::abs(value) % 1000;
    if (event.populate == PopulatePairs)
        return number >= 1 && number <= 14;
    if (event.populate == PopulateSwissPairs)
        return value >= 1 && value <= 12;
    if (event.populate == PopulateForcedMitchell)
        return value > 0 ? number <= 7 : number >= 8 && number <= 14;
    if (event.populate == PopulateTeams)
        return QList<int>{1, 2, 4, 5, 7, 9}.contains(value);
    return false;
}

// Numbers and ranges ("3-5") between commas or blanks, each number once.
Expected NumberList(const QString& typed, int lowest, int highest)
{
    static const QRegularExpression item(QStringLiteral("^([0-9]{1,6})(?:-([0-9]{1,6}))?$"));
    QString t = typed.trimmed();
    t.replace(QRegularExpression(QStringLiteral(" *- *")), QStringLiteral("-"));
    if (t.isEmpty())
        return Refused();
    QStringList numbers;
    for (const QString& part : t.split(QRegularExpression(QStringLiteral(" *, *| +")))) {
        const QRegularExpressionMatch m = item.match(part);
        if (!m.hasMatch())
            return Refused();
        const int first = m.captured(1).toInt();
        const int last = m.capturedLength(2) > 0 ? m.captured(2).toInt() : first;
        if (first > last || first < lowest || last > highest)
            return Refused();
        for (int n = first; n <= last; ++n) {
            if (numbers.contains(QString::number(n)))
                return Refused();
            numbers << QString::number(n);
        }
    }
    return Reads(numbers.join(u','));
}

// The first match of the walk's teams, of five: two teams, two tables and two sets of
// four boards.
constexpr int kTeams = 5;
constexpr int kMatchTables = 2;
constexpr int kMatchSets = 2;
constexpr int kMatchSetSize = 4;

bool BlankSplitsDigits(const QString& typed);

// A match's teams: two team numbers parted by "v" ("v." too), blanks and letter case
// aside, each a team of the event and not the other.
Expected MatchTeams(const QString& typed)
{
    if (BlankSplitsDigits(typed))
        return Refused();
    QString t = typed.toLower();
    t.remove(u' ');
    t.replace(QStringLiteral("v."), QStringLiteral("v"));
    const QStringList parts = t.split(u'v');
    if (parts.size() != 2)
        return Refused();
    const std::optional<qint64> first = Whole(parts[0]);
    const std::optional<qint64> second = Whole(parts[1]);
    if (!first || !second || *first < 1 || *first > kTeams || *second < 1 || *second > kTeams || *first == *second)
        return Refused();
    return Reads(QStringLiteral("%1 v %2").arg(*first).arg(*second));
}

// A match's tables: a number list of as many tables as the match has, in any order.
Expected MatchTables(const QString& typed)
{
    const Expected list = NumberList(typed, 1, 32767);
    if (list.state == Expected::State::Refused)
        return list;
    QList<int> tables;
    for (const QString& n : list.value.split(u','))
        tables << n.toInt();
    if (tables.size() != kMatchTables)
        return Refused();
    std::sort(tables.begin(), tables.end());
    QStringList sorted;
    for (const int table : tables)
        sorted << QString::number(table);
    return Reads(sorted.join(u','));
}

// A match's boards: a number list whose boards, in the order typed, are whole sets,
// each from its first board, as many sets as the match has.
Expected MatchBoards(const QString& typed)
{
    const Expected list = NumberList(typed, 1, 32767);
    if (list.state == Expected::State::Refused)
        return list;
    const QStringList boards = list.value.split(u',');
    if (boards.size() != kMatchSets * kMatchSetSize)
        return Refused();
    for (qsizetype at = 0; at < boards.size(); ++at) {
        const int board = boards[at].toInt();
        const bool opensSet = at % kMatchSetSize == 0;
        if (opensSet ? (board - 1) % kMatchSetSize != 0 : board != boards[at - 1].toInt() + 1)
            return Refused();
    }
    return list;
}

// A date as "2 Nov 2026" or "2026-11-02", blanks around it aside.
Expected Date(const QString& typed)
{
    static const QRegularExpression named(QStringLiteral("^([0-9]{1,2}) +([A-Za-z]{3}) +([0-9]{3,4})$"));
    static const QRegularExpression iso(QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$"));
    static const QStringList months{"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const QString t = typed.trimmed();
    QDate date;
    if (const QRegularExpressionMatch m = named.match(t); m.hasMatch()) {
        if (m.capturedLength(3) == 3)
            return Refused();
        date = QDate(m.captured(3).toInt(), static_cast<int>(months.indexOf(m.captured(2).toUpper())) + 1,
                     m.captured(1).toInt());
    } else if (const QRegularExpressionMatch i = iso.match(t); i.hasMatch()) {
        date = QDate(i.captured(1).toInt(), i.captured(2).toInt(), i.captured(3).toInt());
    }
    return date.isValid() && date.year() >= 100 ? Reads(date.toString(Qt::ISODate)) : Refused();
}

// A length in inches: digits with one decimal point at most, a full stop or a comma.
Expected Inches(const QString& typed)
{
    static const QRegularExpression number(QStringLiteral("^([0-9]+([.,][0-9]*)?|[.,][0-9]+)$"));
    QString t = typed.trimmed();
    if (!number.match(t).hasMatch())
        return Refused();
    t.replace(u',', u'.');
    return InRange(QLocale::c().toDouble(t), kUnknown[0], kUnknown[1]);
}

// The terminals' PINs: four digits exactly, kept as typed (a leading 0 included).
Expected FourDigitPin(const QString& typed)
{
    static const QRegularExpression pin(QStringLiteral("^[0-9]{4}$"));
    const QString t = typed.trimmed();
    return pin.match(t).hasMatch() ? Reads(t) : Refused();
}

// A rover's seat in each round, between commas: a table's number, or "-" or nothing
// for a round it sits out. The number of tables and rounds is the window's.
Expected SeatList(const QString& typed)
{
    static const QRegularExpression table(QStringLiteral("^[0-9]{1,5}$"));
    QStringList seats;
    bool inRange = true;
    for (const QString& entry : typed.split(u',')) {
        const QString t = entry.trimmed();
        if (t.isEmpty() || t == QLatin1String("-")) {
            seats << QStringLiteral("0");
            continue;
        }
        if (!table.match(t).hasMatch())
            return Refused();
        inRange = inRange && t.toInt() >= 1;
        seats << QString::number(t.toInt());
    }
    if (!inRange)
        return Refused();
    return {Expected::State::ReadsIfInRange, seats.join(u',')};
}

// A blank between two digits leaves two numbers: "1 2" is neither 1 nor 12.
bool BlankSplitsDigits(const QString& typed)
{
    static const QRegularExpression split(QStringLiteral("[0-9] +[0-9]"));
    return split.match(typed).hasMatch();
}

// An award box: an average (A, A+, A-, or at match points a sign alone), N for no
// score, W for a weighted score, a whole percentage to 100 and "%", or an assigned
// score from 0 to 9999 (the walk's events score match points). Blanks and letter case
// do not count, but a blank between two digits leaves two numbers.
Expected AwardBox(const QString& typed)
{
    static const QRegularExpression percent(QStringLiteral("^([0-9]{1,5})%$"));
    static const QRegularExpression score(QStringLiteral("^[+-]?[0-9]{1,6}$"));
    if (BlankSplitsDigits(typed))
        return Refused();
    QString t = typed.toUpper();
    t.remove(u' ');
    if (t == QLatin1String("+") || t == QLatin1String("-"))
        t.prepend(u'A');
    if (QStringList{"A", "A+", "A-", "N", "W"}.contains(t))
        return Reads(t);
    if (const QRegularExpressionMatch m = percent.match(t); m.hasMatch())
        return m.captured(1).toInt() <= 100 ? Reads(QString::number(m.captured(1).toInt()) + u'%') : Refused();
    // At match points no award is below nothing.
    if (score.match(t).hasMatch())
        return t.toInt() >= 0 && t.toInt() <= 9999 ? Reads(QString::number(t.toInt())) : Refused();
    return Refused();
}

// A weighted line's share: a whole percentage, "%" after it or not, of at least 1; how
// much a line may take depends on the others.
Expected Weight(const QString& typed)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,4}) *%?$"));
    const QRegularExpressionMatch m = shape.match(typed.trimmed());
    if (!m.hasMatch() || BlankSplitsDigits(typed))
        return Refused();
    const int percent = m.captured(1).toInt();
    return percent >= 1 && percent <= 100 ? Expected{Expected::State::ReadsIfInRange, QString::number(percent)}
                                          : Refused();
}

// A weighted line: a contract and result or a score on board 1, as the result cell
// reads it, blanks between its parts aside; awards and boards not played are no
// share of a split.
Expected WeightedLine(const QString& typed)
{
    if (BlankSplitsDigits(typed))
        return Refused();
    QString t = typed;
    t.remove(u' ');
    const grammar::Reading r = grammar::Read(t, false, 1);
    if (r.kind != grammar::Kind::Score || r.description == QLatin1String("Not Played"))
        return Refused();
    return Reads(QString::number(r.score));
}

// A line's result on board 1, as the result cell reads it: a contract and result, a
// score, or the words of a board not played or passed out; the awards open their own
// dialog, which the sweep types into as a box of its own.
Expected ResultOfBoardOne(const QString& typed)
{
    const grammar::Reading r = grammar::Read(typed, false, 1);
    if (r.kind == grammar::Kind::Refused)
        return Refused();
    if (r.kind == grammar::Kind::Award)
        return {Expected::State::ReadsIfInRange, QString()};
    return Reads(QString::number(r.score));
}

// The tricks a contract of 4 spades by North took, as the North-South score they give
// when no one is vulnerable: "=", a count over or under with its sign, or the tricks
// as one or two digits; nothing typed is "=". A blank between two digits leaves two
// numbers, not one.
Expected TricksOfFourSpades(const QString& typed)
{
    static const QRegularExpression shape(QStringLiteral("^(=|([+-]?) *([0-9]{1,2}))$"));
    const QString t = typed.trimmed().isEmpty() ? QStringLiteral("=") : typed.trimmed();
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch())
        return Refused();
    int tricks = 10;
    if (m.captured(1) != QLatin1String("=")) {
        const int n = m.captured(3).toInt();
        tricks = m.captured(2).isEmpty() ? n : m.captured(2) == QLatin1String("+") ? 10 + n : 10 - n;
    }
    if (tricks < 0 || tricks > 13)
        return Refused();
    return Reads(QString::number(grammar::DeclarerScore(4, 3, 0, tricks, false)));
}

// ---- The kinds: a few valid texts each, the keys a slip adds, and the reading ------

struct KindTable {
    const char* kind;
    QStringList valid;
    QString slips;  // the keys a one-key typo may add
    std::function<Expected(const QString&)> reading;
};

const std::vector<KindTable>& Kinds()
{
    static const std::vector<KindTable> kinds{
        {figurekind::kCount,
         {"2", "16", "120"},
         "019 .-O",
         [](const QString& t) { return Count(t, kUnknown[0], kUnknown[1]); }},
        {figurekind::kBoard,
         {"1", "12", "27"},
         "019 .-O",
         [](const QString& t) { return Count(t, kUnknown[0], kUnknown[1]); }},
        {figurekind::kCompetitor,
         {"3", "12", "A7"},
         "019AB NEO-",
         [](const QString& t) { return Competitor(t, u'A', false); }},

        {figurekind::kPar, {"52.5", "50%", "100"}, "019.% -O", [](const QString& t) { return Percent(t, 0, 100); }},
        {figurekind::kAmount,
         {"3", "1.25", "10"},
         "019.+- O",
         [](const QString& t) {
             const std::optional<double> n = Decimal(t, true);
             return n ? InRange(*n, kUnknown[0], kUnknown[1]) : Refused();
         }},
        {figurekind::kList, {"1,3-5", "2 4", "7"}, "019,- O", [](const QString& t) { return NumberList(t, 1, 32767); }},
        {figurekind::kDate, {"2 Nov 2026", "2026-11-02"}, "019 -/N", [](const QString& t) { return Date(t); }},
        {figurekind::kPercentage, {"60%", "A+", "40"}, "06A+-% N", AwardBox},
        {figurekind::kResult, {"4SN=", "420", "3NTW-2"}, "0146NSX=+- ", WeightedLine},
        {figurekind::kWeight, {"50", "25%", "100"}, "05% .-O", Weight},
        {figurekind::kTricks, {"=", "-1", "+2", "10"}, "019=+- ", TricksOfFourSpades},
        {figurekind::kMeasure, {"0.3", "1", "0,25"}, "019.,- O", Inches},
        {figurekind::kPin, {"9153", "0123"}, "019 xO", FourDigitPin},
    };
    return kinds;
}

const KindTable* KindNamed(const QString& kind)
{
    for (const KindTable& k : Kinds())
        if (kind == QLatin1String(k.kind))
            return &k;
    return nullptr;
}

// ---- Typing ------------------------------------------------------------------------

// The text as the director means it: blanks and the case of letters do not count.
QString Squashed(const QString& text)
{
    QString s = text.toUpper();
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// A box shows a refusal by its reason (FigureBox.h) or by turning pink.
bool ShowsRefusal(const QWidget& box)
{
    const QColor pink(255, 192, 192);
    return !FigureRefusal(box).isEmpty() || box.palette().color(QPalette::Base) == pink
           || box.styleSheet().contains(QLatin1String("255, 192, 192"));
}

// A dialog with an OK shows a refusal by greying it, with the reason on its tip.
bool ShowsRefusalOrGreysOk(QWidget& window, QLineEdit& box)
{
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        if (button->isDefault() && !button->isEnabled() && !button->toolTip().isEmpty())
            return true;
    return ShowsRefusal(box);
}

// ---- The boxes whose range or stored value the sweep knows -------------------------

struct BoxRule {
    QString where{};      // as Where names the box
    QString kind{};       // the kind it takes once prepared, where the box takes more than one
    QStringList valid{};  // texts of its own where few of its kind's are values of the box (empty: its kind's)
    std::function<Expected(const QString&)> reading{};                      // null: its kind's, range unknown
    std::function<Expected(const QString&, const EventKind&)> readingIn{};  // one that follows the event
    // Texts that are a command of the box, not a figure (null: none).
    std::function<bool(const QString&)> command{};
    // The value the window or the event took from the box after it was committed;
    // nullopt where it cannot be told.
    std::function<std::optional<QString>(ProgramContext&, QWidget& window)> stored{};
    // The title of the message the text shows when committed, if any.
    std::function<QString(QWidget& window, const Expected&, const EventKind&)> message{};
    // What the director does before typing (null: nothing).
    std::function<void(QWidget& window)> prepare{};
    // Whether the window shows the text refused (null: the box turns pink, FigureBox.h).
    std::function<bool(QWidget& window, QLineEdit& box)> refusal{};
    // What the box shows after Enter (null: what was typed; nullopt: not told).
    std::function<std::optional<QString>(QWidget& window, const QString& typed, const Expected&, bool refused)> shown{};
};

// The vulnerability of a board, as the calculator's buttons name it.
QString VulnerabilityOfBoard(int board)
{
    static const char* const kNames[4] = {"None", "NS", "EW", "All"};
    return QString::fromLatin1(kNames[grammar::Vulnerability(board)]);
}

// A count where an empty box stands for none (0).
Expected CountOrNone(const QString& typed, double lowest, double highest)
{
    return typed.trimmed().isEmpty() ? Reads(QStringLiteral("0")) : Count(typed, lowest, highest);
}

const std::vector<BoxRule>& Rules()
{
    const auto evenwright = [](const char* box) {
        return QStringLiteral("frmEvenwrightSettings/QWidget#%1").arg(QLatin1String(box));
    };
    const auto countOrNone = [](double lowest, double highest) {
        return [=](const QString& t) { return CountOrNone(t, lowest, highest); };
    };
    // The boards per set typed once the box shows: OK greyed while it does not read.
    const auto askBps = [](const QString& where) {
        return BoxRule{.where = where,
                       .reading = [](const QString& t) { return Count(t, 1, 32767); },
                       .stored = [](ProgramContext&, QWidget& window) -> std::optional<QString> {
                           const auto& ask = static_cast<frmAskBPS&>(window);
                           return ask.Cancelled ? QStringLiteral("nothing") : QString::number(ask.SelectedBPS);
                       },
                       .refusal = ShowsRefusalOrGreysOk};
    };
    // A cell of the teams wizard's draw: Enter takes the list into the first match,
    // or shows why not.
    const auto drawCell = [](const QString& action, const char* list, std::function<Expected(const QString&)> reading,
                             QStringList valid, std::function<QString(const cMatchInitialiser&)> stored) {
        return BoxRule{
            .where = QStringLiteral("frmTeamWizard after %1/MainFrame/MovementInfo/QWidget#0/InputBox").arg(action),
            .valid = std::move(valid),
            .reading = std::move(reading),
            .stored = [stored](ProgramContext&, QWidget& window) -> std::optional<QString> {
                return stored(static_cast<frmTeamWizard&>(window).Draw().Matches.at(0));
            },
            .message =
                [list](QWidget&, const Expected& e, const EventKind&) {
                    return e.state == Expected::State::Refused ? QStringLiteral("Error in new ") + QLatin1String(list)
                                                               : QString();
                }};
    };
    const auto numbers = [](const std::vector<int>& items) {
        QStringList shown;
        for (const int n : items)
            shown << QString::number(n);
        return shown.join(u',');
    };
    static const std::vector<BoxRule> rules{
        drawCell(QStringLiteral("a match's teams"), "Team List", MatchTeams, {"1 v 2", "3v5", "4 V. 1"},
                 [](const cMatchInitialiser& match) { return match.Protagonists(); }),
        drawCell(QStringLiteral("a match's tables"), "Tables", MatchTables, {"1-2", "3,4", "6 5"},
                 [numbers](const cMatchInitialiser& match) { return numbers(match.Tables); }),
        drawCell(QStringLiteral("a match's boards"), "Boards List", MatchBoards, {"1-8", "9-12,1-4", "17-20 21-24"},
                 [numbers](const cMatchInitialiser& match) {
                     std::vector<int> boards;
                     for (const int set : match.BoardSets)
                         for (int k = 1; k <= kMatchSetSize; ++k)
                             boards.push_back((set - 1) * kMatchSetSize + k);
                     return numbers(boards);
                 }),
        {.where = QStringLiteral("frmMitchellRoverMovement/QGroupBox#0/RoverSeatList"),
         .reading = SeatList,
         .refusal = ShowsRefusalOrGreysOk},
        // Enter tidies up to the date typed (there is nothing to tidy), and the box
        // then shows the date as the selector writes it.
        {.where = QStringLiteral("frmTidyFiles/qm::DateSelector#0/QLineEdit#0"),
         .reading = [](const QString& t) { return Date(t); },
         .message =
             [](QWidget&, const Expected& e, const EventKind&) {
                 return e.state == Expected::State::Reads ? QStringLiteral("File Tidy-up") : QString();
             },
         .refusal = ShowsRefusalOrGreysOk,
         .shown = [](QWidget&, const QString& typed, const Expected& e, bool refused) -> std::optional<QString> {
             if (refused || e.state != Expected::State::Reads)
                 return typed;
             return QLocale::c().toString(QDate::fromString(e.value, Qt::ISODate), QStringLiteral("d MMM yyyy"));
         }},
        // The second PIN box confirms the first, which holds the PIN the options keep.
        {.where = QStringLiteral("frmBm2Options/QLineEdit#1"),
         .reading =
             [](const QString& t) {
                 const Expected pin = FourDigitPin(t);
                 return pin.state == Expected::State::Reads && pin.value == QLatin1String("9153") ? pin : Refused();
             },
         .refusal = ShowsRefusalOrGreysOk},
        {.where = QStringLiteral("frmMain/QWidget#0/HeaderStrip/QWidget#0/QWidget#0/qm::HeaderRow#0/BpsFrame/bps"),
         .reading = [](const QString& t) { return Count(t, 1, 99); },
         .stored = [](ProgramContext& program, QWidget&) -> std::optional<QString> {
             return QString::number(program.Event().competition.DefaultBoardsPerSet());
         }},
        {.where = QStringLiteral("frmMain/QWidget#0/HeaderStrip/QWidget#0/QWidget#0/qm::HeaderRow#0/CompetitionDate"),
         .message =
             [](QWidget&, const Expected& e, const EventKind&) {
                 return e.state == Expected::State::Refused ? QStringLiteral("Warning") : QString();
             }},
        askBps(QStringLiteral("frmAskBPS with the box/QWidget#1/QLineEdit#0")),
        askBps(QStringLiteral("frmAskBPS after More/QWidget#1/QLineEdit#0")),
        // While "b" has the board box edited it takes digits: any other key ends the
        // editing, as a command. A board typed shows its vulnerability.
        {.where = QStringLiteral("ScoreCalculator after b/BoardNoDisplay"),
         .reading =
             [](const QString& t) {
                 if (t.isEmpty())
                     return Reads(QString());
                 const Expected board = Count(t, 1, 32767);
                 return board.state == Expected::State::Reads ? Reads(VulnerabilityOfBoard(board.value.toInt()))
                                                              : board;
             },
         .command = [](const QString& t) { return t.contains(QRegularExpression(QStringLiteral("[^0-9]"))); },
         .stored = [](ProgramContext&, QWidget& window) -> std::optional<QString> {
             const auto& calculator = static_cast<ScoreCalculator&>(window);
             if (calculator.BoardNoDisplay->text().isEmpty())
                 return std::nullopt;
             const QRadioButton* const shown[] = {calculator.LoveAll, calculator.NSVul, calculator.EWVul,
                                                  calculator.GameAll};
             const char* const names[] = {"None", "NS", "EW", "All"};
             for (int i = 0; i < 4; ++i)
                 if (shown[i]->isChecked())
                     return QString::fromLatin1(names[i]);
             return QStringLiteral("none chosen");
         }},
        // A number typed where none is asked for stands for no competitor.
        {.where = QStringLiteral("GetNames/PairNo"),
         .readingIn =
             [](const QString& t, const EventKind& event) {
                 return t.trimmed().isEmpty() ? Reads(QStringLiteral("none"))
                                              : Competitor(t, QChar::fromLatin1(event.lastSection), false);
             }},
        // An empty box is no teams: OK raises it to the least there can be, and says so.
        {.where = QStringLiteral("frmPlayersPerTeam/tbnTeams"),
         .reading = countOrNone(0, 999),
         .message =
             [](QWidget&, const Expected& e, const EventKind&) {
                 return e.state == Expected::State::Reads && e.value.toInt() < 2
                            ? QStringLiteral("Number of teams set to 2")
                            : QString();
             }},
        {.where = QStringLiteral("frmMovementWizard/BasicType/QStackedWidget#0/MitchellSettings/MitchellTables"),
         .reading = countOrNone(0, 99)},
        {.where = QStringLiteral(
             "frmMovementWizard after Howell/BasicType/QStackedWidget#0/HowellSettings/HowellPage/HowellTables"),
         .reading = countOrNone(0, HowellPage::kMaximumTables)},
        // A cell of the Howell's round-one grid: Enter takes it into the grid and the
        // editor goes on along the row; a refused text keeps the editor where it is, pink.
        {.where = QStringLiteral("frmMovementWizard after Howell/BasicType/QStackedWidget#0/HowellSettings/"
                                 "BoardInitData/QWidget#0/InputBox"),
         .shown = [](QWidget&, const QString& typed, const Expected&, bool refused) -> std::optional<QString> {
             return refused ? std::optional<QString>(typed) : std::nullopt;
         }},
        // A row's new competitor in the mapping check: Enter is OK's, which takes the
        // number typed; a number that does not read greys OK with the reason. An empty
        // box maps the row's competitor to none.
        {.where = QStringLiteral("frmCheckMapping after a row's Now cell/MapGrid/QWidget#0/InputBox"),
         .reading =
             [](const QString& t) {
                 return t.trimmed().isEmpty() ? Reads(QStringLiteral("none")) : Competitor(t, u'A', false);
             },
         .refusal = ShowsRefusalOrGreysOk},
        // The adjusted competitor: a number that does not read turns the box pink; an
        // empty box, or one that names no competitor of the event, greys OK with the
        // reason. The event's sections are its letters.
        {.where = QStringLiteral("AdjustmentsWindow after New/Pno"),
         .readingIn =
             [](const QString& t, const EventKind& event) {
                 const Expected read = Competitor(t, QChar::fromLatin1(event.lastSection), false);
                 return read.state == Expected::State::Reads && !SeatedCompetitor(event, read.value.toInt())
                            ? Expected{Expected::State::ReadsIfInRange, read.value}
                            : read;
             },
         .refusal =
             [](QWidget& window, QLineEdit& box) {
                 const QPushButton& ok = *static_cast<EditAdjustWindow&>(window).OK;
                 return ShowsRefusal(box)
                        || (!ok.isEnabled() && ok.toolTip() == QLatin1String("Please specify existing competitor no."));
             }},
        // The adjustment's points: an empty box is none yet, which OK refuses.
        {.where = QStringLiteral("AdjustmentsWindow after New/Amount"),
         .reading =
             [](const QString& t) {
                 return t.trimmed().isEmpty() ? Expected{Expected::State::ReadsIfInRange, QStringLiteral("0")}
                                              : KindNamed(QLatin1String(figurekind::kAmount))->reading(t);
             }},
        // A competitor's par: Enter takes it into the list and the editor goes on to
        // the next competitor; a refused par keeps the editor where it is, pink.
        {.where = QStringLiteral("frmHandicaps after a competitor's par/HandicapList/QWidget#0/InputBox"),
         .reading = [](const QString& t) { return Percent(t, 0, 100); },
         .shown = [](QWidget&, const QString& typed, const Expected&, bool refused) -> std::optional<QString> {
             return refused ? std::optional<QString>(typed) : std::nullopt;
         }},
        // A new line's first pair: the cell takes the text as typed at Enter and the
        // editor goes on to the line's next cell; the pair's number is read when the
        // line is stored. A blank commits the cell as Enter does.
        {.where = QStringLiteral("Enter Scores after a new line/QTableWidget#0/QWidget#0/QLineEdit#0"),
         .kind = QString::fromLatin1(figurekind::kCompetitor),
         .reading =
             [](const QString& t) {
                 return Expected{Expected::State::ReadsIfInRange, t};
             },
         .command = [](const QString& t) { return t.contains(u' '); },
         .stored = [](ProgramContext&, QWidget& window) -> std::optional<QString> {
             const EntryController& c = static_cast<EnterResultsWindow&>(window).controller();
             return c.grid.CellText(c.EditRow, c.columns.NSCol);
         },
         .shown = [](QWidget&, const QString& typed, const Expected&, bool refused) -> std::optional<QString> {
             return refused ? std::optional<QString>(typed) : std::nullopt;
         }},
        // A line's result cell: Enter stores the line and the editor goes on; the line's
        // scores show what was stored. A refused text stays in the cell, pink. A blank
        // commits the cell as Enter does.
        {.where = QStringLiteral("Enter Scores after a line's result/QTableWidget#0/QWidget#0/QLineEdit#0"),
         .kind = QString::fromLatin1(figurekind::kResult),
         .reading = ResultOfBoardOne,
         .command = [](const QString& t) { return t.contains(u' '); },
         .stored = [](ProgramContext&, QWidget& window) -> std::optional<QString> {
             const EntryController& c = static_cast<EnterResultsWindow&>(window).controller();
             const QString ns = c.grid.CellText(1, c.columns.NSScoreCol).trimmed();
             const QString ew = c.grid.CellText(1, c.columns.EWScoreCol).trimmed();
             return ns.isEmpty() ? QStringLiteral("-") + ew : ns;
         },
         .shown = [](QWidget&, const QString& typed, const Expected&, bool refused) -> std::optional<QString> {
             return refused ? std::optional<QString>(typed) : std::nullopt;
         }},
        {.where = evenwright("0/QGroupBox#0/tbWeeks"), .reading = countOrNone(0, 32767)},
        {.where = evenwright("0/QGroupBox#1/tbCount"), .reading = countOrNone(0, 32767)},
        {.where = evenwright("1/QGroupBox#0/Multiplier"),
         .reading =
             [](const QString& t) {
                 const std::optional<double> n = Decimal(t, false);
                 return n ? InRange(*n, 1, 1e9) : Refused();
             }},
        {.where = evenwright("1/QGroupBox#0/Adder"), .reading = [](const QString& t) { return Percent(t, 0, 99); }},
        {.where = evenwright("1/QGroupBox#1/NonMemberHandicap"),
         .reading = [](const QString& t) { return Percent(t, 1, 99); }},
        {.where = QStringLiteral("frmEcats/SessionNo"), .reading = countOrNone(0, 32767)},
        // Enter scores the contract; an empty result box is "made exactly", shown as "=".
        {.where = QStringLiteral("ScoreCalculator/Outcome"),
         .stored = [](ProgramContext&, QWidget& window) -> std::optional<QString> {
             return QString::number(static_cast<ScoreCalculator&>(window).FinalNSScore);
         },
         .prepare =
             [](QWidget& window) {
                 auto& calculator = static_cast<ScoreCalculator&>(window);
                 for (QRadioButton* choice :
                      {calculator.Level[4], calculator.Suit[3], calculator.By[0], calculator.LoveAll})
                     choice->click();
             },
         .refusal =
             [](QWidget& window, QLineEdit&) {
                 return !static_cast<ScoreCalculator&>(window).ScoreBox->text().startsWith(QLatin1String("NS Score"));
             },
         .shown = [](QWidget&, const QString& typed, const Expected&, bool) -> std::optional<QString> {
             return typed.trimmed().isEmpty() ? QStringLiteral("=") : typed;
         }},
        // The weighted-scores window's editor takes a line's weight in the first column;
        // Enter takes it into the cell and goes on to the line's result.
        {.where = QStringLiteral("frmWeightedScores/QTableWidget#0/QWidget#0/QLineEdit#0"),
         .kind = QString::fromLatin1(figurekind::kWeight),
         .stored = [](ProgramContext&, QWidget& window) -> std::optional<QString> {
             QString cell = static_cast<frmWeightedScores&>(window).WeightedScoresList->item(0, 0)->text().trimmed();
             if (cell.endsWith(u'%'))
                 cell.chop(1);
             return cell;
         },
         .prepare =
             [](QWidget& window) { static_cast<frmWeightedScores&>(window).WeightedScoresList->setCurrentCell(0, 0); },
         .refusal =
             [](QWidget& window, QLineEdit& box) {
                 return static_cast<frmWeightedScores&>(window).WeightedScoresList->currentColumn() == 0
                        && ShowsRefusal(box);
             },
         .shown = [](QWidget&, const QString& typed, const Expected&, bool refused) -> std::optional<QString> {
             return refused ? std::optional<QString>(typed) : std::nullopt;
         }},
        // The entry window's board box goes to the board typed and shows its number; a
        // text that names no board keeps the board, with the reason in the status line.
        // A blank typed first shows the next board.
        {.where = QStringLiteral("Enter Scores/QLineEdit#0"),
         .reading =
             [](const QString& t) { return t.trimmed().isEmpty() ? Reads(QStringLiteral("1")) : Count(t, 1, 32767); },
         .command = [](const QString& t) { return t.startsWith(u' '); },
         .refusal =
             [](QWidget& window, QLineEdit&) {
                 for (const QLabel* label : window.findChildren<QLabel*>())
                     if (label->text().startsWith(QLatin1String("Not a board number")))
                         return true;
                 return false;
             },
         .shown = [](QWidget&, const QString&, const Expected& e, bool refused) -> std::optional<QString> {
             return refused ? QStringLiteral("1") : e.value;
         }},
        // With a list of missing players Enter adds the one typed to it and empties the
        // box; with one missing pair it is OK. A number reads only as a competitor of the
        // event's movements.
        {.where = QStringLiteral("frmMissing/tbCompetitor"),
         .readingIn =
             [](const QString& t, const EventKind& event) {
                 if (t.trimmed().isEmpty())
                     return Reads(QStringLiteral("none"));
                 const Expected read = Competitor(t, QChar::fromLatin1(event.lastSection), event.forcedMitchell);
                 return read.state == Expected::State::Reads && !SeatedCompetitor(event, read.value.toInt()) ? Refused()
                                                                                                             : read;
             },
         .stored = [](ProgramContext&, QWidget& window) -> std::optional<QString> {
             const QListWidget& list = *static_cast<frmMissing&>(window).MissingList;
             if (!list.isVisibleTo(&window))
                 return std::nullopt;
             return list.count() == 0 ? QStringLiteral("none")
                                      : QString::number(list.item(list.count() - 1)->data(Qt::UserRole).toInt());
         },
         .message =
             [](QWidget& window, const Expected& e, const EventKind& event) {
                 const bool oneMissingPair = !static_cast<frmMissing&>(window).MissingList->isVisibleTo(&window);
                 return oneMissingPair && !event.populate && e.state == Expected::State::Reads
                                && e.value != QLatin1String("none")
                            ? QStringLiteral("Error in list")
                            : QString();
             },
         .shown = [](QWidget& window, const QString& typed, const Expected&, bool refused) -> std::optional<QString> {
             const bool listed = static_cast<frmMissing&>(window).MissingList->isVisibleTo(&window);
             return listed && !refused ? QString() : typed;
         }},
    };
    return rules;
}

const BoxRule* RuleFor(const QString& where, const QString& kind)
{
    for (const BoxRule& rule : Rules())
        if (rule.where == where && (rule.kind.isEmpty() || rule.kind == kind))
            return &rule;
    return nullptr;
}

// A box the walk found that takes a figure.
struct FoundBox {
    const EventKind* event;
    size_t window;
    QString where;
    QString kind;
};

// The program as a results file read sees it: the walk's own event, no club check,
// no wireless session.
class WalkReaderHost : public ReaderHost {
public:
    explicit WalkReaderHost(ProgramContext& program) : program_(program) {}

    EventModel& Event() override { return program_.Event(); }
    std::unique_ptr<EventModel> NewEvent() override { return program_.StagedEvent(); }
    void ReplaceEvent(std::unique_ptr<EventModel> event) override { program_.ReplaceEvent(std::move(event)); }
    void SettleMembership(EventModel&, int, bool) override {}
    BoardConflictAnswer AskBoardConflict(const QString&) override { return {BoardConflictAnswer::Ignore, false}; }
    QString ConnectedWirelessDatabase() const override { return QString(); }
    QString GetCurrentBridgemateFile() const override { return QString(); }
    void ResumeWireless() override {}

private:
    ProgramContext& program_;
};

class FigureSweepTest : public WindowWalkTest {
protected:
    // A new event of the kind for one text. Filling an event costs far more than the
    // text it is typed for, so a filled one is built once, saved, and read back from
    // its bytes for every text, the first included: each text meets the same event.
    void FreshEventOf(const EventKind& kind)
    {
        if (!kind.populate)
            return NewEventOf(kind);
        ResultsFileServices services;
        services.registry = &program.registry;
        services.prompter = &t.prompter;
        services.host = &readerHost_;
        services.report = &program.p2pReport;
        services.playRecords = &program.playRecords;
        services.anomalies = &program.anomalies;
        auto saved = savedEvents_.find(&kind);
        if (saved == savedEvents_.end()) {
            NewEventOf(kind);
            saved = savedEvents_.emplace(&kind, WriteResultsFile(program.Event(), kResultsFileVersion, services)).first;
        }
        ASSERT_TRUE(ReadResultsBytes(saved->second, QStringLiteral("walk.prs"), ReadMode::Open, services)) << kind.name;
    }

    // Every visible box of every window that names a figure's kind. A competitor's
    // number is read by the event's sections and directions: its boxes are found in
    // each kind of event, every other box once, in the first event that shows it.
    std::vector<FoundBox> FindFigureBoxes()
    {
        std::vector<FoundBox> found;
        QSet<QString> seen;
        const std::vector<ProgramWindow> windows = WalkedWindows();
        for (const EventKind* eventKind : WalkedEventKinds()) {
            const EventKind& event = *eventKind;
            NewEventOf(event);
            for (size_t w = 0; w < windows.size(); ++w) {
                if (!WalkedOver(event, windows[w]))
                    continue;
                OpenAndLook(windows[w], [&](QWidget& window) {
                    for (QWidget* box : TypedBoxes(window)) {
                        const QString kind = KindOf(*box);
                        const QString where = Where(windows[w].name, *box);
                        // A box the window shows before the action is the window's own.
                        const QString plainWindow = windows[w].name.section(QStringLiteral(" after "), 0, 0);
                        const QString place = Where(plainWindow, *box);
                        const QString perEvent = kind == QLatin1String(figurekind::kCompetitor)
                                                     ? QLatin1Char('@') + QLatin1String(event.name)
                                                     : QString();
                        const QString key = where + perEvent;
                        if (kind.isEmpty() || kind == QLatin1String(figurekind::kText) || seen.contains(key)
                            || (plainWindow != windows[w].name && seen.contains(place + perEvent)))
                            continue;
                        if (!box->isVisibleTo(&window) || !box->isEnabled()) {
                            hidden_ << where;
                            continue;
                        }
                        seen << key;
                        found.push_back({&event, w, where, kind});
                        for (const BoxRule& rule : Rules())
                            if (rule.where == where && !rule.kind.isEmpty() && rule.kind != kind)
                                found.push_back({&event, w, where, rule.kind});
                    }
                });
            }
        }
        return found;
    }

    // Types the text into a new window's box key by key, commits it with Enter, and
    // holds what the box and the window did to the reading.
    void TypeAndCommit(const FoundBox& found, const QString& text, bool meantValid)
    {
        const KindTable* kind = KindNamed(found.kind);
        const BoxRule* rule = RuleFor(found.where, found.kind);
        if (rule && rule->command && rule->command(text))
            return;
        const Expected expected = rule && rule->readingIn ? rule->readingIn(text, *found.event)
                                  : rule && rule->reading ? rule->reading(text)
                                                          : kind->reading(text);
        const auto fault = [&](const QString& what) {
            faults_
                << QStringLiteral("%1 (%2): \"%3\" %4").arg(found.where, QLatin1String(found.event->name), text, what);
        };
        // A box's own valid texts must read as the box reads them; the kind's, as the kind.
        const bool ownTexts = rule && !rule->valid.isEmpty();
        if (meantValid && (ownTexts ? expected : kind->reading(text)).state == Expected::State::Refused)
            fault(QStringLiteral("is in the table of valid texts but does not read"));
        FreshEventOf(*found.event);
        const std::vector<ProgramWindow> windows = WalkedWindows();
        OpenAndLook(windows[found.window], [&](QWidget& window) {
            // A spin box or an editable combo box is typed into as a whole; its text is
            // its line edit's.
            QWidget* target = nullptr;
            QLineEdit* box = nullptr;
            for (QWidget* w : TypedBoxes(window))
                if (Where(windows[found.window].name, *w) == found.where) {
                    target = w;
                    const auto* combo = qobject_cast<QComboBox*>(w);
                    box = combo                                ? combo->lineEdit()
                          : qobject_cast<QAbstractSpinBox*>(w) ? w->findChild<QLineEdit*>()
                                                               : qobject_cast<QLineEdit*>(w);
                }
            if (!box)
                return fault(QStringLiteral("typed into no line edit: the box is not found again"));
            QPointer<QLineEdit> kept(box);
            if (rule && rule->prepare)
                rule->prepare(window);
            target->setFocus();
            // What the box holds goes first; an empty box is typed into at once (a key
            // that is no character is a command to some boxes).
            if (!box->text().isEmpty()) {
                box->selectAll();
                QTest::keyClick(target, Qt::Key_Delete);
            }
            QTest::keyClicks(target, text);
            if (Squashed(box->text()) != Squashed(text))
                fault(QStringLiteral("shows \"%1\" as it is typed").arg(box->text()));
            const bool refusedHere = expected.state == Expected::State::Refused;
            const QString message = rule && rule->message ? rule->message(window, expected, *found.event) : QString();
            if (!message.isEmpty())
                t.prompter.expect(message, MsgAnswer::OK);
            QTest::keyClick(target, Qt::Key_Return);
            if (!kept)
                return fault(QStringLiteral("lost its box at Enter"));
            const bool refused =
                rule && rule->refusal ? rule->refusal(window, *box) : ShowsRefusal(*box) || ShowsRefusal(*target);
            // A spin box writes the number it took in its own way ("02" as "2").
            const bool spin = qobject_cast<QAbstractSpinBox*>(target) != nullptr;
            const std::optional<QString> shown = rule && rule->shown ? rule->shown(window, text, expected, refused)
                                                 : spin && !refused && !refusedHere
                                                     ? std::optional<QString>(expected.value)
                                                     : std::optional<QString>(text);
            if (shown && Squashed(box->text()) != Squashed(*shown))
                fault(QStringLiteral("shows \"%1\" after Enter").arg(box->text()));
            const auto* dialog = qobject_cast<QDialog*>(&window);
            const bool accepted = dialog && !dialog->isVisible() && dialog->result() == QDialog::Accepted;
            const std::optional<QString> stored =
                rule && rule->stored && !refused ? rule->stored(program, window) : std::nullopt;
            if (refusedHere && !refused)
                fault(QStringLiteral("is not one value but is taken%1")
                          .arg(stored ? QStringLiteral(" as ") + *stored : QString()));
            if (refusedHere && accepted)
                fault(QStringLiteral("is not one value but closes its dialog as taken"));
            if (expected.state == Expected::State::Reads && refused)
                fault(QStringLiteral("reads as %1 but is refused (%2)").arg(expected.value, FigureRefusal(*box)));
            if (!refusedHere && !refused && stored && *stored != expected.value)
                fault(QStringLiteral("reads as %1 but is stored as %2").arg(expected.value, *stored));
            if (t.prompter.pendingCount() > 0)
                fault(QStringLiteral("did not show the message \"%1\"").arg(message));
            t.prompter.clear();
        });
    }

    // The valid texts of the box's kind and their one-key typos, every one or every
    // stride-th.
    void SweepBox(const FoundBox& found, int stride)
    {
        const KindTable* kind = KindNamed(found.kind);
        ASSERT_TRUE(kind) << found.where.toStdString() << ": no reading for the kind " << found.kind.toStdString();
        const BoxRule* rule = RuleFor(found.where, found.kind);
        for (const QString& valid : rule && !rule->valid.isEmpty() ? rule->valid : kind->valid) {
            TypeAndCommit(found, valid, true);
            const QStringList typos = OneKeyTypos(valid, kind->slips);
            for (qsizetype i = 0; i < typos.size(); i += stride)
                TypeAndCommit(found, typos[i], false);
        }
    }

    void SweepAll(int stride)
    {
        std::vector<FoundBox> boxes = FindFigureBoxes();
        ASSERT_FALSE(boxes.empty());
        // QUILLMARK_SWEEP_ONLY=<part of a box's place> sweeps only the boxes it names.
        const QString only = qEnvironmentVariable("QUILLMARK_SWEEP_ONLY");
        if (!only.isEmpty())
            std::erase_if(boxes, [&](const FoundBox& f) { return !f.where.contains(only); });
        for (const FoundBox& found : boxes)
            SweepBox(found, stride);
        faults_.removeDuplicates();
        EXPECT_TRUE(faults_.isEmpty()) << "texts not taken as they read:\n  "
                                       << faults_.join(QStringLiteral("\n  ")).toStdString();
        if (qEnvironmentVariableIsSet("QUILLMARK_SWEEP_LIST")) {
            for (const FoundBox& found : boxes)
                std::printf("swept\t%s\t%s\t%s\n", found.event->name, qPrintable(found.where), qPrintable(found.kind));
            hidden_.removeDuplicates();
            for (const QString& where : hidden_)
                if (std::none_of(boxes.begin(), boxes.end(), [&](const FoundBox& f) { return f.where == where; }))
                    std::printf("not shown in an empty event\t%s\n", qPrintable(where));
        }
    }

    QStringList hidden_;
    QStringList faults_;
    WalkReaderHost readerHost_{program};
    std::map<const EventKind*, QByteArray> savedEvents_;
};

// A sample of every box's typos, in every run.
TEST_F(FigureSweepTest, EveryFigureBoxTakesATextAsItReadsOrRefusesIt)
{
    SweepAll(7);
}

// Every typo of every box's table (scripts/test -L long).
TEST_F(FigureSweepTest, DISABLED_EveryFigureBoxTakesEveryTypoAsItReadsOrRefusesIt)
{
    SweepAll(1);
}

}  // namespace
}  // namespace qm
