#pragma once
// A board's world for tests: a real competition and its real results container,
// holding real boards and the competitors' score cards, the desk, Trickpost and play
// records, and a scripted prompter.

#include "platform/Files.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/Archive.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/scoring/Board.h"
#include "program/scoring/ExpectedResult.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/FakeMovement.h"
#include "tests/support/FakePlayRecords.h"
#include "tests/support/AttachedResults.h"
#include "tests/support/FakeScoringDesk.h"
#include "tests/support/FakeTrickpostState.h"
#include "tests/support/Teams.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <vector>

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
        results.services().anomalies = &anomalies;
        results.SetSortOrder(1);  // lines in entry order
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

    // Boxes beyond box 0 that the results hold a board in: each of these gets board 1
    // of session 1 when it has no board.
    void ExtraBoxes(std::initializer_list<int> boxes)
    {
        std::unique_ptr<cIntegerList> held = results.GetExtraBoxes();
        for (int box : boxes)
            if (!held->Contains(static_cast<qint16>(box)))
                NewBoardIn(results, 1, box, 1);
    }

    cBoard& MakeBoard(int number, int box = 0, int session = 1) { return NewBoardIn(results, number, box, session); }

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
    // Every competitor of the pools once: the two sides share one pool unless East-West
    // are numbered apart.
    std::vector<CompetitorPtr> Competitors() const
    {
        std::vector<CompetitorPtr> all(results.GetPool(false).begin(), results.GetPool(false).end());
        if (&results.GetPool(true) != &results.GetPool(false))
            all.insert(all.end(), results.GetPool(true).begin(), results.GetPool(true).end());
        return all;
    }
    // Every competitor's card of the current session takes the boards up to kCardBoards,
    // as the scoring run sizes them before the boards post; a card already that long
    // keeps what it holds. Code 0 marks a board nothing was posted to.
    static constexpr int kCardBoards = 16;
    void ReadyScoreCards()
    {
        for (const CompetitorPtr& competitor : Competitors()) {
            if (CardOf(*competitor).BoardCount() >= kCardBoards)
                continue;
            competitor->Reset(kCardBoards);
            for (BoardRecord& r : CardOf(*competitor).Boards)
                r.Code = 0;
        }
    }
    // Every competitor holds an ordinary result and the side it sat in the current
    // session, as after a scoring run: on board kCardBoards, beyond the tests' boards.
    void EveryonePlayed()
    {
        ReadyScoreCards();
        for (const CompetitorPtr& competitor : Competitors())
            results.UpdateScoreCard(competitor->SectionAndNumber, competitor->IsEW, kCardBoards, award::kPlayed, 0, 0,
                                    0, 0, competitor->IsEW ? 2 : 1);
    }
    // What the board posted to the competitor's score card; a failure when nothing.
    struct Posted {
        qint16 resultType = 0;
        double points = 0;
        int opponent = 0;
        qint32 difference = 0;
    };
    Posted Card(int number, bool ew, int board = 1)
    {
        cCompetitor* competitor = results.FindCompetitor(number, ew);
        const SessionData* card = competitor ? &CardOf(*competitor) : nullptr;
        const size_t b = static_cast<size_t>(board);
        const bool posted = card && board >= 1 && board <= card->BoardCount() && card->Boards[b].Code != 0;
        EXPECT_TRUE(posted) << number << (ew ? " EW" : " NS") << " board " << board;
        if (!posted)
            return {};
        const BoardRecord& r = card->Boards[b];
        return {r.Code, r.Score.ToDouble(), r.Opponent, r.ScoreDifference};
    }
    // Some competitor's card of the current session holds a posted board.
    bool AnyCardPosted() const
    {
        for (const CompetitorPtr& competitor : Competitors()) {
            const SessionData& card = CardOf(*competitor);
            if (std::any_of(card.Boards.begin() + 1, card.Boards.end(),
                            [](const BoardRecord& r) { return r.Code != 0; }))
                return true;
        }
        return false;
    }
    // The sides the competitors sat in the session, as (number, ew, session, poles),
    // by number; the record is then cleared.
    std::vector<std::tuple<int, bool, int, int>> TakeSides(int session = 1)
    {
        std::vector<std::tuple<int, bool, int, int>> sides;
        for (const CompetitorPtr& competitor : Competitors()) {
            SessionData& record = competitor->SessionScores[static_cast<size_t>(session)];
            if (record.Poles != 0)
                sides.emplace_back(competitor->SectionAndNumber, competitor->IsEW, session, record.Poles);
            record.Poles = 0;
        }
        std::sort(sides.begin(), sides.end());
        return sides;
    }
    // The aggregate option that rounds every score to the nearest 10, for the
    // competition's type.
    void RoundAggregate(bool on)
    {
        constexpr qint32 kRound = 1 << 24;
        SetTypeOptions(registry, results.CurrentCompType(), kRound, on ? kRound : 0);
    }
    bool HasAnomaly(const QString& text, int seriousness = 40) const
    {
        return std::any_of(anomalies.Items().begin(), anomalies.Items().end(), [&](const AnomalyItem& item) {
            return item.text == text && item.seriousness == seriousness;
        });
    }

    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr}};
    ScoringEnv env;
    Anomalies anomalies;
    AttachedResults results{competition, registry, ContainerBoardFactory(env)};
    FakeMainWindow window;
    FakeScoringDesk desk;
    FakeTrickpostState trickpost;
    FakePlayRecords playRecords;
    ScriptedPrompter prompter;

private:
    // The competitor's record of the current session.
    SessionData& CardOf(cCompetitor& competitor) const
    {
        return competitor.SessionScores.at(static_cast<size_t>(results.CurrentSession()));
    }
};

}  // namespace qm
