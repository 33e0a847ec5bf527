// The index pages of cReport: the team result pages' "TeamReports.htm" and the
// personal score cards' "ScoreCardIndex.htm", each a table of links.

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/reports/Report.h"
#include "program/reports/ReportText.h"

#include <QDir>

namespace qm {

// Opens the page, prints one table row per link and closes the report, in that order. Callers pass
// plain names and texts, since the link name and the escaping are handled here. An empty list
// still gives a page with the caption row. Both callers return their path variable after the call,
// so any change made to it through the reference reaches their own caller.
void cReport::WriteIndexPage(QString& path, const QString& title, const QString& caption,
                             const std::vector<std::pair<QString, QString>>& links)
{
    OpenPersonalPage(path, title, 0);
    Print(QStringLiteral("<table><tr><th></th><th>") + HtmlText(caption) + QStringLiteral("</th></tr>"), true);
    for (const auto& [page, text] : links)
        Print(QStringLiteral("<tr><td width=20></td><td><a href=\"") + LinkFileName(page) + QStringLiteral("\">")
                  + HtmlText(text) + QStringLiteral("</a></td></tr>"),
              true);
    Print(QStringLiteral("</table>"), true);
    StandardHTMLFooter();
    CloseReport();
}

// A null teams means all teams of the session, whereas an empty vector gives an index without
// links. Only the index is written here, not the pages it links to.
QString cReport::WriteTeamIndex(const QString& folder, const std::vector<int>* teams)
{
    const std::vector<int> all = teams ? std::vector<int>() : TeamsOfSession();
    std::vector<std::pair<QString, QString>> links;
    for (const int n : teams ? *teams : all) {
        // A number without a team still gets a row, such as "Team 7: " with no name after it.
        const TeamPtr team = competition_.Team(n);
        // Named as the team chooser names it: a later section's team by its section too.
        links.emplace_back(TeamPageFileName(static_cast<qint16>(n), QString()),
                           QStringLiteral("Team ") + (team ? team->TeamIDString() : QString::number(n))
                               + QStringLiteral(": ") + (team ? team->GetName(false) : QString()));
    }
    QString path = QDir(folder).filePath(QStringLiteral("TeamReports.htm"));
    WriteIndexPage(path, QStringLiteral("Team Results Index"), QStringLiteral("Click any team for team results"),
                   links);
    return path;
}

// Links follow the order of competitors, whose pointers must not be null because each is
// dereferenced unchecked.
QString cReport::WriteScoreCardIndex(const QString& folder, const std::vector<CompetitorPtr>& competitors)
{
    const bool individual = competition_.Individual();
    // The same word serves the link texts and the caption, so the two agree.
    const QString word = individual ? QStringLiteral("player") : QStringLiteral("pair");
    std::vector<std::pair<QString, QString>> links;
    for (const CompetitorPtr& c : competitors)
        links.emplace_back(PersonalPageFileName(c->IDString(0), individual, QString()),
                           word + QLatin1Char(' ') + c->IDAndName());
    QString path = QDir(folder).filePath(QStringLiteral("ScoreCardIndex.htm"));
    WriteIndexPage(path, QStringLiteral("Competitor Results Index"),
                   QStringLiteral("Click any ") + word + QStringLiteral(" to see their score card"), links);
    return path;
}

}  // namespace qm
