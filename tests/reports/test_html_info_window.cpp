// The HTML options dialog on the offscreen platform: what it shows for a teams
// competition, the ticks and boxes as the director uses them, and what OK and
// Cancel leave in the settings.

#include "ReportFixture.h"

#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/reports/windows/HTMLInfoWindow.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qm {
namespace {

// Drives the dialog through real widget events and reads back both its widgets and the options
// object behind it. Open() makes the options from the registry, fills their texts and builds the
// dialog on them; Find() and Text() then reach a child by its object name. Clicks and keys go to
// the widgets, while stored results are read through GetTypeOptions or from the opened options.
// Questions and error boxes go to t.prompter, so a test must announce an expected one before the
// click that raises it.
class HtmlInfoWindowTest : public ReportTest {
protected:
    // A mask of -1 writes the whole value, 0x1FF04. Every bit of 0xFF00 is on, so the ticks start
    // from a known state before Open() reads them.
    HtmlInfoWindowTest() { SetTypeOptions(registry, CompType{}, -1, 0x10004 | 0xFF00); }

    // A wrong name or a wrong widget type gives null. The failure recorded here does not stop the
    // test, so the name is printed before a caller uses the null pointer.
    template <class W>
    W* Find(const char* name)
    {
        W* w = dialog->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString Text(const char* name) { return Find<QLineEdit>(name)->text(); }
    QStringList Pagination() { return {Text("ResultsPerLineText"), Text("RowsPerPageText"), Text("RowsPage1Text")}; }
    void Open(CompType type = CompType{})
    {
        opened = std::make_unique<HtmlReportOptions>(registry, type);
        // The texts are filled before the dialog is built on these options, so its boxes open with
        // the defaults or the stored values.
        opened->ResetTexts(QString(), QString());
        dialog = std::make_unique<HTMLInfo>(*opened, t.ui, HTMLInfo::Places{"Mar 5, 2012", {}, {}});
    }

    // Declared before the dialog, so that at the end of a test the dialog is destroyed first: it
    // was built on a reference to these options.
    std::unique_ptr<HtmlReportOptions> opened;
    std::unique_ptr<HTMLInfo> dialog;
};

TEST_F(HtmlInfoWindowTest, ATeamsCompetitionShowsItsOwnDefaults)
{
    Open(CompType{BasicScoring::kTeamsImps, false});
    EXPECT_EQ(dialog->windowTitle(), "Enter Information for HTML Page");
    EXPECT_EQ(Text("PageTitle"), "Bridge Club Teams");
    EXPECT_EQ(Text("PageHeading"), "Teams Result");
    EXPECT_EQ(Text("BackColour"), "#FFDEAD");
}

TEST_F(HtmlInfoWindowTest, TheHandsTickAndTheNumberBoxesFollowTheirRules)
{
    Open();
    auto* hands = Find<QCheckBox>("IncludeHands");
    auto* details = Find<QCheckBox>("AllDetails");
    auto* ok = Find<QPushButton>("OK");
    // These two are assertions because click() does nothing on a disabled button: the steps below
    // would then test nothing.
    ASSERT_TRUE(details->isChecked());
    ASSERT_TRUE(hands->isEnabled());
    hands->click();
    EXPECT_TRUE(details->isChecked());
    EXPECT_EQ(Pagination(), QStringList({"2", "2", "2"}));
    EXPECT_FALSE(ok->isEnabled()) << "hands without a file";
    hands->click();
    EXPECT_EQ(Pagination(), QStringList({"3", "4", "4"}));
    EXPECT_TRUE(ok->isEnabled());

    auto* rows = Find<QLineEdit>("RowsPerPageText");
    // keyClicks inserts at the cursor, so the old 4 is cleared first; otherwise the box would not
    // hold a plain 5.
    rows->clear();
    QTest::keyClicks(rows, "5");
    // The first page follows at once, with no Return pressed and the box not left.
    EXPECT_EQ(Text("RowsPage1Text"), "5");

    auto* date = Find<QCheckBox>("AppendDate");
    // The tick starts on, so the first click takes the date away and the second brings back the
    // one Open() passed in.
    date->click();
    EXPECT_EQ(Find<QLabel>("DateCopy")->text(), "");
    date->click();
    EXPECT_EQ(Find<QLabel>("DateCopy")->text(), "Mar 5, 2012");
}

// A count typed key by key into a pagination box, then Enter: one that reads greys
// nothing; any other is refused where it stands, with OK greyed and the reason on it.
TEST_F(HtmlInfoWindowTest, ACountTypedIsReadWholeWhenTheBoxIsLeft)
{
    // An empty box and 0 both read as counts. The refused texts cover a trailing letter, an inner
    // space, a letter O in place of a zero, a minus sign and a decimal point.
    const struct {
        const char* typed;
        bool reads;
    } cases[] = {{"12", true},   {"", true},    {"0", true},   {"12x", false},
                 {"1 2", false}, {"1O", false}, {"-3", false}, {"1.5", false}};
    Open();
    auto* ok = Find<QPushButton>("OK");
    for (const char* name : {"ResultsPerLineText", "RowsPerPageText", "RowsPage1Text"}) {
        auto* box = Find<QLineEdit>(name);
        EXPECT_EQ(box->property("figureKind").toString(), "count") << name;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.typed);
            box->clear();
            QTest::keyClicks(box, c.typed);
            // The refusal belongs to leaving the box, not to the single key: 12x has to stand
            // there complete until Return is pressed.
            EXPECT_EQ(box->text(), c.typed) << "a key was lost as it was typed";
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(FigureRefusal(*box).isEmpty(), c.reads);
            EXPECT_EQ(ok->isEnabled(), c.reads);
            if (!c.reads)
                EXPECT_EQ(ok->toolTip(), FigureRefusal(*box));
        }
        // The last case, 1.5, leaves the box refused and OK greyed. A good count is entered here,
        // or the next box would fail its first case, where 12 must leave OK enabled.
        box->clear();
        QTest::keyClicks(box, "3");
        QTest::keyClick(box, Qt::Key_Return);
    }
}

