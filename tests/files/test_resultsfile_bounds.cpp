// Every count the results file's reader bounds, driven to its bound through the
// event's own roads: saved at the bound, the file opens again whole; one past, the
// event refuses it, or the save does before the old file is touched. The bounds come
// from the reader's own table (kFiledCounts), so a bound added there without a road
// here fails.
#include "ResultsFileFixture.h"

#include "platform/Error.h"
#include "program/competition/Competition.h"
#include "program/scoring/Board.h"
#include "tests/support/ExpectError.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace qm {
namespace {

class FiledBounds : public ResultsFileTest {
protected:
    // Sessions added one after the other, as the session command attaches them: a
    // new session of the last one's sections, its card a copy of the last one's.
    void Sessions(int n)
    {
        cCompetition& c = Event().competition;
        AddSessions(Event(), {1});  // a full card for session 1
        while (c.NumberOfSessions() < n) {
            SessionPtr added;
            c.AddSession(added);
            const int last = c.NumberOfSessions();
            c.SetMovement(1, last, c.GetMovement(1, last - 1)->Clone());
        }
    }

    // Sections of session 1 added one after the other, each modelled on the last.
    void Sections(int n)
    {
        cCompetition& c = Event().competition;
        AddSessions(Event(), {1});  // a full card for session 1
        while (c.NumberOfSections(1) < n)
            c.GetSession(1).AddSection(c);
    }
};

// How the event makes each bounded count, and what it holds of it after a read.
struct Road {
    std::function<void(int)> make;
    std::function<int()> held;
};

TEST_F(FiledBounds, EachCountSavedAtItsBoundOpensAgainAndOnePastIsRefusedBeforeAnythingIsWritten)
{
    const std::map<std::string, Road> roads = {
        {"Session count", {[this](int n) { Sessions(n); }, [this] { return Event().competition.NumberOfSessions(); }}},
        {"Section count", {[this](int n) { Sections(n); }, [this] { return Event().competition.NumberOfSections(1); }}},
        {"Team count",
         {[this](int n) { Event().competition.SetFormat(false, false, 2, n); },
          [this] { return Event().competition.NumberOfTeams(1, 1); }}},
        {"Pairs per team",
         {[this](int n) { Event().competition.SetFormat(false, false, n, 2); },
          [this] { return Event().competition.PairsPerTeam(); }}},
        {"Board box",
         {[this](int n) { Event().result.Board(1, static_cast<qint16>(n), 1, true); },
          [this] {
              int most = -1;
              for (const BoardPtr& board : *Event().result.AllBoards)
                  most = std::max(most, board->boxNo());
              return most;
          }}},
    };
    const QString path = PathOf(QStringLiteral("club.prs"));
    for (const FiledCount& bound : kFiledCounts) {
        SCOPED_TRACE(bound.what);
        const auto road = roads.find(bound.what);
        if (road == roads.end()) {
            ADD_FAILURE() << "the reader bounds " << bound.what << ", and no road here drives it to its bound";
            continue;
        }

        // At the bound: saved, and the file opens again holding all of it.
        program.NewEvent();
        road->second.make(bound.high);
        ASSERT_EQ(road->second.held(), bound.high);
        SaveResultsFile(path, Event(), kResultsFileVersion, services);
        program.NewEvent();
        ASSERT_TRUE(ReadResultsFile(path, ReadMode::Open, services));
        EXPECT_EQ(road->second.held(), bound.high) << "read back";

        // One past: the event refuses it, or the save does and leaves the old file.
        program.NewEvent();
        WriteFile(QStringLiteral("club.prs"), "precious");
        bool refused = false;
        try {
            road->second.make(bound.high + 1);
        } catch (const Error& e) {
            refused = true;
            EXPECT_LE(road->second.held(), bound.high) << e.description().toStdString();
        }
        if (!refused) {
            const std::optional<Error> e =
                RaisedBy([&] { SaveResultsFile(path, Event(), kResultsFileVersion, services); });
            ASSERT_TRUE(e.has_value()) << "saved one past the bound";
            EXPECT_EQ(e->source(), "frmMain");
            EXPECT_TRUE(e->description().startsWith("The event cannot be saved, for a results file cannot hold it: "))
                << e->description().toStdString();
            EXPECT_TRUE(e->description().contains(QStringLiteral("%1 %2 is outside %3 to %4")
                                                      .arg(bound.what)
                                                      .arg(bound.high + 1)
                                                      .arg(bound.low)
                                                      .arg(bound.high)))
                << e->description().toStdString();
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("precious"));
        EXPECT_EQ(QDir(t.root()).entryList({"club*"}, QDir::Files), QStringList{"club.prs"});
    }
}

// Every version the writer makes keeps the bounds too: a version whose header
// carries the section count refuses a section past the bound like the newest.
TEST_F(FiledBounds, OlderVersionsRefuseWhatTheirReaderWouldNot)
{
    EventModel& e = Event();
    e.result.Board(1, static_cast<qint16>(kMaxSections + 1), 1, true);
    for (int v : {20, 23, kResultsFileVersion})
        EXPECT_TRUE(ExpectError([&] { Write(v); }, kUserError,
                                QStringLiteral("The event cannot be saved, for a results file cannot hold it: Board 1 "
                                               "of session 1: Board box %1 is outside 0 to %2.")
                                    .arg(kMaxSections + 1)
                                    .arg(kMaxSections),
                                "frmMain"))
            << v;
    // Below version 20 a board carries no box: every board reads into box 0.
    EXPECT_FALSE(Write(19).isEmpty());
}

}  // namespace
}  // namespace qm
