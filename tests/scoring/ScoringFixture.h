#pragma once
// A board's world for tests: a real competition (its results side a real container of
// fake boards), the results container holding the boards, the desk, Trickpost and
// play records, and a scripted prompter.

#include "platform/Files.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ExpectedResult.h"
#include "program/scoring/ScoringNeighbours.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/FakeMovement.h"
#include "tests/support/FakePlayRecords.h"
#include "tests/support/AttachedResults.h"
#include "tests/support/FakeScoringResults.h"
#include "tests/support/Teams.h"
#include "tests/support/FakeTrickpostState.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>
#include <stdexcept>

namespace qm {

// Bytes of a results-file record, laid out by hand.
struct RecordBytes {
    BinaryWriter w;
    RecordBytes& i16(qint16 v)
    {
        w.writeI16(v);
        return *this;
    }
    RecordBytes& i32(qint32 v)
    {
        w.writeI32(v);
        return *this;
    }
    RecordBytes& f64(double v)
    {
        w.writeDouble(v);
        return *this;
    }
    RecordBytes& str(const char* text)
    {
        ArchiveString(w, QString::fromLatin1(text));
        return *this;
    }
    // A pairs score line of a current file: numbers, score, contract, no lead, order.
    RecordBytes& line(qint16 ns, qint16 ew, qint16 score, const char* contract, qint32 order)
    {
        return i16(ns).i16(ew).i16(score).str(contract).str("").i32(order);
    }
    const QByteArray& data() const { return w.data(); }
};

class ScoringFixture : public ::testing::Test {
protected:
    ScoringFixture()
    {
        Format(false);
        competition.SetRoundingDecimals(4);
        competition.SetDefaultBoardsPerSet(2);
        env.competition = &competition;
        env.results = &results;
        env.window = &window;
        env.desk = &desk;
        env.trickpost = &trickpost;
        env.playRecords = &playRecords;
        env.prompter = &prompter;
        results.env = &env;
    }
    ~ScoringFixture() override { prompter.verifyDone(); }

    // The competition's format; numbers carry their section (A1, B1001) unless unique.
    void Format(bool individual, bool forcedMitchell = false, bool uniqueNumbers = false)
    {
        competition.SetFormat(individual, forcedMitchell, 0, 0);
        competition.SetUniqueNumbersAcrossSections(uniqueNumbers);
    }
    // Individual or pairs, keeping the numbering and the split of the fields.
    void SetIndividual(bool individual)
    {
        Format(individual, competition.ForcedMitchell(), competition.UniqueNumbersAcrossSections());
    }
    void AddSession()
    {
        SessionPtr session;
        competition.AddSession(session);
    }
    // Adds a team of those members. Every session's line-up is the members in
    // ascending order, as many as the competition's pairs per team: the first and
    // second are twins, the third and fourth, and so on.
    CompetitionTeam& AddTeam(int number, const std::vector<int>& members)
    {
        auto team = MakeTeam(competition, number, members);
        competition.AddTeam(team);
        return *team;
    }
    // A movement for the section in the session from its seating, its tables in the box.
    std::shared_ptr<FakeMovement> Seat(int section, int session, std::vector<FakeSeating> seating, int box,
                                       bool full = true)
    {
        auto movement = std::make_shared<FakeMovement>(QStringLiteral("Test"), std::move(seating));
        movement->competition = &competition;
        movement->boxForTables = box;
        movement->full = full;
        competition.SetMovement(section, session, movement);
        return movement;
    }

    // The boxes beyond box 0 that the competition's results hold a board in: exactly these.
    void ExtraBoxes(std::initializer_list<int> boxes)
    {
        for (int box : extraBoxes_)
            competitionResults.DeleteBoard(1, box, true);
        extraBoxes_.assign(boxes);
        for (int box : boxes)
            competitionResults.Board(1, box, 1, true);
    }

    cBoard& MakeBoard(int number, int box = 0, int session = 1) { return results.NewBoard(number, box, session); }

    // A bridge score for a pairs line.
    static qint32 Add(cBoard& board, int ns, int ew, qint16 score, const QString& contract = QString(),
                      bool replace = true)
    {
        return board.AddScore(ns, ew, score, contract, kNoAwards, replace, 0, 0, 0, QString());
    }

    static constexpr std::array<qint16, 4> kNoAwards{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};

    // An award line: the two pairs' award codes, the other seats played.
    static qint32 Award(cBoard& board, int ns, int ew, qint16 nsAward, qint16 ewAward)
    {
        const std::array<qint16, 4> awards{nsAward, ewAward, award::kPlayed, award::kPlayed};
        return board.AddScore(ns, ew, nsscore::kAwarded, QString(), awards, true, 0, 0, 0, QString());
    }
    // An award line whose two pairs share a split: 60% of one North-South score and
    // 40% of another.
    static cWeightedScores& AddSplit(cBoard& board, int ns, int ew, qint16 first, qint16 second)
    {
        EXPECT_EQ(Award(board, ns, ew, award::kWeightedFirst, award::kWeightedFirst), boardcode::kStored);
        const ScoreLinePtr line = board.ScoreLine(board.ScoreLines());
        cWeightedScores* set = line ? line->GetWeightedScoresForSeat(1) : nullptr;
        if (!set)
            throw std::logic_error("the split line was not stored");
        set->Line(1).Percent = 60;
        set->Line(1).Score = first;
        set->AddLine(40, QString(), second);
        return *set;
    }
    // What the board posted to the competitor's score card; a failure when nothing.
    FakeScoringResults::Posted Card(int number, bool ew, int board = 1)
    {
        auto it = results.scoreCard.find({number, ew, board});
        EXPECT_NE(it, results.scoreCard.end()) << number << (ew ? " EW" : " NS");
        return it == results.scoreCard.end() ? FakeScoringResults::Posted{} : it->second;
    }

    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr}};
    AttachedResults competitionResults{competition, registry};  // the scoring method and current session
    FakeScoringResults results;
    FakeMainWindow window;
    FakeScoringDesk desk;
    FakeTrickpostState trickpost;
    FakePlayRecords playRecords;
    ScriptedPrompter prompter;
    ScoringEnv env;

private:
    std::vector<int> extraBoxes_;
};

}  // namespace qm
