/*
 * Builds the event's ranking lists, as HTML printed to a sink or, without one, as plain text for
 * the caller; with a sink the returned text is empty. GetPositions writes the master points line
 * and chooses which sessions are listed. DoGetPositions makes one list, and calls itself to split
 * a stratified event into strata and a Mitchell into NS and EW. A string of codes picks the
 * columns of a list. The heading above them may widen the column objects, which then write the
 * header and the rows, so these steps must keep their order.
 */
#include "program/mainwindow/Positions.h"

#include "program/reports/ReportText.h"

#include "platform/Components.h"
#include "platform/Error.h"
#include "program/competition/MasterPoints.h"
#include "program/competition/ResultNeighbours.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"

#include <QRegularExpression>

#include <algorithm>

namespace qm {

namespace {

const QString kPositionsCrLf = QStringLiteral("\r\n");

// Single is the list of a one-session event. Final and Cumulative both rank over all sessions;
// Final is used when the session asked for is the last.
enum class ListKind { Single, Final, Cumulative, Session };

// Single needs no title, because the heading row that shows it is written only for an event of
// several sessions.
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
    return QString();
}

// A calculator's text, or "" when the call fails.
QString CalculatorText(QObject* calculator, const QString& member, int argument)
{
    // A failed call leaves a gap in the master points line instead of stopping the lists.
    // Exceptions other than Error pass through.
    try {
        return CallByName(calculator, member, {argument}).toString();
    } catch (const Error&) {
        return QString();
    }
}

}  // namespace

// With a sink the text goes there as it stands and buffer is untouched. Without one it is
// appended, each HTML line break in upper or lower case becoming CR LF, so callers can pass one
// string for both forms as long as it holds no other markup.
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

