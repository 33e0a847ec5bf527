// The players' national numbers window opened from the main window's Tools menu: the
// number box moving with Enter and Up, Escape keeping it open, the Yes/No list chosen
// by key, OK writing the numbers and flags back, and a right click's look-up.
#include "tests/mainwindow/MainFixture.h"

#include "platform/ui/DialogRunner.h"
#include "program/exports/windows/PlayerEBUNosWindow.h"
#include "program/names/windows/GetEBUNoWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace qm {
namespace {

class PlayerNumbersWindowTest : public ::testing::Test {
protected:
    PlayerNumbersWindowTest() { t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0))); }
    ~PlayerNumbersWindowTest() override { t.prompter.verifyDone(); }

    // Pairs 1 and 2 played, named, without numbers.
    void Pairs()
    {
        for (int n = 1; n <= 2; ++n) {
            CompetitorPtr c = program.Event().result.MakeSureCompetitorExists(n, false);
            c->SetPole(1, 1);
            c->Player1Name = QStringLiteral("Ann Lee%1").arg(n);
            c->Player2Name = QStringLiteral("Bob Ray%1").arg(n);
        }
    }
    CompetitorPtr Pair(int n) { return program.Event().result.MakeSureCompetitorExists(n, false); }
    void Open(std::function<int(QDialog&)> handler)
    {
        t.dialogs.on(QStringLiteral("frmPlayerEBUNos"), std::move(handler));
        window.action(QStringLiteral("mnuCheckEBU"))->trigger();
        ASSERT_FALSE(t.dialogs.runs().empty());
    }
    // The open editor of that name (a closed one waits to be deleted).
    template <class Editor>
    static Editor* Open(QDialog& d, const char* name)
    {
        for (Editor* editor : d.findChildren<Editor*>(QString::fromLatin1(name)))
            if (editor->isVisible())
                return editor;
        return nullptr;
    }
    static QLineEdit* InputBox(QDialog& d) { return Open<QLineEdit>(d, "InputBox"); }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

TEST_F(PlayerNumbersWindowTest, TheNumberBoxMovesWithEnterAndUpAndOKStoresNumbersAndRates)
{
    ASSERT_TRUE(window.StartUp({}));
    Pairs();
    program.Event().competition.IsRateable = true;
    program.registry.SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 1);
    Open([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Players' EBU membership nos.");
        d.show();
        auto* grid = d.findChild<QTableWidget*>(QStringLiteral("MemberEBUNos"));
        EXPECT_EQ(grid->horizontalHeaderItem(grid->columnCount() - 1)->text(), "Rate");
        const int number = grid->columnCount() - 2;
        EXPECT_EQ(grid->horizontalHeaderItem(number)->text(), "EBU Number");
        grid->setCurrentCell(0, number);
        QLineEdit* box = InputBox(d);
        EXPECT_NE(box, nullptr);
        if (!box)
            return d.result();
        QTest::keyClicks(box, QStringLiteral("123456"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->item(0, number)->text(), "123456");
        box = InputBox(d);
        QTest::keyClicks(box, QStringLiteral("77"));
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(grid->currentRow(), 1);
        EXPECT_EQ(grid->item(1, number)->text(), "77");
        EXPECT_EQ(InputBox(d), box) << "Escape keeps the box open";
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(grid->currentRow(), 0);
        grid->setCurrentCell(0, number + 1);
        auto* rates = Open<QListWidget>(d, "lbRateOptions");
        EXPECT_NE(rates, nullptr);
        if (rates)
            QTest::keyClick(rates, Qt::Key_N);
        EXPECT_EQ(grid->item(0, number + 1)->text(), "No");
        d.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        return d.result();
    });
    EXPECT_EQ(Pair(1)->Player1NationalNumber, "123456");
    EXPECT_EQ(Pair(1)->Player2NationalNumber, "77");
    EXPECT_FALSE(Pair(1)->RatePlayer1);
    EXPECT_TRUE(Pair(1)->RatePlayer2);
}

TEST_F(PlayerNumbersWindowTest, ARightClickLooksTheRowsPlayerUpAndCancelKeepsTheCompetitors)
{
    ASSERT_TRUE(window.StartUp({}));
    Pairs();
    fakes.membership->SetDatabaseMode(true);
    fakes.membership->Add(101, QStringLiteral("Ann Lee2"), QStringLiteral("555"));
    fakes.membership->Add(102, QStringLiteral("Ann Lee2"), QStringLiteral("556"));
    QString competitor;  // the clicked row's
    t.dialogs.on(QStringLiteral("frmGetEBUNo"), [&competitor](QDialog& d) {
        auto& lookup = static_cast<frmGetEBUNo&>(d);
        EXPECT_EQ(lookup.tbSurname->text(), "Lee2");
        // Headed by the row's competitor, not by the text of the cell clicked (its name).
        EXPECT_EQ(lookup.Heading->text(), QStringLiteral("Pair ") + competitor + QStringLiteral(": Ann Lee2"));
        lookup.EBUNumber = QStringLiteral("556");
        return int(QDialog::Accepted);
    });
    Open([&competitor](QDialog& d) {
        d.show();
        auto* grid = d.findChild<QTableWidget*>(QStringLiteral("MemberEBUNos"));
        const int number = 3;
        EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Club Member");
        competitor = grid->item(2, 0)->text();
        EXPECT_FALSE(competitor.isEmpty());
        const QRect cell = grid->visualItemRect(grid->item(2, 1));
        emit grid->customContextMenuRequested(cell.center());
        EXPECT_EQ(grid->item(2, number)->text(), "556");
        d.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
        return d.result();
    });
    EXPECT_TRUE(Pair(2)->Player1NationalNumber.isEmpty());
}

}  // namespace
}  // namespace qm
