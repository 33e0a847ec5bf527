// Choosing and reading hand files: the kind by extension, the dealing machine's
// session folders, the hands-file question and the wireless records.
#include "HandFixtures.h"

#include "platform/Files.h"
#include "program/foundation/Registry.h"
#include "program/hands/DealFiles.h"
#include "program/hands/windows/HandFileDialogs.h"
#include "tests/support/FakeHandCompetitionDate.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <QPushButton>

namespace qm::test {
namespace {

// Checks how a hand file is chosen and read, using small files written to disk by the tests
// themselves. The DuplimateFolders fixture puts a root folder into the registry and fixes the
// competition date. Its session tests create dated folders below that root before initialising a
// chooser or dialog, then check which session was picked and which paths came out. The dialog
// tests drive the same choices through widgets. The WirelessDeals tests need no fixture: they turn
// PBN text or a hand set into deals and compare holdings by seat and suit.
struct KindCase {
    const char* name;
    int kind;
};

class DealFileTypeTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(DealFileTypeTest, ComesFromTheExtension)
{
    EXPECT_EQ(DealFileType(QString::fromLatin1(GetParam().name)), GetParam().kind);
}

// Only the part after the last dot of the file name counts, in any case: "a.b.Dlm" gives 3. In
// "/a.b/Hands" the dot belongs to the folder, so the result is 0, the same as for an unknown
// extension.
INSTANTIATE_TEST_SUITE_P(Names, DealFileTypeTest,
                         ::testing::Values(KindCase{"Hands.PBN", 1}, KindCase{"/a/b.c/x.dup", 2},
                                           KindCase{"a.b.Dlm", 3}, KindCase{"h.xml", 4}, KindCase{"r.htm", 5},
                                           KindCase{"r.HTML", 5}, KindCase{"Hands", 0}, KindCase{"x.hands", 0},
                                           KindCase{"/a.b/Hands", 0}));

// A Duplimate folder under a test context, with session folders made on demand.
class DuplimateFolders : public ::testing::Test {
protected:
    // Must stay the first member: registry and root are initialised from it, and members are
    // initialised in the order they are declared.
    TestContext t;
    Registry registry{t.app->folders(), t.settings};
    // Sunday 15 March 2009, the date that the folders named 090315 are meant to match.
    FakeHandCompetitionDate competition{QDate(2009, 3, 15)};
    QString root = t.root() + QStringLiteral("/duplimate");

    void SetUp() override
    {
        QDir().mkpath(root);
        // The path is stored with spaces around it on purpose. Readers have to trim them, as
        // HandsFileQuestion shows by expecting the plain root back.
        registry.SetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Duplimate Folder"),
                              QStringLiteral("  ") + root + u' ');
    }

    // Creates folder/DATA/file (or folder/file when data is false), stamped at time.
    QString makeFile(const QString& folder, const QString& file, const QDateTime& time = QDateTime(), bool data = true)
    {
        const QString dir = root + u'/' + folder + (data ? QStringLiteral("/DATA") : QString());
        QDir().mkpath(dir);
        QString path = dir + u'/' + file;
        // The content is a dummy, because the tests using this helper look at names, places and
        // times and not at the deals inside.
        WriteFileAtomically(path, "x");
        // Without a valid time the file keeps the moment it was written. The stamp comes after the
        // write, which would otherwise replace it, and setFileTime needs the file open.
        if (time.isValid()) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            EXPECT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
        }
        return path;
    }
};

TEST_F(DuplimateFolders, FolderDateComesFromItsNameOrItsFiles)
{
    // The leading six digits are read as year, month and day: 090315 becomes 15 March 2009 at
    // midnight, and the word after them does not disturb the date.
    cDuplimateFolder named;
    named.SetName(QStringLiteral("090315 Evening"));
    EXPECT_EQ(named.CompetitionDate, QDateTime(QDate(2009, 3, 15), QTime(0, 0)));
    EXPECT_TRUE(named.IsSet());

    // 091332 would be day 32 of month 13, so the name yields NoDate rather than a date rolled over
    // into the next year.
    cDuplimateFolder badDate;
    badDate.SetName(QStringLiteral("091332"));
    EXPECT_EQ(badDate.CompetitionDate, cDuplimateFolder::NoDate());

    // "Club night" holds no date, so once the folder path is set the date is taken from the file
    // inside, with its time of day kept.
    const QDateTime stamp(QDate(2011, 5, 6), QTime(19, 45));
    makeFile(QStringLiteral("Club night"), QStringLiteral("deals.dlm"), stamp);
    cDuplimateFolder dated;
    dated.SetName(QStringLiteral("Club night"));
    dated.SetFolderPath(root + QStringLiteral("/Club night"));
    EXPECT_EQ(dated.CompetitionDate, stamp);
    EXPECT_FALSE(cDuplimateFolder().IsSet());
}

