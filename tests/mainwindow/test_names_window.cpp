// An evening's names from the main window's "&Names" button, typed by keys and
// clicks in the real names window: a pair stored, one of its players typed again,
// and accented names, through the list, the competitors, the ranking and the
// results file saved and opened again.

#include "MainFixture.h"

#include "program/competition/Competitor.h"
#include "program/files/EventModel.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/foundation/ScoreCodes.h"
#include "program/mainwindow/FileCommands.h"
#include "program/mainwindow/MainPanes.h"
#include "program/reports/OutputSink.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "components/namepicker/NamePicker.h"
#include "program/names/windows/GetNamesWindow.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "tests/support/MovementBuilder.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace qm {
namespace {

// Each character as its own key press, with its text: accented letters included.
void TypeKeys(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

class NamesWindowTest : public ::testing::Test {
protected:
    NamesWindowTest()
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(19, 0)));
        window.state().files.reset();  // the real results-file commands
        EXPECT_TRUE(window.StartUp({}));
        ClubMembers& club = *fakes.membership;
        club.SetDatabaseMode(true);
        club.memory().fileName = QStringLiteral("ClubMembers.db");
        club.Add(1, QStringLiteral("Zed Member"), QString(), 50.0);
        // Three tables, North-South 1-3 against East-West 4-6, boards 1 and 2.
        cCompetition& c = Event().competition;
        auto m = std::make_shared<cMovement>(MovementContext{&c, &program.registry, &window.state(), &Event().env});
        MovementBuilder b(*m);
        for (int r = 1; r <= 3; ++r)
            for (int table = 1; table <= 3; ++table)
                b.Slot(table, {.set = 1 + (table + r - 2) % 3, .ns = table, .ew = 4 + ((table - r) % 3 + 3) % 3});
        m->BuildBoardSetGroups(6);
        m->MakeBoardRangeTable();
        c.SetMovement(1, 1, m);
        window.state().CompetitionFormatChange();
        window.state().SetMovementDependentMenus();
        window.Refresh();
        window.show();
    }
    ~NamesWindowTest() override { t.prompter.verifyDone(); }

    EventModel& Event() { return program.Event(); }

    // Opens the names window from the main window's button, lets `enter` type, then
    // presses Done (NS, then EW) as the director does.
    void InNamesWindow(const std::function<void(GetNames&)>& enter)
    {
        t.dialogs.on<GetNames>(QStringLiteral("GetNames"), [&](GetNames& w) {
            w.show();
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
            enter(w);
            QTest::mouseClick(w.Done, Qt::LeftButton);  // -> EW
            QTest::mouseClick(w.Done, Qt::LeftButton);
            return w.result();
        });
        ASSERT_TRUE(window.namesButton()->isEnabled());
        QTest::mouseClick(window.namesButton(), Qt::LeftButton);
    }
    // The lines of the North-South list as the names window shows them on opening.
    QStringList ListLines()
    {
        QStringList lines;
        InNamesWindow([&](GetNames& w) {
            for (int i = 0; i < w.Involved->count(); ++i)
                lines << w.Involved->item(i)->text();
        });
        return lines;
    }
    // A line of the list clicked, then one of its name boxes, whose text is replaced.
    void Retype(GetNames& w, int line, QLineEdit* box, const QString& name)
    {
        QListWidget* list = w.Involved;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(box, name);
        t.prompter.expect(QStringLiteral("Explicit name typed"), MsgAnswer::OK);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Pair 1's two players typed as visitors, Tab between, Enter after.
    void EnterPairOne(GetNames& w, const QString& first, const QString& second)
    {
        ASSERT_EQ(QApplication::focusWidget(), w.Names);
        TypeKeys(w.Names, first);
        QTest::keyClick(w.Names, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), w.Player2Name);
        TypeKeys(w.Player2Name, second);
        t.prompter.expect(QStringLiteral("Explicit name typed"), MsgAnswer::OK);
        t.prompter.expect(QStringLiteral("Explicit name typed"), MsgAnswer::OK);
        QTest::keyClick(w.Player2Name, Qt::Key_Return);
    }
    // The event saved under a new name, dropped, and opened again.
    void SaveAsAndOpen()
    {
        const QString path = t.root() + QStringLiteral("/evening.prs");
        t.files.answer(path);
        window.state().Commands().SaveAs();
        program.NewEvent();
        ASSERT_EQ(Event().result.GetCompetitor(1, false), nullptr);
        ASSERT_TRUE(window.state().Commands().OpenResultsFile(path));
    }
    CompetitorPtr PairOne() { return Event().result.GetCompetitor(1, false); }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

struct Reedit {
    const char* what;
    int box;  // 1 or 2
    const char* first;
    const char* second;
};

class ReeditOnePlayer : public NamesWindowTest, public ::testing::WithParamInterface<Reedit> {};

// Typing one player of a stored pair again keeps the other player's name.
TEST_P(ReeditOnePlayer, BothNamesReachTheCompetitor)
{
    const Reedit& k = GetParam();
    InNamesWindow([&](GetNames& w) {
        EnterPairOne(w, QStringLiteral("Ann Able"), QStringLiteral("Ben Baker"));
        Retype(w, 0, k.box == 1 ? w.Names : w.Player2Name, QString::fromUtf8(k.box == 1 ? k.first : k.second));
    });
    const QString pair = QString::fromUtf8(k.first) + QStringLiteral(" & ") + QString::fromUtf8(k.second);
    ASSERT_FALSE(ListLines().isEmpty());
    EXPECT_TRUE(ListLines().front().endsWith(pair)) << ListLines().front().toStdString();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "entered" : "saved and opened");
        const CompetitorPtr c = PairOne();
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Player1Name, QString::fromUtf8(k.first));
        EXPECT_EQ(c->Player2Name, QString::fromUtf8(k.second));
        if (pass == 0)
            SaveAsAndOpen();
    }
}

