// The competitors' block of the results file. The first byte chooses the file
// version, East-West numbers from 1001, a forced Mitchell and an individual event;
// the rest is the block. A block that reads is written back, read into a fresh
// container and written again: the bytes must not change.
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/FuzzSupport.h"

#include "platform/Files.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/Registry.h"
#include "tests/support/FakeAdjustments.h"
#include "tests/support/FakeBoard.h"
#include "tests/support/FakeMasterPoints.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/Teams.h"

#include <memory>

namespace qm::fuzz {

namespace {

// The choices made by the first byte, kept apart from the block so that both passes run under the
// same ones.
struct Layout {
    int version = 33;
    bool ewInThousands = false;
    bool forcedMitchell = false;
    bool individual = false;
};

// A competition and its results container as start-up leaves them.
class CompetitorBlockWorld {
public:
    // The order matters: the container's services need the competition's pointer, and the
    // competition is given the container only once that exists. The format is set last, after
    // Clear.
    explicit CompetitorBlockWorld(const Layout& layout)
    {
        competition_ = std::make_unique<cCompetition>(CompetitionServices{&registry_, &host_});
        competition_->AttachMainWindow(&window_);
        ResultServices services;
        services.competition = competition_.get();
        services.registry = &registry_;
        // The factory looks up result_ when a board is made, not here, where it is still null. It
        // must not be called before the container has been assigned.
        services.makeBoard = [this](int board, int box, int session) {
            return FakeBoard::Factory(&result_->SectionFilter)(board, box, session);
        };
        services.membership = &members_;
        services.adjustments = &adjustments_;
        services.calculators = &mpHost_;
        services.anomalies = &anomalies_;
        services.window = &window_;
        result_ = std::make_unique<cResult>(std::move(services));
        competition_->AttachResults(result_.get());
        result_->Clear(true);
        // Individual wins when both bits are set: a first byte of 48 gives an individual event
        // without a forced Mitchell.
        if (layout.individual)
            competition_->SetFormat(true, false, 0, 0);
        else if (layout.forcedMitchell)
            competition_->SetFormat(false, true, 0, 0);
    }

    cResult& result() { return *result_; }

private:
    // The container and the competition are declared last, so they are destroyed first, while the
    // registry, window and fakes they point to still exist.
    SettingsStore store_;
    Registry registry_{FolderMap::FromEnvironment(), store_};
    FakeMasterPoints host_;
    FakeMainWindow window_;
    ClubMembers members_;
    FakeAdjustments adjustments_;
    FakeMasterPoints mpHost_;
    Anomalies anomalies_;
    std::unique_ptr<cCompetition> competition_;
    std::unique_ptr<cResult> result_;
};

// Each call builds its own world, so nothing the first pass read can help the second.
QByteArray ReadAndArchive(const Layout& layout, const QByteArray& bytes)
{
    CompetitorBlockWorld world(layout);
    BinaryReader in(bytes);
    // The East-West choice is passed to the reading only; the writing gets just the version.
    world.result().RestoreCompetitorInfo(in, layout.version, layout.ewInThousands);
    BinaryWriter out;
    world.result().ArchiveCompetitorInfo(out, layout.version);
    return out.take();
}

}  // namespace

int FuzzCompetitorBlock(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static constexpr int kVersions[] = {33, 30, 20, 16, 12, 11, 8, 4};
    Layout layout;
    // A first byte of 26 (binary 11010) gives index 2, so version 20, with bits 8 and 16 setting
    // East-West numbers in thousands and a forced Mitchell. The top two bits are ignored.
    layout.version = kVersions[data[0] & 7];
    layout.ewInThousands = (data[0] & 8) != 0;
    layout.forcedMitchell = (data[0] & 16) != 0;
    layout.individual = (data[0] & 32) != 0;
    return Guarded([&] {
        // An Error here leaves the lambda at once: a block that is refused has no second pass.
        const QByteArray first = ReadAndArchive(layout, Bytes(data + 1, size - 1));
        QByteArray second;
        try {
            second = ReadAndArchive(layout, first);
        } catch (const Error& e) {
            // The bytes of this pass were written by the program itself, so a refusal is a fault
            // and not just bad input.
            throw FuzzFault("a written competitors' block cannot be read again: " + e.description().toStdString());
        }
        // Compared with the first writing, not with the input, which may hold the same block in
        // another form.
        Require(second == first, "the competitors' block changes when written and read again");
    });
}

}  // namespace qm::fuzz
