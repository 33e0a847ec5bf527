#pragma once
// A real competition, results container, boards and adjustments list for the scoring
// run, with the neighbours it reaches (master points, teams, strata) as fakes.

#include "platform/Error.h"
#include "platform/Settings.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringDriver.h"
#include "tests/support/FakeMasterPoints.h"
#include "tests/support/FakeMovement.h"
#include "tests/support/Teams.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

struct FakeStrata : StrataInfo {
    int maxStratum = 3;
    std::map<int, int> stratumOf;  // by competitor number; 1 when not given
    std::map<int, int> counts;
    int MaxStratum() const override { return maxStratum; }
    int CompsInStratum(int stratum) const override
    {
        auto it = counts.find(stratum);
        return it == counts.end() ? 0 : it->second;
    }
    QString StratumDescription(int stratum) const override { return QStringLiteral("Stratum %1").arg(stratum); }
    void IncrementStratumCount(int stratum, int) override { ++counts[stratum]; }
    int StratumOf(cCompetitor& competitor) override
    {
        auto it = stratumOf.find(competitor.SectionAndNumber);
        return it == stratumOf.end() ? 1 : it->second;
    }
};

// A Mitchell section: North-South 1..tables stay, East-West tables+1.. move up a
// table and the sets move down one each round, boardsPerRound boards a set. With an
// even number of tables East-West skip a table before the middle round (round
// tables / 2 + 1), as clubs do, so no pair meets a set twice; every table plays
// every set, and each North-South pair meets the East-West pair of its own table
// number again in the last round instead of the pair half the tables away.
inline std::vector<FakeSeating> MitchellSeating(int tables, int boardsPerRound)
{
    std::vector<FakeSeating> seating;
    const int skipRound = tables % 2 == 0 ? tables / 2 + 1 : tables + 1;
    for (int round = 1; round <= tables; ++round)
        for (int table = 1; table <= tables; ++table) {
            const int set = ((table - round) % tables + tables) % tables + 1;
            const int moved = round - 1 + (round >= skipRound ? 1 : 0);
            seating.push_back(FakeSeating{table, round, table, tables + (table + moved - 1) % tables + 1,
                                          (set - 1) * boardsPerRound + 1, set * boardsPerRound});
        }
    return seating;
}

class DriverFixture : public ::testing::Test {
protected:
    DriverFixture()
    {
        env.competition = &competition;
        env.results = &result;
        env.prompter = &prompter;
        competition.AttachResults(&result);
        result.Clear(true);
    }
    ~DriverFixture() override { prompter.verifyDone(); }

    cBoard& Board(int number, int box = 0, int session = 1)
    {
        return BoardOf(*result.Board(number, box, session, true));
    }
    static void Add(cBoard& board, int ns, int ew, qint16 score)
    {
        static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
        ASSERT_EQ(board.AddScore(ns, ew, score, QString(), kPlayed, true, 0, 0, 0, QString()), boardcode::kStored);
    }
    static void Award(cBoard& board, int ns, int ew, qint16 nsAward, qint16 ewAward)
    {
        const std::array<qint16, 4> awards{nsAward, ewAward, award::kPlayed, award::kPlayed};
        ASSERT_EQ(board.AddScore(ns, ew, nsscore::kAwarded, QString(), awards, true, 0, 0, 0, QString()),
                  boardcode::kStored);
    }
    // Lines for pairs 1 v 101, 2 v 102, ... on a board.
    void Lines(int boardNo, int count, int session = 1)
    {
        cBoard& board = Board(boardNo, 0, session);
        for (int i = 1; i <= count; ++i)
            Add(board, i, 100 + i, static_cast<qint16>(i % 2 ? 420 : 450));
    }
    void AddSession()
    {
        SessionPtr session;
        competition.AddSession(session);
    }
    // A Mitchell movement for the section in the session, its tables in the box.
    std::shared_ptr<FakeMovement> Seat(int session, int section, int tables, int boardsPerRound, int box)
    {
        auto movement =
            std::make_shared<FakeMovement>(QStringLiteral("Mitchell"), MitchellSeating(tables, boardsPerRound));
        movement->competition = &competition;
        movement->boxForTables = box;
        competition.SetMovement(section, session, movement);
        return movement;
    }
    // A result on every board of every seating; score gives it (NS number, EW
    // number, board) and may skip a board by returning nothing.
    void Play(const FakeMovement& movement, int session, int section,
              const std::function<std::optional<qint16>(int, int, int)>& score)
    {
        const int offset = competition.UniqueNumbersAcrossSections() ? 0 : (section - 1) * 1000;
        for (const FakeSeating& s : movement.seating())
            for (int b = s.lowBoard; b <= s.highBoard; ++b)
                if (const std::optional<qint16> value = score(offset + s.ns, offset + s.ew, b))
                    Add(Board(b, movement.boxForTables, session), offset + s.ns, offset + s.ew, *value);
    }
    bool HasAnomaly(const QString& text, int seriousness) const
    {
        for (const AnomalyItem& item : anomalies.Items())
            if (item.text == text && item.seriousness == seriousness)
                return true;
        return false;
    }
    QStringList AnomalyTexts() const
    {
        QStringList texts;
        for (const AnomalyItem& item : anomalies.Items())
            texts << item.text;
        return texts;
    }
    cScoringDriver Driver()
    {
        ScoringDriverServices services;
        services.env = &env;
        services.results = &result;
        services.adjustments = &adjustments;
        services.masterPoints = &masterPoints;
        services.makeStrata = [this] { return strata; };
        return cScoringDriver(services);
    }

    ScriptedPrompter prompter;
    SettingsStore store;
    Registry registry{FolderMap::FromEnvironment(), store};
    cCompetition competition{CompetitionServices{&registry, nullptr}};
    ScoringEnv env;
    Anomalies anomalies;
    FakeMasterPoints masterPoints;
    std::shared_ptr<FakeStrata> strata = std::make_shared<FakeStrata>();
    cResult result{[this] {
        ResultServices services{&competition, &registry, ContainerBoardFactory(env)};
        services.anomalies = &anomalies;
        return services;
    }()};
    cAdjustments adjustments{result};
};

}  // namespace qm
