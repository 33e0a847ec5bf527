// Line twins: one result reached by each road a result comes in by (typed in its
// forms, an award, a weighted set, the Score Calculator, a merged results file, the
// tables' terminals, the app's folder), onto a line that holds nothing and over a line
// that holds another result, leaves the event the same: every output the command
// registry names, and the saved results file, agree byte for byte. In a pairs event,
// an individual and a teams event.

#include "SetupFixture.h"
#include "TwinHarness.h"
#include "TwinOutputs.h"
#include "TwinSectionsFixture.h"
#include "TwoSectionEvening.h"

#include "program/entry/AwardsEntry.h"
#include "program/entry/EntryController.h"
#include "program/entry/ScoreCalculation.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/foundation/TypeOptions.h"
#include "program/mainwindow/FileCommands.h"
#include "program/scoring/WeightedScores.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/WirelessSession.h"
#include "tests/support/FakeTrickpostApp.h"
#include "tests/wireless/WirelessSessionFixture.h"
#include "wirelessdb/Tabulink.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace qm {
namespace {

// The event the line is in.
enum class Kind { Pairs, Individual, Teams };

const char* Describe(Kind kind)
{
    switch (kind) {
    case Kind::Pairs:
        return "a pairs event";
    case Kind::Individual:
        return "an individual";
    case Kind::Teams:
        return "a teams event";
    }
    return "";
}

// The line every road reaches: the first board table 1 plays in the first round, with
// the competitors the movement seats there (South and West only in an individual).
struct TheLine {
    int board = 0;
    int box = 0;
    int ns = 0;
    int ew = 0;
    int south = 0;
    int west = 0;
};

// What the weighted road's set holds: 60% of four spades made by North, 40% of three
// no trumps made by North.
void FillTheSet(cWeightedScores& set)
{
    set.ClearArray();
    set.SetPercent(1, 60);
    set.SetResult(1, QStringLiteral("4S= N"), 420);
    set.SetResult(2, QStringLiteral("3NT= N"), 400);
}

// The weighted scores window: it fills the seat's set as a director would.
class FillingWeightedScores : public WeightedScoresOpener {
public:
    bool EditWeightedScores(int, const std::array<qint16, 4>&, int, const std::array<int, 4>&,
                            cWeightedScores& set) override
    {
        FillTheSet(set);
        return true;
    }
};

// The awards window over its model: opened on the text typed, the boxes typed as
// told (none: as they open), then OK.
class TypingAwards : public AwardsDialog {
public:
    explicit TypingAwards(EventModel*& event) : event_(event) {}
    std::array<QString, 2> boxes;  // empty: left as the box opens
    bool AskAwards(int board, const QString& description, int ns, int ew, int south, int west, cScoreLine& line,
                   std::array<qint16, 4>& codes) override
    {
        AwardsEntry awards(event_->competition, event_->result);
        awards.Initialise(board, description, ns, ew, south, west, line);
        for (int i = 0; i < 2; ++i) {
            if (boxes[static_cast<size_t>(i)].isNull())
                continue;
            awards.boxes[static_cast<size_t>(i)].SetText(boxes[static_cast<size_t>(i)]);
            awards.BoxChanged(i);
            awards.BoxCommitted(i);
        }
        FillingWeightedScores weighted;
        if (!awards.OK(weighted))
            return false;
        codes = awards.AwardsArray();
        return true;
    }

private:
    EventModel*& event_;
};

// The entry window's controls; "?" opens the Score Calculator, whose buttons make four
// spades by North, just made.
class CalculatorEntryView : public EntryView {
public:
    bool Visible() const override { return true; }
    void FocusEditor() override {}
    void FocusBoardBox() override {}
    void OpenScoreCalculator(EditBox& editor, qint16&) override
    {
        CalculatorContract contract;
        PresetFromCell(contract, editor.Text());
        contract.level = 4;
        contract.suit = 3;
        contract.declarer = 0;
        contract.outcome = QStringLiteral("=");
        const CalculatorScore score = ScoreCalculatorContract(contract);
        ASSERT_TRUE(score.ok) << score.message.toStdString();
        editor.SetText(score.contractAndResult);
    }
    void HideWindow() override {}
};

// What the line holds before a road reaches it.
enum class Before { Nothing, Played, Weighted, Swapped, Awarded };

const char* Describe(Before before)
{
    switch (before) {
    case Before::Nothing:
        return "onto a new line";
    case Before::Played:
        return "over a played result";
    case Before::Weighted:
        return "over a weighted award";
    case Before::Swapped:
        return "over a result stored with the pairs the other way round";
    case Before::Awarded:
        return "over a percentage award";
    }
    return "";
}

class TwinLines : public SetupWithFakes {
public:
    using MainStateTest::Event;
    using MainStateTest::program;
    using MainStateTest::state;
    using MainStateTest::t;

