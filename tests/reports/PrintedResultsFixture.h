#pragma once
// A real competition, results container and boards printed on a recording surface
// with the default page measurements, the board report and the weighted scores
// faked.

#include "program/reports/PrintedResults.h"
#include "tests/reports/PrintFixture.h"
#include "tests/scoring/DriverFixture.h"

#include <memory>
#include <vector>

namespace qm {

// Names a line's sides by their numbers, East-West's four higher, followed by the
// names when it has them.
struct FakeBoardReport : PrintBoardReport {
    bool playerNames = false;
    QString names;
    bool IncludePlayerNames() const override { return playerNames; }
    QString NoAndName(const cBoard& board, int line, bool eastWest) const override
    {
        return QString::number(eastWest ? board.EWPair(line) + 4 : board.NSPair(line)) + names;
    }
};

struct FakeBoardReports : BoardReportMaker {
    int made = 0;
    QString names;  // every label's names; none without
    std::shared_ptr<PrintBoardReport> NewBoardReport() override
    {
        ++made;
        auto report = std::make_shared<FakeBoardReport>();
        report->playerNames = !names.isEmpty();
        report->names = names;
        return report;
    }
};

// Blocks of given heights that log where they are printed and print "block" there
// (nothing when they have no height).
struct FakeWeightedBlocks : WeightedScoreBlocks {
    PrintSurface* surface = nullptr;
    std::vector<int> heights;
    std::vector<std::pair<double, double>> printed;
    int Count() const override { return static_cast<int>(heights.size()); }
    int PrintReport(int index, double x, double y) override
    {
        const int height = heights.at(static_cast<size_t>(index));
        if (x == -1 && y == -1)
            return height;
        printed.emplace_back(x, y);
        if (surface && height > 0) {
            surface->SetCurrentX(x);
            surface->SetCurrentY(y);
            surface->Print(QStringLiteral("block"));
        }
        return height;
    }
};

struct FakePrintMasterPoints : PrintMasterPoints {
    QString level;
    bool show = false;
    QString MasterPointLevelDescription() const override { return level; }
    bool ShowMasterPoints() const override { return show; }
};

class PrintedResultsTest : public DriverFixture {
protected:
    PrintedResultsTest() { settings.measurements = DefaultMeasurements(); }

    std::unique_ptr<PrintedResults> Printed(const PrintChoices& choices = Choices())
    {
        const PrintSources sources{result, env, nullptr, masterPointLevel, boardReports, weighted};
        return std::make_unique<PrintedResults>(code, sources, choices, QStringLiteral("Arial"));
    }
    static PrintChoices Choices()
    {
        PrintChoices choices;
        choices.PageHeading = QStringLiteral("Pairs Result");
        return choices;
    }
    // A Mitchell section of tables, every board played at every table, scored.
    void ScoredMitchell(int tables, int boardsPerRound)
    {
        const auto movement = Seat(1, 1, tables, boardsPerRound, 0);
        Play(*movement, 1, 1, [](int ns, int ew, int board) -> std::optional<qint16> {
            return static_cast<qint16>(((ns * 7 + ew * 3 + board) % 5) * 10 + 100);
        });
        ASSERT_TRUE(Driver().ScoreUp());
    }

    // Seven tables, a board a round, pair 1's board 2 not played: board 2's six
    // lines are factored up to the top of seven, fractions of 10 and more among them.
    void ScoredWithBoardTwoShort()
    {
        const auto movement = Seat(1, 1, 7, 1, 0);
        Play(*movement, 1, 1, [](int ns, int ew, int board) -> std::optional<qint16> {
            if (ns == 1 && board == 2)
                return std::nullopt;
            return static_cast<qint16>(((ns * 7 + ew * 3 + board) % 5) * 10 + 100);
        });
        ASSERT_TRUE(Driver().ScoreUp());
    }

    PrintSettings settings;
    RecordingPrintSurface surface;
    PrintCode code{surface, settings};
    FakeBoardReports boardReports;
    FakeWeightedBlocks weighted;
    FakePrintMasterPoints masterPointLevel;
};

}  // namespace qm