QString PositionsProducer::GetPositions(int session, HtmlSink* sink, int direction, bool links, const QString& prefix,
                                        bool pageBreak, bool allSessions)
{
    QString buffer;
    // Links belong to the HTML form, so the caller's wish is dropped for plain text.
    if (!sink)
        links = false;

    const int level = q_.MasterPointsLevel();
    if (level != 0) {
        const bool enough = q_.EnoughBoardsForMasterPoints();
        const QString note = enough ? QString() : QStringLiteral(" (Not enough boards played yet for Master Points)");
        // The line appears when the session and section have valid awards, or with the note when
        // too few boards were played. Enough boards without valid awards give no line.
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

    // A session of 1 or less gives a single call: the session ranking of session 1, or the
    // untitled list when the event has one session.
    if (session <= 1) {
        buffer += DoGetPositions(sink, direction, 1, q_.NumberOfSessions() == 1, links, prefix, pageBreak, 0);
    } else if (allSessions) {
        buffer += DoGetPositions(sink, direction, session, true, links, prefix, pageBreak, 0);
        // The ranking over all sessions stands first, then the session rankings run backwards from
        // the current one: 3, 2, 1 when session 3 is current. The page break goes with the first
        // list alone.
        for (int s = q_.CurrentSession(); s >= 1; --s) {
            WriteOutput(QStringLiteral("<br>"), sink, buffer);
            buffer += DoGetPositions(sink, direction, s, false, links, prefix, false, 0);
        }
    } else {
        // Here the session's own ranking comes first, and the page break goes with the ranking
        // over all sessions that follows it.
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

// Direction 1 lists NS and 2 lists EW; with another value a Mitchell that is not for teams is
// split into both. In a one-session event cumulative makes no difference. Stratum 0 asks for all
// the strata of a stratified event, one after the other.
QString PositionsProducer::DoGetPositions(HtmlSink* sink, int direction, int session, bool cumulative, bool links,
                                          const QString& prefix, bool pageBreak, int stratum)
{
    QString buffer;
    if (!q_.Stratified()) {
        stratum = 0;
    } else if (stratum == 0) {
        // Stratum 1 is the overall list; the later ones are written only when they have
        // competitors. The nested call runs before WriteOutput: with a sink it has already printed
        // its list and hands over an empty string, without one its text is appended.
        WriteOutput(DoGetPositions(sink, direction, session, cumulative, links, prefix, pageBreak, 1), sink, buffer);
        for (int s = 2; s <= q_.MaxStratum(); ++s)
            if (q_.CompsInStratum(s) > 0)
                WriteOutput(DoGetPositions(sink, direction, session, cumulative, links, prefix, pageBreak, s), sink,
                            buffer);
        return buffer;
    }

    const int sessions = q_.NumberOfSessions();
    int sessionArg = session;
    ListKind kind = ListKind::Session;
    // The queries are asked with sessionArg, where -1 means all sessions, while session keeps its
    // number for the headings. Of 3 sessions, a cumulative list at session 2 gives -1 and
    // Cumulative, and at session 3 it gives -1 and Final.
    if (sessions == 1) {
        sessionArg = 1;
        kind = ListKind::Single;
    } else if (cumulative) {
        sessionArg = -1;
        kind = session == sessions ? ListKind::Final : ListKind::Cumulative;
    }

    // A stratum heading stands on its own line in the text too.
    const QString headingEnd = sink ? QString() : kPositionsCrLf;
    if (stratum == 1)
        WriteOutput(QStringLiteral("Overall results") + headingEnd, sink, buffer);
    else if (stratum >= 2)
        WriteOutput(QStringLiteral("Results for ")
                        + (sink ? HtmlText(q_.StratumDescription(stratum)) : q_.StratumDescription(stratum))
                        + QStringLiteral(" stratum") + headingEnd,
                    sink, buffer);

    const int filter = q_.SectionFilter();
    const QString sectionText =
        filter == 0 ? QString() : QStringLiteral(" in ") + SectionLetters(filter) + QStringLiteral(" section");

    // Making a list can change the event: a handicap without match points is switched off here,
    // before any ranking is read below.
    if (q_.IsHandicapped() && !q_.ScoredByMatchPoints()) {
        window_.ShowInformation(QStringLiteral("Handicapping not available"),
                                QStringLiteral("Handicapping is currently only supported for match pointed "
                                               "pairs competitions.\n\nHandicapping has been disabled"));
        q_.SetHandicapped(false);
        window_.CompetitionFormatChange();
    }

    const bool teams = q_.IsTeams();
    // This list only sets widths and finds short threesomes; the rows come from RankingList
    // further down. Outside teams it is asked without a direction, so the NS and EW lists reserve
    // the same room for names.
    const std::vector<RankedCompetitor> widthList =
        teams ? q_.RankingList(sessionArg, kind != ListKind::Session, direction == 2)
              : q_.GetCompetitorSet(filter, sessionArg);

    bool shortThreesomes = false;
    // One team with a result of 2 is enough. The flag goes to the columns through the template and
    // brings the footnote under the table.
    if (teams && q_.IsSwiss() && !q_.LongThreesomes(session))
        shortThreesomes = std::any_of(widthList.begin(), widthList.end(),
                                      [this](const RankedCompetitor& c) { return q_.CumulativeMatchResults(c) == 2; });

    if (pageBreak && sink)
        WriteOutput(QStringLiteral("<div style=\"page-break-before:always\"></div>"), sink, buffer);

    const QString competitorTitle = q_.CompetitorTitle();
    if (direction == 1 || direction == 2) {
        WriteOutput(QStringLiteral("Results for ") + (direction == 1 ? QStringLiteral("NS ") : QStringLiteral("EW "))
                        + competitorTitle + QStringLiteral("s") + sectionText + QStringLiteral(":<br>"),
                    sink, buffer);
    } else if (q_.Mitchell() && !teams) {
        // The page break is already written, so the nested calls get none. Directions 1 and 2 take
        // the branch above and write no notes, which follow here after both lists.
        buffer += DoGetPositions(sink, 1, session, cumulative, links, prefix, false, 0);
        if (!sink)
            buffer += kPositionsCrLf;
        buffer += DoGetPositions(sink, 2, session, cumulative, links, prefix, false, 0);
        buffer += GetAdjustmentNotes(sink);
        return buffer;
    } else if (!sectionText.isEmpty()) {
        WriteOutput(QStringLiteral("Results") + sectionText + QStringLiteral(":<br>"), sink, buffer);
    }

    const QString title = TitleOf(kind);
    bool perSession = false;
    bool forRanking = false;
    const bool sessionAwards = q_.HaveSessionMPs(sessionArg, perSession, forRanking);

    // Each character is offered to CheckColumn as one column code, so their order is the order of
    // the columns across the table.
    QString scoreCodes;
    switch (q_.BasicScoringMethod()) {
    case BasicScoring::kMatchPoints:
        if (q_.IsVPdSwissPairs())
            scoreCodes = QStringLiteral("/1bphfw");
        else if (q_.IsSwissPairs())
            scoreCodes = QStringLiteral("/1bphf");
        else
            scoreCodes = QStringLiteral("1bphf");
        break;
    case BasicScoring::kAggregate:
        scoreCodes = QStringLiteral("1");
        break;
    case BasicScoring::kPairsImps:
        // The averaged score columns ("v12") are never shown.
        scoreCodes = QStringLiteral("12bv_q");
        break;
    case BasicScoring::kTeamsImps:
        scoreCodes = QStringLiteral("/+1");
        break;
    default:
        scoreCodes = QStringLiteral("/+i1");
        break;
    }

    QString codes = QStringLiteral("r_c_n_");
    switch (kind) {
    case ListKind::Session:
        codes += QStringLiteral("s") + scoreCodes;
        if (sessionAwards)
            codes += QStringLiteral("m");
        break;
    case ListKind::Single:
        codes += QStringLiteral("s") + scoreCodes;
        // With both kinds of awards, a match-pointed pairs event of one session gets
        // r_c_n_s1bphfmk|am; with one kind it gets r_c_n_s1bphfam.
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
        // No score code contains an r, so only the leading code changes; a new code with an r
        // would be changed too. With ranking awards alone, match-pointed pairs end up with
        // o_c_n_|a1bphfk.
        codes.replace(QLatin1Char('r'), QLatin1Char('o'));
        if (forRanking)
            codes += QStringLiteral("k");
        if (perSession)
            codes += QStringLiteral("m");
        break;
    }

    ColumnTemplate templ;
    templ.html = sink != nullptr;
    templ.m_SessionNo = sessionArg;
    templ.SomeShortThreesomes = shortThreesomes;
    // The widths must be complete before the columns are made, as CheckColumn receives them in the
    // template.
    for (const RankedCompetitor& c : widthList) {
        templ.LongestCompetitorNameLength = std::max(templ.LongestCompetitorNameLength, int(q_.TeamName(c).size()));
        templ.LongestMPString = std::max(templ.LongestMPString, int(q_.MasterPointString(c, templ.html).size()));
    }
    std::vector<std::unique_ptr<RankingColumn>> columns;
    // A code that yields no column is left out, so an index into columns is not an index into
    // codes.
    for (const QChar code : codes)
        if (auto column = columns_.CheckColumn(code, templ))
            columns.push_back(std::move(column));

    if (sink && links) {
        const QString noun =
            teams ? QStringLiteral("team") : (q_.IsIndividual() ? QStringLiteral("player") : QStringLiteral("pair"));
        sink->Print(QStringLiteral("<p>Click any ") + noun + QStringLiteral(" name or number for that ") + noun
                        + QStringLiteral("'s score card</p>"),
                    true);
    }
    if (sink)
        sink->Print(QStringLiteral("<table><tr>"), false);

    if (sessions > 1) {
        if (sink) {
            QString label = title;
            int count = 0;
            // Writes the cell of the group that has just ended, so it must run before label and
            // count change. Three columns before the first marker and four after it give a span of
            // 3 with the title and a span of 4 with the marker's label. A group without columns
            // gets no cell.
            const auto close = [&] {
                if (count >= 1)
                    sink->Print(QStringLiteral("<th colspan=") + QString::number(count) + QStringLiteral(">") + label
                                    + QStringLiteral("</th>"),
                                false);
            };
            for (const auto& column : columns) {
                if (column->MarkerColumn()) {
                    close();
                    if (column->AllSessions())
                        label = session == 1 ? QString() : QStringLiteral("Totals");
                    else
                        label = SessionTitle(session, false);
                    count = 0;
                } else {
                    ++count;
                }
            }
            close();
            sink->Print(QStringLiteral("</tr>"), true);
            sink->Print(QStringLiteral("<tr>"), false);
        } else {
            QString line = title;
            // Counts the characters by which the heading has run past the columns so far. "Final
            // ranking" has 13: a column of width 4 takes 5 with its blank and leaves 8, then one
            // of width 10 has room for 11, so 3 blanks are added and the overhang is 0.
            int overhang = int(title.size());
            for (const auto& column : columns) {
                if (column->IsSeparator()) {
                    // A separator takes up the rest of the overhang by widening. The same column
                    // objects write the header and the rows below, so this has to happen before
                    // them.
                    column->Widen(overhang);
                    column->OutputHeader(line, nullptr);
                    overhang = 0;
                } else if (column->MarkerColumn() && column->AllSessions()) {
                    // As in the HTML heading, the totals have no label at session 1. Otherwise the
                    // label and its blank add 7 characters to the overhang.
                    if (session > 1) {
                        line += QStringLiteral("Totals ");
                        overhang += 7;
                    }
                } else if (column->MarkerColumn()) {
                    const QString sessionTitle = SessionTitle(session, false);
                    line += sessionTitle;
                    overhang += int(sessionTitle.size());
                } else {
                    const int gap = column->ColumnWidth() + 1 - overhang;
                    if (gap > 0) {
                        line += QString(gap, QLatin1Char(' '));
                        overhang = 0;
                    } else {
                        overhang -= column->ColumnWidth() + 1;
                    }
                }
            }
            buffer += line + kPositionsCrLf;
        }
    }

    // Columns after the first that are not markers stand one blank apart in text.
    const auto spacer = [&](std::size_t i, const RankingColumn& column, QString& line) {
        if (!sink && i > 0 && !column.MarkerColumn())
            line += QLatin1Char(' ');
    };
    {
        QString line;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            spacer(i, *columns[i], line);
            columns[i]->OutputHeader(line, sink);
        }
        if (sink) {
            sink->Print(QString(), true);
            sink->Print(QStringLiteral("</tr>"), true);
        } else {
            buffer += line + kPositionsCrLf;
        }
    }

    for (const RankedCompetitor& c : q_.RankingList(sessionArg, kind != ListKind::Session, direction == 2)) {
        // The list for stratum 2 keeps pairs of strata 2 and 3 and drops those of stratum 1.
        // Strata 0 and 1 keep everyone.
        if (stratum >= 2 && q_.PairStratum(c) < stratum)
            continue;
        if (sink)
            sink->Print(QStringLiteral("<tr>"), false);
        QString line;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            spacer(i, *columns[i], line);
            columns[i]->OutputCol(line, sink, c, links, prefix, stratum);
        }
        const bool adjusted = teams && q_.TeamAdjustmentsCount(c) > 0;
        if (sink) {
            // The star is an extra cell after the headed columns, so it moves none of them.
            if (adjusted)
                sink->Print(QStringLiteral("<td>*</td>"), false);
            sink->Print(QStringLiteral("</tr>"), true);
        } else {
            if (adjusted)
                line += QLatin1Char('*');
            buffer += line + kPositionsCrLf;
        }
    }

    if (sink)
        sink->Print(QStringLiteral("</table>"), true);
    if (shortThreesomes) {
        const QString footnote =
            QStringLiteral("* IMP scores for teams playing short 3s doubled for comparison purposes");
        if (sink)
            sink->Print(QStringLiteral("<p>") + footnote + QStringLiteral("</p>"), true);
        else
            buffer += footnote + kPositionsCrLf;
    }
    // A list of one direction leaves the notes to its caller, so that an NS list and an EW list
    // can share one set.
    if (direction == 3)
        buffer += GetAdjustmentNotes(sink);
    return buffer;
}

// Prints the notes to the sink and returns an empty string, or returns them as text. Adjustments
// that were not applied or have no reason are passed over. The heading waits for the first note
// that counts, so without one nothing is written.
QString PositionsProducer::GetAdjustmentNotes(HtmlSink* sink)
{
    QString text;
    bool any = false;
    const int count = q_.AdjustmentsCount();
    for (int i = 1; i <= count; ++i) {
        if (!q_.AppliedOK(i))
            continue;
        const QString reason = q_.Reason(i);
        if (reason.isEmpty())
            continue;
        if (sink) {
            if (!any)
                sink->Print(QStringLiteral("Notes:<br><ul style=\"margin-top:0;margin-bottom:0\">"), true);
            sink->Print(QStringLiteral("<li><small>") + HtmlText(reason) + QStringLiteral("</small></li>"), true);
        } else {
            // Each line brings its CR LF in front and none follows the last, so the notes attach
            // to text that already ended its own line and leave a blank line between.
            if (!any)
                text += kPositionsCrLf + QStringLiteral("Notes:");
            text += kPositionsCrLf + reason;
        }
        any = true;
    }
    // The HTML list was opened with the first note, so it is closed only when there was one.
    if (sink && any)
        sink->Print(QStringLiteral("</ul>"), true);
    return text;
}

}  // namespace qm