    // The real results files: a merge reads one.
    TwinLines() { state.files.reset(); }

    void SetUp() override
    {
        SetupWithFakes::SetUp();
        outputs.Register();
    }

    // The event of the kind with its movement and nothing played: a three-table
    // Mitchell of six boards, a two-table individual of eight players over six rounds,
    // or five teams of four in match play; and the line the roads reach.
    void BuildShape()
    {
        program.NewEvent();
        if (kind == Kind::Teams) {
            FiveTeamsDrawn(Event(), program.registry, &state);
        } else if (kind == Kind::Individual) {
            Event().competition.SetFormat(true, false, 0, 0);
            Event().competition.SetUniqueNumbersAcrossSections(false);
            Event().competition.MakeSureSectionExists(1, 1);
            Event().competition.SetMovement(1, 1, TwoTableIndividual(Event(), program.registry, &state));
        } else {
            Cards({1});
        }
        if (kind != Kind::Teams)
            Event().result.SetScoring(scoring);
        Settle();
        const auto& movement = dynamic_cast<const cMovement&>(*Event().competition.GetMovement(1, 1));
        line.board = movement.BoardsAtTable(1, 1).Smallest(0);
        line.box = movement.BoxNoAtTable(1);
        line.ns = movement.NSAtTable(1, 1, false);
        line.ew = movement.EWAtTable(1, 1, false);
        if (kind == Kind::Individual) {
            line.south = movement.SAtTable(1, 1, false);
            line.west = movement.WAtTable(1, 1, false);
        }
        ASSERT_GE(line.board, 1);
    }

    // The event of the kind, every line played and the competitors named, but the
    // line the roads reach, which holds what before says.
    void BuildEvent(Before before)
    {
        BuildShape();
        SeededRandomSource random(132);
        BoardLineStore store;
        TestResultsGenerator generator(Event(), store, random);
        generator.CreateTestResults(1, 1);
        generator.NameCompetitors();
        cBoard& board = Board();
        ASSERT_EQ(AddToLine(board, kDeleteRequest, QString(), {}), boardcode::kStored);
        if (before == Before::Played) {
            ASSERT_EQ(AddToLine(board, 100, QStringLiteral("2H*-1 E"), {award::kPlayed, award::kPlayed}),
                      boardcode::kStored);
        } else if (before == Before::Swapped) {
            const std::array<qint16, 2> played{award::kPlayed, award::kPlayed};
            ASSERT_EQ(board.AddScore(line.ew, line.ns, -100, QStringLiteral("2H*-1 W"), played, true, line.west,
                                     line.south, 0, kLeadNoChange),
                      boardcode::kStored);
        } else if (before == Before::Awarded) {
            ASSERT_EQ(AddToLine(board, nsscore::kAwarded, QStringLiteral("A70%/30%"),
                                {award::kPercentZero + 70, award::kPercentZero + 30}),
                      boardcode::kStored);
        } else if (before == Before::Weighted) {
            ASSERT_EQ(AddToLine(board, nsscore::kAwarded, QStringLiteral("AW"),
                                {award::kWeightedFirst, award::kWeightedFirst}),
                      boardcode::kStored);
            cWeightedScores& set = board.FindScoreObject(line.ns, line.ew, line.south, line.west)
                                       ->GetOrCreateWeightedScoresForAward(award::kWeightedFirst, line.board);
            set.ClearArray();
            set.SetPercent(1, 50);
            set.SetResult(1, QStringLiteral("1C= S"), 70);
            set.SetResult(2, QStringLiteral("2D*-3 S"), -500);
        }
        event = &Event();
    }

