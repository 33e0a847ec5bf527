// The score card's column set and heading rows.

#include "program/reports/ScoreCardColumns.h"

#include "program/reports/ReportText.h"

namespace qm {

// Starts with every column off and switches on what the event asks for; a later block only adds to
// an earlier one. A competitor's card in a teams event with basicScoringMethod 0 therefore gets
// seat and player, the IMP pair and also points and percent. A team's card skips the last block,
// so it has no seat, partner or points columns.
ScoreCardColumns ScoreCardColumns::Choose(const ScoreCardEvent& event)
{
    ScoreCardColumns c;
    c.victoryPoints = event.basicScoringMethod == 4;
    if (event.teams) {
        c.memberSeatAndPlayer = true;
        c.impPair = true;
        c.victoryPoints = c.victoryPoints || event.victoryPointsOption;
        c.memberImps = event.pairsPerTeam >= 3 && event.teamsScoringMethod != TeamsScoring::kAddThenImp;
        c.matchScoring = true;
    } else if (!event.teamCard) {
        c.otherTable = event.everyBoardTwoLines;
    }
    if (!event.teamCard) {
        if (event.basicScoringMethod == 0) {
            c.pointsAndPercent = true;
        } else if (event.basicScoringMethod != 1) {
            c.impPair = true;
            c.matchScoring = true;
        }
        c.seat = event.individual || !event.mitchell;
        c.partner = event.individual;
    }
    return c;
}

int ScoreCardColumns::Lead() const
{
    // The constant 2 stands for Board and Against, which ColumnHeadingRow writes unconditionally;
    // a new lead column must be added in both places.
    return 2 + (seat ? 1 : 0) + (partner ? 1 : 0);
}

int ScoreCardColumns::MemberWidth() const
{
    // The other-table pair is added per member here, but ColumnHeadingRow writes it once after its
    // loop, so the widths agree only for one member. Choose keeps to that by setting it only on a
    // competitor's card outside a teams event. An individual match-point card that has it gets
    // Lead 4, MemberWidth 6 and Trail 0, ten columns in all.
    return 2 + (memberSeatAndPlayer ? 2 : 0) + (pointsAndPercent ? 2 : 0) + (memberImps ? 2 : 0) + (otherTable ? 2 : 0);
}

int ScoreCardColumns::Trail() const
{
    return (impPair ? 2 : 0) + (victoryPoints ? 1 : 0);
}

QString ScoreCardColumns::TeamHeadingRow(const QString& teamText, const QStringList& memberNames) const
{
    QString row = QStringLiteral("<tr><th colspan=") + QString::number(Lead()) + QLatin1Char('>') + HtmlText(teamText)
                  + QStringLiteral("</th>");
    for (const QString& name : memberNames)
        row += QStringLiteral("<th colspan=") + QString::number(MemberWidth()) + QLatin1Char('>') + HtmlText(name)
               + QStringLiteral("</th>");
    // Without trail columns no cell is written, since even an empty one would make this row wider
    // than the column headings below it.
    if (Trail() == 1)
        row += QStringLiteral("<th></th>");
    else if (Trail() > 1)
        row += QStringLiteral("<th colspan=") + QString::number(Trail()) + QStringLiteral("></th>");
    return row + QStringLiteral("</tr>\r\n");
}

QString ScoreCardColumns::CompetitorHeadingRow(const QString& text) const
{
    return QStringLiteral("<tr><th colspan=") + QString::number(TotalWidth(1)) + QLatin1Char('>') + HtmlText(text)
           + QStringLiteral("</th></tr>\r\n");
}

QString ScoreCardColumns::ColumnHeadingRow(int members) const
{
    QString row = QStringLiteral("<tr><th>Board</th>");
    if (seat)
        row += QStringLiteral("<th>Sat</th>");
    if (partner)
        row += QStringLiteral("<th>Partner</th>");
    row += QStringLiteral("<th>Against</th>");
    for (int m = 0; m < members; ++m) {
        if (memberSeatAndPlayer)
            row += QStringLiteral("<th>Sat</th><th>Played</th>");
        row += QStringLiteral("<th>Result</th><th>Score</th>");
        if (pointsAndPercent)
            row += QStringLiteral("<th>Points</th><th>Percent</th>");
        if (memberImps)
            row += QStringLiteral("<th colspan=2>IMP</th>");
    }
    if (otherTable)
        row += QStringLiteral("<th colspan=2>Other table</th>\r\n");
    // When the members have IMP columns of their own, the closing pair is headed "Team IMP" to
    // tell the two apart.
    if (impPair)
        row += QStringLiteral("<th colspan=2>") + (memberImps ? QStringLiteral("Team IMP") : QStringLiteral("IMP"))
               + QStringLiteral("</th>");
    if (victoryPoints)
        row += QStringLiteral("<th>VP</th>");
    return row + QStringLiteral("</tr>\r\n");
}

}  // namespace qm
