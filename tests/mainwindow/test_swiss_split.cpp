// Splitting a Swiss pairs event into sections from the main window, with the
// numbering-scheme dialog and the sections window driven by clicks: the field the
// event has is divided between the sections, each table keeping its pairs and
// boards, and a field that cannot be divided is refused with nothing changed.

#include "SetupFixture.h"
#include "StartedWindowFixture.h"

#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/competition/windows/NumberingSchemeWindow.h"
#include "program/competition/windows/SectionsWindow.h"
#include "program/files/ResultsFile.h"
#include "program/entry/windows/EnterResultsWindow.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/TestResults.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/movements/WizardSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace qm {
namespace {

// One section's row in the sections window: letter, movement, competitors.
using SectionRow = QStringList;

class SwissSplit : public StartedWindowFixture {
protected:
    // A one-section Swiss pairs event of the wizard's making, named as the wizard names it.
    std::shared_ptr<cMovement> Field(const SwissWizardSettings& swiss, bool unique)
    {
        EventModel& event = program.Event();
        Competition().SetUniqueNumbersAcrossSections(unique);
        WizardSettings settings;
        settings.Choice = WizardChoice::SwissPairs;
        settings.Swiss = swiss;
        auto field = std::make_shared<cMovement>(
            MovementContext{&Competition(), &program.registry, &window.state(), &event.env});
        field->InitialiseFromWizard(1, settings);
        field->SetMovementName(QString::number(swiss.Tables) + QStringLiteral(" table Swiss")
                               + (swiss.Triple ? QStringLiteral(" with triple") : QString()));
        Competition().SetMovement(1, 1, field);
        window.state().CompetitionFormatChange();
        window.state().SetSectionDependentMenus();
        window.state().SetMovementDependentMenus();
        window.Refresh();
        return field;
    }

    void AnswerScheme(bool unique)
    {
        t.dialogs.on<frmNumberingScheme>("frmNumberingScheme", [unique](frmNumberingScheme& scheme) {
            QTest::mouseClick(unique ? scheme.oUnique : scheme.oNonUnique, Qt::LeftButton);
            QTest::mouseClick(scheme.OK, Qt::LeftButton);
            return scheme.result();
        });
    }

    // The sections window notes its rows, runs `act` (if any), then OK or Cancel.
    void CloseSections(bool ok, const std::function<void(frmSections&)>& act = {})
    {
        t.dialogs.on<frmSections>("frmSections", [this, ok, act](frmSections& sections) {
            sections.show();
            if (act)
                act(sections);
            rows.clear();
            QTreeWidget* list = sections.SectionList;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows.push_back(
                    {list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1), list->topLevelItem(i)->text(2)});
            QTest::mouseClick(ok ? sections.OK : sections.Cancel, Qt::LeftButton);
            return sections.result();
        });
    }

    // A right click below the rows and "&Add another section".
    static void AddFromTheWindow(frmSections& sections)
    {
        sections.ShowPopup = [](QMenu& menu, const QPoint&) {
            if (auto* add = menu.findChild<QAction*>(QStringLiteral("mnuNHAdd")))
                add->trigger();
        };
        QTreeWidget* list = sections.SectionList;
        sections.ListClicked(Qt::RightButton, QPoint(4, list->viewport()->height() - 2));
    }

    int SchemesAsked() const
    {
        return static_cast<int>(
            std::count_if(t.dialogs.runs().begin(), t.dialogs.runs().end(),
                          [](const DialogRun& run) { return run.className == "frmNumberingScheme"; }));
    }

    const cMovement& Section(int k)
    {
        const auto* movement = dynamic_cast<const cMovement*>(Competition().GetMovement(k, 1).get());
        EXPECT_NE(movement, nullptr) << k;
        return *movement;
    }

    // Every table of the section plays the boards, from the box, that table
    // firstTable + t - 1 of the field played, with the same pairs.
    static void ExpectTablesOf(const cMovement& section, const cMovement& field, int firstTable)
    {
        for (int table = 1; table <= section.MaxTableNo(); ++table) {
            const int was = firstTable + table - 1;
            SCOPED_TRACE(QStringLiteral("table %1, was %2").arg(table).arg(was).toStdString());
            EXPECT_EQ(section.BoxNoAtTable(table), field.BoxNoAtTable(was));
            for (int round = 1; round <= field.RoundsAtTable(was); ++round)
                EXPECT_EQ(section.BoardsAtTable(table, round).items(), field.BoardsAtTable(was, round).items());
            EXPECT_EQ(section.BoardMovementInstructions(table).isEmpty(),
                      field.BoardMovementInstructions(was).isEmpty());
        }
    }

