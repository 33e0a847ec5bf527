#include "program/mainwindow/SectionCommands.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/mainwindow/CommandContext.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/MenuModel.h"
#include "program/mainwindow/MovementCommands.h"
#include "program/mainwindow/MovementDialogs.h"
#include "program/mainwindow/MainState.h"
#include "program/movements/Movement.h"

#include <optional>

namespace qm {

void SectionCommands::RegisterCommands(MenuBarModel& menus)
{
    CommandRegistry& commands = menus.commands;
    if (host_.DialogsConnected())
        commands.Register(
            {QStringLiteral("mnuGoMultiSection"), QStringLiteral("Split into sections"), {}, [this] { Split(); }});
    for (const QString& item : {QStringLiteral("mnuViewSections"), QStringLiteral("mnuCompSections")})
        commands.Register({item, QStringLiteral("Sections"), {}, [this] { ViewSections(); }});
}

void SectionCommands::Split()
{
    EventModel& event = context_.Event();
    cCompetition& competition = event.competition;
    Prompter& prompter = context_.prompter();
    if (competition.IsTeams()) {
        context_.NotSupported(
            QStringLiteral("Multi-section Teams competitions are not currently supported.\n\n"
                           "Teams events run with one section in each session for now."));
        return;
    }
    if (!movements_.RequireFullCard(QStringLiteral(
            "You must select a default full movement card for the competition before you can go multi-section")))
        return;
    const int session = event.result.CurrentSession();
    const int sectionsBefore = competition.NumberOfSections(static_cast<qint16>(session));
    const int teamsBefore = competition.NumberOfTeams(session, 0);
    const bool uniqueBefore = competition.UniqueNumbersAcrossSections();
    // A Swiss pairs field gives half its tables to the new section.
    const MovementPtr lastBefore = competition.GetMovement(sectionsBefore, session);
    try {
        // What refuses the split whatever the scheme is said before the scheme is
        // asked (names kept with their numbers stand in no scheme's way then).
        competition.GetSession(session).CheckCanAddSection(
            competition, competition.NumberOfSessions() == 1 ? std::optional<bool>(true) : std::nullopt);
        if (competition.NumberOfSessions() == 1) {
            const std::optional<bool> unique = host_.Dialogs().NumberingScheme();
            if (!unique)
                return;
            competition.SetUniqueNumbersAcrossSections(*unique);
        }
        competition.AddNewSection(session);
    } catch (const Error& e) {
        // A scheme that can no longer change, a section too many or a field that
        // cannot be divided: nothing is added and the scheme is as it was.
        RestoreScheme(uniqueBefore);
        prompter.warn(QStringLiteral("Split into sections"), e.description());
        return;
    }
    SectionsChanged();
    // The split stands once the director confirms it: Cancel takes the new section
    // away again, gives the field back to the section it came from and puts the
    // numbering scheme back.
    if (ViewSections()) {
        host_.SetFileChanged();
        return;
    }
    competition.UndoAddSections(session, sectionsBefore, lastBefore, teamsBefore);
    RestoreScheme(uniqueBefore);
    SectionsChanged();
}

void SectionCommands::RestoreScheme(bool unique)
{
    cCompetition& competition = context_.Event().competition;
    if (competition.UniqueNumbersAcrossSections() != unique && competition.NumberOfSessions() == 1
        && competition.NumberOfSections(1) == 1)
        competition.SetUniqueNumbersAcrossSections(unique);
}

void SectionCommands::SectionsChanged()
{
    host_.SetSectionDependentMenus();
    // The section selector lists the sections as they now are.
    host_.SetMovementDependentMenus();
    host_.MovementSectionsChanged();
}

bool SectionCommands::ViewSections()
{
    EventModel& event = context_.Event();
    cCompetition& competition = event.competition;
    const qint16 session = static_cast<qint16>(event.result.CurrentSession());
    competition.clearOldMovements();
    const int before = competition.NumberOfSections(session);
    // A cancelled window may still have added or deleted sections.
    const std::optional<cIntegerList> reviewed = host_.Sections().Review(competition.IsSwissPairs(), 0, false);
    cIntegerList chosen = reviewed.value_or(cIntegerList{});
    const int after = competition.NumberOfSections(session);
    if (after != before)
        host_.SetFileChanged();  // the results file holds each session's sections
    if (after < before) {
        if (after == 1)
            host_.SetSectionDependentMenus();
        host_.MovementSectionsChanged();
        chosen = chosen.AllItemsUpTo(static_cast<qint16>(after));
    } else if (after > before) {
        host_.MovementSectionsChanged();
        chosen = chosen.AllItemsUpTo(static_cast<qint16>(before));
    }
    host_.NotifyMovementChange(chosen);
    return reviewed.has_value();
}

}  // namespace qm
