// The wizard's Jeanie page on the offscreen platform over an outside movement
// wizard of the test's: its libraries listed, a library's movements as the list
// shows them, the movement chosen as the title, the outside wizard's failures, and
// OK reading the chosen movement through a file of the program's own.
#include "tests/wizards/WizardWindowFixture.h"

#include "program/movements/JeanieMovement.h"
#include "program/movements/Movement.h"
#include "program/wizards/JeaniePageState.h"
#include "program/wizards/JeanieWizard.h"
#include "program/wizards/windows/JeaniePage.h"
#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <vector>

namespace qm {
namespace {

// Stands in for the outside movement wizard with scripted shelves of movements and drives the page
// over them with clicks and keys. A test hands its shelves to a factory on the host before it
// opens the page. The page then asks the fake for libraries, selects one by name and reads its
// movements. Each movement holds only a number and looks its entry up through the wizard's current
// selection, so that selection is the state the two fakes share. On OK the chosen movement writes
// itself as text, which the program reads back, and the tests compare the result with the entry's
// figures.
struct FakeJeanieEntry {
    QString name;
    QString description;
    // These defaults serve entries given by name and description alone: "Good" in the failing
    // library test is therefore listed with 3 tables and 2 rounds.
    int tables = 3;
    int rounds = 2;
};

struct FakeJeanieShelf {
    QString name;
    std::vector<FakeJeanieEntry> movements;
};

// The names the fake's movements answer with to fail.
const QString kFakeJeanieFails = QStringLiteral("fails");
// Compared in WriteToFile alone, so such a movement is listed and chosen like any other and fails
// only when its file is asked for.
const QString kFakeJeanieUnwritable = QStringLiteral("unwritable");

// The outside wizard as the test gives it. A library or movement named "fails"
// raises when it is asked its name; a movement named "unwritable" cannot write its
// file.
class FakeJeanie : public JeanieWizard {
public:
    // The shelves are taken by value and moved in, so each fake owns its copy. A present of 0 is
    // how a test lets the wizard say it is not installed.
    explicit FakeJeanie(std::vector<FakeJeanieShelf> shelves, int present = 1)
        : shelves_(std::move(shelves)), present_(present)
    {}

    int Present() override { return present_; }
    int LibraryCount() override { return static_cast<int>(shelves_.size()); }
    QString LibraryName(int i) override
    {
        // Libraries count from 1. An i of 0 turns into a huge index and at() throws, as it does
        // past the last shelf.
        const QString name = shelves_.at(static_cast<size_t>(i - 1)).name;
        // The count has been answered by then, so this failure reaches the caller in the middle of
        // its listing.
        if (name == kFakeJeanieFails)
            throw Error::User(QStringLiteral("FakeJeanie"), QStringLiteral("The library is damaged"));
        return name;
    }
    void SelectLibrary(const QString& name) override
    {
        // Cleared first, so a name on no shelf leaves nothing selected and MovementCount gives 0.
        // If two shelves share a name, the later one wins.
        selected_ = -1;
        for (size_t i = 0; i < shelves_.size(); ++i)
            if (shelves_[i].name == name)
                selected_ = static_cast<int>(i);
    }
    int MovementCount() override
    {
        // The test for -1 comes before the index, since operator[] does not check its range.
        return selected_ < 0 ? 0 : static_cast<int>(shelves_[static_cast<size_t>(selected_)].movements.size());
    }
    // Defined below FakeJeanieMovement, because make_unique needs the complete class.
    std::unique_ptr<JeanieMovement> Movement(int i) override;

