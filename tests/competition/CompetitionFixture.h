#pragma once
// A competition over an in-memory settings store, with a real results container
// (its boards fakes) and fakes for its other neighbours.

#include "program/competition/Competition.h"
#include "program/foundation/Registry.h"
#include "platform/Error.h"
#include "platform/Settings.h"
#include "tests/support/AttachedResults.h"
#include "tests/support/ExpectError.h"
#include "tests/support/FakeMasterPoints.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/FakeMovement.h"
#include "tests/support/Teams.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

namespace qm {

class CompetitionTest : public ::testing::Test {
protected:
    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    FakeMasterPoints host;
    FakeMainWindow window;
    EventNotifier notifier;
    ClubMembers membership;
    std::unique_ptr<cCompetition> competition;
    std::unique_ptr<AttachedResults> results;

    CompetitionTest() { window.Follow(notifier); }

    // Creates the competition from the settings as they stand, with the results
    // container and the main window attached (as start-up leaves them).
    cCompetition& Make(MasterPointHost* calculators = nullptr)
    {
        results.reset();
        competition = std::make_unique<cCompetition>(CompetitionServices{&registry, calculators ? calculators : &host});
        results = std::make_unique<AttachedResults>(*competition, registry, &membership);
        competition->AttachMainWindow(&window);
        competition->AttachNotifier(&notifier);
        return *competition;
    }

    void SetLong(const QString& name, qint32 value)
    {
        store.setDword(Hive::CurrentUser, kProgramKey, name, static_cast<quint32>(value));
    }

    // Numbers with section letters over the given number of sections in session 1.
    cCompetition& Lettered(int sections)
    {
        cCompetition& c = competition ? *competition : Make();
        c.SetUniqueNumbersAcrossSections(false);
        c.MakeSureSectionExists(1, sections);
        return c;
    }

    // A movement seating pairs first.. at tables tables of a section.
    std::shared_ptr<FakeMovement> Seat(int session, int section, int firstPair, int tables,
                                       QString name = QStringLiteral("Fake movement"))
    {
        auto movement = FakeMovement::Pairs(firstPair, tables, 1, 2, std::move(name));
        movement->competition = competition.get();
        competition->SetMovement(section, session, movement);
        return movement;
    }
};

// The description of the Error that f raises ("" when none).
template <typename F>
QString ErrorOf(F&& f)
{
    const auto e = RaisedBy(std::forward<F>(f));
    return e ? e->description() : QString();
}

// The number of the Error that f raises (0 when none).
template <typename F>
qint32 ErrorNumberOf(F&& f)
{
    const auto e = RaisedBy(std::forward<F>(f));
    return e ? e->number() : 0;
}

}  // namespace qm