TEST_F(DuplimateFolders, SessionOfTheCompetitionDateIsPreselected)
{
    makeFile(QStringLiteral("090301 Morning"), QStringLiteral("a.dlm"));
    makeFile(QStringLiteral("090315 Evening"), QStringLiteral("another.dlm"));
    makeFile(QStringLiteral("090315 Evening"), QStringLiteral("090315 evening.dlm"));
    makeFile(QStringLiteral("090315 Evening"), QStringLiteral("handouts.pdf"));
    // This file lies directly in the session folder, not in DATA, so the session must not be
    // offered even though its name is well formed.
    makeFile(QStringLiteral("090316 No data"), QStringLiteral("a.dlm"), QDateTime(), false);
    makeFile(QStringLiteral(".hidden"), QStringLiteral("a.dlm"));
    makeFile(QStringLiteral("Pdf only"), QStringLiteral("deals.pdf"));

    DuplimateSessionChooser chooser(registry, competition);
    // The first argument leaves the choice open until Ok, the second offers PDFs, and the third
    // accepts PBN hand files only.
    ASSERT_TRUE(chooser.Initialise(true, false, false));
    QStringList offered;
    for (const cDuplimateFolder& f : chooser.DuplimateFolders())
        offered << f.Name();
    // Two of the five folders remain: the others have no DATA folder, a hidden name, or a PDF but
    // no hand file.
    EXPECT_EQ(offered, QStringList({QStringLiteral("090301 Morning"), QStringLiteral("090315 Evening")}));
    ASSERT_NE(chooser.SelectedFolder(), nullptr);
    EXPECT_EQ(chooser.SelectedFolder()->Name(), QStringLiteral("090315 Evening"));
    EXPECT_EQ(chooser.Hands.selectedName(), QStringLiteral("090315 evening.dlm"));
    EXPECT_TRUE(chooser.OkEnabled());
    chooser.Ok();
    EXPECT_FALSE(chooser.Cancelled);
    EXPECT_EQ(chooser.DuplimateHandsFilePath, root + QStringLiteral("/090315 Evening/DATA/090315 evening.dlm"));
    // The PDF path is filled in although PDFs were not offered in Initialise.
    EXPECT_EQ(chooser.DuplimatePdfFilePath, root + QStringLiteral("/090315 Evening/DATA/handouts.pdf"));

    DuplimateSessionChooser automatic(registry, competition);
    EXPECT_FALSE(automatic.Initialise(false, false, true));  // no PBN files
    // The chooser already exists when the date changes, so it has to ask for the competition date
    // on each Initialise and not keep the one from its construction. With the first argument false
    // the path is set without a call to Ok.
    competition.date = QDate(2009, 3, 1);
    EXPECT_TRUE(automatic.Initialise(false, false, false));
    EXPECT_EQ(automatic.DuplimateHandsFilePath, root + QStringLiteral("/090301 Morning/DATA/a.dlm"));
}

TEST_F(DuplimateFolders, DateFromAFileMatchesWhateverItsTimeOfDay)
{
    makeFile(QStringLiteral("Tuesday"), QStringLiteral("deals.pbn"));
    // The folder name gives no date and the .pbn carries the time of the test run, so 15 March can
    // only come from this file. Its 18:42:07 must not spoil the match with a plain date.
    makeFile(QStringLiteral("Tuesday"), QStringLiteral("deals.dlm"), QDateTime(QDate(2009, 3, 15), QTime(18, 42, 7)));
    DuplimateSessionChooser chooser(registry, competition);
    EXPECT_TRUE(chooser.Initialise(false, false, true));
    EXPECT_EQ(chooser.DuplimateHandsFilePath, root + QStringLiteral("/Tuesday/DATA/deals.pbn"));
}

