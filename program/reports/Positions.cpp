/*
 * Builds the ranking lists of an event, as HTML printed to a sink or, when the sink is null, as
 * text returned in a string. GetPositions decides which session and cumulative lists appear and in
 * what order, and DoGetPositions writes each, calling itself for the strata and for the two
 * directions of a Mitchell. For one list, a PositionsList passes from step to step: kind and
 * session first, then column codes, columns, headings, rows and footnote. That order matters,
 * because the columns are sized from the competitors and the text headings may widen them before
 * the rows are written. With a sink the returned strings stay empty.
 */
#include "program/reports/Positions.h"

#include "program/reports/RankingTableColumns.h"
#include "program/reports/ReportText.h"

#include "platform/Components.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/competition/Neighbours.h"
#include "program/competition/MasterPoints.h"
#include "program/competition/Result.h"
#include "program/competition/ResultNeighbours.h"
#include "program/files/EventModel.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"

#include <QRegularExpression>

#include <algorithm>

namespace qm {

namespace {

const QString kPositionsCrLf = QStringLiteral("\r\n");

// Single is the only list of a one-session event. In longer events Session is one session's own
// list, Final the totals after the last session and Cumulative the totals after an earlier one.
enum class ListKind { Single, Final, Cumulative, Session };

QString TitleOf(ListKind kind)
{
    switch (kind) {
    case ListKind::Final:
        return QStringLiteral("Final ranking");
    case ListKind::Cumulative:
        return QStringLiteral("Cumulative ranking");
    case ListKind::Session:
        return QStringLiteral("Session ranking");
    case ListKind::Single:
        break;
    }
    // A single list has no title, and DoGetPositions asks for one only when there are several
    // sessions.
    return QString();
}

// A calculator's text, or "" when the call fails.
QString CalculatorText(QObject* calculator, const QString& member, int argument)
{
    // A calculator that fails costs only its own words in the Master Points line; the lists are
    // still written.
    try {
        return CallByName(calculator, member, {argument}).toString();
    } catch (const Error&) {
        return QString();
    }
}

// One list on its way out: what it lists and what its steps hand on.
struct PositionsList {
    // Null means text, which gathers in the buffer below. Otherwise everything is printed here and
    // the buffer stays empty.
    HtmlSink* sink = nullptr;
    int direction = 0;
    int session = 0;
    int stratum = 0;
    int sessions = 0;
    int sessionArg = 0;  // the session the queries are asked for: 1 alone, -1 for the cumulative lists
    ListKind kind = ListKind::Session;
    bool teams = false;
    bool shortThreesomes = false;
    std::vector<std::unique_ptr<RankingColumn>> columns;
    QString buffer;
};

// While a cumulative list of an earlier session is written, that session is the one
// in view: every figure "to the current session" is then the standing after it.
class SessionInView {
public:
    SessionInView(const EventPaneQueries& q, int session) : result_(q.Event().result), kept_(result_.CurrentSession())
    {
        // Only an earlier session is brought into view. With session 4 current, asking for 2 sets
        // 2, while 0, 4 or 5 changes nothing.
        if (session >= 1 && session < kept_)
            result_.SetCurrentSession(session);
    }
    // Putting the session back in the destructor also covers early returns and exceptions.
    ~SessionInView() { result_.SetCurrentSession(kept_); }
    // A copy would put the session back when it was destroyed, while the first object was still in
    // use.
    SessionInView(const SessionInView&) = delete;
    SessionInView& operator=(const SessionInView&) = delete;

private:
    // Must stay declared before the kept session: members are initialised in this order, and that
    // one is read through this reference.
    cResult& result_;
    int kept_;
};

// Works out the kind and the session argument. In a three-session event, session 2 alone gives 2
// and Session, its totals give -1 and Cumulative, and the totals after session 3 give -1 and
// Final. An event of one session gives 1 and Single whatever the cumulative flag says.
PositionsList StartPositionsList(const EventPaneQueries& q, HtmlSink* sink, int direction, int session, bool cumulative,
                                 int stratum)
{
    PositionsList list;
    list.sink = sink;
    list.direction = direction;
    list.session = session;
    list.stratum = stratum;
    list.sessions = q.NumberOfSessions();
    list.sessionArg = session;
    if (list.sessions == 1) {
        list.sessionArg = 1;
        list.kind = ListKind::Single;
    } else if (cumulative) {
        list.sessionArg = -1;
        list.kind = session == list.sessions ? ListKind::Final : ListKind::Cumulative;
    }
    list.teams = q.IsTeams();
    return list;
}

void WritePositionsStratumHeading(const EventPaneQueries& q, PositionsList& list)
{
    // A stratum heading stands on its own line in the text too.
    HtmlSink* sink = list.sink;
    // WriteOutput ends the line itself for a sink but not for text, so the text form brings its
    // own line end. Stratum 0, a list that is not stratified, gets no heading.
    const QString headingEnd = sink ? QString() : kPositionsCrLf;
    if (list.stratum == 1)
        PositionsProducer::WriteOutput(QStringLiteral("Overall results") + headingEnd, sink, list.buffer);
    else if (list.stratum >= 2)
        PositionsProducer::WriteOutput(
            QStringLiteral("Results for ")
                + (sink ? HtmlText(q.StratumDescription(list.stratum)) : q.StratumDescription(list.stratum))
                + QStringLiteral(" stratum") + headingEnd,
            sink, list.buffer);
}

// The score columns' codes of the scoring method.
QString PositionsScoreCodes(const EventPaneQueries& q)
{
    // Each character is handed to the column factory on its own, so the order within these strings
    // is the order of the columns.
    switch (q.BasicScoringMethod()) {
    case BasicScoring::kMatchPoints:
        // This test comes first, so an event that answers yes to both Swiss questions gets the
        // longer string.
        if (q.IsVPdSwissPairs())
            return QStringLiteral("/1bphfw");
        if (q.IsSwissPairs())
            return QStringLiteral("/1bphf");
        return QStringLiteral("1bphf");
    case BasicScoring::kAggregate:
        return QStringLiteral("1");
    case BasicScoring::kPairsImps:
        // The averaged score columns ("v12") are never shown.
        return QStringLiteral("12bv_q");
    case BasicScoring::kTeamsImps:
        return QStringLiteral("/+1");
    default:
        return QStringLiteral("/+i1");
    }
}

// The codes of the list's columns, in order.
QString PositionsColumnCodes(const EventPaneQueries& q, const PositionsList& list)
{
    bool perSession = false;
    bool forRanking = false;
    // The call also sets the two flags that the cases below read, so it must come before the
    // switch.
    const bool sessionAwards = q.HaveSessionMPs(list.sessionArg, perSession, forRanking);
    const QString scoreCodes = PositionsScoreCodes(q);

    QString codes = QStringLiteral("r_c_n_");
    switch (list.kind) {
    case ListKind::Session:
        codes += QStringLiteral("s") + scoreCodes;
        if (sessionAwards)
            codes += QStringLiteral("m");
        break;
    case ListKind::Single:
        codes += QStringLiteral("s") + scoreCodes;
        if (perSession && forRanking)
            codes += QStringLiteral("mk|am");
        else if (perSession || forRanking)
            codes += QStringLiteral("am");
        break;
    case ListKind::Cumulative:
        codes += QStringLiteral("|a") + scoreCodes;
        break;
    case ListKind::Final:
        codes += QStringLiteral("|a") + scoreCodes;
        // Replaces every r in the string, not just the first. That works because none of the score
        // codes contains one, so a new code with an r would be changed as well. With aggregate
        // scoring the result starts "o_c_n_|a1".
        codes.replace(QLatin1Char('r'), QLatin1Char('o'));
        if (forRanking)
            codes += QStringLiteral("k");
        if (perSession)
            codes += QStringLiteral("m");
        break;
    }
    return codes;
}

// The columns of the codes, sized for the competitors listed.
std::vector<std::unique_ptr<RankingColumn>> MakePositionsColumns(const EventPaneQueries& q,
                                                                 RankingTableColumns& factory,
                                                                 const PositionsList& list, const QString& codes,
                                                                 const std::vector<RankedCompetitor>& widthList)
{
    ColumnTemplate templ;
    templ.html = list.sink != nullptr;
    templ.m_SessionNo = list.sessionArg;
    templ.SomeShortThreesomes = list.shortThreesomes;
    // The widths must be measured before any column is made, since the template is what the
    // factory gets. All competitors in the width list count, even those a stratum's list later
    // leaves out.
    for (const RankedCompetitor& c : widthList) {
        templ.LongestCompetitorNameLength =
            std::max(templ.LongestCompetitorNameLength, int(q.TeamName(c, list.sessionArg).size()));
        templ.LongestMPString = std::max(templ.LongestMPString, int(q.MasterPointString(c, templ.html).size()));
    }
    std::vector<std::unique_ptr<RankingColumn>> columns;
    // A code for which the factory returns nothing is passed over, so the columns can be fewer
    // than the codes.
    for (const QChar code : codes)
        if (auto column = factory.CheckColumn(code, templ))
            columns.push_back(std::move(column));
    return columns;
}

// HTML: the score-card line when names are links, and the table's first row opened.
void PrintPositionsTableStart(const EventPaneQueries& q, const PositionsList& list, bool links)
{
    HtmlSink* sink = list.sink;
    if (!sink)
        return;
    if (links) {
        const QString noun = list.teams ? QStringLiteral("team")
                                        : (q.IsIndividual() ? QStringLiteral("player") : QStringLiteral("pair"));
        sink->Print(QStringLiteral("<p>Click any ") + noun + QStringLiteral(" name or number for that ") + noun
                        + QStringLiteral("'s score card</p>"),
                    true);
    }
    // The row opened here takes the group headings when the event has several sessions, and
    // otherwise the column headings directly. Whichever step comes next relies on it being open.
    sink->Print(QStringLiteral("<table><tr>"), false);
}

// HTML: a heading cell over each group of columns a marker column opens.
void PrintPositionsGroupHeadings(const PositionsList& list, const QString& title)
{
    // Walks the columns with a label and a count. A marker is not counted: it ends the group
    // before it and names the next. If five columns stand before the first marker, the list's
    // title gets a cell with colspan=5.
    HtmlSink* sink = list.sink;
    QString label = title;
    int count = 0;
    const auto close = [&] {
        // Two markers in a row, or one at the very start, leave a group without columns, which
        // gets no cell.
        if (count >= 1)
            sink->Print(QStringLiteral("<th colspan=") + QString::number(count) + QStringLiteral(">") + label
                            + QStringLiteral("</th>"),
                        false);
    };
    for (const auto& column : list.columns) {
        if (column->MarkerColumn()) {
            close();
            // After session 1 the totals are that session's own figures, so the heading is left
            // blank. Its cell is still printed to keep the headings after it over their columns.
            if (column->AllSessions())
                label = list.session == 1 ? QString() : QStringLiteral("Totals");
            else
                label = SessionTitle(list.session, false);
            count = 0;
        } else {
            ++count;
        }
    }
    // No marker follows the last group, so it is closed here. Then the heading row ends and a new
    // one is opened for the column headings.
    close();
    sink->Print(QStringLiteral("</tr>"), true);
    sink->Print(QStringLiteral("<tr>"), false);
}

// Text: the title, then each group's heading over its columns; a separator widens
// to take what the headings before it overhang.
QString PositionsGroupHeadingLine(const PositionsList& list, const QString& title)
{
    QString line = title;
    // Counts the characters by which the headings so far reach beyond the columns already passed.
    // "Final ranking" starts it at 13; a column of width 4 takes 5 and leaves 8, and one of width
    // 10 then needs 11 - 8 = 3 blanks, which brings the count to 0.
    int overhang = int(title.size());
    for (const auto& column : list.columns) {
        if (column->IsSeparator()) {
            // The separator is widened before its own heading is written. The same column object
            // later prints the headings and rows below, so this line must be built before them.
            column->Widen(overhang);
            column->OutputHeader(line, nullptr);
            overhang = 0;
        } else if (column->MarkerColumn() && column->AllSessions()) {
            if (list.session > 1) {
                line += QStringLiteral("Totals ");
                // The length of "Totals " with its blank; it must change along with that text.
                overhang += 7;
            }
        } else if (column->MarkerColumn()) {
            const QString sessionTitle = SessionTitle(list.session, false);
            line += sessionTitle;
            overhang += int(sessionTitle.size());
        } else {
            // The extra 1 is the blank that PositionsColumnSpacer puts between columns in text.
            // Without it the headings would drift left of their columns.
            const int gap = column->ColumnWidth() + 1 - overhang;
            if (gap > 0) {
                line += QString(gap, QLatin1Char(' '));
                overhang = 0;
            } else {
                overhang -= column->ColumnWidth() + 1;
            }
        }
    }
    return line;
}

// Columns after the first that are not markers stand one blank apart in text.
void PositionsColumnSpacer(const PositionsList& list, std::size_t i, QString& line)
{
    // Headings and rows both take their blanks from here, which keeps them aligned. HTML needs
    // none, as its cells do the spacing.
    if (!list.sink && i > 0 && !list.columns[i]->MarkerColumn())
        line += QLatin1Char(' ');
}

void WritePositionsColumnHeadings(PositionsList& list)
{
    QString line;
    // With a sink the columns print themselves and the line is not used; without one they add to
    // the line, which goes to the buffer once complete.
    for (std::size_t i = 0; i < list.columns.size(); ++i) {
        PositionsColumnSpacer(list, i, line);
        list.columns[i]->OutputHeader(line, list.sink);
    }
    if (list.sink) {
        list.sink->Print(QString(), true);
        list.sink->Print(QStringLiteral("</tr>"), true);
    } else {
        list.buffer += line + kPositionsCrLf;
    }
}

// The competitors a list shows, best first; a stratum's list leaves out those of
// higher strata and places each among those it shows, as the list's position column
// does in the ranking it is cut from.
std::vector<RankedCompetitor> PositionsRows(const EventPaneQueries& q, const PositionsList& list)
{
    std::vector<RankedCompetitor> rows;
    // Direction 2 asks for the EW ranking. A list for stratum 2 keeps competitors of strata 2 and
    // 3 and drops those of stratum 1, while strata 0 and 1 keep everybody.
    for (const RankedCompetitor& c :
         q.RankingList(list.sessionArg, list.kind != ListKind::Session, list.direction == 2))
        if (list.stratum < 2 || q.PairStratum(c) >= list.stratum)
            rows.push_back(c);
    // Lists that leave nobody out return here, without the place fields being set.
    if (list.stratum < 2)
        return rows;
    std::vector<int> positions;
    for (const RankedCompetitor& c : rows) {
        cCompetitor* competitor = q.Competitor(c.number, c.ew);
        positions.push_back(competitor ? competitor->RankingScore(list.sessionArg)->Position(true) : 0);
    }
    // A place is one more than the number of listed competitors with a better position, and equal
    // positions share it. Positions 2, 5, 5 and 9 in the full ranking become 1, 2, 2 and 4, with
    // the two in the middle marked as shared.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].placeInList = 1;
        for (std::size_t j = 0; j < rows.size(); ++j) {
            if (j == i)
                continue;
            if (positions[j] < positions[i])
                ++rows[i].placeInList;
            else if (positions[j] == positions[i])
                rows[i].placeShared = true;
        }
    }
    return rows;
}

// A row for each competitor the list shows.
void WritePositionsRows(const EventPaneQueries& q, PositionsList& list, bool links, const QString& prefix)
{
    HtmlSink* sink = list.sink;
    for (const RankedCompetitor& c : PositionsRows(q, list)) {
        if (sink)
            sink->Print(QStringLiteral("<tr>"), false);
        QString line;
        for (std::size_t i = 0; i < list.columns.size(); ++i) {
            PositionsColumnSpacer(list, i, line);
            list.columns[i]->OutputCol(line, sink, c, links, prefix, list.stratum);
        }
        // Only team lists mark adjusted scores. The star comes after the last column, in a cell of
        // its own in HTML, so it does not shift the other columns.
        const bool adjusted = list.teams && q.TeamAdjustedInList(c, list.session, list.kind != ListKind::Session);
        if (sink) {
            if (adjusted)
                sink->Print(QStringLiteral("<td>*</td>"), false);
            sink->Print(QStringLiteral("</tr>"), true);
        } else {
            if (adjusted)
                line += QLatin1Char('*');
            list.buffer += line + kPositionsCrLf;
        }
    }
}

void WritePositionsTableEnd(PositionsList& list)
{
    if (list.sink)
        list.sink->Print(QStringLiteral("</table>"), true);
    // The footnote follows the closed table in HTML and the last row in text.
    if (list.shortThreesomes) {
        const QString footnote =
            QStringLiteral("* IMP scores for teams playing short 3s doubled for comparison purposes");
        if (list.sink)
            list.sink->Print(QStringLiteral("<p>") + footnote + QStringLiteral("</p>"), true);
        else
            list.buffer += footnote + kPositionsCrLf;
    }
}
}  // namespace

