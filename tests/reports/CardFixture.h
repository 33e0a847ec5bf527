#pragma once
// Travellers and table cards on a recording surface: a real event (its competition,
// results and the boards' links) and the card margins 0.3, 0.3, 0.3 and 0 inches.

#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/files/EventModel.h"
#include "program/foundation/Registry.h"
#include "program/movements/Movement.h"
#include "program/movements/WizardSettings.h"
#include "program/reports/PrintCode.h"
#include "program/reports/PrintTravellers.h"
#include "tests/support/FakeMovementHost.h"
#include "tests/support/RecordingPrintSurface.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qm {

inline TravellerMeasurements DefaultCardMeasurements()
{
    TravellerMeasurements m;
    m.TravellerTopMargin = 432;
    m.TravellerBottomMargin = 432;
    m.TravellerLeftMargin = 432;
    m.TravellerRightMargin = 0;
    return m;
}

class CardFixture : public ::testing::Test {
protected:
    CardFixture() { settings.travellers = DefaultCardMeasurements(); }

    EventServices Services()
    {
        EventServices s;
        s.registry = &registry;
        s.prompter = &t.prompter;
        return s;
    }

    // A generated Mitchell of tables, boards in all, as the movement of section 1
    // (or another) of session 1.
    std::shared_ptr<cMovement> Mitchell(int tables, int boards, int section = 1, int switchRound = 0)
    {
        host.defaultTotalBoards = boards;
        auto m = std::make_shared<cMovement>(MovementContext{&event->competition, &registry, &host, &event->env});
        WizardSettings w;
        w.Mitchell.Tables = tables;
        if (switchRound > 0)
            w.Mitchell.Switches = cSwitchSchedule{switchRound};
        m->InitialiseFromWizard(1, w);
        event->competition.SetMovement(section, 1, m);
        return m;
    }
    // A movement filled slot by slot, its board sets then made of boards sets x per set.
    static void Finish(cMovement& m, int boards)
    {
        m.BuildBoardSetGroups(boards);
        m.MakeBoardRangeTable();
    }
    std::shared_ptr<cMovement> EmptyMovement()
    {
        return std::make_shared<cMovement>(MovementContext{&event->competition, &registry, &host, &event->env});
    }
    std::vector<SessionBoard> BoardsOf(const cMovement& m) const
    {
        std::vector<SessionBoard> boards;
        for (const cBoardRange& range : m.BoardRanges())
            for (int b = range.LowBoardNo; b <= range.HighBoardNo; ++b)
                boards.push_back({b, range.boxNo});
        return boards;
    }
    void Travellers(const cMovement& m, TravellerOptions options, int section = 1,
                    std::vector<SessionBoard> boards = {})
    {
        if (boards.empty())
            boards = BoardsOf(m);
        TravellerJob job(settings, event->competition, m, 1, section, std::move(boards), std::move(options),
                         QStringLiteral("Arial"));
        job.Print(surface);
    }
    void Cards(const cMovement& m, TableCardOptions options, std::optional<cIntegerList> tables = std::nullopt)
    {
        TableCardJob job(settings, event->competition, m, std::move(tables), std::move(options),
                         QStringLiteral("Arial"));
        job.Print(surface);
    }

    // The pages of the last document, counted from its first.
    int RunPages() const { return surface.ops.empty() ? 0 : surface.ops.back().page - surface.ops.front().page + 1; }

    TestContext t;
    Registry registry{FolderMap::FromEnvironment(), t.settings};
    FakeMovementHost host;
    std::unique_ptr<EventModel> event = std::make_unique<EventModel>(Services());
    PrintSettings settings;
    RecordingPrintSurface surface;
    PrintCode code{surface, settings};
};

// The rectangles drawn black of exactly this extent.
inline bool HasBar(const RecordingPrintSurface& surface, double x, double y, double right, double bottom)
{
    for (const auto& r : surface.Rectangles())
        if (r.x == x && r.y == y && r.right == right && r.bottom == bottom && r.colour == kPrintBlack)
            return true;
    return false;
}

}  // namespace qm
