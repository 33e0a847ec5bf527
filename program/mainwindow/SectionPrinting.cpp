/*
 * Fills the print dialog's opening settings and turns the settled settings into a print job for
 * travellers or table cards. DefaultSectionPrintSettings runs before the dialog; its result, as
 * the user leaves it, goes to one of the two job functions, which copy the fields their kind of
 * card uses into that job's options. Nothing is printed here: the caller gets a job it owns and
 * runs it through SectionPrinting.
 */
#include "program/mainwindow/SectionPrinting.h"

#include "program/competition/CompetitorID.h"
#include "program/files/EventModel.h"
#include "program/movements/Movement.h"
#include "program/reports/CardPrintOptions.h"
#include "program/reports/PrintTravellers.h"

#include <vector>

namespace qm {

SectionPrintSettings DefaultSectionPrintSettings(Registry& registry, const EventModel& event, const cMovement& movement,
                                                 bool tableCards)
{
    const CardPrintTexts texts = LoadCardPrintTexts(registry, event.result.CurrentCompType(), tableCards);
    SectionPrintSettings s;
    s.caption = movement.MovementName();
    // Table cards keep the bare movement name and an empty columnHeadings. For travellers the
    // caption is rebuilt from that name, so the name must be set first.
    if (!tableCards) {
        std::vector<QString> missing;
        for (const cCompetitorID& id : movement.GetMissingPlayers())
            missing.push_back(id.ToString(event.competition));
        s.caption = TravellerCaption(s.caption, event.competition.Individual(), missing);
        s.columnHeadings = texts.headings;
    }
    // Team numbering is proposed for table cards when the movement has at least one pair per team;
    // with PairsPerTeam() at 0, or for travellers, it starts off.
    s.byTeam = tableCards && movement.PairsPerTeam() >= 1;
    s.background = texts.background;
    s.arrowColour = texts.arrowColour;
    s.lastUseColour = texts.lastUseColour;
    s.lastUseText = texts.lastUsePrompt;
    return s;
}

std::unique_ptr<PrintJob> SectionTravellersJob(PrintSettings& printSettings, const EventModel& event,
                                               const SectionPrintSettings& settings, const cMovement& movement,
                                               int session, int section, const QString& fontName)
{
    TravellerOptions options;
    options.caption = settings.caption;
    options.headings = settings.columnHeadings;
    options.copies = settings.copies;
    options.background = settings.background;
    return std::make_unique<TravellerJob>(printSettings, event.competition, movement, session, section,
                                          SessionBoards(event.env, session, section), options, fontName);
}

// The job takes its choice of tables from the tables argument; selectedTablesOnly is not read
// here, so the caller must act on it beforehand. The copies setting is not passed on either.
std::unique_ptr<PrintJob> SectionTableCardsJob(PrintSettings& printSettings, const EventModel& event,
                                               const SectionPrintSettings& settings, const cMovement& movement,
                                               const std::optional<cIntegerList>& tables, const QString& fontName)
{
    TableCardOptions options;
    options.caption = settings.caption;
    options.byTeam = settings.byTeam;
    options.background = settings.background;
    options.arrowColour = settings.arrowColour;
    options.lastUseColour = settings.lastUseColour;
    options.lastUseNote = settings.lastUseText;
    return std::make_unique<TableCardJob>(printSettings, event.competition, movement, tables, options, fontName);
}

}  // namespace qm
