// The header row in the main window, driven by keys and clicks: boards per set,
// the competition date and its day buttons, the section selector and the
// number-of-boards list.

#include "SetupFixture.h"

#include "program/mainwindow/HeaderControls.h"
#include "program/mainwindow/windows/HeaderRow.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/foundation/Paths.h"
#include "program/names/windows/CompNameWindow.h"
#include "tests/support/OneKeyTypos.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <optional>

namespace qm {
namespace {

class HeaderWindow : public ::testing::Test {
protected:
    HeaderWindow()
    {
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        window.state().files = std::make_unique<FakeResultsFiles>();
        EXPECT_TRUE(window.StartUp({}));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~HeaderWindow() override { t.prompter.verifyDone(); }

    HeaderRow& Header() { return *window.header(); }
    cCompetition& Competition() { return program.Event().competition; }

    // Replaces the box's text by typing, as after a click into it.
    static void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    std::shared_ptr<cMovement> Mitchell(int totalBoards)
    {
        cCompetition& c = Competition();
        auto m =
            std::make_shared<cMovement>(MovementContext{&c, &program.registry, &window.state(), &program.Event().env});
        MovementBuilder b(*m);
        b.Slot(1, {.set = 1, .ns = 1, .ew = 3}).Slot(2, {.set = 2, .ns = 2, .ew = 4});
        b.Slot(1, {.set = 2, .ns = 1, .ew = 4}).Slot(2, {.set = 1, .ns = 2, .ew = 3});
        m->BuildBoardSetGroups(totalBoards);
        return m;
    }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

// The count a director means by a text typed as boards per set: digits, 1 to 99.
std::optional<int> BoardsPerSetReading(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\s*([0-9]+)\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    const int n = m.captured(1).toInt();
    return m.hasMatch() && n >= 1 && n <= 99 ? std::optional<int>(n) : std::nullopt;
}

// The box keeps every key typed and is read when it is left: a count from 1 up is
// stored as it reads; any other text, and every slip of a key that makes one, is
// refused where it stands (pink, the reason on its tip) and the event keeps its count.
TEST_F(HeaderWindow, BoardsPerSetAreStoredWhenLeftAsTheyReadOrRefused)
{
    QLineEdit* bps = Header().bps;
    EXPECT_EQ(bps->text(), "?");
    QStringList texts = OneKeyTypos(QStringLiteral("12"), QStringLiteral("0129Ox "));
    texts << QStringLiteral("12") << QStringLiteral("100") << QStringLiteral("0") << QStringLiteral("1x2")
          << QStringLiteral("1O");
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        Competition().SetDefaultBoardsPerSet(7);
        Type(bps, text);
        EXPECT_EQ(bps->text(), text) << "every key is kept";
        EXPECT_EQ(Competition().DefaultBoardsPerSet(), 7) << "nothing is stored while typing";
        QTest::keyClick(bps, Qt::Key_Tab);
        const std::optional<int> reading = BoardsPerSetReading(text);
        EXPECT_EQ(Competition().DefaultBoardsPerSet(), reading.value_or(7));
        EXPECT_EQ(bps->text(), text);
        EXPECT_EQ(bps->toolTip().isEmpty(), reading.has_value());
        EXPECT_EQ(bps->palette().color(QPalette::Base) == QColor(255, 192, 192), !reading.has_value());
    }

    Type(bps, "1");
    QTest::keyClick(bps, Qt::Key_Return);
    EXPECT_EQ(Competition().DefaultBoardsPerSet(), 1);
    Click(Header().bpsDown);
    EXPECT_EQ(Competition().DefaultBoardsPerSet(), 0);
    EXPECT_EQ(bps->text(), "0");
    Click(Header().bpsDown);
    EXPECT_EQ(Competition().DefaultBoardsPerSet(), 0);
    Click(Header().bpsUp);
    Click(Header().bpsUp);
    EXPECT_EQ(bps->text(), "2");
    EXPECT_EQ(Competition().DefaultBoardsPerSet(), 2);
}

// The box shows the event's own boards per set: a new event's is not known, and
// leaving the box then stores nothing left from the event before.
TEST_F(HeaderWindow, ANewEventShowsItsBoardsPerSetUnknown)
{
    QLineEdit* bps = Header().bps;
    Type(bps, "3");
    QTest::keyClick(bps, Qt::Key_Tab);
    ASSERT_EQ(Competition().DefaultBoardsPerSet(), 3);

    window.action(QStringLiteral("mnuNewPairs"))->trigger();
    EXPECT_EQ(Competition().DefaultBoardsPerSet(), 0);
    EXPECT_EQ(bps->text(), "?");
    bps->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(bps, Qt::Key_Tab);
    EXPECT_EQ(Competition().DefaultBoardsPerSet(), 0);
}

TEST_F(HeaderWindow, TheDayButtonsStepOverMonthEnds)
{
    QLineEdit* date = Header().CompetitionDate;
    EXPECT_EQ(date->text(), "Mar 5, 2012");

    Type(date, "Feb 28, 2012");
    Click(Header().Later);
    EXPECT_EQ(date->text(), "Feb 29, 2012");
    EXPECT_EQ(Header().dow->text(), "(Wed)");
    EXPECT_EQ(window.state().GetCompetitionDate(), QDate(2012, 2, 29));

    Type(date, "Mar 1, 2011");
    Click(Header().Earlier);
    EXPECT_EQ(date->text(), "Feb 28, 2011");
    EXPECT_EQ(window.state().GetCompetitionDate(), QDate(2011, 2, 28));
    EXPECT_EQ(window.state().ResultsFileName.section('/', -1), "Feb 28, 2011.prs");

    // A typed ISO date is taken when the box is left, and stays as typed.
    Type(date, "2011-12-25");
    EXPECT_EQ(date->text(), "2011-12-25");
    EXPECT_EQ(Header().dow->text(), "(Sun)");
    EXPECT_EQ(window.state().GetCompetitionDate(), QDate(2011, 2, 28)) << "nothing is stored while typing";
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(window.state().GetCompetitionDate(), QDate(2011, 12, 25));
}

// The program's locale for one case, put back afterwards.
class LocaleForCase {
public:
    explicit LocaleForCase(const char* name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~LocaleForCase() { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

TEST(HeaderDate, ATwoDigitYearFallsWithinTheHundredYearsEndingAfterToday)
{
    struct Case {
        const char* locale;
        const char* text;
        QDate date;  // invalid: refused
    };
    const QDate today(2012, 3, 5);
    const std::vector<Case> cases = {
        {"en_US", "3/1/12", QDate(2012, 3, 1)},
        {"en_US", "12/25/99", QDate(1999, 12, 25)},
        {"en_US", "2/29/00", QDate(2000, 2, 29)},
        {"en_US", "1/1/22", QDate(2022, 1, 1)},
        {"en_US", "1/1/23", QDate(1923, 1, 1)},
        {"en_US", "3/1/2012", QDate(2012, 3, 1)},
        {"en_US", "3/1/1912", QDate(1912, 3, 1)},
        {"en_US", "3/1/912", QDate()},
        {"en_US", "13/1/12", QDate()},
        {"en_US", "Mar 1, 2012", QDate(2012, 3, 1)},
        {"en_US", "2012-03-01", QDate(2012, 3, 1)},
        {"en_GB", "3/1/12", QDate(2012, 1, 3)},
        {"en_GB", "03/01/2012", QDate(2012, 1, 3)},
        {"en_GB", "12/25/99", QDate()},
        {"C", "3/1/12", QDate()},
        {"C", "1 Mar 2012", QDate(2012, 3, 1)},
        {"C", "Mar 1, 2012", QDate(2012, 3, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeaderControls::ParseDate(QString::fromLatin1(c.text), QLocale(QString::fromLatin1(c.locale)), today),
                  c.date)
            << c.locale << " " << c.text;
}

TEST_F(HeaderWindow, ATypedShortDateIsReadByTheLocalesRules)
{
    struct Case {
        const char* locale;
        const char* text;
        QDate date;
        const char* weekday;
        const char* fileName;
    };
    const std::vector<Case> cases = {
        {"en_US", "3/1/12", QDate(2012, 3, 1), "(Thu)", "Mar 1, 2012.prs"},
        {"en_US", "12/25/99", QDate(1999, 12, 25), "(Sat)", "Dec 25, 1999.prs"},
        {"en_GB", "3/1/12", QDate(2012, 1, 3), "(Tue)", "Jan 3, 2012.prs"},
        {"C", "1 Mar 2012", QDate(2012, 3, 1), "(Thu)", "Mar 1, 2012.prs"},
    };
    QLineEdit* date = Header().CompetitionDate;
    for (const Case& c : cases) {
        LocaleForCase locale(c.locale);
        Type(date, QString::fromLatin1(c.text));
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_EQ(window.state().GetCompetitionDate(), c.date) << c.locale << " " << c.text;
        EXPECT_EQ(Header().dow->text(), c.weekday) << c.locale << " " << c.text;
        EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("Pairs Results: ") + QString::fromLatin1(c.fileName)))
            << qPrintable(window.windowTitle());
    }
}

TEST_F(HeaderWindow, AnEmptiedDateHidesTheButtonsAndLeavingItKeepsTheEventsDate)
{
    QLineEdit* date = Header().CompetitionDate;
    Type(date, "Feb 28, 2012");
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_FALSE(Header().Later->isHidden());
    EXPECT_EQ(Header().Later->toolTip(), "");

    date->selectAll();
    QTest::keyClick(date, Qt::Key_Backspace);
    EXPECT_EQ(date->text(), "");
    EXPECT_TRUE(Header().Earlier->isHidden());
    EXPECT_TRUE(Header().Later->isHidden());
    for (QWidget* day : {static_cast<QWidget*>(Header().Earlier), static_cast<QWidget*>(Header().Later)}) {
        EXPECT_FALSE(day->isEnabled());
        EXPECT_EQ(day->toolTip(), "Type a date that reads first.");  // greyed, it says why
    }
    EXPECT_EQ(Header().dow->text(), "");
    EXPECT_EQ(window.state().GetCompetitionDate(), QDate(2012, 2, 28));

    t.prompter.expect("Warning", "Competition Date is not a valid date", MsgAnswer::OK);
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_FALSE(date->hasFocus());
    EXPECT_EQ(window.state().GetCompetitionDate(), QDate(2012, 2, 28)) << "the event keeps its date";
    EXPECT_EQ(date->text(), "");
    EXPECT_EQ(date->toolTip(), "Competition Date is not a valid date");
    EXPECT_EQ(date->palette().color(QPalette::Base), QColor(255, 192, 192));

    // One typo more or less in a date: stored as it reads, or refused and the date kept.
    t.prompter.expect("Warning", "Competition Date is not a valid date", MsgAnswer::OK);
    Type(date, "Feb 28, 20122");
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(window.state().GetCompetitionDate(), QDate(2012, 2, 28));
    Type(date, "Feb 29, 2012");
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(window.state().GetCompetitionDate(), QDate(2012, 2, 29));
    EXPECT_EQ(date->toolTip(), "");
}

// A date the program sets (a new event, a results file read) shows no weekday of the
// date before, and the day buttons, hidden while the box held no date, come back.
TEST_F(HeaderWindow, ADateThatTheProgramSetsShowsTheDayButtonsAndNoOtherWeekday)
{
    QLineEdit* date = Header().CompetitionDate;
    Type(date, "Feb 28, 2012");
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(Header().dow->text(), "(Tue)");
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Backspace);
    ASSERT_TRUE(Header().Later->isHidden());

    window.action(QStringLiteral("mnuNewPairs"))->trigger();  // today is Monday 5 March 2012
    EXPECT_EQ(date->text(), "Mar 5, 2012");
    EXPECT_EQ(Header().dow->text(), "");
    for (QPushButton* day : {Header().Earlier, Header().Later}) {
        EXPECT_FALSE(day->isHidden());
        EXPECT_TRUE(day->isEnabled());
    }
    Click(Header().Later);
    EXPECT_EQ(window.state().GetCompetitionDate(), QDate(2012, 3, 6));
}

TEST_F(HeaderWindow, TheSectionSelectorFollowsTheFilter)
{
    cCompetition& c = Competition();
    c.SetUniqueNumbersAcrossSections(false);
    c.MakeSureSectionExists(1, 2);
    c.SetMovement(1, 1, Mitchell(4));
    c.SetMovement(2, 1, Mitchell(8));
    window.state().CompetitionFormatChange();
    window.state().SetMovementDependentMenus();
    window.Refresh();
    int rescores = 0;
    QObject::connect(&program.notifier, &EventNotifier::scoringWanted, [&] { ++rescores; });

    QComboBox* selector = Header().WhichSection;
    ASSERT_FALSE(selector->isHidden());
    ASSERT_EQ(selector->count(), 2);
    EXPECT_EQ(selector->itemText(1), "B Section");
    EXPECT_EQ(Header().NoOfBoards->currentData().toInt(), 4);

    QTest::keyClick(selector, Qt::Key_Down);
    EXPECT_EQ(selector->currentText(), "B Section");
    EXPECT_EQ(Header().NoOfBoards->currentData().toInt(), 8);
    EXPECT_EQ(rescores, 0);

    program.Event().result.SectionFilter = 1;
    QTest::keyClick(selector, Qt::Key_Up);
    QTest::keyClick(selector, Qt::Key_Down);
    EXPECT_EQ(program.Event().result.SectionFilter, 2);
    EXPECT_EQ(rescores, 2);
}

// The section selector and the number-of-boards list get new choices once the window
// is up (an event opened, a section or a movement added): each asks for the room its
// widest choice needs, however narrow the choices it first showed.
TEST_F(HeaderWindow, EachListIsAsWideAsItsWidestChoiceWhenItsChoicesChange)
{
    const QString wide = QStringLiteral("Z Section of the Thursday Evening Pairs");
    struct Case {
        const char* name;
        QComboBox* list;
        std::function<void(HeaderControls&)> choose;
    };
    const Case cases[] = {
        {"section selector", Header().WhichSection,
         [&](HeaderControls& h) {
             h.sectionEntries = {QStringLiteral("A Section"), wide};
             h.sectionSelectorVisible = true;
             h.TotalBoardsFrameVisible = true;
         }},
        {"number of boards", Header().NoOfBoards,
         [&](HeaderControls& h) {
             h.NoOfBoards.items = {{QStringLiteral("24"), 24}, {wide, 26}};
             h.NoOfBoards.selected = 0;
             h.TotalBoardsFrameVisible = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose(window.state().Header);
        Header().Sync();
        window.Refresh();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        ASSERT_TRUE(c.list->isVisible());
        EXPECT_GT(c.list->sizeHint().width(), c.list->fontMetrics().horizontalAdvance(wide));
    }
}

TEST_F(HeaderWindow, TheBoardCountSetsTheSectionsTotalWithoutARescore)
{
    EXPECT_TRUE(Header().TotalBoardsFrame->isHidden());
    EXPECT_EQ(window.state().GetDefaultTotalBoards(), 26);

    auto movement = Mitchell(4);
    Competition().SetMovement(1, 1, movement);
    window.state().SetMovementDependentMenus();
    window.Refresh();
    int rescores = 0;
    QObject::connect(&program.notifier, &EventNotifier::scoringWanted, [&] { ++rescores; });
    ASSERT_FALSE(Header().TotalBoardsFrame->isHidden());
    EXPECT_TRUE(Header().BpsFrame->isHidden());

    QComboBox* boards = Header().NoOfBoards;
    const int index = boards->findData(24);
    ASSERT_GE(index, 0);
    while (boards->currentIndex() < index)
        QTest::keyClick(boards, Qt::Key_Down);
    EXPECT_EQ(movement->TotalBoards(), 24);
    EXPECT_EQ(window.state().GetDefaultTotalBoards(), 24);
    EXPECT_EQ(rescores, 0);
    EXPECT_TRUE(window.state().ResultsChangedSinceSave) << "the results file holds the total";
}

// The results file holds the date, the boards per set, each section's number of boards
// and the competition's name: a change of any of them in the header row or by its
// command is one the close must offer to save and the auto-save must take. Leaving a
// box as it was changes nothing.
TEST_F(HeaderWindow, EveryChangeTheFileHoldsIsMarkedForSaving)
{
    QLineEdit* date = Header().CompetitionDate;
    QLineEdit* bps = Header().bps;
    const auto leave = [](QLineEdit* box, const char* text) {
        Type(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Tab);
    };
    ExpectMarkedForSaving(window.state(), "date typed", true, [&] { leave(date, "Feb 28, 2012"); });
    ExpectMarkedForSaving(window.state(), "the same date typed", false, [&] { leave(date, "Feb 28, 2012"); });
    ExpectMarkedForSaving(window.state(), "a day later", true, [&] { Click(Header().Later); });
    ExpectMarkedForSaving(window.state(), "a day earlier", true, [&] { Click(Header().Earlier); });
    ExpectMarkedForSaving(window.state(), "boards per set typed", true, [&] { leave(bps, "3"); });
    ExpectMarkedForSaving(window.state(), "the same boards per set typed", false, [&] { leave(bps, "3"); });
    ExpectMarkedForSaving(window.state(), "one board a set more", true, [&] { Click(Header().bpsUp); });
    ExpectMarkedForSaving(window.state(), "one board a set fewer", true, [&] { Click(Header().bpsDown); });

    Competition().SetName(QStringLiteral("Club Pairs"));
    t.dialogs.on<frmCompName>(QStringLiteral("frmCompName"), [](frmCompName& d) {
        d.CompName->selectAll();
        QTest::keyClicks(d.CompName, QStringLiteral("Monday Pairs"));
        d.OK->click();
        return d.result();
    });
    ExpectMarkedForSaving(window.state(), "competition name", true,
                          [&] { window.action(QStringLiteral("mnuCompName"))->trigger(); });
    t.dialogs.on<frmCompName>(QStringLiteral("frmCompName"), [](frmCompName& d) {
        d.OK->click();
        return d.result();
    });
    ExpectMarkedForSaving(window.state(), "the same competition name", false,
                          [&] { window.action(QStringLiteral("mnuCompName"))->trigger(); });

    auto movement = Mitchell(4);
    Competition().SetMovement(1, 1, movement);
    window.state().SetMovementDependentMenus();
    window.Refresh();
    QComboBox* boards = Header().NoOfBoards;
    ExpectMarkedForSaving(window.state(), "number of boards", true, [&] { QTest::keyClick(boards, Qt::Key_Down); });

    EXPECT_EQ(Competition().Name(), "Monday Pairs");
    EXPECT_EQ(window.state().GetCompetitionDate(), QDate(2012, 2, 28));
    EXPECT_EQ(Competition().DefaultBoardsPerSet(), 3);
    EXPECT_NE(movement->TotalBoards(), 4);
}

// A competition name longer than a file name may be, typed in the name window, still
// gives a default results file the file system takes: the name is cut, the date and
// the extension stay.
TEST_F(HeaderWindow, ALongCompetitionNameIsCutToAFileNameTheFileSystemTakes)
{
    QString name;
    while (name.size() < 280)
        name += QStringLiteral("Grand Caf\u00e9 Cup ");
    name = name.left(280);
    t.dialogs.on<frmCompName>(QStringLiteral("frmCompName"), [&name](frmCompName& d) {
        d.show();
        // The window has no Help button to send the director to.
        EXPECT_FALSE(d.findChild<QLabel*>(QStringLiteral("lHelp"))->text().contains(QStringLiteral("Help")));
        d.CompName->setFocus();
        d.CompName->selectAll();
        for (const QChar c : name) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(d.CompName, c.toLatin1());
                continue;
            }
            // A letter of a keyboard layout beyond ASCII: the key event carries its text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(d.CompName, &press);
            QApplication::sendEvent(d.CompName, &release);
        }
        QTest::keyClick(d.CompName, Qt::Key_Return);
        return d.result();
    });
    window.action(QStringLiteral("mnuCompName"))->trigger();
    ASSERT_EQ(Competition().Name(), name.trimmed());
    const QString proposed = window.state().ResultsFileName;
    const QString file = FileNameOf(proposed);
    const QString tail = QStringLiteral(" Mar 5, 2012.prs");
    ASSERT_TRUE(file.endsWith(tail)) << file.toStdString();
    EXPECT_TRUE(name.startsWith(file.chopped(tail.size()))) << file.toStdString();
    EXPECT_GT(file.size(), 200);
    QDir().mkpath(FolderOf(proposed));
    QFile saved(proposed);
    EXPECT_TRUE(saved.open(QIODevice::WriteOnly)) << saved.errorString().toStdString();
}

}  // namespace
}  // namespace qm
