// The wizard's Import page on the offscreen platform: the file and rover rows as
// typed, the checks shown in the frame, the file's name as the title, and OK,
// which alone changes the competition's format; Browse picks the file through the
// program's file dialog and remembers its folder.
#include "tests/wizards/WizardFixture.h"

#include "platform/Files.h"
#include "program/foundation/Registry.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/wizards/windows/ImportPage.h"
#include "program/wizards/windows/MovementWizardWindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

namespace qm {
namespace {

class WizardImportPageTest : public WizardTest {
protected:
    ScriptedDialogRunner runner;
    std::unique_ptr<frmMovementWizard> window;

    ImportPageWidget& Page()
    {
        if (!window) {
            window = std::make_unique<frmMovementWizard>(wizardHost, Context(), results, prompter, runner);
            window->SetToDefaults(0, 0);
            window->show();
            window->BasicType->setCurrentIndex(static_cast<int>(WizardPage::Import) - 1);
            QCoreApplication::processEvents();
        }
        return *window->ImportPage;
    }
    void TypeInto(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
        QCoreApplication::processEvents();
    }
    QString Shown() const { return window->ErrorMsg->text(); }
};

TEST_F(WizardImportPageTest, FileAndRoverRowsAreCheckedAsTyped)
{
    Page();
    EXPECT_EQ(Shown(), QStringLiteral("You must specify a valid import file."));
    EXPECT_FALSE(window->OK->isEnabled());
    TypeInto(Page().ImportFile, folder.filePath(QStringLiteral("none.txt")));
    EXPECT_EQ(Shown(), QStringLiteral("Import file does not exist"));

    // A table in a row without a rover seats it North/NS; "No Rover" empties the row.
    TypeInto(Page().impRoverNo[1], QStringLiteral("5"));
    EXPECT_EQ(Page().impRoverSeat[1]->currentText(), QStringLiteral("North/NS"));
    Page().impRoverSeat[1]->setCurrentIndex(0);
    emit Page().impRoverSeat[1]->activated(0);
    EXPECT_EQ(Page().impRoverSeat[1]->currentText(), QStringLiteral("No Rover 2"));
    EXPECT_TRUE(Page().impRoverNo[1]->text().isEmpty());

    TypeInto(Page().impRoverNo[0], QStringLiteral("3"));
    TypeInto(Page().impRoverNo[2], QStringLiteral("3"));
    EXPECT_EQ(Shown(), QStringLiteral("You cannot have two rovers at the same table"));

    Page().RoveMoveScroll->setValue(1);
    EXPECT_EQ(Page().RoverMove->text(), QStringLiteral("1 Table"));
    Page().RoveMoveScroll->setValue(2);
    EXPECT_EQ(Page().RoverMove->text(), QStringLiteral("2 Tables"));
}

TEST_F(WizardImportPageTest, TheFilesNameIsTheTitleAndOKImportsIt)
{
    const QString path = folder.filePath(QStringLiteral("trio.txt"));
    WriteFileAtomically(path, "Triples Trio\r\nRound\r\n1 2 3\r\n1 A 1 2 3 4 B 5 6 7 8 C 9 10 11 12\r\n");
    TypeInto(Page().ImportFile, path);
    EXPECT_EQ(Shown(), QString());
    EXPECT_TRUE(window->OK->isEnabled());
    EXPECT_EQ(window->MovTitle->text(), QStringLiteral("3-table Trio"));
    // The check reads the file without making the competition individual.
    EXPECT_FALSE(competition.Individual());

    // A rover in triples: the note comes with the import at OK.
    TypeInto(Page().impRoverNo[0], QStringLiteral("2"));
    prompter.expect(QStringLiteral("Rovers in Triples"));
    wizardHost.fileNames << CardPath("trio.mov");
    window->OK->click();
    prompter.verifyDone();
    ASSERT_NE(window->NewMovement(), nullptr);
    EXPECT_EQ(window->NewMovement()->MovementName(), QStringLiteral("3-table Trio"));
    EXPECT_EQ(window->NewMovement()->Table(2).West.at(1), 13);
    EXPECT_TRUE(competition.Individual());
    EXPECT_TRUE(QFile::exists(CardPath("trio.mov")));
}

// A rover's table is read whole: a text that is no whole number is refused with its
// reason and OK greyed, never taken as the table its digits begin.
TEST_F(WizardImportPageTest, ARoverTableTypedIsReadWhole)
{
    const QString path = folder.filePath(QStringLiteral("trio.txt"));
    WriteFileAtomically(path, "Triples Trio\r\nRound\r\n1 2 3\r\n1 A 1 2 3 4 B 5 6 7 8 C 9 10 11 12\r\n");
    TypeInto(Page().ImportFile, path);
    const struct {
        const char* typed;
        bool reads;
    } cases[] = {{"2", true}, {"0", true}, {" 3 ", true}, {"2x", false}, {"1O", false}, {"2.5", false}, {"-2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeInto(Page().impRoverNo[0], QString::fromLatin1(c.typed));
        EXPECT_EQ(Page().impRoverNo[0]->text(), QString::fromLatin1(c.typed));
        emit Page().impRoverNo[0]->editingFinished();  // the box is left (Enter would press OK)
        EXPECT_EQ(window->OK->isEnabled(), c.reads) << Shown().toStdString();
        EXPECT_EQ(Shown().startsWith(QStringLiteral("Rover 1: ")), !c.reads) << Shown().toStdString();
        EXPECT_EQ(FigureRefusal(*Page().impRoverNo[0]).isEmpty(), c.reads);
    }
}

// A name no movement card can carry is refused by the page's check, before OK would
// fail to save the card.
TEST_F(WizardImportPageTest, ANameNoCardCanCarryIsRefusedBeforeOK)
{
    const QString path = folder.filePath(QStringLiteral("semi.txt"));
    WriteFileAtomically(path, "Triples Trio;Late\r\nRound\r\n1 2 3\r\n1 A 1 2 3 4 B 5 6 7 8 C 9 10 11 12\r\n");
    TypeInto(Page().ImportFile, path);
    EXPECT_EQ(Shown(), QStringLiteral("The movement name cannot be saved in a movement card: it holds a \";\", a "
                                      "line break or a character that the card cannot carry."));
    EXPECT_FALSE(window->OK->isEnabled());
    EXPECT_FALSE(competition.Individual());
}

TEST_F(WizardImportPageTest, BrowsePicksTheFileAndRemembersItsFolder)
{
    const QString path = folder.filePath(QStringLiteral("trio.txt"));
    WriteFileAtomically(path, "Triples Trio\r\nRound\r\n1 2 3\r\n1 A 1 2 3 4 B 5 6 7 8 C 9 10 11 12\r\n");
    ScriptedFileChooser files;
    wizardHost.chooser = &files;

    // Cancelled: nothing changes, and the dialog started in the movement folder.
    files.answer(QString());
    QTest::mouseClick(Page().Browse, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(files.requests().size(), 1u);
    const FileRequest& first = files.requests()[0];
    EXPECT_EQ(first.mode, FileRequest::Mode::Open);
    EXPECT_EQ(first.title, QStringLiteral("Select movement import file"));
    EXPECT_TRUE(first.filter.startsWith(QStringLiteral("Text Files (*.txt)|")));
    EXPECT_EQ(first.folder, wizardHost.folder);
    EXPECT_TRUE(first.mustExist);
    EXPECT_TRUE(Page().ImportFile->text().isEmpty());
    EXPECT_EQ(Shown(), QStringLiteral("You must specify a valid import file."));

    // Picked: the file is checked and named as if typed; the next Browse starts in its folder.
    files.answer(path);
    QTest::mouseClick(Page().Browse, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(Page().ImportFile->text(), path);
    EXPECT_EQ(Shown(), QString());
    EXPECT_EQ(window->MovTitle->text(), QStringLiteral("3-table Trio"));
    EXPECT_EQ(
        registry.GetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("Movement Import Folder"), QString()),
        folder.path());
    files.answer(QString());
    QTest::mouseClick(Page().Browse, Qt::LeftButton);
    ASSERT_EQ(files.requests().size(), 3u);
    EXPECT_EQ(files.requests()[2].folder, folder.path());
    EXPECT_EQ(Page().ImportFile->text(), path);
    files.verifyDone();
}

}  // namespace
}  // namespace qm
