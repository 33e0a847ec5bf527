/*
 * Builds the columns of a ranking table from one-character codes and writes their headings and
 * cells, either as padded text or as HTML. CheckColumn takes the codes in list order, because some
 * of them change the template that later codes are built from. It offers each code to ScoreColumn
 * first and then handles the rest itself, settling the heading, width, format and alignment. A
 * finished RankingColumn keeps its own copy of the template's span, so it can be printed for
 * competitor after competitor. Cell picks the figure by the column's kind, and most decimal
 * figures pass through FormatRankingNumber.
 */
#include "program/reports/RankingTableColumns.h"

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/VpScaleChoice.h"
#include "program/competition/Result.h"
#include "program/competition/Standings.h"
#include "program/foundation/Text.h"
#include "program/files/EventModel.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptions.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/reports/EventQueries.h"
#include "program/reports/ReportText.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qm {

namespace {
// The number part of a cell format ("0.00", "0.##", "0.0#" and the like) and what
// follows it; how many decimals it shows, and how many of them are required.
struct NumberPattern {
    // Length of the number part; the format's text from this position on is copied after the
    // number.
    qsizetype length = 0;
    int required = 0;
    int optional = 0;
    // Set when the number part ends in '#': places that are not shown are then filled with blanks.
    bool padded = false;
};

// Takes the leading run of '0', '.' and '#' as the number part. "0.0# " gives length 4, one
// required and one optional decimal, and padding; "0  " has no point and so no decimals, and its
// two blanks are left as trailing text.
NumberPattern ReadPattern(const QString& format)
{
    NumberPattern p;
    while (p.length < format.size()
           && (format[p.length] == QLatin1Char('0') || format[p.length] == QLatin1Char('.')
               || format[p.length] == QLatin1Char('#')))
        ++p.length;
    const QString pattern = format.left(p.length);
    const qsizetype dot = pattern.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        for (qsizetype i = dot + 1; i < pattern.size(); ++i)
            ++(pattern[i] == QLatin1Char('0') ? p.required : p.optional);
    p.padded = pattern.endsWith(QLatin1Char('#'));
    return p;
}

// The value's text with every decimal the pattern shows, made the cell's text.
QString FinishNumber(QString text, const NumberPattern& p, const QString& format, int roundingDecimals)
{
    // Trims zeros down to the required places, then a bare point: under "0.##", "12.50" becomes
    // "12.5" and "12.00" becomes "12". The test for optional places matters, since a whole number
    // such as "120" has no point to stop at and would lose its last zero.
    if (p.optional > 0) {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        while (text.size() - point - 1 > p.required && text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Blanks stand in for the decimals not shown, and for the point as well when there is none.
    // With two rounding decimals "12.5" gets one blank and "12" gets three, so both are as long as
    // "12.25" and the points line up.
    if (p.padded) {
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        const int after = point < 0 ? -1 : static_cast<int>(text.size() - point - 1);
        text += SpacePadding(after < 0 ? roundingDecimals + 1 : roundingDecimals - after, false);
    }
    return text + format.mid(p.length);
}
}  // namespace

QString FormatRankingNumber(double value, const QString& format, int roundingDecimals)
{
    // A figure kept as a double is the decimal it reads as, rounded by the one rule.
    return FormatRankingNumber(ExactPoints::OfDecimal(value), format, roundingDecimals);
}

QString FormatRankingNumber(const ExactPoints& value, const QString& format, int roundingDecimals)
{
    const NumberPattern p = ReadPattern(format);
    // The value is rounded once, to every place the pattern could show, and FinishNumber then only
    // removes zeros. Under "0.00 " a value of 52.083 becomes "52.08 ".
    return FinishNumber(value.FixedText(p.required + p.optional), p, format, roundingDecimals);
}

namespace {

using Kind = RankingColumn::Kind;

// The general number format: no trailing zeros, no thousands separators.
QString General(double value)
{
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 reads 0.3, and 12.0
    // reads 12.
    return QString::number(value, 'g', 15);
}

QString RankingPlace(int position, bool tied)
{
    // Both endings are three characters long, so tied and untied places line up when the cell is
    // aligned right: "3=  " above "4   ".
    return QString::number(position) + (tied ? QStringLiteral("=  ") : QStringLiteral("   "));
}

}  // namespace

// The span and the HTML choice are copied from the template here, so a marker code met later does
// not alter a column already made. Right alignment is the default that CheckColumn and ScoreColumn
// override.
RankingColumn::RankingColumn(EventPaneQueries& q, Kind kind, const ColumnTemplate& t)
    : headAlign(kAlignRight), cellAlign(kAlignRight), q_(q), kind_(kind), html_(t.html), listSession_(t.m_SessionNo),
      allSessions_(t.allSessions), shortThreesomes_(t.SomeShortThreesomes)
{}

QString RankingColumn::Number(double value) const
{
    return FormatRankingNumber(value, format, roundingDecimals);
}

// The cells that identify the competitor; in HTML these alone become links to the competitor's
// page.
bool RankingColumn::IsLinkCell() const
{
    return kind_ == Kind::Number || kind_ == Kind::Name || kind_ == Kind::TeamNumber;
}

// A null sink means text, where the heading is padded to the column's width and appended to the
// buffer. With a sink the buffer is left untouched.
void RankingColumn::OutputHeader(QString& buffer, HtmlSink* sink) const
{
    if (kind_ == Kind::Marker)
        return;
    if (sink) {
        if (kind_ == Kind::Spacer)
            sink->Print(QStringLiteral("<th width=20></th>"), false);
        else
            sink->Print(QStringLiteral("<th") + HtmlAlignAttribute(headAlign) + QLatin1Char('>') + TrimBlanks(heading)
                            + QStringLiteral("</th>"),
                        false);
        return;
    }
    buffer += PadText(heading, width, headAlign, false);
}

void RankingColumn::OutputCol(QString& buffer, HtmlSink* sink, const RankedCompetitor& competitor, bool links,
                              const QString& prefix, int stratum) const
{
    switch (kind_) {
    case Kind::Marker:
        return;
    case Kind::Separator:
        // The separator's heading serves as its cell too, so the bar runs down through every row.
        OutputHeader(buffer, sink);
        return;
    case Kind::Spacer:
        if (sink)
            sink->Print(QStringLiteral("<td></td>"), true);
        return;
    default:
        break;
    }
    const QString cell = Cell(competitor, stratum);
    if (!sink) {
        buffer += PadText(cell, width, cellAlign, false);
        return;
    }
    // The text is escaped before the link is wrapped round it; the other way round, the link's own
    // tags would be escaped.
    QString html = HtmlText(TrimBlanks(cell));
    if (links && IsLinkCell())
        html = QStringLiteral("<a href=\"") + LinkFileName(PageName(competitor, prefix)) + QStringLiteral("\">") + html
               + QStringLiteral("</a>");
    sink->Print(
        QStringLiteral("<td") + HtmlAlignAttribute(cellAlign) + QLatin1Char('>') + html + QStringLiteral("</td>"),
        false);
}

// In a teams event the page is the team's, found through the competitor's section and number, with
// 0 as the number when no team holds it. Otherwise it is the competitor's own page. An unknown
// competitor gives an empty name.
QString RankingColumn::PageName(const RankedCompetitor& who, const QString& prefix) const
{
    cCompetitor* c = q_.Competitor(who.number, who.ew);
    if (!c)
        return QString();
    if (q_.IsTeams()) {
        const TeamPtr team = q_.Event().competition.FindTeamContaining(c->SectionAndNumber);
        return TeamPageFileName(static_cast<qint16>(team ? team->TeamNo() : 0), prefix);
    }
    return PersonalPageFileName(c->IDString(0), q_.IsIndividual(), prefix);
}

QString RankingColumn::TeamImpsCell(cCompetitor& c) const
{
    QString text = Number(c.TeamIMPs(Session()));
    // Once the template says there are short threesomes, each cell gets one more character, a star
    // or a blank, so starred and plain figures stay in line.
    if (!shortThreesomes_)
        return text;
    bool doubled = false;
    if (allSessions_) {
        doubled = q_.PlayedShortThreesome(c, q_.CurrentSession());
    } else {
        const RankingDataPtr r = c.RankingScore(listSession_);
        // Without ranking data for the session the figure is left unstarred.
        doubled = r && HoldsShortThreesome(*r);
    }
    return text + (doubled ? QStringLiteral("*") : QStringLiteral(" "));
}

// Over all sessions this runs only up to the session in view, so later sessions do not count in an
// earlier session's list.
double RankingColumn::Total(const cCompetitor& c) const
{
    return allSessions_ ? MainScoreToSession(c, q_.CurrentSession()) : c.MainScore(listSession_);
}

// Chooses the span by the same test as Total, which keeps the division in EquivalentCell to points
// and boards from the same sessions.
int RankingColumn::Boards(const cCompetitor& c) const
{
    return allSessions_ ? BoardsPlayedToSession(c, q_.CurrentSession()) : c.BoardsPlayedInSession(listSession_);
}

QString RankingColumn::EquivalentCell(cCompetitor& c) const
{
    const int boards = Boards(c);
    // No boards, no equivalent: the cell stays empty and the division below never meets a zero.
    if (boards == 0)
        return QString();
    // Scales the total to 24 boards: 30 over 20 boards is 30 * 24 / 20 = 36. In the default
    // rounding mode an exact half goes to the even number, so 2.5 becomes 2.
    const double equivalent = std::nearbyint(Total(c) * 24 / boards);
    StandardVictoryPoints* vps = q_.Event().result.services().victoryPoints;
    const QString text =
        vps ? vps->IMPAndVPText(static_cast<int>(equivalent)) : General(equivalent) + QStringLiteral(" IMP (0-0)");
    // The VPs padded to seven characters, so that the columns line up.
    const qsizetype open = text.indexOf(QLatin1Char('('));
    return text.left(open) + PadText(text.mid(open), 7, kAlignLeft, false);
}

QString RankingColumn::Cell(const RankedCompetitor& who, int stratum) const
{
    cCompetitor* c = q_.Competitor(who.number, who.ew);
    if (!c)
        return QString();
    switch (kind_) {
    case Kind::Position: {
        // From stratum 2 on, the place worked out for this list is used when there is one;
        // otherwise the session's own position is shown.
        if (stratum >= 2 && who.placeInList > 0)
            return RankingPlace(who.placeInList, who.placeShared);
        const RankingDataPtr r = c->RankingScore(listSession_);
        // The count takes in the competitor itself, so 1 means nobody shares the score and no
        // equals sign is printed.
        return RankingPlace(r->Position(true), r->NumberOnThisScore(true) != 1);
    }
    case Kind::Overall: {
        const RankingDataPtr r = c->RankingScore(-1);
        // The ties counted in a stratum take in the competitor itself.
        if (stratum >= 2)
            return RankingPlace(r->PositionInStratum(stratum), r->TiesInStratum(stratum) > 1);
        return RankingPlace(r->Position(true), r->NumberOnThisScore(true) != 1);
    }
    case Kind::Number:
        return c->IDString(0);
    case Kind::TeamNumber: {
        const TeamPtr team = q_.Event().competition.FindTeamContaining(c->SectionAndNumber);
        return team ? team->TeamIDString() : QString();
    }
    case Kind::Name:
        return q_.TeamName(who, listSession_);
    case Kind::Main:
        return Number(Total(*c));
    case Kind::Played:
        return Number(Boards(*c));
    case Kind::Percent:
        // Number takes a double, so the exact percentage is given to FormatRankingNumber directly.
        return FormatRankingNumber(c->ExactPercentage(Session()), format, roundingDecimals);
    case Kind::Handicap:
        return Number(c->ParScore);
    case Kind::Adjusted:
        return Number(c->Percentage(Session(), true));
    case Kind::RankingMPs:
        return c->MasterPointString(0, html_);
    case Kind::SessionMPs:
        return c->MasterPointString(Session(), html_);
    case Kind::Tbs:
        return QStringLiteral("T.B.S");
    case Kind::TeamImps:
        return TeamImpsCell(*c);
    case Kind::VictoryPoints:
        return Number(c->VictoryPts(Session()));
    case Kind::ImpsForAgainst: {
        // IMPs against of four characters or more keep a blank from those for.
        QString against = PadText(General(-c->TeamIMPMinus(Session())), 4, kAlignRight, false);
        if (!against.startsWith(u' '))
            against.prepend(u' ');
        // With 45 for and 38 against the cell is "+45 -38". With 112 against, "-112" already fills
        // the four characters, and the blank put before it keeps "+45 -112" apart.
        return QStringLiteral("+") + General(c->TeamIMPPlus(Session())) + against;
    }
    case Kind::OppScore: {
        // The opponents' score is read from the tie-breaker field of the ranking data, and the
        // cell is empty when the session has none.
        const RankingDataPtr r = c->RankingScore(Session());
        return r ? Number(r->TieBreakerScore) : QString();
    }
    case Kind::WonDrawn:
        return c->WonDrawn(Session());
    case Kind::Equivalent:
        return EquivalentCell(*c);
    // Markers, separators and spacers have no cell text; OutputCol deals with them before it would
    // call this.
    default:
        return QString();
    }
}

namespace {

// The IMP columns' heading and width.
void ImpHeading(RankingColumn& col, const ColumnTemplate& t)
{
    if (t.SomeShortThreesomes && !t.allSessions) {
        // The blank at the end of the heading stands over the star or blank that TeamImpsCell
        // adds, which keeps IMP above the figures.
        col.heading = QStringLiteral("IMP ");
        col.width = 5;
    } else {
        col.heading = QStringLiteral("IMP");
        col.width = t.allSessions ? 5 : 4;
    }
}

void VpHeading(RankingColumn& col, const ColumnTemplate& t)
{
    col.heading = QStringLiteral("VP");
    // Otherwise the column keeps its initial width, which CheckColumn widens to the heading if
    // need be.
    if (t.allSessions)
        col.width = 3;
}

// The totals the list shows: of the session, or of every session up to the one in view.
std::vector<double> ListTotals(EventPaneQueries& q, const ColumnTemplate& t)
{
    // Chooses between session and running total as RankingColumn::Total does, so the format is
    // decided on the figures the cells will print. The two must change together.
    cResult& result = q.Event().result;
    std::vector<double> totals;
    for (const CompetitorPtr& c : result.GetCompetitorSet(1, 0, 0, t.m_SessionNo, false))
        totals.push_back(t.allSessions ? MainScoreToSession(*c, result.CurrentSession()) : c->MainScore(t.m_SessionNo));
    return totals;
}

// Whether a total the list shows has a fraction. Whole board scores do not make
// whole totals: a director's adjustment of half a point, IMP decimals and
// aggregate adjustments give fractions too.
bool AnyFractionalTotal(EventPaneQueries& q, const ColumnTemplate& t, const std::vector<double>& totals)
{
    if (q.Event().result.IncludesFractionalScores(t.allSessions ? -1 : t.m_SessionNo))
        return true;
    // The tolerance lets a total such as 12.0000000001, whole but for arithmetic noise, count as
    // whole, while 12.5 does not.
    return std::any_of(totals.begin(), totals.end(),
                       [](double total) { return std::fabs(total - std::round(total)) > 1e-9; });
}

// The main score to the event's decimals when a total has a fraction; otherwise the
// column keeps its whole-number format. HTML shows each total as it is, the decimal
// points lined up; text gives every total of the list the same places (as many as
// the most exact needs), right-aligned under the heading.
void FractionalTotals(RankingColumn& col, EventPaneQueries& q, const ColumnTemplate& t)
{
    const std::vector<double> totals = ListTotals(q, t);
    if (!AnyFractionalTotal(q, t, totals))
        return;
    const int decimals = q.Event().competition.RoundingDecimals();
    if (t.html) {
        // With two decimals the format is "0.##": zeros are dropped and FinishNumber fills their
        // places with blanks, counting up to roundingDecimals.
        col.format = QStringLiteral("0.") + QString(decimals, QLatin1Char('#'));
        col.roundingDecimals = decimals;
        col.width = std::max(col.width, decimals + 5);
        return;
    }
    // At two decimals, totals of 12.5, 30.25 and 7 need one, two and no places, so the list gets
    // two and prints 12.50, 30.25 and 7.00. The start at 1 keeps at least one place.
    int places = 1;
    for (const double total : totals) {
        QString text = QString::number(RoundHalfEven(total, decimals), 'f', decimals);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        places = std::max(places, int(text.size() - text.indexOf(QLatin1Char('.')) - 1));
    }
    col.format = QStringLiteral("0.") + QString(places, QLatin1Char('0'));
    col.roundingDecimals = places;
    // Replaces the centred heading that match points set before calling, as the format was
    // replaced above; callers therefore set their whole-number look first.
    col.headAlign = kAlignRight;
    // Measured on the formatted text, so the longest total fits, its sign and decimals included.
    for (const double total : totals)
        col.width = std::max(col.width, int(FormatRankingNumber(total, col.format, places).size()));
}

// The score columns: the main score by scoring method, team IMPs, victory points,
// IMPs for and against, won and drawn, the opponents' score and the 24-board
// equivalent. handled is set when the code is one of them.
std::unique_ptr<RankingColumn> ScoreColumn(EventPaneQueries& q, QChar code, const ColumnTemplate& t, bool& handled)
{
    const auto make = [&](Kind kind) { return std::make_unique<RankingColumn>(q, kind, t); };
    std::unique_ptr<RankingColumn> col;
    const BasicScoring method = q.BasicScoringMethod();
    // Set before the switch so that a null column can mean two things: with handled true the code
    // is known but gives no column here, and with handled false the caller should try its own
    // codes.
    handled = true;
    switch (code.unicode()) {
    case '1': {
        // The main score under match points, aggregate and pairs IMPs; the teams methods below
        // replace this column with one that reads IMPs or victory points.
        col = make(Kind::Main);
        if (method == BasicScoring::kMatchPoints) {
            col->heading = t.allSessions ? QStringLiteral("Total") : QStringLiteral("Score");
            col->headAlign = kAlignCentre;
            col->format = QStringLiteral("0 ");
            // Comes after the format and alignment are set, because it overrides both when a total
            // has a fraction.
            FractionalTotals(*col, q, t);
        } else if (method == BasicScoring::kAggregate) {
            col->heading = t.allSessions ? QStringLiteral("Tot+/-") : QStringLiteral("Net+/-");
            FractionalTotals(*col, q, t);
        } else if (method == BasicScoring::kPairsImps) {
            ImpHeading(*col, t);
            FractionalTotals(*col, q, t);
        } else if (method == BasicScoring::kTeamsImps) {
            col = make(Kind::TeamImps);
            ImpHeading(*col, t);
        } else {
            col = make(Kind::VictoryPoints);
            VpHeading(*col, t);
        }
        return col;
    }
    case '2':
        if (method != BasicScoring::kTeamsVps)
            return nullptr;
        col = make(Kind::OppScore);
        col->heading = QStringLiteral("Opp.Sc.");
        return col;
    case 'i':
        col = make(Kind::TeamImps);
        ImpHeading(*col, t);
        return col;
    case 'w':
        col = make(Kind::VictoryPoints);
        VpHeading(*col, t);
        return col;
    case '+':
        col = make(Kind::ImpsForAgainst);
        col->heading = QStringLiteral("IMP  ");
        col->width = 9;
        return col;
    case '/':
        col = make(Kind::WonDrawn);
        col->heading = QStringLiteral("Won/Drawn");
        col->width = 5;
        col->cellAlign = kAlignCentre;
        return col;
    case 'q':
        col = make(Kind::Equivalent);
        // No width is set, so CheckColumn makes the column at least as wide as this heading of 18
        // characters, leading blanks included.
        col->heading = QStringLiteral("  24brd Equivalent");
        return col;
    default:
        handled = false;
        return nullptr;
    }
}

}  // namespace

// Counts are hidden only when both conditions hold: the competition type asks for it and everyone
// played the same number in the session. A single difference brings them back.
bool RankingTableColumns::BoardCountsShown(int session) const
{
    EventModel& event = q_.Event();
    if (!(GetTypeOptions(*event.result.services().registry, event.result.CurrentCompType()) & kOmitBoardCounts))
        return true;
    return !event.result.AllPlayedTheSame(session);
}

std::unique_ptr<RankingColumn> RankingTableColumns::CheckColumn(QChar code, ColumnTemplate& t)
{
    // Markers act on the template for every later code.
    switch (code.unicode()) {
    // 'a' and 's' change the span and go on to the Marker column below, which prints nothing.
    // Under match points the codes "1a1" therefore give a Score column for the session, then a
    // Total column up to the session in view.
    case 'a':
        t.allSessions = true;
        break;
    case 's':
        t.allSessions = false;
        break;
    case 'v':
        // Each 'v' turns the stretch on or off, so a pair of them brackets the codes between. 'v'
        // itself makes no column.
        t.averages = !t.averages;
        return nullptr;
    default:
        break;
    }
    const bool boardCounts = BoardCountsShown(t.m_SessionNo);
    // Columns in a bracketed stretch are dropped when board counts are hidden. An 'a' or 's'
    // inside the stretch has already changed the template by now, so it still acts on the codes
    // that follow.
    if (t.averages && !boardCounts)
        return nullptr;
    bool handled = false;
    std::unique_ptr<RankingColumn> col = ScoreColumn(q_, code, t, handled);
    // A code that ScoreColumn knows ends here even when it gave no column; otherwise it would be
    // looked up again among the codes below.
    if (handled) {
        if (col)
            col->width = std::max(col->width, static_cast<int>(col->heading.size()));
        return col;
    }
    const auto make = [&](Kind kind) { return std::make_unique<RankingColumn>(q_, kind, t); };
    const bool teams = q_.IsTeams();
    const BasicScoring method = q_.BasicScoringMethod();
    switch (code.unicode()) {
    case 'a':
    case 's':
    case '^':
        return make(Kind::Marker);
    case '|':
        // The bar belongs to text only and '_' to HTML only, so one string of codes can serve both
        // outputs.
        if (t.html)
            return nullptr;
        col = make(Kind::Separator);
        col->heading = QStringLiteral("|");
        // With right alignment the extra character puts a blank before the bar. This column
        // returns early and so keeps exactly this width.
        col->width = 2;
        return col;
    case '_':
        if (!t.html)
            return nullptr;
        return make(Kind::Spacer);
    case 'r':
    case 'o':
        // 'r' shows the place in the list's own session, 'o' the place in the overall ranking.
        col = make(code == QLatin1Char('r') ? Kind::Position : Kind::Overall);
        col->heading = QStringLiteral("Position");
        break;
    case 'c':
        col = make(teams ? Kind::TeamNumber : Kind::Number);
        col->heading = teams ? QStringLiteral("Team") : q_.Event().competition.CompetitorTitle(t.html);
        col->width = 4;
        break;
    case 'n':
        col = make(Kind::Name);
        col->heading = teams || q_.IsIndividual() ? QStringLiteral("Name") : QStringLiteral("Names");
        // Comes from the template, so the longest name has to be measured before the columns are
        // made.
        col->width = t.LongestCompetitorNameLength;
        col->headAlign = col->cellAlign = kAlignLeft;
        break;
    case 'b':
        if (!boardCounts)
            return nullptr;
        col = make(Kind::Played);
        col->format = QStringLiteral("0  ");
        // The short heading is for pairs IMPs and for a session after the first shown by itself;
        // an all-sessions list otherwise says Played.
        if (method == BasicScoring::kPairsImps || (!t.allSessions && t.m_SessionNo > 1)) {
            col->heading = QStringLiteral("Off");
            col->width = 3;
        } else {
            col->heading = QStringLiteral("Played");
        }
        break;
    case 'p':
        col = make(Kind::Percent);
        col->heading = t.allSessions ? QStringLiteral("Overall") : QStringLiteral("Percent");
        col->format = QStringLiteral("0.00 ");
        break;
    case 'h':
    case 'f':
        if (!q_.IsHandicapped())
            return nullptr;
        col = make(code == QLatin1Char('h') ? Kind::Handicap : Kind::Adjusted);
        col->heading = code == QLatin1Char('h') ? QStringLiteral("H'cap") : QStringLiteral("Adjusted");
        col->format = code == QLatin1Char('h') ? QStringLiteral("0.00") : QStringLiteral("0.00 ");
        break;
    case 'k':
    case 'm':
        col = make(code == QLatin1Char('k') ? Kind::RankingMPs : Kind::SessionMPs);
        col->heading = code == QLatin1Char('k') ? QStringLiteral("Ranking MPs")
                       : t.allSessions          ? QStringLiteral("Master Pts")
                                                : QStringLiteral("Session MPs");
        col->width = t.LongestMPString;
        col->cellAlign = kAlignCentre;
        break;
    case 't':
        col = make(Kind::Tbs);
        break;
    default:
        // An unknown code gives null just as a dropped column does, so the caller has to accept
        // null and cannot tell the two apart.
        return nullptr;
    }
    // The widths set above are minimums: a column is never narrower than its heading, so a Names
    // column with short names still takes five characters.
    col->width = std::max(col->width, static_cast<int>(col->heading.size()));
    return col;
}

}  // namespace qm
