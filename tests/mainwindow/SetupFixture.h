#pragma once
// The main window's state over a started event, with three-table Mitchell cards to
// give its sections and sessions.

#include "MainFixture.h"

#include "platform/Files.h"
#include "program/foundation/ScoreCodes.h"
#include "program/movements/Movement.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "tests/support/FakeSetupWindows.h"
#include "tests/support/MovementBuilder.h"

#include <QByteArray>

#include <array>
#include <memory>

// A Swiss pairs card of two tables from a box of 24 boards, with the keys given.
inline QByteArray SwissCard(const char* keys = "")
{
    // A format line ending in ";" would go on in the next line.
    const QByteArray format = *keys ? QByteArray(" 2 ;24;;") + keys : QByteArray(" 2 ;24");
    return "Swiss Pairs Movement\r\nSwiss\r\n\r\nExtended Vn 6\r\n" + format + "\r\n1,1,2\r\n1,3,4\r\n";
}

namespace qm {

// A full three-table Mitchell card of three board sets, six boards in all unless told.
inline std::shared_ptr<cMovement> ThreeTableMitchell(EventModel& event, const Registry& registry, MovementHost* host,
                                                     int totalBoards = 6)
{
    cCompetition& c = event.competition;
    auto m = std::make_shared<cMovement>(MovementContext{&c, &registry, host, &event.env});
    MovementBuilder b(*m);
    for (int r = 1; r <= 3; ++r)
        for (int t = 1; t <= 3; ++t)
            b.Slot(t, {.set = 1 + (t + r - 2) % 3, .ns = t, .ew = 4 + ((t - r) % 3 + 3) % 3});
    m->SetForcedMitchell(c.ForcedMitchell());
    m->BuildBoardSetGroups(totalBoards);
    m->MakeBoardRangeTable();
    return m;
}

class SetupTest : public MainStateTest {
protected:
    void SetUp() override { ASSERT_EQ(Start(), MainState::Outcome::Run); }

    std::shared_ptr<cMovement> Mitchell(int totalBoards = 6)
    {
        return ThreeTableMitchell(Event(), program.registry, &state, totalBoards);
    }

    // Gives every section of every session a card; sessions[i] sections in session i + 1.
    void Cards(const std::vector<int>& sessions)
    {
        cCompetition& c = Event().competition;
        c.SetUniqueNumbersAcrossSections(false);
        for (int s = 1; s <= static_cast<int>(sessions.size()); ++s) {
            c.MakeSureSectionExists(s, sessions[static_cast<size_t>(s) - 1]);
            for (int k = 1; k <= sessions[static_cast<size_t>(s) - 1]; ++k)
                c.SetMovement(k, s, Mitchell());
        }
    }

    // The menus as the commands leave them after a change of sections and movements.
    void Settle()
    {
        state.CompetitionFormatChange();
        state.SetMovementDependentMenus();
    }

    // Two lines on each of boards 1 and 2 of a session (1 v 4 and 3 v 5, as the
    // Mitchell plays board 1), one board a set.
    void EnterResults(int session = 1)
    {
        const std::array<qint16, 2> played{award::kPlayed, award::kPlayed};
        for (int board = 1; board <= 2; ++board) {
            cBoard& b = BoardOf(*Event().result.Board(board, 0, session, true));
            ASSERT_EQ(b.AddScore(1, 4, 420, "4S= N", played, false, 0, 0, 1, "SA"), boardcode::kStored);
            ASSERT_EQ(b.AddScore(3, 5, -50, "4S-1 N", played, false, 0, 0, 2, "SA"), boardcode::kStored);
        }
        Event().competition.SetDefaultBoardsPerSet(1);
    }

    const MenuItem& Item(const char* name) const { return state.Menus.Item(QString::fromLatin1(name)); }

    // Writes a card file and queues its name for the next file dialog.
    QString CardFile(const QByteArray& bytes, const QString& name = QStringLiteral("card.movement"))
    {
        const QString path = Path(Folder::Documents) + QStringLiteral("/") + name;
        WriteFileAtomically(path, bytes);
        t.files.answer(path);
        return path;
    }

    // Chooses a menu item as the director does: it must be shown enabled.
    void Run(const char* name)
    {
        const MenuCommand* command = state.Menus.commands.Find(QString::fromLatin1(name));
        ASSERT_NE(command, nullptr) << name;
        ASSERT_TRUE(state.Menus.ShownEnabled(Item(name))) << name;
        command->run();
    }
};

// The same with scripted set-up windows and dialogs in place.
class SetupWithFakes : public SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        auto d = std::make_unique<FakeMovementDialogs>();
        dialogs = d.get();
        auto s = std::make_unique<FakeSectionsWindow>();
        sections = s.get();
        auto p = std::make_unique<FakeSectionPrinting>();
        printing = p.get();
        state.SetSetupWindows(std::move(d), std::move(s), nullptr, std::move(p));
    }

    FakeMovementDialogs* dialogs = nullptr;
    FakeSectionsWindow* sections = nullptr;
    FakeSectionPrinting* printing = nullptr;
};

}  // namespace qm