    QByteArray Saved() { return WriteResultsFile(program.Event(), 38, window.state().Commands().Services()); }

    std::vector<SectionRow> rows;
};

SwissWizardSettings Swiss(int tables, int boardsPerMatch)
{
    SwissWizardSettings s;
    s.Tables = tables;
    s.BoardsPerMatch = boardsPerMatch;
    s.GroupSize = tables;
    return s;
}

// Tables in groups whose boards pass round the group during the match.
SwissWizardSettings Circulating(int tables, int boardsPerMatch, int group)
{
    SwissWizardSettings s = Swiss(tables, boardsPerMatch);
    s.GroupSize = group;
    s.SkipOwnBoards = true;
    return s;
}

struct SplitCase {
    const char* name;
    SwissWizardSettings swiss;
    bool unique;
    int tablesA;
    int tablesB;
    std::vector<SectionRow> rows;
    // The competitor numbers (within the section when numbered by letter) at the NS
    // seat of table 1 and the EW seat of the last table of section B.
    int firstNSOfB;
    int lastEWOfB;
};

std::vector<SplitCase> SplitCases()
{
    SwissWizardSettings triple = Swiss(7, 6);
    triple.Triple = true;
    // Eight tables in groups of two taking different sets from one box of 24.
    SwissWizardSettings oneBox = Swiss(8, 8);
    oneBox.Usage = SwissBoardUsage::SingleBox;
    oneBox.GroupSize = 2;
    return {
        {"even tables, unique numbers",
         Swiss(6, 4),
         true,
         3,
         3,
         {{"A", "3 table Swiss", "1-6"}, {"B", "3 table Swiss", "7-12"}},
         7,
         12},
        {"odd tables, section letters",
         Swiss(7, 4),
         false,
         4,
         3,
         {{"A", "4 table Swiss", "A1-8"}, {"B", "3 table Swiss", "B1-6"}},
         1,
         6},
        {"triple table, unique numbers",
         triple,
         true,
         4,
         3,
         {{"A", "4 table Swiss", "1-8"}, {"B", "3 table Swiss with triple", "9-15"}},
         9,
         14},
        {"boards circulating in groups, section letters",
         Circulating(10, 20, 5),
         false,
         5,
         5,
         {{"A", "5 table Swiss", "A1-10"}, {"B", "5 table Swiss", "B1-10"}},
         1,
         10},
        {"groups from one box, unique numbers",
         oneBox,
         true,
         4,
         4,
         {{"A", "4 table Swiss", "1-8"}, {"B", "4 table Swiss", "9-16"}},
         9,
         16},
    };
}

// "Split into sections", the scheme chosen and OK in the sections window: the window
// already shows the field divided, and each section is a Swiss pairs movement of its
// share of the tables, with the boards per match and the boards each table had.
TEST_F(SwissSplit, SplittingDividesTheFieldBetweenTheSections)
{
    for (const SplitCase& c : SplitCases()) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<cMovement> field = Field(c.swiss, c.unique);
        const std::shared_ptr<cMovement> before = field->CloneMovement();
        AnswerScheme(c.unique);
        CloseSections(true);
        Trigger("mnuGoMultiSection");

        ASSERT_EQ(Competition().NumberOfSections(1), 2);
        EXPECT_EQ(Competition().UniqueNumbersAcrossSections(), c.unique);
        EXPECT_EQ(rows, c.rows);
        const cMovement& a = Section(1);
        const cMovement& b = Section(2);
        EXPECT_EQ(a.MaxTableNo(), c.tablesA);
        EXPECT_EQ(b.MaxTableNo(), c.tablesB);
        for (const cMovement* section : {&a, &b}) {
            EXPECT_TRUE(section->IsSwissPairs());
            EXPECT_EQ(section->TotalBoards(), before->TotalBoards());
            EXPECT_EQ(section->RoundsOnCard(), before->RoundsOnCard());
        }
        EXPECT_FALSE(a.usesSwissTriples());
        EXPECT_EQ(b.usesSwissTriples(), c.swiss.Triple);
        ExpectTablesOf(a, *before, 1);
        ExpectTablesOf(b, *before, c.tablesA + 1);
        EXPECT_EQ(a.NSAtTable(1, 1, false), 1);
        EXPECT_EQ(b.NSAtTable(1, 1, false), c.firstNSOfB);
        EXPECT_EQ(b.EWAtTable(c.tablesB, 1, false), c.lastEWOfB);
        EXPECT_EQ(field->MaxTableNo(), c.swiss.Tables) << "the field's own movement is left as it was";

        // Back to one section for the next case.
        Competition().DeleteSectionsAfter(1, 1);
    }
}