// A greyed box or tick says what the director must do to use it; taken up again, it
// says nothing.
TEST_F(HtmlInfoWindowTest, EachGreyedControlSaysWhy)
{
    // The clicks are made in order on a newly opened dialog; a name given twice is ticked and then
    // put back, as with the two clicks on Auto.
    struct Case {
        std::vector<const char*> clicks;
        const char* control;
        const char* reason;  // "": enabled, with no tip
    };
    const Case cases[] = {
        {{}, "HMFileName", "Tick \"Include the hands in the results page\" first."},
        {{"Auto"}, "RowsPerPageText", "Untick \"Auto\" to set the rows yourself."},
        {{"Auto", "Auto"}, "RowsPage1Text", ""},
        {{"AllDetails"}, "FullResultSuffix", "Only with detailed results for every board"},
        {{"AllDetails"}, "RowsPerPageText", "Only with detailed results for every board"},
        {{"AllDetails"}, "HandsFrame", "Only with detailed results for every board"},
        {{"AllDetails"}, "HMBrowse", "Only with detailed results for every board"},
        {{"IncludeHands"}, "OK", "Type the name of the file containing the hands"},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so that the clicks of one do not carry over into the next.
        Open();
        std::string steps;
        for (const char* click : c.clicks) {
            Find<QCheckBox>(click)->click();
            steps += std::string(click) + " ";
        }
        auto* control = Find<QWidget>(c.control);
        SCOPED_TRACE(steps + c.control);
        const QString reason = QString::fromUtf8(c.reason);
        EXPECT_EQ(control->isEnabled(), reason.isEmpty());
        // Only the start of the tip is compared, so a tip may go on after the reason.
        if (reason.isEmpty())
            EXPECT_TRUE(control->toolTip().isEmpty()) << control->toolTip().toStdString();
        else
            EXPECT_TRUE(control->toolTip().startsWith(reason)) << control->toolTip().toStdString();
    }
}

TEST_F(HtmlInfoWindowTest, HandsThatCannotBeReadKeepTheDialogOpen)
{
    Open();
    Find<QCheckBox>("IncludeHands")->click();
    auto* file = Find<QLineEdit>("HMFileName");
    // North has three cards here and the other hands are absent, so the file is of a known type
    // but its deal cannot be loaded.
    WriteFileAtomically(Path("bad.pbn"), "[Deal \"N:AKQ\"]\n");
    for (const auto& [name, title] :
         {std::pair{"deals.htm", "Invalid file type"}, std::pair{"bad.pbn", "Failed to load hands"}}) {
        file->clear();
        QTest::keyClicks(file, Path(name));
        // Set before the click, because OK raises the message while click() is still running.
        t.prompter.expect(title);
        Find<QPushButton>("OK")->click();
        t.prompter.verifyDone();
        // Rejected is also the result of a QDialog that has not been finished, so this shows that
        // OK did not accept. Cancelled likewise stays set until an OK succeeds.
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(opened->Cancelled);
    }
    EXPECT_EQ(GetTypeOptions(registry, CompType{}), 0x10004 | 0xFF00);
}

// A colour set into its box by an assistive tool, through the accessibility interface,
// is taken as a typed one is: emptied, the sample is greyed; given, it is not, and OK
// stores it.
TEST_F(HtmlInfoWindowTest, AColourSetThroughTheAccessibilityInterfaceIsTaken)
{
    Open();
    QLineEdit* colour = Find<QLineEdit>("BackColour");
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(colour);
    ASSERT_TRUE(box != nullptr && box->editableTextInterface() != nullptr);
    // The whole text is removed by its length, through the interface and without a key event, so
    // code that listened for keys alone would miss it.
    box->editableTextInterface()->deleteText(0, static_cast<int>(colour->text().size()));
    EXPECT_FALSE(Find<QPushButton>("ShowSample")->isEnabled());
    box->setText(QAccessible::Value, QStringLiteral("#FFFFCC"));
    EXPECT_TRUE(Find<QPushButton>("ShowSample")->isEnabled());
    Find<QPushButton>("OK")->click();
    EXPECT_EQ(opened->BackColour, QStringLiteral("#FFFFCC"));
}

TEST_F(HtmlInfoWindowTest, OkStoresTheTicksAndCancelStoresNothing)
{
    Open();
    Find<QLineEdit>("PageTitle")->clear();
    QTest::keyClicks(Find<QLineEdit>("PageTitle"), "Never");
    Find<QPushButton>("Cancel")->click();
    EXPECT_TRUE(opened->Cancelled);
    EXPECT_EQ(GetTypeOptions(registry, CompType{}), 0x10004 | 0xFF00);
    // Cancel also puts the texts back: the box shows the default title again and not the one
    // typed.
    EXPECT_EQ(Text("PageTitle"), "Bridge Club Pairs");

    for (const char* tick :
         {"AppendDate", "IncludeMovementName", "cbScoreCards", "cbSuitSymbols", "SavePrsFile", "AllDetails"})
        Find<QCheckBox>(tick)->click();  // all stored on: cleared now
    Find<QPushButton>("OK")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Of 0x1FF04 the six clicks leave 0x10104. The bits of 0x10004 lie outside the ticks and must
    // survive the OK.
    EXPECT_EQ(GetTypeOptions(registry, CompType{}), 0x10004 | 0x100);
}

}  // namespace
}  // namespace qm