TEST_F(DuplimateFolders, PdfOnlySessionsWhenPdfsAreOffered)
{
    makeFile(QStringLiteral("090315 Pdf only"), QStringLiteral("deals.pdf"));
    DuplimateSessionChooser chooser(registry, competition);
    // With PDFs not offered, a session holding nothing else is no session at all; the same folder
    // is accepted by the next call.
    EXPECT_FALSE(chooser.Initialise(true, false, false));
    ASSERT_TRUE(chooser.Initialise(true, true, false));
    ASSERT_EQ(chooser.SelectedIndex(), 0);
    EXPECT_FALSE(chooser.Hands.include);
    EXPECT_TRUE(chooser.Pdfs.include);
    EXPECT_TRUE(chooser.OkEnabled());
    // Ticking a kind that has no file to choose blocks OK, and unticking it makes the choice
    // complete again.
    chooser.Hands.include = true;
    EXPECT_FALSE(chooser.OkEnabled());
    chooser.Hands.include = false;
    chooser.Ok();
    EXPECT_EQ(chooser.DuplimateHandsFilePath, QString());
    // Index -1 means no session selected, which blocks OK whatever is ticked.
    chooser.SelectSession(-1);
    EXPECT_FALSE(chooser.OkEnabled());
}

TEST_F(DuplimateFolders, MissingFolderOffersNothing)
{
    // Replaces the value from SetUp with a folder that was never created. Initialise then reports
    // false with an empty list instead of raising an error.
    registry.SetRegString(Hive::LocalMachine, kProgramKey, QStringLiteral("Duplimate Folder"),
                          root + QStringLiteral("/gone"));
    DuplimateSessionChooser chooser(registry, competition);
    EXPECT_FALSE(chooser.Initialise(true, true, false));
    EXPECT_TRUE(chooser.DuplimateFolders().empty());
}

TEST_F(DuplimateFolders, HandsFileQuestion)
{
    const QString file = makeFile(QStringLiteral("x"), QStringLiteral("deals.pbn"));
    HandsFileBrowser browser(registry);
    browser.Initialise();
    EXPECT_EQ(browser.DefaultFolder, root);
    EXPECT_FALSE(browser.OkEnabled());  // a folder, not a file
    // A refused Ok leaves Cancelled true, so a caller that checks only that flag does not go on
    // with a folder as its file.
    EXPECT_FALSE(browser.Ok());
    EXPECT_TRUE(browser.Cancelled);

    // An empty answer stands for a file question that was cancelled: Browse returns false and the
    // path typed so far stays.
    t.files.answer(QString());
    EXPECT_FALSE(browser.Browse(t.files));
    EXPECT_EQ(browser.PathText, root);
    t.files.answer(file);
    // Picking a file completes the question by itself: Cancelled is cleared and HandsFilePath set
    // without a further call to Ok.
    EXPECT_TRUE(browser.Browse(t.files));
    EXPECT_FALSE(browser.Cancelled);
    EXPECT_EQ(browser.HandsFilePath, file);
    ASSERT_EQ(t.files.requests().size(), 2u);
    EXPECT_EQ(t.files.requests().at(0).title, QStringLiteral("Select hand record file"));
    EXPECT_EQ(t.files.requests().at(0).filter,
              QStringLiteral("Hands Files (*.dlm;*.dup;*.pbn)|*.dlm;*.dup;*.pbn|All Files (*.*)|*.*"));
    EXPECT_EQ(t.files.requests().at(0).folder, root);
    EXPECT_TRUE(t.files.requests().at(0).mustExist);
}

TEST_F(DuplimateFolders, WirelessStartUpTakesTheNewestDealFile)
{
    const QDateTime noon(QDate(2009, 3, 15), QTime(12, 0));
    // The two deal files share one time, and the tie goes to a.dlm. The PDF is a day newer but is
    // not a deal file, so it must not win.
    makeFile(QStringLiteral("090315"), QStringLiteral("a.dlm"), noon);
    makeFile(QStringLiteral("090315"), QStringLiteral("b.pbn"), noon);
    makeFile(QStringLiteral("090315"), QStringLiteral("c.pdf"), noon.addDays(1));
    EXPECT_EQ(FindDuplimateHandsFile(root, competition.date), root + QStringLiteral("/090315/DATA/a.dlm"));
    // One minute newer than the others is enough to take over from a.dlm.
    makeFile(QStringLiteral("090315"), QStringLiteral("d.dup"), noon.addSecs(60));
    EXPECT_EQ(FindDuplimateHandsFile(root, competition.date), root + QStringLiteral("/090315/DATA/d.dup"));
    EXPECT_EQ(FindDuplimateHandsFile(root, QDate(2009, 3, 16)), QString());
}

