/*
 * Fills a list of teams or competitors, follows the selection made in it and turns that into the
 * caller's result. Initialise must run before each use, since it rebuilds the entries and resets
 * the selection; the window then changes Selected, Focused and DestFolder, and Ok reads them back.
 * Each entry carries one number, which is either a team number or a place among the candidates, so
 * the mode set at the start decides how Ok reads it.
 */
#include "program/reports/TeamChooser.h"

#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/foundation/Registry.h"

#include <algorithm>

namespace qm {

QStringList TeamChooser::FontSizes()
{
    return {QStringLiteral("Normal"), QStringLiteral("14pt"), QStringLiteral("16pt"), QStringLiteral("18pt")};
}

void TeamChooser::Initialise(bool competitors, bool inMovementOnly, bool showTwoPer, bool showFontSize,
                             const QString& htmlFolder)
{
    htmlFolder_ = htmlFolder;
    DestFolder = htmlFolder;
    competitors_ = competitors;
    ChosenCompetitors.clear();
    ChosenTeamNos.clear();
    FontSizeVisible = showFontSize;
    // A hidden option is put back to its default, so a choice left from an earlier use can't
    // affect a caller that doesn't offer it.
    if (!showFontSize)
        FontIndex = 0;
    TwoPerVisible = showTwoPer;
    if (!showTwoPer)
        TwoPer = false;
    Entries.clear();
    candidates_.clear();
    if (!competitors) {
        Caption = QStringLiteral("Select Team");
        for (const TeamPtr& team : competition_.TeamsByNumber(0, 0))
            Entries.push_back(
                {QStringLiteral("Team ") + team->TeamIDString() + QStringLiteral(": ") + team->GetName(false),
                 team->TeamNo()});
    } else {
        Caption = QStringLiteral("Select Competitor");
        const int session = result_.CurrentSession();
        const CompetitorSet set = inMovementOnly
                                      ? result_.CompSetFromIDSet(competition_.CompetitorsInMovement(session, 0))
                                      : result_.GetCompetitorSet(1, 0, 0, -1, false);
        const QString word = competition_.Individual() ? QStringLiteral("Player ") : QStringLiteral("Pair ");
        for (const CompetitorPtr& c : set) {
            candidates_.push_back(c);
            // The size is read after the push, so the first candidate gets 1, the second 2. Ok
            // takes 1 off again to find it.
            Entries.push_back({word + c->IDAndName(), static_cast<int>(candidates_.size())});
        }
    }
    Selected.assign(Entries.size(), false);
    Focused = -1;
    OkEnabled = false;
    // Stays true until Ok succeeds, so a window closed in some other way reads as cancelled.
    Cancelled = true;
}

void TeamChooser::ListClicked()
{
    OkEnabled = (Focused >= 0 && Focused < static_cast<int>(Entries.size()))
                || std::find(Selected.begin(), Selected.end(), true) != Selected.end();
}

void TeamChooser::SelectAll()
{
    Selected.assign(Entries.size(), true);
}

void TeamChooser::SelectNone()
{
    Selected.assign(Entries.size(), false);
}

void TeamChooser::Browse(FolderChooser& chooser)
{
    const QString folder = chooser.chooseFolder(QString(), DestFolder);
    if (!folder.isEmpty())
        DestFolder = folder;
}

void TeamChooser::DestFolderLeft()
{
    if (DestFolder.trimmed().isEmpty())
        DestFolder = htmlFolder_;
}

bool TeamChooser::Ok()
{
    // Selected runs parallel to Entries; should it be shorter, the missing entries count as not
    // selected, and the loop below stays in range.
    Selected.resize(Entries.size(), false);
    const bool any = std::find(Selected.begin(), Selected.end(), true) != Selected.end();
    // The focus counts only when nothing is selected; with a selection, a focused entry outside it
    // is left out.
    if (!any && Focused >= 0 && Focused < static_cast<int>(Entries.size()))
        Selected[static_cast<size_t>(Focused)] = true;
    ChosenTeamNos.clear();
    ChosenCompetitors.clear();
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (!Selected[i])
            continue;
        if (competitors_)
            ChosenCompetitors.push_back(candidates_.at(static_cast<size_t>(Entries[i].data - 1)));
        else
            ChosenTeamNos.push_back(Entries[i].data);
    }
    // unique drops only neighbouring duplicates, so the sort must come first: 7, 3, 7 becomes 3,
    // 7. Competitors stay in list order.
    std::sort(ChosenTeamNos.begin(), ChosenTeamNos.end());
    ChosenTeamNos.erase(std::unique(ChosenTeamNos.begin(), ChosenTeamNos.end()), ChosenTeamNos.end());
    Cancelled = ChosenTeamNos.empty() && ChosenCompetitors.empty();
    registry_.SetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("HTML Folder"), DestFolder);
    return !Cancelled;
}

int TeamChooser::ReportFontSize() const
{
    // In the order of FontSizes(), which FontIndex also points into: index 2 is 16 points. An
    // index outside the four gives 0, as Normal does.
    static const int kChooserFontSizes[] = {0, 14, 16, 18};
    return FontIndex >= 0 && FontIndex < 4 ? kChooserFontSizes[FontIndex] : 0;
}

}  // namespace qm