// The circulating boards of a group move with it: section B's tables pass their
// boards round their own group just as section A's do.
TEST_F(SwissSplit, AGroupOfCirculatingBoardsKeepsItsCodes)
{
    Field(Circulating(10, 20, 5), true);
    AnswerScheme(true);
    CloseSections(true);
    Trigger("mnuGoMultiSection");
    ASSERT_EQ(Competition().NumberOfSections(1), 2);
    for (int k = 1; k <= 2; ++k) {
        ASSERT_EQ(Section(k).MaxTableNo(), 5) << k;
        QStringList codes;
        for (int table = 1; table <= 5; ++table)
            codes << Section(k).Table(table).BoardInstructions;
        EXPECT_EQ(codes, (QStringList{"#5", "#1", "#2", "#3", "#4"})) << k;
        EXPECT_EQ(Section(k).TotalBoards(), 20) << "each half's match is still its group's five sets";
    }
}

struct RefusalCase {
    const char* name;
    SwissWizardSettings swiss;
    const char* says;
};

// A field too small for two Swiss sections, or one whose boards pass between the
// halves during the match, is refused before the scheme is asked; nothing changes.
TEST_F(SwissSplit, AFieldThatCannotBeDividedIsRefused)
{
    const std::vector<RefusalCase> cases{
        {"three tables", Swiss(3, 4), "A Swiss pairs field of 3 tables is too small to split"},
        {"a group cut in two", Circulating(12, 12, 4), "cannot be split after table 6"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<cMovement> field = Field(c.swiss, true);
        const QByteArray saved = Saved();
        t.prompter.expect("Split into sections", c.says, MsgAnswer::OK);
        Trigger("mnuGoMultiSection");
        t.prompter.verifyDone();
        EXPECT_EQ(SchemesAsked(), 0);
        EXPECT_EQ(Competition().NumberOfSections(1), 1);
        EXPECT_EQ(Competition().GetMovement(1, 1), field);
        EXPECT_EQ(Saved(), saved);
    }
}

// Cancel in the sections window gives the field back to section A: the event is
// saved byte for byte as it was before the split.
TEST_F(SwissSplit, CancelLeavesTheEventAsItWas)
{
    for (const bool unique : {true, false}) {
        SCOPED_TRACE(unique ? "unique numbers" : "section letters");
        const std::shared_ptr<cMovement> field = Field(Swiss(7, 6), true);
        const QByteArray saved = Saved();
        AnswerScheme(unique);
        CloseSections(false);
        Trigger("mnuGoMultiSection");
        EXPECT_EQ(rows.size(), 2u) << "the window showed the split";
        EXPECT_EQ(Competition().NumberOfSections(1), 1);
        EXPECT_EQ(Competition().GetMovement(1, 1), field);
        EXPECT_TRUE(Competition().UniqueNumbersAcrossSections());
        EXPECT_EQ(Saved(), saved);
    }
}

// Names typed for the field stay with their pairs: numbers unique across sections
// keep every pair's number, while section letters would give the pairs that move
// new numbers, so that split is refused and the scheme put back.
TEST_F(SwissSplit, NamesStayWithTheirPairs)
{
    Field(Swiss(6, 4), true);
    for (int pair = 1; pair <= 12; ++pair)
        program.Event()
            .result.MakeSureCompetitorExists(pair, false)
            ->CompetitorName(QStringLiteral("Pair %1").arg(pair));

    AnswerScheme(false);
    t.prompter.expect("Split into sections", "Names have already been entered for pairs that would move",
                      MsgAnswer::OK);
    Trigger("mnuGoMultiSection");
    t.prompter.verifyDone();
    EXPECT_EQ(Competition().NumberOfSections(1), 1);
    EXPECT_TRUE(Competition().UniqueNumbersAcrossSections());

    AnswerScheme(true);
    CloseSections(true);
    Trigger("mnuGoMultiSection");
    ASSERT_EQ(Competition().NumberOfSections(1), 2);
    const cMovement& b = Section(2);
    EXPECT_EQ(b.NSAtTable(1, 1, false), 7);
    EXPECT_EQ(b.EWAtTable(3, 1, false), 12);
    for (int pair = 1; pair <= 12; ++pair) {
        const CompetitorPtr named = program.Event().result.GetCompetitor(pair, false);
        ASSERT_NE(named, nullptr) << pair;
        EXPECT_EQ(named->Name(false, false, false), QStringLiteral("Pair %1").arg(pair));
        EXPECT_EQ(Competition().GetPlayersSection(pair, 1), pair <= 6 ? 1 : 2) << pair;
    }
}

// Results already entered in the session were played by the field as one section.
TEST_F(SwissSplit, ResultsInTheSessionRefuseTheSplit)
{
    Field(Swiss(6, 4), true);
    const std::array<qint16, 2> played{award::kPlayed, award::kPlayed};
    cBoard& board = BoardOf(*program.Event().result.Board(1, 0, 1, true));
    ASSERT_EQ(board.AddScore(1, 2, 420, "4S= N", played, false, 0, 0, 1, "SA"), boardcode::kStored);
    t.prompter.expect("Split into sections", "Results have already been entered in this session", MsgAnswer::OK);
    Trigger("mnuGoMultiSection");
    EXPECT_EQ(SchemesAsked(), 0);
    EXPECT_EQ(Competition().NumberOfSections(1), 1);
}

// The sections window's own "Add another section" divides the field the same way,
// and refuses a field too small in its own box.
TEST_F(SwissSplit, TheSectionsWindowAddsAHalfOfTheField)
{
    Field(Swiss(6, 4), true);
    CloseSections(true, AddFromTheWindow);
    Trigger("mnuCompSections");
    ASSERT_EQ(Competition().NumberOfSections(1), 2);
    EXPECT_EQ(rows, (std::vector<SectionRow>{{"A", "3 table Swiss", "1-6"}, {"B", "3 table Swiss", "7-12"}}));
    EXPECT_EQ(Section(2).NSAtTable(1, 1, false), 7);

    Competition().DeleteSectionsAfter(1, 1);
    const std::shared_ptr<cMovement> small = Field(Swiss(3, 4), true);
    t.prompter.expect("Add section failed", "too small to split", MsgAnswer::OK);
    CloseSections(true, AddFromTheWindow);
    Trigger("mnuCompSections");
    EXPECT_EQ(Competition().NumberOfSections(1), 1);
    EXPECT_EQ(Competition().GetMovement(1, 1), small);
}

// A Swiss pairs event whose second match was split into sections, saved and read
// back: More Scores opens result entry on the split match, with the pairs of each
// section where the split put them.
TEST_F(SwissSplit, ASplitMatchTakesScoresAfterTheEventIsReadBack)
{
    Field(Swiss(6, 4), true);
    program.random = std::make_unique<SeededRandomSource>(20121215);
    Trigger("mnuCreateTestResults");
    QTest::mouseClick(window.scoreUpButton(), Qt::LeftButton);
    CloseSections(true);
    Trigger("mnuNewSession");
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    AnswerScheme(true);
    CloseSections(true);
    Trigger("mnuGoMultiSection");
    ASSERT_EQ(Competition().NumberOfSections(2), 2);
    const int eastWestOfB = dynamic_cast<const cMovement&>(*Competition().GetMovement(2, 2)).EWAtTable(3, 1, false);

    window.state().files.reset();
    const QString path = t.root() + QStringLiteral("/split.prs");
    SaveResultsFile(path, program.Event(), 38, window.state().Commands().Services());
    ASSERT_TRUE(window.state().Files().ReadResultsFromFile(path));
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    ASSERT_EQ(Competition().NumberOfSections(2), 2);
    ASSERT_EQ(program.Event().result.CurrentSession(), 2);
    EXPECT_EQ(dynamic_cast<const cMovement&>(*Competition().GetMovement(2, 2)).EWAtTable(3, 1, false), eastWestOfB);

    Trigger("mnuBoardInput");
    const QWidgetList shown = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](QWidget* w) {
        return dynamic_cast<EnterResultsWindow*>(w) && w->isVisible();
    })) << "result entry is open";
}

}  // namespace
}  // namespace qm