INSTANTIATE_TEST_SUITE_P(Players, ReeditOnePlayer,
                         ::testing::Values(Reedit{"Second", 2, "Ann Able", "Ben Barker"},
                                           Reedit{"First", 1, "Ann Abel", "Ben Baker"}),
                         [](const ::testing::TestParamInfo<Reedit>& info) { return std::string(info.param.what); });

// An accented name typed key by key is tidied without a capital in mid-word.
// A pair entered with names longer than any listed leaves the name boxes and the
// picker where they were: the list keeps the width it opened with.
TEST_F(NamesWindowTest, ALongerNameEnteredMovesNothing)
{
    InNamesWindow([&](GetNames& w) {
        w.layout()->activate();
        const QPoint names = w.Names->mapTo(&w, QPoint());
        const QPoint picker = w.KnownList->mapTo(&w, QPoint());
        const int wide = w.width();
        EnterPairOne(w, QStringLiteral("Bartholomew Featherstonehaugh-Cholmondeley"),
                     QStringLiteral("Peregrine Fotheringham-Smythe"));
        ASSERT_TRUE(w.Involved->item(0)->text().contains(QStringLiteral("Bartholomew")));
        // Laid out again as the next pass of the event loop would.
        QCoreApplication::sendPostedEvents();
        w.layout()->activate();
        EXPECT_EQ(w.Names->mapTo(&w, QPoint()), names);
        EXPECT_EQ(w.KnownList->mapTo(&w, QPoint()), picker);
        EXPECT_EQ(w.width(), wide);
    });
}

TEST_F(NamesWindowTest, AnAccentedNameKeepsItsSpellingThroughToTheRanking)
{
    const QString tomas = QStringLiteral("Tomás Kowalski");
    InNamesWindow([&](GetNames& w) {
        ASSERT_EQ(QApplication::focusWidget(), w.Names);
        TypeKeys(w.Names, QStringLiteral("tomás kowalski"));
        EXPECT_EQ(w.Names->text(), tomas);
        QTest::keyClick(w.Names, Qt::Key_Tab);
        TypeKeys(w.Player2Name, QStringLiteral("élodie durand"));
        EXPECT_EQ(w.Player2Name->text(), QStringLiteral("Élodie Durand"));
        t.prompter.expect(QStringLiteral("Explicit name typed"), MsgAnswer::OK);
        t.prompter.expect(QStringLiteral("Explicit name typed"), MsgAnswer::OK);
        QTest::keyClick(w.Player2Name, Qt::Key_Return);
    });
    const QString pair = tomas + QStringLiteral(" & Élodie Durand");
    EXPECT_TRUE(ListLines().front().endsWith(pair)) << ListLines().front().toStdString();

    // Boards 1 and 2 played by pair 1 against pair 4 and by 3 against 5.
    const std::array<qint16, 2> played{award::kPlayed, award::kPlayed};
    for (int board = 1; board <= 2; ++board) {
        cBoard& b = BoardOf(*Event().result.Board(board, 0, 1, true));
        ASSERT_EQ(b.AddScore(1, 4, 420, "4S= N", played, false, 0, 0, 1, "SA"), boardcode::kStored);
        ASSERT_EQ(b.AddScore(3, 5, -50, "4S-1 N", played, false, 0, 0, 2, "SA"), boardcode::kStored);
    }
    // Saving posts the scored evening to the club database; the boards not yet
    // played are noted as anomalies.
    Event().competition.SetName(QStringLiteral("Tuesday Pairs"));
    t.prompter.expect(QStringLiteral("Database Updated"), MsgAnswer::OK);
    t.dialogs.on<AnomaliesWindow>(QStringLiteral("AnomaliesWindow"),
                                  [](AnomaliesWindow&) { return int(QDialog::Accepted); });
    SaveAsAndOpen();
    ASSERT_TRUE(PairOne());
    EXPECT_EQ(PairOne()->Player1Name, tomas);
    window.panes().scoring.ScoreUp();
    StringHtmlSink html;
    window.panes().positions.DoGetPositions(&html, 3, 1, false, false, QString(), false, 0);
    EXPECT_TRUE(html.text.contains(tomas + QStringLiteral(" &amp; Élodie Durand"))) << html.text.toStdString();
}

// A screen-reader user finds the club's members in the picker by name and picks
// one with its press action: the name box takes the member.
TEST_F(NamesWindowTest, AMemberPickedThroughAccessibilityFillsTheNameBox)
{
    QStringList entries;
    QString box;
    InNamesWindow([&](GetNames& w) {
        QAccessibleInterface* picker = QAccessible::queryAccessibleInterface(w.KnownList);
        ASSERT_NE(picker, nullptr);
        QAccessibleInterface* zed = nullptr;
        for (int i = 0; i < picker->childCount(); ++i) {
            entries << picker->child(i)->text(QAccessible::Name);
            if (entries.back().contains(QStringLiteral("Zed")))
                zed = picker->child(i);
        }
        ASSERT_NE(zed, nullptr) << entries.join(u'|').toStdString();
        ASSERT_NE(zed->actionInterface(), nullptr);
        zed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(zed->state().selected);
        box = w.Names->text();
        w.Names->clear();
    });
    EXPECT_EQ(entries.size(), 1) << entries.join(u'|').toStdString();
    EXPECT_EQ(box, QStringLiteral("Zed Member"));
}

}  // namespace
}  // namespace qm
