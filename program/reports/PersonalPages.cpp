// The personal result pages of cReport: one page holding a team's or a
// competitor's score card, alone or one per member of a chosen set.

#include "platform/Error.h"
#include "platform/Files.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/reports/Report.h"

#include <QDir>

namespace qm {

// Chooses between the two kinds of card. A team number alone is enough for the team card; without
// one, a competitor who has a team in a teams event gets it too. In that second case teamNo is
// passed on below 1, and the team is known only through the competitor.
void cReport::ScoreCardReport(int teamNo, const CompetitorPtr& competitor, bool pageBreak)
{
    if (teamNo >= 1 || (competition_.IsTeams() && competitor && competitor->Team())) {
        TeamScoreCard(teamNo, competitor, pageBreak);
        return;
    }
    // Tested after the team branch because a report asked for by team number may come without a
    // competitor.
    if (!competitor)
        throw Error(kUserError, QStringLiteral("cReport"), QStringLiteral("No competitor for the score card"));
    CompetitorScoreCard(competitor, pageBreak);
}

// Lets go of the writer without passing through CloseReport, and drops the waiting text so that
// the next report starts empty.
void cReport::AbandonReport()
{
    file_.reset();
    pending_.clear();
}

// With showWhenDone, a failure to create or write the file becomes a warning and an empty result,
// and a finished page is offered for viewing. Without it, errors go on to the caller and the page
// gets a Back link.
QString cReport::DoResultReport(QString path, int teamNo, const CompetitorPtr& competitor, bool showWhenDone)
{
    const QString word = competition_.Individual() ? QStringLiteral("Player ") : QStringLiteral("Pair ");
    QString title;
    if (teamNo >= 1) {
        // The team by its own name, or by its number: never by the captain pair alone.
        const TeamPtr team = competition_.Team(teamNo);
        const QString name = team ? team->GetName(true).trimmed() : QString();
        const QString number = team ? team->TeamIDString() : QString::number(teamNo);
        // A blank name falls back to the number: team 7 without a name is titled "Team 7 results".
        title = (name.isEmpty() ? QStringLiteral("Team ") + number : name) + QStringLiteral(" results");
    } else if (competitor) {
        title = word + competitor->IDString(0) + QStringLiteral(" results");
    }
    // A refused file raises before anything is written, whether shown or not.
    if (!sources_.CheckOutputFile(path))
        throw Error(kUserError, QStringLiteral("cReport"), QStringLiteral("Report request cancelled"));
    fileName_ = path;
    kind_ = ReportKind::kHtmlFile;
    pending_.clear();
    try {
        file_ = std::make_unique<AtomicWriter>(path);
    } catch (const Error& e) {
        if (!showWhenDone)
            throw;
        sources_.ShowWarning(QStringLiteral("Failed to create report file"), e.description());
        return QString();
    }
    // An error anywhere from the header to the closing abandons the report first, so that no open
    // writer is left behind, and only then is it rethrown or shown.
    try {
        StandardHTMLHeader(title, 0);
        ScoreCardReport(teamNo, competitor, false);
        if (!showWhenDone)
            Print(QStringLiteral("<hr><a href=\"Javascript:window.history.back();\">Back</a>"), true);
        StandardHTMLFooter();
        CloseReport();
    } catch (const Error& e) {
        AbandonReport();
        if (!showWhenDone)
            throw;
        sources_.ShowWarning(QStringLiteral("Error writing report file"), e.description());
        return QString();
    }
    if (showWhenDone)
        ShowReport(teamNo >= 1 ? QString() : word, path);
    return path;
}

// Writes one page of a set and puts the file's path in front of an error's text, since the caller
// is working through many files. Number and source are kept.
QString cReport::DoResultReportInSet(const QString& path, int teamNo, const CompetitorPtr& competitor)
{
    try {
        return DoResultReport(path, teamNo, competitor, false);
    } catch (const Error& e) {
        // A cancelled request passes unchanged. It is recognised by its exact wording, so this
        // text must stay the same as the one thrown in DoResultReport.
        if (e.description() == QStringLiteral("Report request cancelled"))
            throw;
        throw Error(e.number(), e.source(), path + QStringLiteral(": ") + e.description());
    }
}

// Writes the pages in the order given. The first error ends the run; pages finished before it stay
// written and listed in files. That list may be null, but the competitors may not.
void cReport::GenerateCompReports(const QString& folder, const std::vector<CompetitorPtr>& competitors,
                                  std::vector<QString>* files, const QString& prefix)
{
    const bool individual = competition_.Individual();
    for (const CompetitorPtr& competitor : competitors) {
        const QString path = QDir(folder).filePath(PersonalPageFileName(competitor->IDString(0), individual, prefix));
        const QString written = DoResultReportInSet(path, 0, competitor);
        if (files)
            files->push_back(written);
    }
}

}  // namespace qm