TEST_F(DuplimateFolders, TheDataFolderIsFoundHoweverItIsSpelt)
{
    const QDateTime noon(QDate(2009, 3, 15), QTime(12, 0));
    for (const char* spelt : {"Data", "data", "dAtA"}) {
        const QString folder = QStringLiteral("090315");
        // Clears the previous round's spelling, so that just one data folder exists at a time and
        // a match can only come from the spelling under test.
        QDir(root + u'/' + folder).removeRecursively();
        const QString data = root + u'/' + folder + u'/' + QLatin1StringView(spelt);
        QDir().mkpath(data);
        WriteFileAtomically(data + QStringLiteral("/deals.pbn"), "x");
        QFile f(data + QStringLiteral("/deals.pbn"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(noon, QFileDevice::FileModificationTime));
        f.close();

        // The path comes back with the folder spelt as it is on disk, which matters where file
        // names are case sensitive.
        EXPECT_EQ(FindDuplimateHandsFile(root, competition.date), data + QStringLiteral("/deals.pbn")) << spelt;
        DuplimateSessionChooser chooser(registry, competition);
        EXPECT_TRUE(chooser.Initialise(false, false, true)) << spelt << ": the session is offered";
        EXPECT_EQ(chooser.DuplimateHandsFilePath, data + QStringLiteral("/deals.pbn")) << spelt;
    }
}

TEST_F(DuplimateFolders, SessionDialogFollowsTheChooser)
{
    makeFile(QStringLiteral("090301 Morning"), QStringLiteral("a.pbn"));
    makeFile(QStringLiteral("090315 Evening"), QStringLiteral("b.pbn"));
    makeFile(QStringLiteral("090315 Evening"), QStringLiteral("b.pdf"));
    frmDuplimate dialog(registry, competition, nullptr);
    ASSERT_TRUE(dialog.Initialise(true, true, true));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Duplimate Session"));
    EXPECT_EQ(dialog.sessionList()->count(), 2);
    // Row 1 is the 090315 session, preselected because it matches the competition date.
    EXPECT_EQ(dialog.sessionList()->currentRow(), 1);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // Moving the row must reach the chooser and drop the PDF of the session left behind; the empty
    // PDF path at the end proves it.
    dialog.sessionList()->setCurrentRow(0);  // a session without PDFs
    EXPECT_EQ(dialog.chooser().SelectedFolder()->Name(), QStringLiteral("090301 Morning"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_EQ(dialog.DuplimateHandsFilePath(), root + QStringLiteral("/090301 Morning/DATA/a.pbn"));
    EXPECT_EQ(dialog.DuplimatePdfFilePath(), QString());
}

// A greyed OK says why, and loses the reason once the choice is complete.
TEST_F(DuplimateFolders, AGreyedSessionOKSaysWhy)
{
    makeFile(QStringLiteral("090315 Evening"), QStringLiteral("b.pdf"));
    frmDuplimate dialog(registry, competition, nullptr);
    ASSERT_TRUE(dialog.Initialise(true, true, true));
    // Goes from blocked to allowed and back, so the test also sees the reason return after it has
    // been cleared.
    const struct {
        bool includeHands;
        bool enabled;
    } cases[] = {{true, false}, {false, true}, {true, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.includeHands);
        // A session with hand records ticked but none to choose from.
        dialog.includeHandsBox()->setChecked(k.includeHands);
        EXPECT_EQ(dialog.okButton()->isEnabled(), k.enabled);
        EXPECT_EQ(dialog.okButton()->toolTip(),
                  k.enabled ? QString() : QStringLiteral("Choose a session, and a file of each kind ticked, first."));
    }
}

TEST_F(DuplimateFolders, ReaderProblemsGoToTheErrorList)
{
    QString shown;
    // Answers the error window in place of a user: it copies the text shown and accepts, so the
    // reader can carry on.
    t.dialogs.on(QStringLiteral("frmErrors"), [&](QDialog& d) {
        shown = d.findChild<QPlainTextEdit*>()->toPlainText();
        return int(QDialog::Accepted);
    });
    HandErrorListWindow window(t.dialogs);
    cHandSet set;
    // The text ends after a Board tag with no Deal tag, so board 1 is reported as having no hands.
    set.RestoreFromPBN("[Board \"1\"]\r\n", 0, 1, false, &window);
    EXPECT_EQ(shown, QStringLiteral("No hands information for last board (1)"));
}

TEST_F(DuplimateFolders, HandsDialogEnablesOkForAnExistingFile)
{
    const QString file = makeFile(QStringLiteral("x"), QStringLiteral("deals.dlm"));
    frmBrowseForHands dialog(t.ui, registry);
    dialog.Initialise();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select hands file"));
    EXPECT_EQ(dialog.pathBox()->text(), root);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.okButton()->toolTip(),
              QStringLiteral("No hands file at that path: type a file's full path, or click Browse."));
    // Changing the text alone has to recheck the path and enable OK, with no click on Browse.
    dialog.pathBox()->setText(file);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.okButton()->toolTip(), QString());
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_EQ(dialog.HandsFilePath(), file);
}

// ---------------------------------------------------------------------------
// Reading for the wireless records

// The holdings of a deal by seat (0 North, 1 South, 2 East, 3 West) and suit (0 spades).
const QString& Holding(const WirelessDeal& deal, size_t seat, size_t suit)
{
    // Refers into deal, so deal must outlive the result.
    return deal.hands.at(seat).at(suit);
}

TEST(WirelessDeals, EveryDealWithCardsSeatBySeat)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deals.pbn"));
    // PBN lists the hands clockwise from North, while the wireless seats run North, South, East,
    // West. The second hand, AK87.QT4.AK98.95, is therefore seat 2, and its hearts QT4 read back
    // as Q104 because T is written out as 10.
    WriteFileAtomically(file, "[Board \"2\"]\r\n[Deal \"" + kBoard1Pbn.toLatin1() + "\"]\r\n[Board \"3\"]\r\n"
                              "[Deal \"N:AKQJT98765432... .AKQJT98765432.. ..AKQJT98765432. ...AKQJT98765432\"]\r\n");
    const std::vector<WirelessDeal> deals = ReadWirelessDeals(file, nullptr, nullptr);
    ASSERT_EQ(deals.size(), 2u);  // no board 1 in the file: nothing sent for it
    EXPECT_EQ(deals[0].board, 2);
    EXPECT_EQ(Holding(deals[0], 2, 1), QStringLiteral("Q104"));
    EXPECT_EQ(Holding(deals[0], 3, 3), QStringLiteral("J104"));
    EXPECT_EQ(deals[1].board, 3);
    EXPECT_EQ(Holding(deals[1], 0, 0), QStringLiteral("AKQJ1098765432"));
    // A void suit comes back as an empty string, not as a dash or a missing entry.
    EXPECT_EQ(Holding(deals[1], 0, 1), QString());
    EXPECT_EQ(Holding(deals[1], 3, 3), QStringLiteral("AKQJ1098765432"));
}

TEST(WirelessDeals, SwappedDealsStillConvert)
{
    cHandSet set;
    *set.CurrentBoard() = OneSuitEach(1, 1, 2, 0);
    // Before the swap West holds the spades and East, the suit left over (6 - 1 - 2 - 0 = 3), the
    // clubs. Afterwards East must show the spades and West the clubs.
    set.SwapEW(-1);
    // Changes which of the two hands is worked out after they were swapped; the conversion must
    // still give both in full.
    set.SetCalculateWest(true);
    const std::vector<WirelessDeal> deals = set.WirelessDeals();
    ASSERT_EQ(deals.size(), 1u);
    EXPECT_EQ(Holding(deals[0], 2, 0), QStringLiteral("AKQJ1098765432"));
    EXPECT_EQ(Holding(deals[0], 3, 3), QStringLiteral("AKQJ1098765432"));
}

}  // namespace
}  // namespace qm::test