    // The line's competitors given the score, its text and the awards of its two sides.
    qint32 AddToLine(cBoard& board, qint16 score, const QString& text, std::array<qint16, 2> codes,
                     const QString& lead = kLeadNoChange)
    {
        return board.AddScore(line.ns, line.ew, score, text, codes, true, line.south, line.west, 0, lead);
    }

    void Award(const char* typed, std::array<QString, 2> boxes = {})
    {
        awards.boxes = boxes;
        TypeInto(&EntryColumns::ResultCol, QString::fromLatin1(typed));
    }

    cBoard& Board() { return BoardOf(*Event().result.Board(line.board, line.box, 1, true)); }

    // ---- The entry window's roads ----

    EntryController& OpenEntry()
    {
        EntryServices s;
        s.competition = &Event().competition;
        s.result = &Event().result;
        s.env = &Event().env;
        s.scoreText = Event().scoreText.get();
        s.registry = &program.registry;
        s.beeper = &t.beeper;
        s.notifier = &program.notifier;
        s.view = &view;
        s.awards = &awards;
        entry = std::make_unique<EntryController>(s);
        entry->Load();
        entry->Initialise(0);
        entry->SetBoardNo(line.board, false);
        return *entry;
    }

    // The row of the line: stored, or offered by the movement.
    int LineRow() const
    {
        for (size_t i = 0; i < entry->Lines.size(); ++i)
            if (entry->Lines[i].OriginalNS == QString::number(line.ns)
                && entry->Lines[i].OriginalEW == QString::number(line.ew))
                return static_cast<int>(i) + 1;
        ADD_FAILURE() << "the entry window shows no line " << line.ns << " v " << line.ew;
        return 1;
    }

    void Type(const QString& text)
    {
        entry->editor.SetText(text);
        entry->editor.SetSelection(static_cast<int>(text.size()), 0);
        entry->EditorTextChanged();
    }
    void Key(int key)
    {
        entry->KeyDown(key, Qt::NoModifier, EntryFocus::Editor);
        entry->KeyUp(key, Qt::NoModifier, EntryFocus::Editor);
    }

    // Types the text into the line's cell of the column and presses Enter, as the
    // director does; the line is stored.
    void TypeInto(int EntryColumns::*column, const QString& text)
    {
        EntryController& e = entry ? *entry : OpenEntry();
        e.GoToCell(LineRow(), e.columns.*column);
        Type(text);
        Key(Qt::Key_Return);
        EXPECT_EQ(e.ErrorMessage, QString());
    }

    // ---- The terminals' road ----

    // A wireless session over the event, started with no server of its own: the
    // results already held go into its database as the session begins.
    WirelessSession& StartWireless(bool app = false)
    {
        terminals = std::make_unique<TestWirelessHost>();
        terminals->event = &Event();
        terminals->defaultFolder = t.root() + QStringLiteral("/bws");
        terminals->options.UseBridgemate = false;
        terminals->options.UseAndroidTrickpost = app;
        wireless = std::make_unique<WirelessSession>(
            *terminals, WirelessServices{t.prompter, program.trace, t.settings, t.clock, program.registry,
                                         t.app->folders(), t.launcher, program.notifier});
        wireless->SetDefaultFolder(terminals->defaultFolder);
        terminals->session = wireless.get();
        wireless->SetServerHost(std::make_unique<FakeServerHost>());
        wireless->SetSeatmock(std::make_unique<RecordingSeatmock>());
        wireless->StartNewSession();
        EXPECT_TRUE(wireless->Connected());
        return *wireless;
    }

