#pragma once
// Printing a section's travellers and table cards: the print dialog that asks for
// the settings, the choice of tables to reprint, and the printing itself, which
// belong to the reports subsystem. The Movement menu and the sections window print
// through this.

#include "program/foundation/IntegerList.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qm {

class cMovement;
class EventModel;
class PrintJob;
class Registry;
struct PrintSettings;

// What the print dialog returns. Colours are 0xRRGGBB.
struct SectionPrintSettings {
    QString caption;
    QString columnHeadings;  // travellers: at least three, separated by commas
    int copies = 1;          // travellers
    bool byTeam = false;     // table cards: competitors shown by team number
    bool selectedTablesOnly = false;
    quint32 background = 0xFFFFFF;
    quint32 arrowColour = 0xFFFFFF;    // table cards: the arrow-switch rounds
    quint32 lastUseColour = 0xFFFFFF;  // table cards: the last use of a set of boards
    QString lastUseText;
};

// The print dialog's settings as it opens: the movement's name for caption (on
// travellers with the missing competitors), the kept headings and colours.
SectionPrintSettings DefaultSectionPrintSettings(Registry& registry, const EventModel& event, const cMovement& movement,
                                                 bool tableCards);
// The section's travellers, or its table cards (no tables: every table), as the
// settings ask for them.
std::unique_ptr<PrintJob> SectionTravellersJob(PrintSettings& printSettings, const EventModel& event,
                                               const SectionPrintSettings& settings, const cMovement& movement,
                                               int session, int section, const QString& fontName);
std::unique_ptr<PrintJob> SectionTableCardsJob(PrintSettings& printSettings, const EventModel& event,
                                               const SectionPrintSettings& settings, const cMovement& movement,
                                               const std::optional<cIntegerList>& tables, const QString& fontName);

class SectionPrinting {
public:
    virtual ~SectionPrinting() = default;
    // The print dialog over the movement, for travellers or table cards; none when
    // cancelled.
    virtual std::optional<SectionPrintSettings> AskSettings(const cMovement& movement, bool tableCards) = 0;
    // The tables to reprint; none when cancelled.
    virtual std::optional<cIntegerList> SelectTables(const cMovement& movement) = 0;
    // Runs the job (travellers or table cards) on the program's printer; raises what
    // stopped the printing.
    virtual void Print(PrintJob& job) = 0;
};

}  // namespace qm
