// The Movement menu: loading a card for sections, its total boards, refusals,
// the barometer question, cancelling, making a card and who can stack boards.

#include "SetupFixture.h"

#include "platform/Files.h"
#include "program/competition/CompetitorMap.h"
#include "program/scoring/Adjustments.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qm {
namespace {

// A 3-table Mitchell card; with total, its total of 24 boards.
QByteArray MitchellCard(bool total)
{
    return QByteArray("Pairs Movement\r\n3-Table Mitchell\r\n\r\nExtended Vn 6\r\n 3 ;;")
           + (total ? "Tot=24;" : "")
           + "Grp=0\r\n1,1,4/2,1,6/3,1,5;#3;#1N;#2E\r\n2,2,5/3,2,4/1,2,6;#1;#2N;#3E\r\n"
             "3,3,6/1,3,5/2,3,4;#2;#3N;#1E\r\n\r\n";
}

class MovementMenu : public SetupWithFakes {
protected:
    void TearDown() override { t.files.verifyDone(); }

    MovementCommands& Commands() { return state.Movements(); }

    // Saves a movement as a card and queues its name for the next file dialog.
    QString Card(const cMovement& movement, const QString& name = QStringLiteral("card.movement"))
    {
        const QString path = Path(Folder::Documents) + QStringLiteral("/") + name;
        movement.SaveAsMovementFile(path, t.prompter);
        t.files.answer(path);
        return path;
    }
};

TEST_F(MovementMenu, OneSectionTakesTheCardWithoutAChooser)
{
    CardFile(MitchellCard(true));
    int rescores = 0;
    QObject::connect(&program.notifier, &EventNotifier::scoringWanted, [&] { ++rescores; });
    Commands().Load();
    EXPECT_TRUE(sections->captions.isEmpty());
    ASSERT_NE(Event().competition.GetMovement(1, 1), nullptr);
    EXPECT_TRUE(Event().competition.GetMovement(1, 1)->IsFullMovement());
    EXPECT_TRUE(state.ResultsChangedSinceSave);
    EXPECT_TRUE(Item("mnuMoveWho").enabled);
    EXPECT_EQ(rescores, 1);
    EXPECT_EQ(std::dynamic_pointer_cast<cMovement>(Event().competition.GetMovement(1, 1))->TotalBoards(), 24);
}

// A pairs card of one round, table t playing set t: as many sets as tables.
QByteArray OneRoundCard(int tables)
{
    QByteArray card =
        QByteArray("Pairs Movement\r\nOne round\r\n\r\nExtended Vn 6\r\n ") + QByteArray::number(tables) + " \r\n";
    for (int t = 1; t <= tables; ++t)
        card += QByteArray::number(t) + "," + QByteArray::number(t) + "," + QByteArray::number(tables + t) + "\r\n";
    return card;
}

struct UntotalledCase {
    const char* name;
    // The card of the first session; none: the card below is loaded in the first.
    QByteArray previous;
    QByteArray card;
    int total;
};

class UntotalledCards : public MovementMenu, public testing::WithParamInterface<UntotalledCase> {};

// A card that does not give its total takes 26 boards in the first session (6 in
// Swiss pairs), and in a later session the count it allows nearest to the previous
// session's total, ties to the larger.
TEST_P(UntotalledCards, TakeTheSessionsDefaultTotal)
{
    const UntotalledCase& c = GetParam();
    int session = 1;
    if (!c.previous.isEmpty()) {
        CardFile(c.previous, QStringLiteral("previous.movement"));
        Run("mnuMoveLoad");
        const auto* previous = dynamic_cast<const cMovement*>(Event().competition.GetMovement(1, 1).get());
        ASSERT_NE(previous, nullptr);
        ASSERT_EQ(previous->TotalBoards(), 24);
        // The second session starts with a copy of the first's movement.
        Event().competition.MakeSureSectionExists(2, 1);
        Event().competition.SetMovement(1, 2, previous->Clone());
        Event().result.SetCurrentSession(2);
        Settle();
        session = 2;
    }
    CardFile(c.card);
    Run("mnuMoveLoad");
    const auto* loaded = dynamic_cast<const cMovement*>(Event().competition.GetMovement(1, session).get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->TotalBoards(), c.total);
}

INSTANTIATE_TEST_SUITE_P(Totals, UntotalledCards,
                         testing::Values(UntotalledCase{"FirstSessionTwoSets", {}, OneRoundCard(2), 26},
                                         // Three equal sets take 26 as 8 each.
                                         UntotalledCase{"FirstSessionThreeSets", {}, MitchellCard(false), 24},
                                         UntotalledCase{"FirstSessionSwiss", {}, SwissCard(), 6},
                                         // Counts 9, 18, 27, 36: 27 is nearer to 24 than 18.
                                         UntotalledCase{"NineSetsAfter24", MitchellCard(true), OneRoundCard(9), 27},
                                         // Counts 5, 10, 15, 20, 25: 25 is nearer.
                                         UntotalledCase{"FiveSetsAfter24", MitchellCard(true), OneRoundCard(5), 25},
                                         // Counts 16, 32: as near as each other, the larger.
                                         UntotalledCase{"SixteenSetsAfter24", MitchellCard(true), OneRoundCard(16), 32},
                                         // Counts 8, 16, 24: 24 is kept.
                                         UntotalledCase{"EightSetsAfter24", MitchellCard(true), OneRoundCard(8), 24}),
                         [](const testing::TestParamInfo<UntotalledCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MovementMenu, SeveralSectionsAskWhichTakeTheCard)
{
    Cards({2});
    const MovementPtr first = Event().competition.GetMovement(1, 1);
    const MovementPtr second = Event().competition.GetMovement(2, 1);
    auto card = Mitchell();
    card->SetMovementName("Two tables");

    // Cancelled: nothing assigned.
    sections->several = {std::nullopt};
    std::shared_ptr<cMovement> movement = card;
    EXPECT_FALSE(Commands().AssignMovementToSections(movement));
    EXPECT_EQ(sections->captions, QStringList{"Two tables"});
    // Every section unticked: done, and nothing changed.
    sections->several = {cIntegerList{}};
    EXPECT_TRUE(Commands().AssignMovementToSections(movement));
    EXPECT_EQ(Event().competition.GetMovement(1, 1), first);
    EXPECT_EQ(Event().competition.GetMovement(2, 1), second);
    EXPECT_FALSE(state.ResultsChangedSinceSave);

    sections->several = {Sections({2})};
    EXPECT_TRUE(Commands().AssignMovementToSections(movement));
    EXPECT_EQ(Event().competition.GetMovement(1, 1), first);
    EXPECT_EQ(Event().competition.GetMovement(2, 1), card);
    EXPECT_TRUE(state.ResultsChangedSinceSave);
}

// One card chosen for several sections gives each section a movement of its own:
// a movement knows its section, and its missing pairs are that section's.
TEST_F(MovementMenu, ACardForSeveralSectionsGivesEachItsOwnMovement)
{
    Cards({2});
    std::shared_ptr<cMovement> movement = Mitchell();
    movement->SetMovementName("Two tables");
    sections->several = {Sections({1, 2})};
    ASSERT_TRUE(Commands().AssignMovementToSections(movement));
    const cCompetition& competition = Event().competition;
    const auto a = std::dynamic_pointer_cast<cMovement>(competition.GetMovement(1, 1));
    const auto b = std::dynamic_pointer_cast<cMovement>(competition.GetMovement(2, 1));
    ASSERT_TRUE(a && b);
    ASSERT_NE(a.get(), b.get());
    EXPECT_EQ(a->SectionNo(), 1);
    EXPECT_EQ(b->SectionNo(), 2);
    EXPECT_EQ(a->MovementName(), "Two tables");
    EXPECT_EQ(b->MovementName(), "Two tables");
    EXPECT_TRUE(a->Details(false, false).contains("NS=A1 EW=A4")) << a->Details(false, false).toStdString();

    std::vector<int> seated;
    for (const cCompetitorID& id : competition.CompetitorsInMovement(1, 0))
        seated.push_back(id.SectionAndNumber());
    std::sort(seated.begin(), seated.end());
    EXPECT_EQ(seated, (std::vector<int>{1, 2, 3, 4, 5, 6, 1001, 1002, 1003, 1004, 1005, 1006}));

    a->MissingPlayer(3, false, false);
    EXPECT_TRUE(a->IsMissing(3, false));
    EXPECT_FALSE(b->IsMissing(3, false)) << "section B's pair 3 still plays";
}

struct TotalCase {
    std::vector<int> counts;
    int previous;
    int total;
};

class NearestTotals : public testing::TestWithParam<TotalCase> {};

TEST_P(NearestTotals, KeepTheNearestCountTiesToTheLarger)
{
    cIntegerList counts;
    for (int c : GetParam().counts)
        counts.Add(static_cast<qint16>(c));
    EXPECT_EQ(cMovement::NearestTotal(counts, GetParam().previous), GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(Counts, NearestTotals,
                         testing::Values(TotalCase{{18, 27, 36}, 24, 27}, TotalCase{{20, 28}, 24, 28},
                                         TotalCase{{12, 16}, 24, 24}, TotalCase{{24, 30}, 24, 24},
                                         TotalCase{{26, 40}, 24, 26}, TotalCase{{10, 23, 30}, 24, 23}));

TEST_F(MovementMenu, AScoreSheetCardIsRefusedInTwoSections)
{
    EnterResults();
    auto sheet =
        std::make_shared<cMovement>(MovementContext{&Event().competition, &program.registry, &state, &Event().env});
    sheet->InitialiseFromCurrentResult();
    Card(*sheet);
    // One section, one session: taken.
    auto taken = Commands().PromptForNewMovement();
    ASSERT_NE(taken, nullptr);
    EXPECT_FALSE(taken->IsFullMovement());

    Cards({2});
    t.files.answer(Path(Folder::Documents) + QStringLiteral("/card.movement"));
    t.prompter.expect("Invalid Movement", "You cannot use score sheet only movement cards", MsgAnswer::OK);
    EXPECT_EQ(Commands().PromptForNewMovement(), nullptr);
}

TEST_F(MovementMenu, AnUnreadableCardIsShownUnderItsTitle)
{
    const QString path = Path(Folder::Documents) + "/broken.movement";
    ASSERT_NO_THROW(WriteFileAtomically(path, QByteArray("not a card\r\n")));
    t.files.answer(path);
    t.prompter.expect("Error Reading Movement", "", MsgAnswer::OK);
    EXPECT_EQ(Commands().PromptForNewMovement(), nullptr);
    // A cancelled dialog asks nothing more.
    t.files.answer("");
    EXPECT_EQ(Commands().PromptForNewMovement(), nullptr);
}

TEST_F(MovementMenu, ABarometerCardSwitchesBarometerEntryOn)
{
    auto barometer = Mitchell();
    barometer->Barometer = true;
    std::shared_ptr<cMovement> movement = barometer;
    t.prompter.expect("Barometer Data Entry", "Barometer data entry has been automatically selected", MsgAnswer::OK);
    EXPECT_TRUE(Commands().AssignMovementToSections(movement));
    EXPECT_TRUE(Event().competition.BarometerEntryOrder);

    // A card not marked barometer asks; No keeps barometer entry.
    movement = Mitchell();
    t.prompter.expect("Barometer Data Entry", "Would you like to cancel Barometer data entry order?", MsgAnswer::No);
    EXPECT_TRUE(Commands().AssignMovementToSections(movement));
    EXPECT_TRUE(Event().competition.BarometerEntryOrder);
    movement = Mitchell();
    t.prompter.expect("Barometer Data Entry", "", MsgAnswer::Yes);
    EXPECT_TRUE(Commands().AssignMovementToSections(movement));
    EXPECT_FALSE(Event().competition.BarometerEntryOrder);
}

TEST_F(MovementMenu, AConnectedWirelessSessionGuardsEarlierSessionsAndCancel)
{
    Cards({1});
    fakes.wireless->connected = true;
    t.prompter.expect("Cannot Cancel Movement",
                      "You cannot cancel the movement when you have an active wireless scoring session.",
                      MsgAnswer::OK);
    Commands().Cancel();
    EXPECT_NE(Event().competition.GetMovement(1, 1), nullptr);
    fakes.wireless->connected = false;
    Commands().Cancel();
    EXPECT_EQ(Event().competition.GetMovement(1, 1), nullptr);
    EXPECT_FALSE(Item("mnuMoveWho").enabled);

    Cards({1, 1});
    fakes.wireless->connected = true;
    Event().result.SetCurrentSession(1);
    t.prompter.expect("Cannot change this session", "only the latest session's movement can be changed", MsgAnswer::OK);
    Commands().Load();
    Event().result.SetCurrentSession(2);
    EXPECT_TRUE(Commands().CheckOKForNewMovement());
}

TEST_F(MovementMenu, WhoCanStackBoardsListsEachSetOnce)
{
    // A three-table Mitchell of three sets and a fourth set that only table 1 plays, in a fourth round.
    auto m =
        std::make_shared<cMovement>(MovementContext{&Event().competition, &program.registry, &state, &Event().env});
    MovementBuilder b(*m);
    for (int r = 1; r <= 3; ++r)
        for (int t = 1; t <= 3; ++t)
            b.Slot(t, {.set = 1 + (t + r - 2) % 3, .ns = t, .ew = 4 + ((t - r) % 3 + 3) % 3});
    b.Slot(1, {.set = 4, .ns = 1, .ew = 6});
    Event().competition.SetMovement(1, 1, m);

    m->BuildBoardSetGroups(12);
    m->MakeBoardRangeTable();
    EXPECT_EQ(Commands().WhoCanStackBoardsText(),
              " Boards 1-3 is played by everyone\r\n Boards 4-6 is played by everyone\r\n"
              " Boards 7-9 is played by everyone\r\n Boards 10-12 not played by: 4,5,2,3\r\n");
    m->BuildBoardSetGroups(4);
    m->MakeBoardRangeTable();
    EXPECT_EQ(Commands().WhoCanStackBoardsText(),
              " Board 1 is played by everyone\r\n Board 2 is played by everyone\r\n"
              " Board 3 is played by everyone\r\n Board 4 not played by: 4,5,2,3\r\n");

    t.prompter.expect("Quillmark", " Board 4 not played by: 4,5,2,3", MsgAnswer::OK);
    Commands().WhoCanStackBoards();
}

TEST_F(MovementMenu, ReplacingACardWithResultsMapsItsCompetitors)
{
    Cards({1});
    EnterResults();
    EventModel& e = Event();
    e.Adjustments()->AddOrUpdate(-1, adjustkind::kTotal, *e.result.MakeSureCompetitorExists(3, false), false, 0, 1, 2,
                                 QString());
    e.Adjustments()->AddOrUpdate(-1, adjustkind::kTotal, *e.result.MakeSureCompetitorExists(1, false), false, 0, 1, 2,
                                 QString());
    int rescores = 0;
    QObject::connect(&program.notifier, &EventNotifier::scoringWanted, [&] { ++rescores; });
    // In review, the director leaves pair 3 without a number in the new movement.
    dialogs->reviewMap = [](cCompetitorMap& map, int section) {
        EXPECT_EQ(section, 1);
        std::optional<cCompetitorID> none;
        map.ForceMapping(cCompetitorID(3, false, false), none);
    };
    std::shared_ptr<cMovement> movement = Mitchell();
    EXPECT_TRUE(Commands().AssignMovementToSections(movement));
    EXPECT_EQ(dialogs->mapsShown, 1);
    for (int board = 1; board <= 2; ++board)
        EXPECT_EQ(e.result.Board(board, 0, 1, false)->ScoreLines(0), 1) << board;
    EXPECT_EQ(e.adjustments.Count(), 1);
    EXPECT_EQ(rescores, 1);

    // The same card again changes nothing to map.
    EXPECT_TRUE(Commands().AssignMovementToSections(movement));
    EXPECT_EQ(dialogs->mapsShown, 1);
}

TEST_F(MovementMenu, MakeSavesAScoreSheetCardOfTheResults)
{
    EventModel& e = Event();
    EnterResults();
    // Without the boards per set there is no card to make.
    e.competition.SetDefaultBoardsPerSet(0);
    t.prompter.expect("Failed to make movement", "", MsgAnswer::OK);
    Commands().Make();
    e.competition.SetDefaultBoardsPerSet(1);
    // Cancelled name: nothing saved, nothing asked.
    Commands().Make();

    dialogs->names = {QStringLiteral("Tuesday")};
    const QString path = Path(Folder::Documents) + "/made.movement";
    t.files.answer(path);
    Commands().Make();
    auto read = std::make_shared<cMovement>(MovementContext{&e.competition, &program.registry, &state, &e.env});
    read->ReadMovementFile(path, t.prompter);
    EXPECT_EQ(read->MovementName(), "Tuesday");
    EXPECT_FALSE(read->IsFullMovement());
    EXPECT_EQ(e.competition.GetMovement(1, 1), nullptr);
}

// The results file holds each section's movement, its missing rounds and missing pairs
// and the sections of each session: a command that changes them, confirmed, leaves the
// results to be saved (and auto-saved); cancelled, it leaves them as they were.
TEST_F(MovementMenu, EveryConfirmedChangeOfTheMovementsIsMarkedForSaving)
{
    Cards({1});
    EnterResults();
    Settle();
    ExpectMarkedForSaving(state, "missing rounds cancelled", false, [&] { Run("mnuMoveIncomplete"); });
    dialogs->missingRounds = {true};
    ExpectMarkedForSaving(state, "missing rounds", true, [&] { Run("mnuMoveIncomplete"); });
    ExpectMarkedForSaving(state, "missing pair cancelled", false, [&] { Run("mnuMoveMissing"); });
    dialogs->missingCompetitors = {true};
    ExpectMarkedForSaving(state, "missing pair", true, [&] { Run("mnuMoveMissing"); });
    dialogs->schemes = {true};
    sections->reviews = {cIntegerList{}};
    ExpectMarkedForSaving(state, "split into sections", true, [&] { Run("mnuGoMultiSection"); });
    ASSERT_EQ(Event().competition.NumberOfSections(1), 2);
    sections->duringReview = [&] { Event().competition.AddNewSection(1); };
    sections->reviews = {cIntegerList{}};
    ExpectMarkedForSaving(state, "a section added in the sections window", true, [&] { Run("mnuViewSections"); });
    sections->duringReview = nullptr;
    sections->reviews = {std::nullopt};
    ExpectMarkedForSaving(state, "the sections window closed unchanged", false, [&] { Run("mnuViewSections"); });
}

}  // namespace
}  // namespace qm
