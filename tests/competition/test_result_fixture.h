#pragma once
// A results container over a real competition and anomalies list, with fakes for
// its boards, the director's adjustments, the membership front end, the calculators
// and the main window.

#include "program/competition/Result.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/Archive.h"
#include "platform/Files.h"
#include "tests/competition/CompetitionFixture.h"
#include "tests/support/FakeAdjustments.h"
#include "tests/support/FakeBoard.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/FakeMasterPoints.h"
#include "tests/support/ClubMembers.h"

#include <QByteArray>
#include <utility>
#include <vector>

namespace qm {

class ResultTest : public CompetitionTest {
protected:
    ClubMembers members;
    FakeAdjustments adjustments;
    FakeMasterPoints mpHost;
    Anomalies anomalies;
    FakeMainWindow hooks;
    EventNotifier resultNotifier;
    std::vector<std::shared_ptr<FakeBoard>> boards;  // every board the container made

    ResultTest() { hooks.Follow(resultNotifier); }
    std::unique_ptr<cResult> result;

    void SetUp() override { MakeResult(); }

    // A competition and its results container as start-up leaves them: attached
    // to each other and cleared.
    cResult& MakeResult()
    {
        Make();
        ResultServices services;
        services.competition = competition.get();
        services.registry = &registry;
        // The container's filter is read once the container exists.
        services.makeBoard = [this](int board, int box, int session) {
            return FakeBoard::Factory(&result->SectionFilter, &boards)(board, box, session);
        };
        services.membership = &members;
        services.adjustments = &adjustments;
        services.calculators = &mpHost;
        services.anomalies = &anomalies;
        services.window = &hooks;
        services.notifier = &resultNotifier;
        result = std::make_unique<cResult>(std::move(services));
        competition->AttachResults(result.get());
        result->Clear(true);
        hooks = FakeMainWindow();
        return *result;
    }

    // Numbers with section letters: section 2 starts at 1001.
    void Sectioned(int sections = 2) { Lettered(sections); }

    void ForcedMitchell() { competition->SetFormat(false, true, 0, 0); }
    void Individual() { competition->SetFormat(true, false, 0, 0); }

    CompetitorPtr Pair(int number, bool ew = false) { return result->MakeSureCompetitorExists(number, ew); }

    std::vector<int> Numbers(bool ew) const
    {
        std::vector<int> out;
        for (const CompetitorPtr& c : result->GetPool(ew))
            out.push_back(c->SectionAndNumber);
        return out;
    }

    FakeBoard& AddBoard(int board, int box, int session, std::vector<FakeLine> lines = {{1, 2, 1, false}})
    {
        result->Board(board, box, session, true);
        FakeBoard& b = *boards.back();
        b.lines = std::move(lines);
        return b;
    }
};

// Bytes from a hex text such as "01 00 FF".
inline QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

}  // namespace qm