// The two forms differ in line ends. A sink gets the text unchanged plus a line break, while the
// buffer gets each <br> turned into CR LF and nothing added, so text callers must include the line
// ends they need.
void PositionsProducer::WriteOutput(const QString& text, HtmlSink* sink, QString& buffer)
{
    if (sink) {
        sink->Print(text, true);
        return;
    }
    static const QRegularExpression br(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    QString plain = text;
    plain.replace(br, kPositionsCrLf);
    buffer += plain;
}

// Puts the whole output together: the Master Points line, the lists, then the head-to-head note.
QString PositionsProducer::GetPositions(int session, HtmlSink* sink, int direction, bool links, const QString& prefix,
                                        bool pageBreak, bool allSessions)
{
    QString buffer;
    // Links exist only in HTML, so a text request drops them whatever the caller asked for.
    if (!sink)
        links = false;

    const int level = q_.MasterPointsLevel();
    if (level != 0) {
        const bool enough = q_.EnoughBoardsForMasterPoints();
        const QString note = enough ? QString() : QStringLiteral(" (Not enough boards played yet for Master Points)");
        // The line appears when there are valid points, or when too few boards have been played,
        // in which case the note says so. Without a calculator for the level it is left out.
        if (q_.ValidMasterPointsIn(session, q_.SectionFilter()) || !enough) {
            QObject* calculator = calculators_ ? calculators_->FindCalculatorFor(level) : nullptr;
            if (calculator) {
                const QString description = CalculatorText(calculator, QStringLiteral("GetMPLevelDescription"), level);
                const QString colour =
                    CalculatorText(calculator, QStringLiteral("ColourDescription"), q_.DefaultMasterPointsColour());
                WriteOutput(QStringLiteral("Master Points: ") + description + QStringLiteral(" (") + colour
                                + QStringLiteral(" Points)") + note + QStringLiteral("<br> "),
                            sink, buffer);
            }
        }
    }

    // Session 1 needs one list only, as its totals would repeat it. In a longer event it is
    // written as a session list, in a one-session event as the single list.
    if (session <= 1) {
        buffer += DoGetPositions(sink, direction, 1, q_.NumberOfSessions() == 1, links, prefix, pageBreak, 0);
    } else if (allSessions) {
        // The totals come first, then each session from the current one back to the first: with
        // session 3 current, the order is totals, 3, 2, 1. Only the totals may begin on a new
        // page.
        buffer += DoGetPositions(sink, direction, session, true, links, prefix, pageBreak, 0);
        for (int s = q_.CurrentSession(); s >= 1; --s) {
            WriteOutput(QStringLiteral("<br>"), sink, buffer);
            buffer += DoGetPositions(sink, direction, s, false, links, prefix, false, 0);
        }
    } else {
        // Here the session's own list comes first and the totals follow, and it is the totals that
        // take the page break.
        buffer += DoGetPositions(sink, direction, session, false, links, prefix, false, 0);
        WriteOutput(QStringLiteral("<br>"), sink, buffer);
        buffer += DoGetPositions(sink, direction, session, true, links, prefix, pageBreak, 0);
    }

    if (q_.SomeRankedOnHeadToHead()) {
        WriteOutput(QStringLiteral("<br>Teams on equal scores are ranked"), sink, buffer);
        WriteOutput(QStringLiteral("<br>on their head-to-head results"), sink, buffer);
    }
    return buffer;
}

// Writes one list, or one for each stratum. Directions 1 and 2 are the NS and EW halves; 3 is the
// whole list, which also carries the stratum heading and the notes.
QString PositionsProducer::DoGetPositions(HtmlSink* sink, int direction, int session, bool cumulative, bool links,
                                          const QString& prefix, bool pageBreak, int stratum)
{
    // Stratum 0 asks for all strata of a stratified event: the function calls itself with 1 and
    // up, so the inner calls do not come back here. Stratum 1 is written in any case, the others
    // only if they have competitors.
    if (!q_.Stratified()) {
        stratum = 0;
    } else if (stratum == 0) {
        QString buffer;
        WriteOutput(DoGetPositions(sink, direction, session, cumulative, links, prefix, pageBreak, 1), sink, buffer);
        for (int s = 2; s <= q_.MaxStratum(); ++s)
            if (q_.CompsInStratum(s) > 0)
                WriteOutput(DoGetPositions(sink, direction, session, cumulative, links, prefix, pageBreak, s), sink,
                            buffer);
        return buffer;
    }

    // Must live until the function returns, because the columns, rows and notes all read the
    // current session. A list of one session passes 0 and changes nothing. The halves of a
    // Mitchell find the session already set and put back the same one.
    const SessionInView inView(q_, cumulative ? session : 0);
    PositionsList list = StartPositionsList(q_, sink, direction, session, cumulative, stratum);
    // The halves of a Mitchell stand under the heading of the list they make up.
    if (direction == 3)
        WritePositionsStratumHeading(q_, list);
    const int filter = q_.SectionFilter();
    const QString sectionText =
        filter == 0 ? QString() : QStringLiteral(" in ") + SectionLetters(filter) + QStringLiteral(" section");
    // Runs before the rankings are fetched below, so that they are taken after handicapping has
    // been switched off.
    SwitchOffHandicappingOutsideMatchPoints();

    const std::vector<RankedCompetitor> widthList =
        list.teams ? q_.RankingList(list.sessionArg, list.kind != ListKind::Session, direction == 2)
                   : q_.GetCompetitorSet(filter, list.sessionArg);
    if (list.teams) {
        // The star and its footnote mark IMPs doubled for a short threesome: the totals
        // hold those of any session, a Swiss session of an event begun as a round robin
        // too; a session's own list those of the session.
        const int firstSession = list.sessionArg == -1 ? 1 : session;
        // Must be settled before the columns are made, because the column template takes a copy of
        // it.
        list.shortThreesomes =
            std::any_of(widthList.begin(), widthList.end(), [this, session, firstSession](const RankedCompetitor& c) {
                const cCompetitor* competitor = q_.Competitor(c.number, c.ew);
                return competitor && q_.PlayedShortThreesome(*competitor, session, firstSession);
            });
    }
    if (pageBreak && sink)
        WriteOutput(QStringLiteral("<div style=\"page-break-before:always\"></div>"), sink, list.buffer);

    if (direction == 1 || direction == 2) {
        WriteOutput(QStringLiteral("Results for ") + (direction == 1 ? QStringLiteral("NS ") : QStringLiteral("EW "))
                        + q_.CompetitorTitle() + QStringLiteral("s") + sectionText + QStringLiteral(":<br>"),
                    sink, list.buffer);
    } else if (q_.Mitchell(session) && !list.teams) {
        // A Mitchell in pairs or players has no table of its own: the two halves come back here
        // with directions 1 and 2. The buffer goes in front because in text it already holds the
        // stratum heading.
        return list.buffer + MitchellHalves(sink, session, cumulative, links, prefix, stratum);
    } else if (!sectionText.isEmpty()) {
        WriteOutput(QStringLiteral("Results") + sectionText + QStringLiteral(":<br>"), sink, list.buffer);
    }

    const QString codes = PositionsColumnCodes(q_, list);
    list.columns = MakePositionsColumns(q_, columns_, list, codes, widthList);
    PrintPositionsTableStart(q_, list, links);
    // In text this line may widen separators, so it comes after the columns are made and before
    // the headings and rows are written.
    if (list.sessions > 1) {
        if (sink)
            PrintPositionsGroupHeadings(list, TitleOf(list.kind));
        else
            list.buffer += PositionsGroupHeadingLine(list, TitleOf(list.kind)) + kPositionsCrLf;
    }
    WritePositionsColumnHeadings(list);
    WritePositionsRows(q_, list, links, prefix);
    WritePositionsTableEnd(list);
    // The halves skip the notes, and MitchellHalves adds them once after both.
    if (direction == 3)
        list.buffer += GetAdjustmentNotes(sink, session, cumulative);
    return list.buffer;
}

// The NS list, then the EW list, then the notes. Both halves list the stratum of the
// list they make up, under its one heading.
QString PositionsProducer::MitchellHalves(HtmlSink* sink, int session, bool cumulative, bool links,
                                          const QString& prefix, int stratum)
{
    // The page break is passed as false because the list that called has already written it.
    QString buffer = DoGetPositions(sink, 1, session, cumulative, links, prefix, false, stratum);
    // In text an empty line separates the halves.
    if (!sink)
        buffer += kPositionsCrLf;
    buffer += DoGetPositions(sink, 2, session, cumulative, links, prefix, false, stratum);
    buffer += GetAdjustmentNotes(sink, session, cumulative);
    return buffer;
}

void PositionsProducer::SwitchOffHandicappingOutsideMatchPoints()
{
    // Once handicapping is off this returns at once, so the user is told once although several
    // lists may be written.
    if (!q_.IsHandicapped() || q_.ScoredByMatchPoints())
        return;
    prompter_.ask(QStringLiteral("Handicapping not available"),
                  QStringLiteral("Handicapping is currently only supported for match pointed "
                                 "pairs competitions.\n\nHandicapping has been disabled"),
                  MsgIcon::Information, MsgButtons::OK);
    // The setting is changed before the window is told, so that whatever the window reads in
    // response is already up to date.
    q_.SetHandicapped(false);
    window_.CompetitionFormatChange();
}

// Prints the notes to the sink, or returns them as text. Adjustments are numbered from 1, and
// those not applied, not belonging to this list or without a reason are passed over.
QString PositionsProducer::GetAdjustmentNotes(HtmlSink* sink, int session, bool cumulative)
{
    QString text;
    bool any = false;
    const int count = q_.AdjustmentsCount();
    for (int i = 1; i <= count; ++i) {
        if (!q_.AppliedOK(i) || !q_.InListOf(i, session, cumulative))
            continue;
        const QString reason = q_.Reason(i);
        if (reason.isEmpty())
            continue;
        if (sink) {
            // The heading waits for the first note that is really shown, so a list without notes
            // gets neither a heading nor an empty bullet list.
            if (!any)
                sink->Print(QStringLiteral("Notes:<br><ul style=\"margin-top:0;margin-bottom:0\">"), true);
            sink->Print(QStringLiteral("<li><small>") + HtmlText(reason) + QStringLiteral("</small></li>"), true);
        } else {
            if (!any)
                text += kPositionsCrLf + QStringLiteral("Notes:");
            // In text each note starts with a line end instead of finishing with one, so the last
            // note leaves its line open.
            text += kPositionsCrLf + reason;
        }
        any = true;
    }
    if (sink && any)
        sink->Print(QStringLiteral("</ul>"), true);
    return text;
}

}  // namespace qm