    // ---- Merging ----

    // A results file of the same event holding only the line, four spades made by
    // North with the ace of spades led.
    void WriteFileToMerge()
    {
        BuildShape();
        ASSERT_EQ(
            AddToLine(Board(), 420, QStringLiteral("4S= N"), {award::kPlayed, award::kPlayed}, QStringLiteral("SA")),
            boardcode::kStored);
        SaveResultsFile(MergePath(), Event(), kResultsFileVersion, state.Commands().Services());
    }
    QString MergePath() const { return t.root() + QStringLiteral("/merge.prs"); }

    // ---- Comparing ----

    // Every output of the registry, and the results file as saved.
    std::map<QString, OutputParts> Outputs()
    {
        std::map<QString, OutputParts> written;
        for (const QString& item : state.Menus.commands.ItemsWithOutput())
            written[item] = WriteOutput(state.Menus.commands, item);
        const QString path = t.root() + QStringLiteral("/twin.prs");
        SaveResultsFile(path, Event(), kResultsFileVersion, state.Commands().Services());
        QFile saved(path);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        // In lines of 32 bytes, so that a difference names its place.
        const QByteArray bytes = saved.readAll();
        QStringList lines;
        for (qsizetype at = 0; at < bytes.size(); at += 32)
            lines << QStringLiteral("%1: ").arg(at) + QString::fromLatin1(bytes.mid(at, 32).toHex(' '));
        written[QStringLiteral("the results file")][QStringLiteral("bytes")] = lines.join(u'\n');
        return written;
    }

    static std::string Differences(const std::map<QString, OutputParts>& first,
                                   const std::map<QString, OutputParts>& second)
    {
        std::string text;
        const TwinMapping same = [](const QString& s) { return s; };
        for (const auto& [item, parts] : first) {
            const auto other = second.find(item);
            const QStringList found =
                TwinDifferences(parts, other == second.end() ? OutputParts() : other->second, same);
            if (!found.isEmpty())
                text += item.toStdString() + ":\n  " + found.join(QStringLiteral("\n  ")).toStdString() + "\n";
        }
        return text;
    }

