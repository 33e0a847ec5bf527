// The handicaps window from the main window's Tools > Review handicaps, driven with
// keys and clicks: in-place typing of par scores, Escape, the row's pop-up menu, not
// handicapping, the additive choice, and OK over rows that do not read as numbers.

#include "MainFixture.h"

#include "platform/Settings.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/names/windows/HandicapsWindow.h"
#include "tests/support/OneKeyTypos.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <optional>

namespace qm {
namespace {

void PressAndRelease(QWidget* target, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void Type(frmHandicaps& d, const QString& text)
{
    for (const QChar c : text)
        PressAndRelease(d.InputBox, c.unicode(), QString(c));
}

class HandicapsWindowTest : public ::testing::Test {
protected:
    HandicapsWindowTest()
    {
        window.state().files = std::make_unique<FakeResultsFiles>();
        EXPECT_TRUE(window.StartUp({}));
        const char* names[] = {"Ann & Bob", "Cat & Dan", "Eve & Fay"};
        for (int pair = 1; pair <= 3; ++pair)
            program.Event()
                .result.MakeSureCompetitorExists(pair, false)
                ->CompetitorName(QString::fromLatin1(names[pair - 1]));
        program.Event().competition.IsHandicapped = true;
    }
    ~HandicapsWindowTest() override { t.prompter.verifyDone(); }

    CompetitorPtr Pair(int number) { return program.Event().result.GetCompetitor(number, false); }
    // Opens the window from the menu; the handler gets it once it has arranged itself
    // and is editing row 1.
    void Review(std::function<void(frmHandicaps&)> handler)
    {
        t.dialogs.on<frmHandicaps>(QStringLiteral("frmHandicaps"), [handler](frmHandicaps& d) {
            QApplication::processEvents();
            handler(d);
            return d.result();
        });
        window.action(QStringLiteral("mnuReviewHandicaps"))->trigger();
        ASSERT_EQ(t.dialogs.runs().size(), 1u);
    }
    qint32 AdditiveSetting() const
    {
        return program.registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Additive Handicapping"), -1);
    }

    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

// The par score a director means by a text: a percentage from 0 to 100, digits with at
// most one decimal point, a "%" after them or not.
std::optional<double> ParReading(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\s*([0-9]+(\\.[0-9]*)?|\\.[0-9]+)\\s*%?\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const double value = m.captured(1).toDouble();
    return value <= 100 ? std::optional<double>(value) : std::nullopt;
}

TEST_F(HandicapsWindowTest, EscapeAndTheLastRowKeepTheirPlaces)
{
    Review([](frmHandicaps& d) {
        ASSERT_EQ(d.HandicapList->rowCount(), 3);
        EXPECT_EQ(d.HandicapList->item(0, 1)->text(), QStringLiteral("Ann & Bob"));
        ASSERT_TRUE(d.InputBox->isVisibleTo(&d));
        EXPECT_EQ(d.InputBox->text(), QStringLiteral("50"));
        Type(d, QStringLiteral("52.5"));
        EXPECT_EQ(d.InputBox->text(), QStringLiteral("52.5"));
        PressAndRelease(d.InputBox, Qt::Key_Return);  // commits row 1, edits row 2
        EXPECT_EQ(d.HandicapList->currentRow(), 1);
        Type(d, QStringLiteral("58"));
        PressAndRelease(d.InputBox, Qt::Key_Escape);
        EXPECT_EQ(d.InputBox->text(), QStringLiteral("50"));
        PressAndRelease(d.InputBox, Qt::Key_Down);
        PressAndRelease(d.InputBox, Qt::Key_Return);  // the last row stays
        EXPECT_EQ(d.HandicapList->currentRow(), 2);
        d.OK->click();
    });
    EXPECT_DOUBLE_EQ(Pair(1)->ParScore, 52.5);
    EXPECT_DOUBLE_EQ(Pair(2)->ParScore, 50);
    EXPECT_FALSE(program.Event().competition.AdditiveHandicaps);
    EXPECT_EQ(AdditiveSetting(), 0);
}

// Shown as the program shows it, the window keeps Enter and Escape in the editor:
// Enter, released, moves the editor on to the next row, or keeps it on a refused par;
// Escape puts back the row's stored text. Neither presses OK, which would close the
// window on the par just typed, or report a refused one as an error of the whole list,
// nor Cancel, which would drop every par typed.
TEST_F(HandicapsWindowTest, EnterAndEscapeInTheShownEditorNeverCloseTheWindow)
{
    Review([](frmHandicaps& d) {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        const struct {
            const char* typed;
            int cell;  // the row the text was typed on
            int row;   // where the editor is after Enter
        } cases[] = {{"52.5", 0, 1}, {"5.2.5", 1, 1}, {"60", 1, 2}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            d.InputBox->selectAll();
            QTest::keyClicks(d.InputBox, QString::fromLatin1(c.typed));
            QTest::keyClick(d.InputBox, Qt::Key_Return);
            EXPECT_TRUE(d.isVisible()) << "Enter closed the window";
            EXPECT_NE(d.result(), QDialog::Accepted);
            EXPECT_EQ(d.HandicapList->currentRow(), c.row);
            EXPECT_EQ(d.HandicapList->item(c.cell, 2)->text(), QString::fromLatin1(c.typed));
        }
        // Escape puts back the row's stored text and keeps the window, with what was
        // typed on the other rows.
        QTest::keyClicks(d.InputBox, QStringLiteral("58"));
        QTest::keyClick(d.InputBox, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible()) << "Escape closed the window";
        EXPECT_EQ(d.InputBox->text(), QStringLiteral("50"));
        EXPECT_EQ(d.HandicapList->item(1, 2)->text(), QStringLiteral("60"));
        d.Cancel->click();
        return d.result();
    });
    EXPECT_DOUBLE_EQ(Pair(1)->ParScore, 50) << "Cancel stores nothing";
}

// Each key typed stays in the box. At Return the whole text is read: a par score is
// stored by OK as it reads; any other text, and every slip of a key that makes one,
// is refused where it stands (the box pink with the reason, the editor on its row),
// and OK reports it and stores nothing for that pair.
TEST_F(HandicapsWindowTest, TypedParScoresAreStoredAsTheyReadOrRefused)
{
    QStringList texts = OneKeyTypos(QStringLiteral("52.5"), QStringLiteral("0159.%-O "));
    texts << QStringLiteral("52.5%") << QStringLiteral("100") << QStringLiteral("0") << QStringLiteral("101")
          << QStringLiteral("1000") << QStringLiteral("5.2.5") << QStringLiteral("-5") << QStringLiteral("6O")
          << QStringLiteral("5%0") << QString();
    size_t opened = 0;
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        Pair(1)->ParScore = 50;
        const std::optional<double> reading = ParReading(text);
        if (!reading)
            t.prompter.expect("Handicap Errors", MsgAnswer::Cancel);
        t.dialogs.on<frmHandicaps>(QStringLiteral("frmHandicaps"), [&](frmHandicaps& d) {
            QApplication::processEvents();
            d.InputBox->selectAll();
            PressAndRelease(d.InputBox, Qt::Key_Delete);
            Type(d, text);
            EXPECT_EQ(d.InputBox->text(), text) << "every key is kept";
            PressAndRelease(d.InputBox, Qt::Key_Return);
            if (reading) {
                EXPECT_EQ(d.HandicapList->currentRow(), 1);
                EXPECT_EQ(d.HandicapList->item(0, 2)->text(), text);
                d.OK->click();
                return d.result();
            }
            EXPECT_EQ(d.HandicapList->currentRow(), 0) << "the editor stays on the refused row";
            EXPECT_EQ(d.InputBox->palette().color(QPalette::Base), QColor(255, 192, 192));
            EXPECT_FALSE(d.InputBox->toolTip().isEmpty());
            d.OK->click();  // reported; Cancel there keeps the window
            EXPECT_DOUBLE_EQ(Pair(1)->ParScore, 50);
            d.Cancel->click();
            return d.result();
        });
        window.action(QStringLiteral("mnuReviewHandicaps"))->trigger();
        ASSERT_EQ(t.dialogs.runs().size(), ++opened);
        EXPECT_DOUBLE_EQ(Pair(1)->ParScore, reading.value_or(50));
    }
}

TEST_F(HandicapsWindowTest, TickingAdditiveIsStoredAndRemembered)
{
    Review([](frmHandicaps& d) {
        d.cbAdditive->click();
        d.OK->click();
    });
    EXPECT_TRUE(program.Event().competition.AdditiveHandicaps);
    EXPECT_EQ(AdditiveSetting(), 1);
}

TEST_F(HandicapsWindowTest, TheRowMenuNamesThePairLiterally)
{
    Review([](frmHandicaps& d) {
        const QRect cell = d.HandicapList->visualRect(d.HandicapList->model()->index(0, 1));
        emit d.HandicapList->customContextMenuRequested(cell.center());
        EXPECT_EQ(d.mnuFloatLatest->text(), QStringLiteral("Use &Latest handicap for Ann && Bob"));
        EXPECT_EQ(d.mnuFloatCalculate->text(), QStringLiteral("&Calculate handicap for Ann && Bob"));
        d.mnuFloater->hide();
        EXPECT_FALSE(d.mnuCalculate->isEnabled());  // text mode
        d.Cancel->click();
    });
}

// A greyed Evenwright item or editing box says why; enabled, it has no tip.
TEST_F(HandicapsWindowTest, GreyedItemsSayWhy)
{
    const QString noDatabase = QStringLiteral("Only when operating in club database mode.");
    size_t opened = 0;
    for (const bool database : {false, true}) {
        SCOPED_TRACE(database ? "club database" : "text mode");
        fakes.membership->SetDatabaseMode(database);
        t.dialogs.on<frmHandicaps>(QStringLiteral("frmHandicaps"), [&](frmHandicaps& d) {
            QApplication::processEvents();
            EXPECT_TRUE(d.mnuDefaults->toolTipsVisible());
            for (QAction* item : {d.mnuCalculate, d.mnuSetOptions}) {
                EXPECT_EQ(item->isEnabled(), database) << item->objectName().toStdString();
                EXPECT_EQ(item->statusTip(), database ? QString() : noDatabase);
            }
            d.Cancel->click();
            return d.result();
        });
        window.action(QStringLiteral("mnuReviewHandicaps"))->trigger();
        EXPECT_EQ(t.dialogs.runs().size(), ++opened);
    }

    // The editing box is greyed until the window has laid itself out and edits a row.
    frmHandicaps d(program.Event().result, *program.membership, t.prompter, t.dialogs);
    ASSERT_TRUE(d.Initialise());
    EXPECT_FALSE(d.InputBox->isEnabled());
    EXPECT_EQ(d.InputBox->toolTip(), QStringLiteral("Click a competitor's par score to change it."));
    d.show();
    QApplication::processEvents();
    EXPECT_TRUE(d.InputBox->isEnabled());
    EXPECT_EQ(d.InputBox->toolTip(), QString());
}

TEST_F(HandicapsWindowTest, NotHandicappingDropsTheTypedValues)
{
    Review([](frmHandicaps& d) {
        Type(d, QStringLiteral("60"));
        d.mnuDontHandicap->trigger();
    });
    EXPECT_FALSE(program.Event().competition.IsHandicapped);
    EXPECT_DOUBLE_EQ(Pair(1)->ParScore, 50);
    EXPECT_EQ(AdditiveSetting(), -1);
}

TEST_F(HandicapsWindowTest, RowsThatAreNotNumbersStopOKUntilTheDirectorGoesOn)
{
    const QString report = QStringLiteral("Competitor 3: \"\" is not a percentage from 0 to 100");
    t.prompter.expect("Handicap Errors", report, MsgAnswer::Cancel);
    t.prompter.expect("Handicap Errors", "Select Cancel to fix the errors.", MsgAnswer::OK);
    Review([this](frmHandicaps& d) {
        Type(d, QStringLiteral("60"));
        d.HandicapList->setCurrentCell(2, 0);
        d.InputBox->clear();
        d.OK->click();  // Cancel at the errors: the window stays, nothing stored
        EXPECT_DOUBLE_EQ(Pair(1)->ParScore, 50);
        d.OK->click();
    });
    EXPECT_DOUBLE_EQ(Pair(1)->ParScore, 60);
    EXPECT_DOUBLE_EQ(Pair(3)->ParScore, 50);
}

TEST_F(HandicapsWindowTest, CancelAtTheErrorsStoresNothing)
{
    t.prompter.expect("Handicap Errors", MsgAnswer::Cancel);
    Review([&](frmHandicaps& d) {
        Type(d, QStringLiteral("60"));
        d.HandicapList->setCurrentCell(1, 2);
        d.InputBox->setText(QStringLiteral("abc"));
        d.OK->click();
        EXPECT_DOUBLE_EQ(Pair(1)->ParScore, 50);
        d.Cancel->click();
    });
    EXPECT_DOUBLE_EQ(Pair(1)->ParScore, 50);
    EXPECT_EQ(AdditiveSetting(), -1);
}

TEST(HandicapsWindowEmpty, WithNoCompetitorThereIsNothingToShow)
{
    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    program.NewEvent();
    frmHandicaps d(program.Event().result, *program.membership, t.prompter, t.dialogs);
    EXPECT_FALSE(d.Initialise());
}

}  // namespace
}  // namespace qm
