#pragma once
// A Trickpost host with no event to speak of: a new pairs event called "Fuzz" of 1
// February 2025, with no movements, boards or rankings, nothing expected and the error
// window unseen. The wireless database object and the membership list are whatever the
// user sets.

#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/files/EventModel.h"
#include "program/foundation/Registry.h"
#include "program/scoring/ExpectedResult.h"
#include "program/wireless/TrickpostHost.h"
#include "tests/support/FakeMainWindow.h"

namespace qm {

struct QuietTrickpostHost : TrickpostHost {
    // Declines every question.
    struct NoQuestions : Prompter {
        using Prompter::ask;
        MsgAnswer ask(const Message&) override { return MsgAnswer::No; }
    };

    QuietTrickpostHost() : event(Services())
    {
        main.date = QDate(2025, 2, 1);
        event.Attach(&main, nullptr, nullptr);
        event.competition.SetName(QStringLiteral("Fuzz"));
    }
    QuietTrickpostHost(const QuietTrickpostHost&) = delete;
    QuietTrickpostHost& operator=(const QuietTrickpostHost&) = delete;

    Tabulink* link = nullptr;
    Membership* membership = nullptr;
    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    NoQuestions prompter;
    FakeMainWindow main;
    EventModel event;
    ExpectedResults expected;

    Tabulink& WirelessObject(const QString&) override { return *link; }
    void ShowTrickpostError(const QString&) override {}
    const ExpectedResults& Expected() const override { return expected; }
    EventModel& Event() override { return event; }
    Membership* MembershipList() override { return membership; }

private:
    EventServices Services()
    {
        EventServices services;
        services.registry = &registry;
        services.prompter = &prompter;
        return services;
    }
};

}  // namespace qm
