// Travellers and table cards from the real main window's Movement menu: the real
// print window and table chooser (scripted), the documents written to PDF files
// and read back with poppler's pdftotext.

#include "SetupFixture.h"

#include "program/mainwindow/windows/MainWindow.h"
#include "program/reports/windows/PrintRunners.h"
#include "program/reports/windows/PrintTravellerWindow.h"
#include "program/reports/windows/SelectTablesWindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Drives card printing from menu item to paper: a Movement menu action opens the real print
// window, a scripted handler fills it in and answers it, and a runner writes the pages to a PDF in
// a temporary folder. The PDF is then turned back into text and searched, and its absence shows
// that nothing was printed. Handlers and expected message boxes have to be registered before
// Trigger, because the windows are answered while the action runs. The constructor gives the event
// a movement first, as the print items are disabled without one.
class CardPrintWindow : public ::testing::Test {
protected:
    CardPrintWindow()
    {
        // Put in before StartUp so that start-up already works with the fake files.
        window.state().files = std::make_unique<FakeResultsFiles>();
        EXPECT_TRUE(window.StartUp({}));
        window.show();
        cCompetition& c = program.Event().competition;
        c.MakeSureSectionExists(1, 1);
        c.SetMovement(1, 1, ThreeTableMitchell(program.Event(), program.registry, &window.state()));
        // The movement was set in the event directly, so the state is told of the change, then the
        // items that depend on a movement are renewed, and Refresh carries them to the window's
        // actions. Without these steps Trigger would find its item disabled.
        window.state().CompetitionFormatChange();
        window.state().SetMovementDependentMenus();
        window.Refresh();
        window.printWindows().runner = std::make_unique<PdfFilePrintRunner>(Pdf());
    }
    ~CardPrintWindow() override { t.prompter.verifyDone(); }

    QString Pdf() const { return pdfFolder.filePath(QStringLiteral("cards.pdf")); }
    // An ASSERT that fails here leaves this helper only; the calling test goes on, and its later
    // checks may fail as a result.
    void Trigger(const char* item)
    {
        QAction* action = window.action(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    QString PdfText() const
    {
        QProcess process;
        // Needs pdftotext on the path. The final "-" sends the text to standard output, and
        // -layout keeps words in their places on the page.
        process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf(), QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished());
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // The print window answered OK, after script.
    void OkWith(const std::function<void(PrintTravellerWindow&)>& script = {})
    {
        // The script is captured by value because the handler runs after OkWith has returned.
        t.dialogs.on<PrintTravellerWindow>(QStringLiteral("frmPrintTraveller"), [script](PrintTravellerWindow& w) {
            if (script)
                script(w);
            // Clicks the button and does not call accept(), so whatever OK does in the window is
            // tested too.
            QTest::mouseClick(w.OkButton(), Qt::LeftButton);
            return w.result();
        });
    }

    // The order of these members matters: each is built from those above it, and the window is
    // destroyed before the program and context it uses.
    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
    QTemporaryDir pdfFolder;
};

TEST_F(CardPrintWindow, TravellersFromTheMovementMenu)
{
    OkWith([](PrintTravellerWindow& w) { w.CardCaption()->setText(QStringLiteral("Club Pairs")); });
    Trigger("mnuMovePrint");
    ASSERT_TRUE(QFile::exists(Pdf()));
    const QString text = PdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Board 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Board 6")));
    EXPECT_TRUE(text.contains(QStringLiteral("Club Pairs")));
    EXPECT_EQ(program.printSettings.travellers.TravellerTopMargin, 432);
}

// Print Travellers opens ready for its caption: the caption box has the focus, the
// second time too, after the director left the kept window in a margin box.
TEST_F(CardPrintWindow, TheWindowOpensWithTheFocusInTheCaption)
{
    QStringList focused;
    // The first opening ends with the focus in a margin box and the second looks whether that was
    // carried over.
    for (const bool typeAMargin : {true, false}) {
        t.dialogs.on<PrintTravellerWindow>(QStringLiteral("frmPrintTraveller"), [&](PrintTravellerWindow& w) {
            w.show();
            // Qt reports a focus widget only for an active window, hence the wait before it is
            // read.
            w.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
            focused << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            if (typeAMargin) {
                QLineEdit* margin = w.MarginBox(CardMargin::Top);
                margin->setFocus();
                EXPECT_TRUE(QTest::qWaitFor([margin] { return margin->hasFocus(); }));
            }
            w.reject();
            return w.result();
        });
        Trigger("mnuMovePrint");
    }
    EXPECT_EQ(focused, (QStringList{"CardCaption", "CardCaption"}));
}

TEST_F(CardPrintWindow, ChosenTablesOnlyAndCancelPrintsNothing)
{
    // Choosing selected tables makes the print window bring up the table chooser when OK is
    // clicked.
    OkWith([](PrintTravellerWindow& w) { w.SelectedTables()->setChecked(true); });
    t.dialogs.on<SelectTablesWindow>(QStringLiteral("frmSelectTables"), [](SelectTablesWindow& w) {
        w.SelectNone();
        // Rows count from 0, so item 1 is Table 2. SelectNone comes first so that no earlier
        // selection adds a table.
        w.TableSelection()->item(1)->setSelected(true);
        QTest::mouseClick(w.OkButton(), Qt::LeftButton);
        return w.result();
    });
    Trigger("mnuMovePrintTableCards");
    const QString text = PdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Table 2"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Table 1")));
    // Without this the file just printed would still be there and the check at the end could not
    // show that cancelling prints nothing.
    QFile::remove(Pdf());

    // Cancelled in the chooser, then in the print window.
    OkWith([](PrintTravellerWindow& w) { w.SelectedTables()->setChecked(true); });
    t.dialogs.on<SelectTablesWindow>(QStringLiteral("frmSelectTables"), [](SelectTablesWindow& w) {
        w.reject();
        return w.result();
    });
    Trigger("mnuMovePrintTableCards");
    t.dialogs.on<PrintTravellerWindow>(QStringLiteral("frmPrintTraveller"), [](PrintTravellerWindow& w) {
        w.reject();
        return w.result();
    });
    Trigger("mnuMovePrint");
    EXPECT_FALSE(QFile::exists(Pdf()));
}

TEST_F(CardPrintWindow, APageTooSmallIsReportedAndLeavesNoFile)
{
    OkWith([](PrintTravellerWindow& w) {
        w.MarginBox(CardMargin::Top)->setText(QStringLiteral("11"));
        w.CopiesBox()->setValue(3);
    });
    // Three copies with this top margin do not fit the page, and the failure has to reach the user
    // as a box.
    t.prompter.expect("Print failed", "Paper not big enough!", MsgAnswer::OK);
    Trigger("mnuMovePrint");
    EXPECT_FALSE(QFile::exists(Pdf()));
}

}  // namespace
}  // namespace qm
