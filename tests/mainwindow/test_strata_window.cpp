// Competition > Strata from the main window: the event is made stratified, every
// known player is listed with a stratum, a player without one is given the default
// at once, and OK stores the picked strata.

#include "MainFixture.h"

#include "program/mainwindow/windows/MainWindow.h"
#include "program/names/windows/StrataWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace qm {
namespace {

class StrataWindowTest : public ::testing::Test {
protected:
    StrataWindowTest()
    {
        auto f = std::make_unique<FakeResultsFiles>();
        window.state().files = std::move(f);
    }
    ~StrataWindowTest() override { t.prompter.verifyDone(); }

    // Three named pairs; pair 2's first player is already in stratum B.
    void NamePairs()
    {
        for (int pair = 1; pair <= 3; ++pair)
            program.Event()
                .result.MakeSureCompetitorExists(pair, false)
                ->CompetitorName(QStringLiteral("Ann %1 & Bob %1").arg(pair));
        Pair(2)->Player1Stratum = 2;
    }
    CompetitorPtr Pair(int number) { return program.Event().result.GetCompetitor(number, false); }
    static QStringList StrataShown(const frmStrata& d)
    {
        QStringList shown;
        for (int row = 0; row < d.StratumList->rowCount(); ++row)
            shown << d.StratumList->item(row, 2)->text();
        return shown;
    }
    // Lets the window arrange itself, then types the stratum's letter on the row.
    static void PickOnRow(frmStrata& d, int row, const QString& letter)
    {
        QApplication::processEvents();
        d.StratumList->setCurrentCell(row, 1);
        ASSERT_TRUE(d.cbInputBox->isVisibleTo(&d));
        QKeyEvent press(QEvent::KeyPress, letter.at(0).unicode(), Qt::NoModifier, letter);
        QApplication::sendEvent(d.cbInputBox, &press);
    }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

TEST_F(StrataWindowTest, OKStoresThePickedStratumOfEachPlayer)
{
    ASSERT_TRUE(window.StartUp({}));
    NamePairs();
    t.prompter.expect("Competition Not Stratified",
                      "Competition is not currently stratified. Would you like to switch to stratified results?",
                      MsgAnswer::OK);
    QStringList shown;
    t.dialogs.on<frmStrata>(QStringLiteral("frmStrata"), [&](frmStrata& d) {
        shown = StrataShown(d);
        PickOnRow(d, 3, QStringLiteral("C"));  // pair 2's second player
        d.OK->click();
        return d.result();
    });
    window.action(QStringLiteral("mnuCompStrata"))->trigger();
    EXPECT_TRUE(program.Event().competition.Stratified());
    EXPECT_EQ(shown, (QStringList{"A", "A", "B", "A", "A", "A"}));
    EXPECT_EQ(Pair(2)->Stratum(false), 2);
    EXPECT_EQ(Pair(2)->Stratum(true), 3);
    EXPECT_EQ(Pair(1)->Stratum(false), 1);
}

TEST_F(StrataWindowTest, CancelKeepsOnlyTheDefaultsGivenWhileFilling)
{
    ASSERT_TRUE(window.StartUp({}));
    NamePairs();
    program.Event().competition.SetStratified(true);
    t.dialogs.on<frmStrata>(QStringLiteral("frmStrata"), [&](frmStrata& d) {
        EXPECT_EQ(d.StratumList->horizontalHeaderItem(1)->text(), QStringLiteral("Names"));
        PickOnRow(d, 3, QStringLiteral("D"));
        EXPECT_EQ(d.StratumList->item(3, 2)->text(), QStringLiteral("D"));
        d.Cancel->click();
        return d.result();
    });
    window.action(QStringLiteral("mnuCompStrata"))->trigger();
    EXPECT_EQ(Pair(1)->Player1Stratum, 1);  // was 0: given the default on listing
    EXPECT_EQ(Pair(2)->Player2Stratum, 1);
    EXPECT_EQ(Pair(2)->Player1Stratum, 2);
}

TEST_F(StrataWindowTest, WithNobodyKnownTheWindowIsNotShown)
{
    ASSERT_TRUE(window.StartUp({}));
    program.Event().competition.SetStratified(true);
    t.prompter.expect("Competitor names not known.", MsgAnswer::OK);
    window.action(QStringLiteral("mnuCompStrata"))->trigger();
    EXPECT_TRUE(t.dialogs.runs().empty());
}

}  // namespace
}  // namespace qm
