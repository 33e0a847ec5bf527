/*
 * Stores real boards by board, box and session, creating them on demand, and captures what those
 * boards report back. A competitor must first be registered through MakeSureCompetitorExists;
 * until then RealResultsFor answers false and poles reported for that number and direction are
 * dropped. Posted scores go into scoreCard, while the points handed back to boards come from
 * ownPoints, which the test fills separately, so a post does not change later answers.
 */
#pragma once
// A results container for board tests: it keeps real boards under their keys and
// records the competitors and poles the boards report. Also the wireless session's
// expected results (FakeScoringDesk).

#include "program/foundation/Keys.h"
#include "program/scoring/Board.h"
#include "program/scoring/ExpectedResult.h"
#include "program/scoring/ScoringNeighbours.h"

#include <map>
#include <optional>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace qm {

class FakeScoringResults : public ScoringResults {
public:
    // Dereferenced when a board is created, so it must not be null by then, and the environment
    // has to remain alive while this pointer is in use.
    const ScoringEnv* env = nullptr;  // the boards' environment; set before boards are made
    int sortOrder = 1;
    int sectionFilter = 0;
    bool mitchell = false;
    BasicScoring basicScoringMethod = BasicScoring::kMatchPoints;
    int currentSession = 1;
    std::set<std::pair<int, bool>> competitors;          // (number, ew) made sure to exist
    std::vector<std::tuple<int, bool, int, int>> poles;  // (number, ew, session, pole)

    int SortOrder() const override { return sortOrder; }
    int SectionFilter() const override { return sectionFilter; }
    bool Mitchell() const override { return mitchell; }
    BasicScoring BasicScoringMethod() const override { return basicScoringMethod; }
    void MakeSureCompetitorExists(int number, bool ew) override
    {
        // Number 0 stands for no competitor and is not registered. Repeats are harmless because
        // the set keeps one entry per number and direction.
        if (number != 0)
            competitors.insert({number, ew});
    }
    // Every competitor a line named has results.
    bool RealResultsFor(int number, bool ew) const override { return competitors.count({number, ew}) > 0; }
    void SetCompetitorPole(int number, bool ew, int session, int pole) override
    {
        // Poles are appended, not replaced, so reporting the same competitor twice leaves two
        // entries in call order.
        if (competitors.count({number, ew}))
            poles.emplace_back(number, ew, session, pole);
    }
    cBoard* Board(int board, int box, int session, bool create) override
    {
        // Session 0 means the current session and is resolved before the key is built, so both
        // spellings reach the same board. NewBoard does no such translation and uses the session
        // as given.
        if (session == 0)
            session = currentSession;
        auto it = boards_.find(BoardKey(board, box, session));
        if (it != boards_.end())
            return it->second.get();
        return create ? &NewBoard(board, box, session) : nullptr;
    }
    cBoard& NewBoard(int board, int box, int session) override
    {
        auto& slot = boards_[BoardKey(board, box, session)];
        // An existing board is returned as it stands, with its contents kept; a new one is made
        // just for an empty slot.
        if (!slot)
            slot = std::make_unique<cBoard>(*env, static_cast<qint16>(board), static_cast<qint16>(box),
                                            static_cast<qint16>(session));
        return *slot;
    }
    std::vector<std::pair<int, int>> MaxBoardNos(int session) const override
    {
        if (session == 0)
            session = currentSession;
        std::map<int, int> highest;
        // Goes by the boards' own fields, not their keys. A box starts at 0 when first seen, so
        // boards 3 and 7 in box 1 and board 4 in box 2 give (1, 7) and (2, 4), in ascending box
        // order. A session without boards gives an empty list.
        for (const auto& [key, board] : boards_)
            if (board->SessionNo == session)
                highest[board->boxNo] = std::max<int>(highest[board->boxNo], board->boardNo);
        return {highest.begin(), highest.end()};
    }
    int BoardCount() const { return static_cast<int>(boards_.size()); }

    // What the boards posted, and the points a competitor answers, by (number, ew, board).
    struct Posted {
        qint16 resultType = 0;
        double points = 0;
        int opponent = 0;
        int comparisons = 0;
        qint32 difference = 0;
    };
    std::map<std::tuple<int, bool, int>, Posted> scoreCard;
    std::map<std::tuple<int, bool, int>, double> ownPoints;
    void UpdateScoreCard(int number, bool ew, int board, qint16 resultType, double points, int opponent,
                         int comparisons, qint32 pointsDifference, int pole) override
    {
        // A later post for the same number, direction and board replaces the earlier one.
        if (number != 0)
            scoreCard[{number, ew, board}] = Posted{resultType, points, opponent, comparisons, pointsDifference};
        // A pole of 0 means none to report. Others are filed under the current session, since the
        // call carries no session of its own.
        if (pole != 0)
            SetCompetitorPole(number, ew, currentSession, pole);
    }
    std::optional<double> CompetitorPoints(int number, bool ew, int board) const override
    {
        auto it = ownPoints.find({number, ew, board});
        // No entry is reported as no value, which differs from a stored score of 0.
        if (it == ownPoints.end())
            return std::nullopt;
        return it->second;
    }

    int impMethod = 2;
    int extremesToIgnore = 1;
    bool roundAggregate = false;
    std::map<std::tuple<int, bool, int>, int> opponents;  // (number, ew, board) -> team
    std::vector<std::pair<QString, int>> anomalies;       // (text, seriousness) in order
    int IMPCalculationMethod() const override { return impMethod; }
    int ExtremesToIgnore() const override { return extremesToIgnore; }
    bool RoundAggregateAverages() const override { return roundAggregate; }
    void SetOpponents(int number, bool ew, int board, int opposingTeam) override
    {
        if (number != 0)
            opponents[{number, ew, board}] = opposingTeam;
    }
    void AddAnomaly(const QString& text, int seriousness) override { anomalies.emplace_back(text, seriousness); }

private:
    // Boards are held by pointer, so references and pointers given out by Board and NewBoard stay
    // valid as more boards are added.
    std::map<QString, std::unique_ptr<cBoard>> boards_;
};

struct FakeScoringDesk : ScoringDesk {
    // Not owned, and handed back as it is: null until a test sets it, after which the list must
    // outlive its use through the desk.
    ExpectedResults* expected = nullptr;  // set for a wireless session

    ExpectedResults* ExpectedResultList() override { return expected; }
};

}  // namespace qm
