// Tools > Evenwright settings from the main window, and the dialog itself driven by
// keys and clicks: what it shows of the stored options, how typed settings are read
// and stored or refused, and switching the calculation off.

#include "MainFixture.h"

#include "platform/ui/WindowPlacement.h"
#include "program/mainwindow/windows/MainWindow.h"
#include "program/names/windows/EvenwrightSettingsWindow.h"
#include "tests/support/ExpectError.h"
#include "tests/support/OneKeyTypos.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>

#include <optional>
#include <vector>

namespace qm {
namespace {

// Replaces what the box holds by sending it one key press per character, so the box's own key
// handling sees each of them. It ends with the focus still in the box: callers press Tab
// afterwards to have the text read. An empty text sends no key and so would leave the old content
// standing.
void TypeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    for (const QChar c : text) {
        // The character's code doubles as the Qt key code. That holds for the digits, signs, blank
        // and capital O typed here, but a lower-case letter has a different key code.
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// Gives each test a main window over fake membership data in database mode. The tests call StartUp
// themselves, so they can still change the fakes before the window starts.
class EvenwrightWindowTest : public ::testing::Test {
protected:
    EvenwrightWindowTest()
    {
        window.state().files = std::make_unique<FakeResultsFiles>();
        fakes.membership->SetDatabaseMode(true);
        EvenwrightSettings options;
        // These options differ from the ones the Basic button sets, so a test can tell a stored
        // change from no change. One week also brings out the singular unit word.
        options.WeeksLimit = 1;
        options.ResultsLimit = 12;
        options.PartnerWeighting = 70;
        options.RegularPairMultiplier = 1.25;
        options.RegularPairAdder = 2.5;
        options.DefaultNonMemberHandicap = 45;
        fakes.membership->SetEvenwrightOptions(options);
    }
    // Runs before the members are destroyed, so every test ends with the check of its expected
    // messages without asking for it.
    ~EvenwrightWindowTest() override { t.prompter.verifyDone(); }
    // Returns a reference into the fake, not a snapshot: a test that needs the earlier values
    // after a store must copy them first.
    const EvenwrightSettings& Stored() const { return *fakes.membership->EvenwrightOptions(); }

    // The order of these members matters: program is built from t, fakes from program, and window
    // from both t and program. Destruction runs the other way, so the window goes before what it
    // refers to.
    TestContext t;
    ProgramContext program{*t.app};
    MainFakes fakes{program};
    MainWindow window{t.ui, program};
};

// Runs the dialog through the menu command, so the checks inside the handler happen while
// trigger() is still running. The message and the handler must therefore both be set up before it.
TEST_F(EvenwrightWindowTest, UseDefaultsThenOKStoresNoLimitsAndNoPenalty)
{
    ASSERT_TRUE(window.StartUp({}));
    t.prompter.expect("Recalculate all handicaps?", "Note that if you choose Yes", MsgAnswer::No);
    t.dialogs.on<frmEvenwrightSettings>(QStringLiteral("frmEvenwrightSettings"), [](frmEvenwrightSettings& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Evenwright settings."));
        EXPECT_EQ(d.tbWeeks->text(), QStringLiteral("1"));
        EXPECT_EQ(d.lWeeks->text(), QStringLiteral("week"));
        EXPECT_TRUE(d.oTimeLimit->isChecked());
        EXPECT_EQ(d.tbCount->text(), QStringLiteral("12"));
        EXPECT_EQ(d.lResults->text(), QStringLiteral("results"));
        EXPECT_EQ(d.slWeighting->value(), 70);
        EXPECT_EQ(d.Multiplier->text(), QStringLiteral("1.25"));
        EXPECT_EQ(d.Adder->text(), QStringLiteral("2.5"));
        EXPECT_EQ(d.NonMemberHandicap->text(), QStringLiteral("45%"));
        EXPECT_TRUE(d.DisabledPrompt->isHidden());
        // Basic changes what the boxes show, here 45% to 50%; the stored options are checked only
        // after OK.
        d.Basic->click();
        EXPECT_EQ(d.NonMemberHandicap->text(), QStringLiteral("50%"));
        d.OK->click();
        EXPECT_FALSE(d.HandicapsRecalculated);
        return d.result();
    });
    window.action(QStringLiteral("mnuToolsEvenwright"))->trigger();
    // If the command opened no dialog, the expectations in the handler would never run, so the
    // count of runs is checked as well.
    ASSERT_EQ(t.dialogs.runs().size(), 1u);
    // A limit of 0 stands for no limit, so the fixture's 1 week and 12 results must both have
    // become 0.
    EXPECT_EQ(Stored().WeeksLimit, 0);
    EXPECT_EQ(Stored().ResultsLimit, 0);
    EXPECT_EQ(Stored().PartnerWeighting, 50);
    EXPECT_DOUBLE_EQ(Stored().RegularPairMultiplier, 1.0);
    EXPECT_DOUBLE_EQ(Stored().RegularPairAdder, 0.0);
    EXPECT_DOUBLE_EQ(Stored().DefaultNonMemberHandicap, 50.0);
}

// Opened as the program opens it, every frame shows its whole caption and every
// explanation its every line, none laid over another, even in a window made larger.
TEST_F(EvenwrightWindowTest, EveryCaptionAndExplanationShowsWhole)
{
    ASSERT_TRUE(window.StartUp({}));
    frmEvenwrightSettings d(*fakes.membership, program.Event().result, t.prompter);
    d.Initialise(false);
    PlaceWindow(d);
    d.show();
    // The first pass adds nothing and measures the size the dialog opened with; the second adds
    // 300 by 200 to that.
    for (const QSize grown : {QSize(0, 0), QSize(300, 200)}) {
        d.resize(d.size() + grown);
        // Layout requests wait in the event queue, so they are delivered here, before any position
        // or size is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const QGroupBox* frame : d.findChildren<QGroupBox*>())
            EXPECT_LE(frame->fontMetrics().horizontalAdvance(frame->title()), frame->contentsRect().width())
                << frame->title().toStdString();
        // Each label is compared with those already in this list, so every pair of shown labels is
        // tested once.
        std::vector<std::pair<QRect, QString>> shown;
        for (const QLabel* label : d.findChildren<QLabel*>()) {
            if (!label->isVisibleTo(&d) || label->text().isEmpty())
                continue;
            if (label->wordWrap())
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
            // A label's position is relative to its own parent, so it is mapped to the dialog to
            // compare labels from different frames.
            const QRect at(label->mapTo(&d, QPoint(0, 0)), label->size());
            for (const auto& [other, text] : shown)
                EXPECT_FALSE(at.intersects(other)) << label->text().toStdString() << " over " << text.toStdString();
            shown.emplace_back(at, label->text());
        }
    }
}

// A percentage from lowest to highest as a director means it: digits with at most one
// decimal point, a "%" after them or not.
std::optional<double> PercentReading(const QString& text, double lowest, double highest)
{
    // At least one digit is needed: "2." and ".5" match, while ".", "1.2.5" and "-2" do not. The
    // first group leaves out the "%", so it converts as a plain number.
    static const QRegularExpression shape(QStringLiteral("^\\s*([0-9]+(\\.[0-9]*)?|\\.[0-9]+)\\s*%?\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    const double value = m.captured(1).toDouble();
    // The match has to be tested as well as the range: a text that fails gives an empty capture,
    // which converts to 0 and would pass where the lowest is 0.
    return m.hasMatch() && value >= lowest && value <= highest ? std::optional<double>(value) : std::nullopt;
}

// Each box keeps every key typed and is read when it is left: a text that reads is
// what OK stores; any other, and every slip of a key that makes one, is refused where
// it stands (the box pink, OK greyed with the reason) and nothing is stored.
TEST_F(EvenwrightWindowTest, TypedSettingsAreStoredAsTheyReadOrRefused)
{
    ASSERT_TRUE(window.StartUp({}));
    using Field = double EvenwrightSettings::*;
    // The box and the field are pointers to members because every case opens a dialog of its own.
    // An empty reading means the text must be refused.
    struct Case {
        QLineEdit* frmEvenwrightSettings::*box;
        Field field;
        QString text;
        std::optional<double> reading;
    };
    // "0.5" is a well-formed number refused for its size, as is "120" for the adder; "1.2.5" and
    // "-2" are refused for their form.
    std::vector<Case> cases = {
        {&frmEvenwrightSettings::Multiplier, &EvenwrightSettings::RegularPairMultiplier, "1.5", 1.5},
        {&frmEvenwrightSettings::Multiplier, &EvenwrightSettings::RegularPairMultiplier, "0.5", std::nullopt},
        {&frmEvenwrightSettings::Multiplier, &EvenwrightSettings::RegularPairMultiplier, "1.2.5", std::nullopt},
        {&frmEvenwrightSettings::Multiplier, &EvenwrightSettings::RegularPairMultiplier, "-2", std::nullopt},
        {&frmEvenwrightSettings::Adder, &EvenwrightSettings::RegularPairAdder, "120", std::nullopt},
    };
    // The expected result of each slip comes from PercentReading: "25" would be stored as 25,
    // while "2.O" would be refused.
    for (const QString& typo : OneKeyTypos(QStringLiteral("2.5"), QStringLiteral("09.%-O ")))
        cases.push_back(
            {&frmEvenwrightSettings::Adder, &EvenwrightSettings::RegularPairAdder, typo, PercentReading(typo, 0, 99)});
    for (const QString& typo : OneKeyTypos(QStringLiteral("45%"), QStringLiteral("09.%-O ")))
        cases.push_back({&frmEvenwrightSettings::NonMemberHandicap, &EvenwrightSettings::DefaultNonMemberHandicap, typo,
                         PercentReading(typo, 1, 99)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A copy, used to put the options back after a store and to show that a refusal left them
        // alone.
        const EvenwrightSettings before = Stored();
        frmEvenwrightSettings d(*fakes.membership, program.Event().result, t.prompter);
        d.Initialise(false);
        d.show();
        d.activateWindow();
        // Tab moves the focus only in an active window, and the box is read when it loses the
        // focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QLineEdit* box = d.*c.box;
        TypeInto(box, c.text);
        EXPECT_EQ(box->text(), c.text) << "every key is kept";
        QTest::keyClick(box, Qt::Key_Tab);
        if (c.reading) {
            EXPECT_TRUE(d.OK->isEnabled());
            t.prompter.expect("Recalculate all handicaps?", MsgAnswer::No);
            d.OK->click();
            EXPECT_DOUBLE_EQ(Stored().*c.field, *c.reading);
            // Puts the stored options back so that the next case starts from the fixture's values
            // again.
            fakes.membership->SetEvenwrightOptions(before);
            continue;
        }
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(255, 192, 192));
        EXPECT_FALSE(d.OK->isEnabled());
        EXPECT_EQ(d.OK->toolTip(), box->toolTip());
        // OK is greyed, so this click must do nothing; the stored value is compared to prove it.
        d.OK->click();
        EXPECT_DOUBLE_EQ(Stored().*c.field, before.*c.field) << "nothing stored";
    }
}

// The limits are read when left too: a number of weeks or results chooses its option
// and its unit word; an empty box is no limit.
TEST_F(EvenwrightWindowTest, LimitsChooseTheirOptionsWhenRead)
{
    ASSERT_TRUE(window.StartUp({}));
    frmEvenwrightSettings d(*fakes.membership, program.Event().result, t.prompter);
    d.Initialise(false);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.lWeeks->text(), QStringLiteral("week"));
    TypeInto(d.tbWeeks, QStringLiteral("3"));
    QTest::keyClick(d.tbWeeks, Qt::Key_Tab);
    EXPECT_EQ(d.lWeeks->text(), QStringLiteral("weeks"));
    EXPECT_TRUE(d.oTimeLimit->isChecked());
    // The second character is a capital O, not a zero, so the text is no number and OK must be
    // greyed.
    TypeInto(d.tbCount, QStringLiteral("1O"));
    QTest::keyClick(d.tbCount, Qt::Key_Tab);
    EXPECT_FALSE(d.OK->isEnabled());
    TypeInto(d.tbCount, QStringLiteral("100"));
    QTest::keyClick(d.tbCount, Qt::Key_Tab);
    // Choosing no limit overrides the 100 just typed, which is why 0 is stored below.
    d.oNoCountLimit->click();
    t.prompter.expect("Recalculate all handicaps?", MsgAnswer::No);
    d.OK->click();
    EXPECT_EQ(Stored().WeeksLimit, 3);
    EXPECT_EQ(Stored().ResultsLimit, 0);
}

// Three dialogs in turn share the same stored options: one cancelled after typing, one that
// disables the calculation, and one opened afterwards to show the disabled state.
TEST_F(EvenwrightWindowTest, CancelStoresNothingAndDisableOnlySwitchesItOff)
{
    ASSERT_TRUE(window.StartUp({}));
    {
        frmEvenwrightSettings d(*fakes.membership, program.Event().result, t.prompter);
        d.Initialise(false);
        d.oTimeLimit->click();
        TypeInto(d.tbWeeks, QStringLiteral("9"));
        d.Cancel->click();
    }
    EXPECT_EQ(Stored().WeeksLimit, 1);
    t.prompter.expect("Evenwright Disabled", "Handicaps may still be specified manually.", MsgAnswer::OK);
    frmEvenwrightSettings d(*fakes.membership, program.Event().result, t.prompter);
    d.Initialise(false);
    d.Disable->click();
    EXPECT_TRUE(fakes.membership->EvenwrightDisabled());
    // Disabling keeps the settings themselves: the limit is still the fixture's one week.
    EXPECT_EQ(Stored().WeeksLimit, 1);

    frmEvenwrightSettings again(*fakes.membership, program.Event().result, t.prompter);
    again.Initialise(false);
    EXPECT_FALSE(again.DisabledPrompt->isHidden());
    again.oTimeLimit->setChecked(false);
    again.tbWeeks->clear();
    again.oTimeLimit->click();  // an empty box gets four weeks
    EXPECT_EQ(again.tbWeeks->text(), QStringLiteral("4"));
}

// Checks the refusal twice: the menu command shows a message and opens no dialog, and a dialog
// made directly raises the error from Initialise, not from its constructor.
TEST_F(EvenwrightWindowTest, InTextModeTheCommandOnlyExplains)
{
    fakes.membership->SetDatabaseMode(false);
    ASSERT_TRUE(window.StartUp({}));
    t.prompter.expect("Feature requires club database", MsgAnswer::OK);
    window.action(QStringLiteral("mnuToolsEvenwright"))->trigger();
    EXPECT_TRUE(t.dialogs.runs().empty());
    frmEvenwrightSettings d(*fakes.membership, program.Event().result, t.prompter);
    EXPECT_TRUE(ExpectError([&] { d.Initialise(false); }, kUserError,
                            QStringLiteral("Evenwright is only supported in database mode"),
                            QStringLiteral("frmEvenwrightSettings")));
}

}  // namespace
}  // namespace qm
