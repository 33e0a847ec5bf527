// The ranking of a teams event as a table: the position once for each place, the
// team's number and name, its IMPs and, when the teams rank on them, its victory
// points and, when the event awards them, its master points; then the reasons of the director's adjustments as notes. A team is one
// entry, whichever of its pairs stands for it, so the list is never split by direction.
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/foundation/Text.h"
#include "program/reports/EventQueries.h"
#include "program/reports/PrintCode.h"
#include "program/reports/PrintedResults.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr int kTeamRankingGap = 100;

const QString kShortThreesomesNote =
    QStringLiteral("* IMP scores for teams playing short 3s doubled for comparison purposes");

struct TeamRankingRow {
    int position = 0;
    bool tied = false;
    QString team;
    QString name;
    QString imps;
    QString vps;
    QString points;        // the team's master points, as the pairs' printed list shows them
    bool doubled = false;  // a short threesome's IMPs, doubled, are in the total
};

}  // namespace

int PrintedResults::PrintTeamRankingList(int y)
{
    cResult& result = sources_.result;
    const cCompetition& competition = result.competition();
    const bool vps = result.BasicScoringMethod() == BasicScoring::kTeamsVps;
    const int session = result.CurrentSession();
    // The event's awards, once the last session is in: as the pairs' overall list.
    const bool masterPoints = sources_.masterPoints.ShowMasterPoints() && session == competition.NumberOfSessions();
    std::vector<TeamRankingRow> rows;
    if (const std::shared_ptr<RankingPool> order = result.RankingList(session, true, false, true))
        for (const CompetitorPtr& c : *order) {
            const RankingDataPtr r = c->RankingScore(-1);
            const TeamPtr team = competition.FindTeamContaining(c->SectionAndNumber);
            rows.push_back({r->Position(true), r->NumberOnThisScore(true) > 1,
                            team ? team->TeamIDString() : c->IDString(0), RankedTeamName(competition, *c, session),
                            GeneralNumberText(c->TeamIMPs(-1)), vps ? QString::number(c->VictoryPts(-1)) : QString(),
                            masterPoints ? c->MasterPointString(0, false) : QString(),
                            TeamPlayedShortThreesome(competition, *c, session)});
        }
    const bool anyPoints =
        std::any_of(rows.begin(), rows.end(), [](const TeamRankingRow& row) { return !row.points.isEmpty(); });
    // As on screen: the doubled totals marked, and a note under the list says why.
    const bool doubled = std::any_of(rows.begin(), rows.end(), [](const TeamRankingRow& row) { return row.doubled; });
    const double markWidth = doubled ? surface_.TextWidth(QStringLiteral("*")) : 0;

    const int lineHeight = lineHeight_;
    const int bottom = code_.BodyBottom();
    y = PlaceRanking(y, 3, (static_cast<int>(rows.size()) + (doubled ? 2 : 1)) * lineHeight, bottom);
    const int x0 = RoundTwips(PrintCode::InchesToTwips(0.5) + code_.Measures().PrintLeftMargin);

    // Widths: the heading's (bold) or the widest value's, whichever is the wider.
    struct Column {
        QString heading;
        QString TeamRankingRow::*text;
        bool left = false;
        int x = 0;
        int width = 0;
    };
    std::vector<Column> columns{{QStringLiteral("Position"), nullptr},
                                {QStringLiteral("Team"), &TeamRankingRow::team},
                                {QStringLiteral("IMP"), &TeamRankingRow::imps}};
    if (vps)
        columns.push_back({QStringLiteral("VP"), &TeamRankingRow::vps});
    if (anyPoints)
        columns.push_back({QStringLiteral("Master Pts"), &TeamRankingRow::points});
    columns.push_back({QStringLiteral("Name"), &TeamRankingRow::name, true});
    int x = x0;
    for (Column& column : columns) {
        surface_.SetBold(true);
        double width = surface_.TextWidth(column.heading);
        surface_.SetBold(false);
        for (const TeamRankingRow& row : rows) {
            const QString text = column.text ? row.*column.text : OrdinalSuffix(row.position, true) + u'=';
            width = std::max(width, surface_.TextWidth(text) + (column.text == &TeamRankingRow::imps ? markWidth : 0));
        }
        // A name too long for the page is cut short at its edge.
        if (column.left)
            width = std::max(std::min(width, static_cast<double>(code_.AvailableWidth() - x)),
                             surface_.TextWidth(column.heading));
        column.x = x;
        // The names' column is never narrower than its widest name that fits.
        column.width = column.left ? static_cast<int>(std::ceil(width)) : RoundTwips(width);
        x += column.width + kTeamRankingGap;
    }

    surface_.SetBold(true);
    for (const Column& column : columns) {
        if (column.left) {
            surface_.SetCurrentX(column.x);
            surface_.SetCurrentY(y);
            surface_.Print(column.heading);
        } else {
            code_.PrintCentredIn(column.x, column.width, y, column.heading);
        }
    }
    surface_.SetBold(false);
    int lastPosition = -1;
    for (const TeamRankingRow& row : rows) {
        y += lineHeight;
        if (y + lineHeight > bottom) {
            surface_.NewPage();
            y = bodyTop_;
        }
        for (const Column& column : columns) {
            QString text;
            if (column.text)
                text = row.*column.text;
            else if (row.position != lastPosition)
                text = OrdinalSuffix(row.position, true) + (row.tied ? QStringLiteral("=") : QString());
            const bool imps = column.text == &TeamRankingRow::imps;
            const int edge = RoundTwips(column.x + column.width - (imps ? markWidth : 0));
            if (column.text == &TeamRankingRow::name)
                NoteName(text);
            if (column.left) {
                surface_.SetCurrentX(column.x);
                surface_.SetCurrentY(y);
                surface_.Print(ElidedText(surface_, text, column.width));
            } else if (!text.isEmpty()) {
                code_.PrintRightAligned(edge, y, text);
            }
            if (imps && row.doubled) {
                surface_.SetCurrentX(edge);
                surface_.SetCurrentY(y);
                surface_.Print(QStringLiteral("*"));
            }
        }
        lastPosition = row.position;
    }
    y += lineHeight;
    if (doubled) {
        if (y + lineHeight > bottom) {
            surface_.NewPage();
            y = bodyTop_;
        }
        surface_.SetCurrentX(x0);
        surface_.SetCurrentY(y);
        surface_.Print(kShortThreesomesNote);
        y += lineHeight;
    }
    return PrintAdjustmentNotes(y, bottom, lineHeight, session, true);
}

}  // namespace qm