    const FakeJeanieEntry& Entry(int i) const
    {
        // With no library selected the -1 becomes a huge index, and at() throws instead of reading
        // outside the shelves.
        return shelves_.at(static_cast<size_t>(selected_)).movements.at(static_cast<size_t>(i - 1));
    }

private:
    std::vector<FakeJeanieShelf> shelves_;
    int present_;
    int selected_ = -1;
};

// Keeps a reference to the wizard and not a copy of the entry. The wizard must outlive it, and
// selecting another library changes what an existing movement answers.
class FakeJeanieMovement : public JeanieMovement {
public:
    FakeJeanieMovement(const FakeJeanie& wizard, int number) : wizard_(wizard), number_(number) {}
    int Tables() const override { return wizard_.Entry(number_).tables; }
    int Rounds() const override { return wizard_.Entry(number_).rounds; }
    int MitchellFlag() const override { return 0; }
    QString Name() const override
    {
        const QString name = wizard_.Entry(number_).name;
        // Tables, Rounds and Description still answer for such an entry; the name is what raises,
        // and WriteToFile raises with it because it asks for the name first.
        if (name == kFakeJeanieFails)
            throw Error::User(QStringLiteral("FakeJeanie"), QStringLiteral("The library is damaged"));
        return name;
    }
    QString Description() const override { return wizard_.Entry(number_).description; }
    // Table t meets EW pair n + t in every round, on set t moving up a table a round.
    void WriteToFile(const QString& path) const override
    {
        if (Name() == kFakeJeanieUnwritable)
            throw Error::User(QStringLiteral("FakeJeanie"), QStringLiteral("Cannot write ") + path);
        const int n = Tables();
        QByteArray text;
        for (int r = 1; r <= Rounds(); ++r) {
            for (int t = 1; t <= n; ++t)
                text += QString::asprintf("%2d%2d%2d", t, n + t, (t + r - 2) % n + 1).toLatin1();
            text += "\r\n";
        }
        // Opened without the Text flag, so the "\r\n" written above reaches the file unchanged on
        // every platform.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
            throw Error::User(QStringLiteral("FakeJeanie"), QStringLiteral("Cannot write ") + path);
    }

private:
    const FakeJeanie& wizard_;
    int number_;
};

std::unique_ptr<JeanieMovement> FakeJeanie::Movement(int i)
{
    // The number is not checked here; one out of range throws only when the movement is first
    // asked about its entry.
    return std::make_unique<FakeJeanieMovement>(*this, i);
}

class WizardJeaniePageTest : public WizardWindowTest {
protected:
    // The outside wizard each use of the wizard makes.
    void Shelves(std::vector<FakeJeanieShelf> shelves, int present = 1)
    {
        // The lambda holds copies of the shelves, so it can outlive the caller's arguments, and
        // every call builds a fresh fake with no library selected.
        wizardHost.jeanie = [shelves, present] { return std::make_unique<FakeJeanie>(shelves, present); };
    }
    JeaniePageWidget& Page()
    {
        Window().show();
        QTabBar* tabs = window->BasicType->tabBar();
        // The page enumeration counts from 1 and the tabs from 0.
        const int jeanie = static_cast<int>(WizardPage::Jeanie) - 1;
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(jeanie).center());
        Settle();
        // EXPECT and not ASSERT, because a fatal assertion needs a function returning void and
        // this one returns the page.
        EXPECT_EQ(window->BasicType->currentIndex(), jeanie) << "the tab was clicked";
        return *window->JeaniePage;
    }
    static QStringList Texts(const QListWidget* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    void Click(QListWidget* list, int row)
    {
        // visualItemRect is in the viewport's coordinates, so the click goes to the viewport and
        // not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        Settle();
    }
    static QStringList LeftInTemp()
    {
        // The test compares this list before and after its run, so files already lying in the
        // temporary folder do not fail it.
        return QDir::temp().entryList({QStringLiteral("quillmark-*.jeanie")}, QDir::Files);
    }
};

// The table and round counts differ from movement to movement, so a line of the list shows which
// entry it was built from.
const std::vector<FakeJeanieShelf> kFakeJeanieShelves = {
    {QStringLiteral("Club"),
     {{QStringLiteral("M"), QStringLiteral("D"), 5, 9}, {QStringLiteral("Short"), QStringLiteral("Two rounds"), 3, 2}}},
    {QStringLiteral("Other"), {{QStringLiteral("X"), QStringLiteral("Y"), 4, 7}}},
};

TEST_F(WizardJeaniePageTest, WithoutTheOutsideWizardThePageSaysWhereToGetIt)
{
    const struct {
        const char* what;
        // An empty function stands for a host that offers no outside wizard at all.
        std::function<std::unique_ptr<JeanieWizard>()> make;
    } cases[] = {
        {"none installed", nullptr},
        {"says it is not installed", [] { return std::make_unique<FakeJeanie>(kFakeJeanieShelves, 0); }},
        {"fails listing its libraries",
         [] {
             return std::make_unique<FakeJeanie>(std::vector<FakeJeanieShelf>{{kFakeJeanieFails, {}}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wizardHost.jeanie = c.make;
        // The old window goes after the factory is changed, so Page() opens a new one that meets
        // this case's wizard.
        window.reset();
        const JeaniePageWidget& page = Page();
        EXPECT_TRUE(page.NoJeanieFrame->isVisible());
        EXPECT_FALSE(page.GotJeanieFrame->isVisible());
        EXPECT_EQ(window->MovTitle->text(), QStringLiteral("Jeanie movement"));
        EXPECT_EQ(window->ErrorMsg->text(), QStringLiteral("Please select a movement"));
        EXPECT_FALSE(window->OK->isEnabled());
    }
}

TEST_F(WizardJeaniePageTest, ALibrarysMovementsAreListedAndTheOneChosenIsTheTitle)
{
    Shelves(kFakeJeanieShelves);
    JeaniePageWidget& page = Page();
    ASSERT_TRUE(page.GotJeanieFrame->isVisible());
    EXPECT_FALSE(page.NoJeanieFrame->isVisible());
    EXPECT_EQ(Texts(page.lbJeanieLibraries), (QStringList{QStringLiteral("Club"), QStringLiteral("Other")}));
    EXPECT_EQ(page.lbJeanieMovements->count(), 0);
    EXPECT_EQ(window->MovTitle->text(), QStringLiteral("Jeanie movement"));
    EXPECT_EQ(window->ErrorMsg->text(), QStringLiteral("Please select a movement"));

    Click(page.lbJeanieLibraries, 0);
    // The expected text runs name, colon, description, counts, and ends in a space that belongs to
    // the line.
    EXPECT_EQ(Texts(page.lbJeanieMovements), (QStringList{QStringLiteral("M: D 5 tables, 9 rounds. "),
                                                          QStringLiteral("Short: Two rounds 3 tables, 2 rounds. ")}));
    EXPECT_EQ(window->MovTitle->text(), QString()) << "the title is emptied";
    EXPECT_FALSE(window->OK->isEnabled());

    Click(page.lbJeanieMovements, 1);
    EXPECT_EQ(window->MovTitle->text(), QStringLiteral("Short"));
    EXPECT_EQ(window->ErrorMsg->text(), QString());
    EXPECT_TRUE(window->OK->isEnabled());

    // Another library: no title and no movement until one is chosen again, by keys.
    Click(page.lbJeanieLibraries, 1);
    EXPECT_EQ(Texts(page.lbJeanieMovements), QStringList{QStringLiteral("X: Y 4 tables, 7 rounds. ")});
    EXPECT_EQ(window->MovTitle->text(), QString());
    EXPECT_EQ(window->ErrorMsg->text(), QStringLiteral("Please select a movement"));
    EXPECT_FALSE(window->OK->isEnabled());
    page.lbJeanieMovements->setFocus();
    // No row is current after the library changed, so the down key lands on the first one, here
    // the only movement.
    QTest::keyClick(page.lbJeanieMovements, Qt::Key_Down);
    Settle();
    EXPECT_EQ(window->MovTitle->text(), QStringLiteral("X"));
    EXPECT_TRUE(window->OK->isEnabled());

    // A new use of the wizard lists the libraries again and forgets the movement.
    window->SetToDefaults(0, static_cast<int>(WizardPage::Jeanie));
    Settle();
    EXPECT_EQ(page.lbJeanieMovements->count(), 0);
    EXPECT_EQ(page.lbJeanieLibraries->currentRow(), -1);
    EXPECT_EQ(window->ErrorMsg->text(), QStringLiteral("Please select a movement"));
    EXPECT_FALSE(window->OK->isEnabled());
}

TEST_F(WizardJeaniePageTest, AFailingLibraryIsShownAndKeepsTheMovementsReadSoFar)
{
    Shelves(
        {{QStringLiteral("Broken"), {{QStringLiteral("Good"), QStringLiteral("G")}, {kFakeJeanieFails, QString()}}}});
    JeaniePageWidget& page = Page();
    // Queued before the click, because the message is asked while the click is being handled.
    prompter.expect(PromptExpectation{QStringLiteral("Failed to get movements"),
                                      QStringLiteral("The library is damaged"), MsgAnswer::OK});
    Click(page.lbJeanieLibraries, 0);
    // Fatal, since back() on an empty list is undefined.
    ASSERT_FALSE(prompter.asked().empty());
    EXPECT_EQ(prompter.asked().back().icon, MsgIcon::Exclamation);
    EXPECT_EQ(Texts(page.lbJeanieMovements), QStringList{QStringLiteral("Good: G 3 tables, 2 rounds. ")});
    EXPECT_EQ(window->ErrorMsg->text(), QStringLiteral("Please select a movement"));
}

// OK reads the movement first, so a cancelled save dialog still gives it (unsaved);
// the file it is read through is the program's own and is gone afterwards.
TEST_F(WizardJeaniePageTest, OKReadsTheChosenMovementThroughAFileOfItsOwn)
{
    Shelves(kFakeJeanieShelves);
    const QStringList before = LeftInTemp();
    for (const bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "saved" : "save dialog cancelled");
        window.reset();
        // The cancelled pass has a path of its own; under the first pass's name the card saved
        // there would still exist and the last check on it would fail.
        const QString card = CardPath(saved ? "short.mov" : "never.mov");
        // An empty name is the answer of a cancelled save dialog. The list is replaced on each
        // pass, so no answer is carried over.
        wizardHost.fileNames = {saved ? card : QString()};
        JeaniePageWidget& page = Page();
        Click(page.lbJeanieLibraries, 0);
        Click(page.lbJeanieMovements, 1);
        QTest::mouseClick(window->OK, Qt::LeftButton);
        EXPECT_EQ(window->result(), QDialog::Accepted);
        const std::shared_ptr<cMovement> made = window->NewMovement();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->MovementName(), QStringLiteral("Short"));
        EXPECT_EQ(made->MaxTableNo(), 3);
        EXPECT_EQ(made->RoundsOnCard(), 2);
        // Round 2 at table 2 as WriteToFile makes it: pair 3 + 2 = 5, and below it set (2 + 2 - 2)
        // % 3 + 1 = 3.
        EXPECT_EQ(made->Table(2).EW.at(2), 5);
        EXPECT_EQ(made->Table(2).BoardSet.at(2), 3);
        EXPECT_EQ(QFile::exists(card), saved);
        EXPECT_EQ(LeftInTemp(), before);
    }
    // One question a pass; the cancelled dialog counts too.
    EXPECT_EQ(wizardHost.asked, 2);
}

TEST_F(WizardJeaniePageTest, AMovementTheLibraryCannotWriteKeepsTheWindowOpen)
{
    Shelves({{QStringLiteral("Club"), {{kFakeJeanieUnwritable, QStringLiteral("U")}}}});
    JeaniePageWidget& page = Page();
    Click(page.lbJeanieLibraries, 0);
    Click(page.lbJeanieMovements, 0);
    // The name reads without failing, so the choice is valid up to the moment OK has the file
    // written.
    ASSERT_TRUE(window->OK->isEnabled());
    QTest::mouseClick(window->OK, Qt::LeftButton);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->NewMovement(), nullptr);
    EXPECT_TRUE(window->ErrorMsg->text().startsWith(QStringLiteral("Cannot write ")))
        << window->ErrorMsg->text().toStdString();
    // The movement is read before a file name is asked for, so a failed read must leave this count
    // at 0.
    EXPECT_EQ(wizardHost.asked, 0) << "no card is asked for";
}

}  // namespace
}  // namespace qm
