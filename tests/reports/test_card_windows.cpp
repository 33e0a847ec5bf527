// The traveller and table-card print window and the table chooser on the offscreen
// platform: what they show for a movement, what OK keeps and returns.

#include "CardFixture.h"

#include "program/reports/windows/ColourSwatch.h"
#include "program/reports/windows/PrintTravellerWindow.h"
#include "program/reports/windows/SelectTablesWindow.h"
#include "program/foundation/windows/CountSpin.h"
#include "program/foundation/windows/FigureBox.h"
#include "tests/reports/TypedInches.h"
#include "tests/support/MovementBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace qm {
namespace {

// One window serves a whole test and is initialised again to stand for the next opening. What OK
// keeps goes to the registry and the settings, so a test can look at both, and a second Initialise
// shows what is read back.
class CardWindow : public CardFixture {
protected:
    PrintTravellerWindow window{registry, CompType{}, settings};
    // Travellers and table cards keep their values under separate keys, and the flag picks the
    // key. The fallback text tells a value that was never written from one stored empty.
    QString Stored(bool tableCards, const char* name) const
    {
        return registry.GetRegString(
            Hive::CurrentUser,
            kProgramKey
                + (tableCards ? QStringLiteral("\\Table Card Settings") : QStringLiteral("\\Traveller Settings")),
            QString::fromLatin1(name), QStringLiteral("(missing)"));
    }
    // The fallback of -1 keeps an absent number apart from a stored 0, which Monochrome uses for
    // colour printing.
    qint32 StoredLong(bool tableCards, const char* name) const
    {
        return registry.GetRegLong(
            Hive::CurrentUser,
            kProgramKey
                + (tableCards ? QStringLiteral("\\Table Card Settings") : QStringLiteral("\\Traveller Settings")),
            QString::fromLatin1(name), -1);
    }
};

TEST_F(CardWindow, TooFewHeadingsDisableOk)
{
    const auto m = Mitchell(3, 9);
    // The last argument picks the job: false for travellers, true for table cards.
    window.Initialise(event->competition, *m, false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Print Travellers"));
    EXPECT_EQ(window.ColumnHeadings()->text(), QStringLiteral("NS,EW,Contract,+/-/=,By,NS Score,EW Score"));
    EXPECT_TRUE(window.OkButton()->isEnabled());
    window.ColumnHeadings()->clear();
    // Two headings are one short of the three required. The check follows the typing, so OK
    // changes without the box being left or Enter pressed.
    QTest::keyClicks(window.ColumnHeadings(), "NS,EW");
    EXPECT_FALSE(window.OkButton()->isEnabled());
    // The window is never shown here, so isVisible would be false for every control. isHidden asks
    // only whether the label itself was hidden.
    EXPECT_FALSE(window.NotEnoughColumnHeadings()->isHidden());
    EXPECT_EQ(window.NotEnoughColumnHeadings()->text(),
              QStringLiteral("Not enough column headings.  You must specify at least three headings, comma "
                             "separated.  Eg: NS,EW,Result"));
    QTest::keyClicks(window.ColumnHeadings(), ",Result");
    EXPECT_TRUE(window.OkButton()->isEnabled());
    EXPECT_TRUE(window.NotEnoughColumnHeadings()->isHidden());

    // Table cards do not look at the headings.
    window.Initialise(event->competition, *m, true);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Print Table Cards"));
    EXPECT_TRUE(window.OkButton()->isEnabled());
}

TEST(TravellerCaptionText, NamesTheMissingCompetitors)
{
    struct Case {
        const char* caption;
        bool individual;
        std::vector<QString> missing;
        const char* expected;
    };
    // A closing full stop or comma is dropped before the missing numbers are added, so no doubled
    // punctuation appears. Players are all listed, with "and" before the last, while for pairs the
    // first number alone is given. With nobody missing the caption is left as it was, full stop
    // included.
    const Case cases[] = {
        {"Name.", true, {"3", "7"}, "Name, missing players 3 and 7"},
        {"Name.", true, {"2", "5", "9"}, "Name, missing players 2, 5 and 9"},
        {"Name,", true, {"4"}, "Name, missing player 4"},
        {"Club Pairs", false, {"3", "8"}, "Club Pairs, missing pair 3"},
        {"Club Pairs.", false, {}, "Club Pairs."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TravellerCaption(QString::fromLatin1(c.caption), c.individual, c.missing),
                  QString::fromLatin1(c.expected));
}

TEST_F(CardWindow, OkKeepsMarginsOverfillAndTheCopiesStay)
{
    const auto m = Mitchell(3, 9);
    window.Initialise(event->competition, *m, false);
    EXPECT_EQ(window.CopiesText()->text(), QStringLiteral("1 Copy"));
    EXPECT_TRUE(window.White()->isChecked());
    window.White()->setChecked(false);
    window.Overfill()->setText(QStringLiteral("0,1"));
    window.MarginBox(CardMargin::Top)->setText(QStringLiteral("0.5in"));
    window.CopiesBox()->setValue(3);
    EXPECT_EQ(window.CopiesText()->text(), QStringLiteral("3 Copies"));
    window.accept();
    EXPECT_FALSE(window.Cancelled());
    // The overfill is kept as the total for both sides: 0.1 inch is 144 twips, doubled to 288. A
    // margin is kept single, so half an inch is 720.
    EXPECT_EQ(settings.travellers.TravellerOverfill, 288);
    EXPECT_EQ(settings.travellers.TravellerTopMargin, 720);
    EXPECT_EQ(settings.travellers.TravellerRightMargin, 0);
    // The registry keeps the text as typed, comma or unit included, while the settings hold the
    // twips worked out from it.
    EXPECT_EQ(Stored(false, "Overfill"), QStringLiteral("0,1"));
    EXPECT_EQ(Stored(false, "Top Margin"), QStringLiteral("0.5in"));
    EXPECT_EQ(StoredLong(false, "Monochrome"), 0);
    EXPECT_EQ(window.GetBgColour(), kDefaultCardColour);

    window.Initialise(event->competition, *m, false);
    // The number of copies survives a new Initialise of the same window, and the measurements come
    // back in the form they were typed.
    EXPECT_EQ(window.Copies(), 3);
    EXPECT_EQ(window.Overfill()->text(), QStringLiteral("0,1"));
    // Use Defaults, then Cancel: nothing changes.
    window.findChild<QPushButton*>(QStringLiteral("UseDefaults"))->click();
    // Use Defaults only fills the boxes. Since OK was not pressed, the stored margin stays, and
    // rejecting puts the earlier text back in the box as well.
    EXPECT_EQ(window.MarginBox(CardMargin::Top)->text(), QStringLiteral("0.3"));
    window.reject();
    EXPECT_TRUE(window.Cancelled());
    EXPECT_EQ(Stored(false, "Top Margin"), QStringLiteral("0.5in"));
    EXPECT_EQ(window.MarginBox(CardMargin::Top)->text(), QStringLiteral("0.5in"));
}

// Each text typed key by key into a margin, the overfill or the copies, then Enter:
// OK takes it as it reads, or the box is refused where it stands and OK is greyed.
TEST_F(CardWindow, TypedMeasuresAndCopiesAreTakenAsTheyReadOrRefused)
{
    const auto m = Mitchell(3, 9);
    // The keys go to the box, but the text is read from its line edit: for a margin the two are
    // the same widget, for the copies the edit lies inside the spin box. Every key must arrive, so
    // a wrong text is refused after it is typed and not blocked during typing. The refusal is also
    // the tip on the greyed OK button.
    const auto typeInto = [&](QWidget* box, QLineEdit* edit, const QString& text) {
        edit->clear();
        QTest::keyClicks(box, text);
        EXPECT_EQ(edit->text(), text) << "a key was lost as it was typed";
        QTest::keyClick(box, Qt::Key_Return);
        if (!FigureRefusal(*box).isEmpty()) {
            EXPECT_FALSE(window.OkButton()->isEnabled());
            EXPECT_EQ(window.OkButton()->toolTip(), FigureRefusal(*box));
        }
    };
    for (const QString& text : TypedInches()) {
        for (const bool overfill : {false, true}) {
            SCOPED_TRACE(text.toStdString() + (overfill ? " overfill" : " top margin"));
            window.Initialise(event->competition, *m, false);
            // The overfill belongs to the coloured background, so these cases are run with colour
            // printing on.
            window.White()->setChecked(false);
            QLineEdit* box = overfill ? window.Overfill() : window.MarginBox(CardMargin::Top);
            typeInto(box, box, text);
            const std::optional<double> inches = InchesAsWritten(text);
            // OK must be enabled exactly when the tests' own reading finds a value. "0,3" reads as
            // 0.3, while "25" is a number but lies beyond the 20 inches allowed.
            ASSERT_EQ(window.OkButton()->isEnabled(), inches.has_value());
            if (!inches)
                continue;
            window.accept();
            // The overfill is stored for both sides together, so it is halved before it is
            // compared with the inches typed.
            const double twips =
                overfill ? settings.travellers.TravellerOverfill / 2.0 : double(settings.travellers.TravellerTopMargin);
            // "0,3" should give 432 twips. The tolerance of one allows for a measurement that does
            // not come to a whole number of twips.
            EXPECT_NEAR(twips, *inches * 1440, 1);
            EXPECT_EQ(Stored(false, overfill ? "Overfill" : "Top Margin"), text);
        }
    }
    // 99 is the last count accepted; 100 and 0 lie just outside the range at either end.
    QStringList copies{QStringLiteral("3"), QStringLiteral("99"), QStringLiteral("100"), QStringLiteral("0")};
    copies << OneKeyTypos(QStringLiteral("12"), QStringLiteral("10x"));
    for (const QString& text : copies) {
        SCOPED_TRACE(text.toStdString() + " copies");
        window.Initialise(event->competition, *m, false);
        // A known count is set first, because a refused text must leave Copies at this 5 and not
        // at some part of what was typed.
        window.CopiesBox()->setValue(5);
        typeInto(window.CopiesBox(), window.CopiesBox()->findChild<QLineEdit*>(), text);
        // The expected count is worked out apart from the window: ASCII digits only, and empty
        // text is no number. Anything else counts as 0, which falls outside 1 to 99 and so is
        // expected to be refused. A leading zero does no harm: "012" is 12.
        bool digits = !text.isEmpty();
        for (const QChar c : text)
            digits = digits && c >= u'0' && c <= u'9';
        const int count = digits ? text.toInt() : 0;
        const bool reads = count >= 1 && count <= 99;
        EXPECT_EQ(window.OkButton()->isEnabled(), reads);
        EXPECT_EQ(window.Copies(), reads ? count : 5);
    }
}

TEST_F(CardWindow, WhiteGivesWhiteColoursAndKeepsTheStoredOnes)
{
    const auto m = Mitchell(3, 9);
    window.Initialise(event->competition, *m, true);
    window.White()->setChecked(false);
    window.Background()->SetColour(0x112233);
    window.LastUseDifferent()->setChecked(true);
    window.LastUseColour()->SetColour(0xFF0000);
    window.LastUseNote()->setText(QStringLiteral("Return the boards"));
    EXPECT_FALSE(window.LastUsePrompt()->isHidden());
    EXPECT_EQ(window.GetLastUseText(), QStringLiteral("Return the boards"));
    // The arrow box is not ticked, so arrow switch rounds take the background colour just chosen.
    EXPECT_EQ(window.GetArrowColour(), 0x112233u);
    window.accept();
    EXPECT_EQ(StoredLong(true, "Last Use Colour"), 0xFF0000);
    EXPECT_EQ(Stored(true, "Last Use Prompt"), QStringLiteral("Return the boards"));

    window.Initialise(event->competition, *m, true);
    EXPECT_TRUE(window.LastUseDifferent()->isChecked());
    window.White()->setChecked(true);
    // White overrides what the getters return, not what is remembered. The last-use box is still
    // ticked, yet its colour reads white and its text empty.
    EXPECT_EQ(window.GetBgColour(), 0xFFFFFFu);
    EXPECT_EQ(window.GetArrowColour(), 0xFFFFFFu);
    EXPECT_EQ(window.GetLastUseColour(), 0xFFFFFFu);
    EXPECT_EQ(window.GetLastUseText(), QString());
    // isVisibleTo answers whether the control would show if the window did, so it also notices a
    // hidden parent without the window being opened.
    EXPECT_FALSE(window.ArrowRoundsDifferent()->isVisibleTo(&window));
    EXPECT_FALSE(window.Background()->isVisibleTo(&window));
    window.accept();
    // Accepting with White ticked writes only the change to monochrome; both colours chosen
    // earlier are still there when White is cleared again.
    EXPECT_EQ(StoredLong(true, "Background Colour"), 0x112233);
    EXPECT_EQ(StoredLong(true, "Last Use Colour"), 0xFF0000);
    EXPECT_EQ(StoredLong(true, "Monochrome"), 1);
}

// The last-use note appears beside its box once ticked, in a window already shown: what
// is typed in it can be read there.
TEST_F(CardWindow, TheLastUseNoteHasRoomForWhatIsTyped)
{
    const auto m = Mitchell(3, 9);
    window.Initialise(event->competition, *m, true);
    // The window must be on screen before the box is ticked: the note then has to find its room in
    // a layout already made, which is the case under test.
    window.show();
    window.White()->setChecked(false);
    window.LastUseDifferent()->setChecked(true);
    QLineEdit* note = window.LastUseNote();
    QTest::keyClicks(note, QStringLiteral("Return the boards"));
    // Showing a widget only asks for a new layout, which would wait for the event loop. Activating
    // it here makes the width below the final one.
    window.layout()->activate();
    ASSERT_TRUE(note->isVisible());
    // The few pixels beyond the text's own width leave room for the edit's frame and inner
    // margins.
    EXPECT_GE(note->width(), note->fontMetrics().horizontalAdvance(note->text()) + 8) << note->width();
}

TEST_F(CardWindow, AnArrowColourUntickedFollowsTheNormalColourAgain)
{
    const auto m = Mitchell(3, 9);
    window.Initialise(event->competition, *m, true);
    window.White()->setChecked(false);
    EXPECT_EQ(window.ArrowRoundsDifferent()->text(), QStringLiteral("Different colour for arrow switch rounds"));
    window.ArrowRoundsDifferent()->setChecked(true);
    window.ArrowColour()->SetColour(0xFFFF00);
    EXPECT_EQ(window.GetArrowColour(), 0xFFFF00u);
    window.ArrowRoundsDifferent()->setChecked(false);
    // Clearing the box puts the sample itself back to the normal colour, so the yellow is lost and
    // the normal colour is what gets stored.
    EXPECT_EQ(window.ArrowColour()->Colour(), kDefaultCardColour);
    window.accept();
    EXPECT_EQ(StoredLong(true, "Arrow Colour"), static_cast<qint32>(kDefaultCardColour));
    EXPECT_EQ(window.GetArrowColour(), kDefaultCardColour);
}

// With its box clear a sample shows the normal colour, cannot be opened and says why;
// a colour it was given is never stored, and the box stays clear next time.
TEST_F(CardWindow, AnUntickedSampleIsNeverStored)
{
    const auto m = Mitchell(3, 9);
    // Each row names a registry value and the window's getters for its box and sample, so both
    // pairs go through the same steps.
    struct Row {
        const char* stored;
        QCheckBox* (PrintTravellerWindow::*box)() const;
        ColourSwatch* (PrintTravellerWindow::*sample)() const;
    };
    for (const Row& row :
         {Row{"Arrow Colour", &PrintTravellerWindow::ArrowRoundsDifferent, &PrintTravellerWindow::ArrowColour},
          Row{"Last Use Colour", &PrintTravellerWindow::LastUseDifferent, &PrintTravellerWindow::LastUseColour}}) {
        SCOPED_TRACE(row.stored);
        window.Initialise(event->competition, *m, true);
        window.show();
        window.White()->setChecked(false);
        QCheckBox* box = (window.*row.box)();
        ColourSwatch* sample = (window.*row.sample)();
        // The second row uses the same window and registry as the first, so this also checks that
        // the first was left clear.
        ASSERT_FALSE(box->isChecked());
        EXPECT_FALSE(sample->isEnabled());
        EXPECT_FALSE(sample->toolTip().isEmpty());
        // Whatever reaches the sample while its box is clear is not kept.
        sample->SetColour(0xFF0000);
        window.accept();
        // The red given to the sample is dropped: the normal colour is stored in its place.
        EXPECT_EQ(StoredLong(true, row.stored), static_cast<qint32>(kDefaultCardColour));
        window.Initialise(event->competition, *m, true);
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(window.GetArrowColour(), kDefaultCardColour);

        // Ticked from the keyboard, the sample opens and its colour is kept.
        box->setFocus();
        // Space toggles a check box that has the focus, so this takes the path of a user without a
        // mouse.
        QTest::keyClick(box, Qt::Key_Space);
        ASSERT_TRUE(box->isChecked());
        EXPECT_TRUE(sample->isEnabled());
        EXPECT_TRUE(sample->toolTip().isEmpty());
        sample->SetColour(0x00FF00);
        window.accept();
        EXPECT_EQ(StoredLong(true, row.stored), 0x00FF00);
        // Cleared again for the next row.
        window.Initialise(event->competition, *m, true);
        // The cleared box has to be accepted, not just unticked, or the green would still be
        // stored when the window is next initialised.
        box->setChecked(false);
        window.accept();
        window.hide();
    }
}

// The sample's colour is its own: a window opened over it, as the colour chooser is,
// is not painted in it.
TEST(ColourSwatchStyle, TheColourStaysOnTheSample)
{
    ColourSwatch swatch;
    swatch.SetColour(0xFF0000);
    // The dialog is a window of its own but still a child of the swatch, and a style sheet set on
    // a widget reaches its children, windows included. That is how the red could spread to the
    // button.
    QWidget over(&swatch);
    over.setWindowFlags(Qt::Dialog);
    QPushButton button(QStringLiteral("OK"), &over);
    // These widgets are never shown, so they are polished by hand; until then their palettes need
    // not hold the styled colours.
    swatch.ensurePolished();
    button.ensurePolished();
    EXPECT_NE(button.palette().color(QPalette::Button), QColor(0xFF, 0, 0));
    EXPECT_EQ(swatch.palette().color(QPalette::Button), QColor(0xFF, 0, 0));
}

TEST_F(CardWindow, TableCardsShowTheirOwnControls)
{
    const auto m = Mitchell(3, 9);
    window.Initialise(event->competition, *m, true);
    EXPECT_TRUE(window.AllTables()->isChecked());
    EXPECT_TRUE(window.AllTables()->isVisibleTo(&window));
    // The movement has no teams yet, so the team box is hidden, while the copies and headings
    // belong to travellers only.
    EXPECT_TRUE(window.ByTeamBox()->isHidden());
    EXPECT_FALSE(window.CopiesBox()->isVisibleTo(&window));
    EXPECT_FALSE(window.ColumnHeadings()->isVisibleTo(&window));

    // A movement of teams of pairs: the team box, ticked.
    m->SetPairsPerTeam(1);
    // The window looks at the movement when it is initialised, so a change to the movement needs a
    // new call before the controls follow it.
    window.Initialise(event->competition, *m, true);
    EXPECT_FALSE(window.ByTeamBox()->isHidden());
    EXPECT_TRUE(window.ByTeam());
    // The same team movement printed as travellers hides the team box again, and copies take the
    // place of the choice of tables.
    window.Initialise(event->competition, *m, false);
    EXPECT_TRUE(window.ByTeamBox()->isHidden());
    EXPECT_FALSE(window.AllTables()->isVisibleTo(&window));
    EXPECT_TRUE(window.CopiesBox()->isVisibleTo(&window));

    // A triples movement: the arrow box alternates colours.
    event->competition.SetFormat(true, false, 0, 0);
    auto triples = EmptyMovement();
    MovementBuilder b(*triples);
    // Each row is one round, given as south, west and then the ew number. Number 1 stays at ns
    // while 2, 3 and 4 move round, each taking each of the other three seats once.
    const std::array<std::array<int, 3>, 3> seats{{{2, 3, 4}, {4, 2, 3}, {3, 4, 2}}};
    for (int r = 0; r < 3; ++r)
        b.Slot(1, {.set = r + 1,
                   .ns = 1,
                   .ew = seats[size_t(r)][2],
                   .south = seats[size_t(r)][0],
                   .west = seats[size_t(r)][1]});
    window.Initialise(event->competition, *triples, true);
    EXPECT_TRUE(window.IsTriplesMovement());
    EXPECT_EQ(window.ArrowRoundsDifferent()->text(), QStringLiteral("Alternate colour"));
}

TEST_F(CardWindow, TheChooserListsEveryTableSelected)
{
    auto m = EmptyMovement();
    MovementBuilder(*m).Tables(5);
    SelectTablesWindow chooser;
    chooser.Initialise(*m);
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Select tables for printing"));
    QListWidget* list = chooser.TableSelection();
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Table 1"));
    EXPECT_EQ(list->item(4)->text(), QStringLiteral("Table 5"));
    // Every table starts selected, so OK pressed at once prints them all.
    EXPECT_EQ(list->selectedItems().size(), 5);
    EXPECT_TRUE(chooser.OkButton()->isEnabled());

    chooser.findChild<QPushButton*>(QStringLiteral("SelectNone"))->click();
    EXPECT_FALSE(chooser.OkButton()->isEnabled());
    // Inverting an empty selection selects all five tables, and OK follows the selection both
    // ways.
    chooser.findChild<QPushButton*>(QStringLiteral("Invert"))->click();
    EXPECT_EQ(list->selectedItems().size(), 5);
    EXPECT_TRUE(chooser.OkButton()->isEnabled());

    chooser.findChild<QPushButton*>(QStringLiteral("SelectNone"))->click();
    // The clicks below are aimed at the rows' places on screen, so the list has to be shown and
    // laid out first.
    chooser.show();
    for (int row : {1, 3})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    EXPECT_TRUE(chooser.OkButton()->isEnabled());
    // Cancelling leaves the selection alone. Accepting afterwards clears the cancelled mark and
    // returns the clicked rows 1 and 3, which count from zero and so are tables 2 and 4.
    chooser.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
    EXPECT_TRUE(chooser.Cancelled());
    chooser.accept();
    EXPECT_FALSE(chooser.Cancelled());
    EXPECT_EQ(chooser.TablesSelected().ToString(), QStringLiteral("2&4"));
}

}  // namespace
}  // namespace qm