    TwinOutputCommands outputs{program, state};
    Kind kind = Kind::Pairs;
    TheLine line;
    // How a pairs event or an individual is scored.
    ScoringMethod scoring = ScoringMethod::kMatchPoints;
    EventModel* event = nullptr;
    std::unique_ptr<TestWirelessHost> terminals;
    std::unique_ptr<WirelessSession> wireless;
    CalculatorEntryView view;
    TypingAwards awards{event};
    std::unique_ptr<EntryController> entry;
};

// One road to the line's result: ready runs before the event is built (a file to
// merge), reach on the built event.
struct Road {
    const char* name;
    std::function<void(TwinLines&)> reach;
    std::function<void(TwinLines&)> ready = {};
};

// The states a line is reached from: onto a new line first, whose outputs the others
// are held to. The default run reaches the line from the richest one only; the long
// run (scripts/test -L long) from each.
const std::vector<Before> kQuickStarts{Before::Nothing, Before::Weighted};
const std::vector<Before> kEveryStart{Before::Nothing, Before::Played, Before::Weighted, Before::Swapped,
                                      Before::Awarded};

class LineRoads : public TwinLines {
public:
    // Reaches the line by each road from each start, and holds every output to the one
    // the road gives onto a new line.
    void ExpectEveryStartAgrees(const std::vector<Road>& roads, const std::vector<Before>& starts)
    {
        for (const Road& road : roads)
            ExpectEveryStartAgrees(road, starts);
    }
    void ExpectEveryStartAgrees(const Road& road, const std::vector<Before>& starts)
    {
        SCOPED_TRACE(Describe(kind));
        SCOPED_TRACE(road.name);
        std::optional<std::map<QString, OutputParts>> onNewLine;
        for (const Before before : starts) {
            SCOPED_TRACE(Describe(before));
            if (road.ready)
                road.ready(*this);
            BuildEvent(before);
            road.reach(*this);
            entry.reset();
            if (wireless)
                wireless->StopTrickpostExchange();
            wireless.reset();
            const ScoreLinePtr stored = Board().FindScoreObject(line.ns, line.ew, line.south, line.west);
            ASSERT_TRUE(stored && !stored->IsNew) << "the road stored no line";
            std::map<QString, OutputParts> outputs = Outputs();
            if (!onNewLine)
                onNewLine = std::move(outputs);
            else
                EXPECT_EQ(Differences(*onNewLine, outputs), "");
        }
    }
};

// The results typed into a line's cells: four spades made by North, or its score.
std::vector<Road> TypedRoads()
{
    return {
        {"contract, lead and tricks",
         [](TwinLines& f) {
             cCompTypeRegSettings settings(f.program.registry, f.Event().result.CurrentCompType());
             settings.WriteThroughUpdates = true;
             settings.ExtendedOption("SL", true);
             f.TypeInto(&EntryColumns::ResultCol, QStringLiteral("4SN="));
             f.TypeInto(&EntryColumns::LeadCol, QStringLiteral("SA"));
             settings.ExtendedOption("SL", false);
         }},
        {"digits only",
         [](TwinLines& f) {
             SetTypeOptions(f.program.registry, f.Event().result.CurrentCompType(), kPureNumericResults,
                            kPureNumericResults);
             f.TypeInto(&EntryColumns::ResultCol, QStringLiteral("44810"));
             SetTypeOptions(f.program.registry, f.Event().result.CurrentCompType(), kPureNumericResults, 0);
         }},
        {"a score", [](TwinLines& f) { f.TypeInto(&EntryColumns::NSScoreCol, QStringLiteral("420")); }},
        {"the Score Calculator",
         [](TwinLines& f) {
             EntryController& e = f.OpenEntry();
             e.GoToCell(f.LineRow(), e.columns.ResultCol);
             f.Type(QStringLiteral("4"));
             f.Key(Qt::Key_Question);
             f.Key(Qt::Key_Return);
             EXPECT_EQ(e.ErrorMessage, QString());
         }},
    };
}

// The awards typed into a line's result cell and the awards window.
std::vector<Road> AwardRoads()
{
    return {
        {"an award", [](TwinLines& f) { f.Award("A+"); }},
        {"a percentage award", [](TwinLines& f) { f.Award("A60%/40%"); }},
        {"a weighted set",
         [](TwinLines& f) {
             f.Award("A", {QStringLiteral("W"), QString()});
         }},
    };
}

// The roads from outside the entry window, and the director's overrule of a line.
std::vector<Road> OutsideRoads()
{
    return {
        {"the terminals' poll",
         [](TwinLines& f) {
             WirelessSession& session = f.StartWireless();
             session.Link().SetResultEx(1, 1, 1, 1, static_cast<qint16>(f.line.board), static_cast<qint16>(f.line.ns),
                                        static_cast<qint16>(f.line.ew), 0, QStringLiteral("N"), QStringLiteral("4S"),
                                        QStringLiteral("="), QStringLiteral("SA"));
             session.ProcessResults();
         }},
        {"the app's folder",
         [](TwinLines& f) {
             WirelessSession& session = f.StartWireless(true);
             ASSERT_NE(session.Trickpost(), nullptr);
             FakeTrickpostApp app(session.Trickpost()->SharedFolder(), session.Trickpost()->CompetitionID());
             const TheLine& l = f.line;
             app.sendResult(QString::number(l.board), QStringLiteral("1:1:1:%1:%2:%3:%4:%5:4S:N:=:SA")
                                                          .arg(l.board)
                                                          .arg(l.ns)
                                                          .arg(l.ew)
                                                          .arg(l.south)
                                                          .arg(l.west));
             session.ProcessResults();
         }},
        {"a score typed, then overruled by the director",
         [](TwinLines& f) {
             f.TypeInto(&EntryColumns::ResultCol, QStringLiteral("4SN="));
             const CompetitorPtr pair = f.Event().result.MakeSureCompetitorExists(f.line.ns, false);
             f.Event().adjustments.AddOrUpdate(1, adjustkind::kOverrule, *pair, false, f.line.board, 1, 3,
                                               QStringLiteral("Slow play"));
         }},
        {"a merged results file",
         [](TwinLines& f) {
             f.t.files.answer(f.MergePath());
             EXPECT_TRUE(f.state.Commands().Merge());
         },
         [](TwinLines& f) { f.WriteFileToMerge(); }},
    };
}

TEST_F(LineRoads, TypedInTheEntryWindow)
{
    ExpectEveryStartAgrees(TypedRoads(), kQuickStarts);
}

TEST_F(LineRoads, AwardedInTheEntryWindow)
{
    ExpectEveryStartAgrees(AwardRoads(), kQuickStarts);
}

TEST_F(LineRoads, FromOutsideTheEntryWindow)
{
    ExpectEveryStartAgrees(OutsideRoads(), kQuickStarts);
}

// Every road there is.
std::vector<Road> EveryRoad()
{
    std::vector<Road> roads;
    for (const auto& some : {TypedRoads(), AwardRoads(), OutsideRoads()})
        roads.insert(roads.end(), some.begin(), some.end());
    return roads;
}

// The roads of EveryRoad named.
std::vector<Road> Roads(std::initializer_list<const char*> names)
{
    std::vector<Road> roads;
    for (const Road& road : EveryRoad())
        if (std::any_of(names.begin(), names.end(),
                        [&road](const char* name) { return std::strcmp(name, road.name) == 0; }))
            roads.push_back(road);
    EXPECT_EQ(roads.size(), names.size());
    return roads;
}

// An individual and a teams event from a weighted award: a weighted set over an
// individual's four seats, and a teams event's result from the terminals; every road
// from every start is the long run.
TEST_F(LineRoads, InAnIndividualAndATeamsEvent)
{
    kind = Kind::Individual;
    ExpectEveryStartAgrees(Roads({"a weighted set"}), kQuickStarts);
    kind = Kind::Teams;
    ExpectEveryStartAgrees(Roads({"the terminals' poll"}), kQuickStarts);
}

// Every road from every start, in a pairs event and an individual at match points and
// in IMPs, and in a teams event: the long run.
TEST_F(LineRoads, DISABLED_EveryRoadFromEveryStart)
{
    for (const Kind each : {Kind::Pairs, Kind::Individual, Kind::Teams}) {
        kind = each;
        // A teams event numbers its North-South and East-West pairs apart: the pairs of
        // the line the other way round are two other pairs, whose line is another line.
        std::vector<Before> starts = kEveryStart;
        if (each == Kind::Teams)
            std::erase(starts, Before::Swapped);
        // A teams event is scored in IMPs whatever a pairs event would be.
        const std::vector<ScoringMethod> methods = each == Kind::Teams
                                                       ? std::vector{ScoringMethod::kImps}
                                                       : std::vector{ScoringMethod::kMatchPoints, ScoringMethod::kImps};
        for (const ScoringMethod method : methods) {
            SCOPED_TRACE(method == ScoringMethod::kImps ? "IMPs" : "match points");
            scoring = method;
            ExpectEveryStartAgrees(EveryRoad(), starts);
        }
    }
}

}  // namespace
}  // namespace qm
