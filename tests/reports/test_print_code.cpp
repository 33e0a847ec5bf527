// The printing procedures: placing texts, rules, the underlined heading, inches to
// twips and the numbered notes block with its page break.
#include "tests/reports/PrintFixture.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own. The recording
// surface, the printing code and the settings they use are inherited.
class PrintCodeTest : public PrintFixture {};

TEST_F(PrintCodeTest, MeasuresAndPlacesTexts)
{
    // An inch is 1440 twips: 0.5 * 1440 = 720, and 0.3 * 1440 = 432 below.
    EXPECT_EQ(PrintCode::InchesToTwips(0.5), 720);
    EXPECT_EQ(PrintCode::InchesToTwips(0.3), 432);
    EXPECT_EQ(PrintCode::InchesToTwips(30), 43200);  // past 16 bits, no wrap

    // An arbitrary position, so that any move made by printing the empty text would show. Nothing
    // may be drawn either, as a drawing would begin a page.
    surface.SetCurrentX(77);
    surface.SetCurrentY(88);
    code.PrintRightAligned(1000, 500, QString());
    EXPECT_TRUE(surface.ops.empty());
    EXPECT_EQ(surface.CurrentX(), 77);
    EXPECT_EQ(surface.CurrentY(), 88);
    EXPECT_EQ(surface.PageCount(), 0);

    // The first argument is the right edge: 1000 - 360 puts the text's left at 640.
    code.PrintRightAligned(1000, 500, QStringLiteral("abc"));  // 360 wide at 10 points
    // The middle of the span is 2000 + 500, and the text is 2 * 120 = 240 wide, so it starts 120
    // to the left of 2500.
    code.PrintCentredIn(2000, 1001, 600, QStringLiteral("ab"));
    ASSERT_EQ(surface.ops.size(), 2u);
    EXPECT_EQ(surface.ops[0].x, 640);
    EXPECT_EQ(surface.ops[0].y, 500);
    EXPECT_EQ(surface.ops[1].x, 2500 - 120);  // half of 1001 rounds to even

    EXPECT_EQ(code.WidestChunk(QStringLiteral("stndrdth"), 2), 240);
    // Five letters in chunks of two leave a single one at the end; the widest chunk is still two
    // letters, 240.
    EXPECT_EQ(code.WidestChunk(QStringLiteral("abcde"), 2), 240);
    EXPECT_EQ(code.MeasureText(QStringLiteral("abc")), cSize(360, 240));

    // The blanks around the font text are ignored, the number is the size and the b means bold. A
    // text without the b, as below, switches bold off again.
    code.SetPrinterFont(QStringLiteral(" 24b "));
    EXPECT_EQ(surface.FontSize(), 24);
    EXPECT_TRUE(surface.Bold());
    code.SetPrinterFont(QStringLiteral("10"));
    EXPECT_EQ(surface.FontSize(), 10);
    EXPECT_FALSE(surface.Bold());
}

TEST_F(PrintCodeTest, RulesAreCentredOnTheirLine)
{
    // Half the thickness of 15 lies on each side of the line, so a rule at 1000 runs from 992.5 to
    // 1007.5.
    code.DrawHorizontalRule(100, 900, 1000, 15);
    code.DrawVerticalRule(400, 50, 650, 15);
    const auto rects = surface.Rectangles();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].x, 100);
    EXPECT_EQ(rects[0].right, 900);
    EXPECT_EQ(rects[0].y, 992.5);
    EXPECT_EQ(rects[0].bottom, 1007.5);
    EXPECT_EQ(rects[1].x, 392.5);
    EXPECT_EQ(rects[1].right, 407.5);
    EXPECT_EQ(rects[1].y, 50);
    EXPECT_EQ(rects[1].bottom, 650);
    EXPECT_EQ(rects[1].colour, kPrintBlack);
}

TEST_F(PrintCodeTest, UnderlinedHeadingPutsItsBarBelowTheText)
{
    // The heading is printed in the font already set, so size and boldness are chosen before the
    // call. At 18 points a letter is 216 wide, against 120 at 10.
    surface.SetBold(true);
    code.SetPrinterFontSize(18);
    surface.SetCurrentX(300);
    surface.SetCurrentY(1000);
    code.PrintUnderlinedHeading(QStringLiteral("Heading"));
    const auto rects = surface.Rectangles();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].y, 1000 + 433);
    EXPECT_EQ(rects[0].bottom - rects[0].y, 28);
    EXPECT_EQ(rects[0].x, 300);
    EXPECT_EQ(rects[0].right, 300 + 7 * 216);
    ASSERT_NE(surface.Find(QStringLiteral("Heading")), nullptr);
    EXPECT_EQ(surface.Find(QStringLiteral("Heading"))->y, 1000);
    // The position ends at the lower edge of the bar: 433 down to its top plus its thickness of 28
    // makes 461.
    EXPECT_EQ(surface.CurrentY(), 1000 + 461);
}

TEST_F(PrintCodeTest, NotesAreNumberedOnOneEdge)
{
    // A note from earlier use has to be gone after clearing, so that numbering starts again at 1.
    code.AddNote(QStringLiteral("left over"));
    code.ClearNotes();
    EXPECT_EQ(code.AddNote(QStringLiteral("first")), 1);
    for (int i = 2; i <= 10; ++i)
        EXPECT_EQ(code.AddNote(QStringLiteral("note %1").arg(i)), i);

    // The result is the y below the block: one line for "Notes:" and ten for the notes, 2000 +
    // 2640 = 4640.
    EXPECT_EQ(code.PrintNotes(2000, 1036, 240, QStringLiteral("Heading"), 14424), 2000 + 11 * 240);
    const auto* notes = surface.Find(QStringLiteral("Notes:"));
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->bold);
    EXPECT_EQ(notes->x, 452);
    EXPECT_EQ(notes->y, 2000);
    const auto* tenth = surface.Find(QStringLiteral("10)"));
    ASSERT_NE(tenth, nullptr);
    EXPECT_FALSE(tenth->bold);
    // Numbers are aligned on their right edge, so "1)" and "10)" both end at 932 and the note
    // texts line up at 952.
    EXPECT_EQ(surface.RightOf(*tenth), 932);
    EXPECT_EQ(tenth->y, 2000 + 10 * 240);
    const auto* text = surface.Find(QStringLiteral("note 10"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->x, 952);
    EXPECT_EQ(surface.PageCount(), 1);
}

TEST_F(PrintCodeTest, NotesNearTheBottomStartAPageWithTheHeading)
{
    constexpr int kBottom = 14424;
    // No notes: nothing printed, y and the font as they were.
    code.SetPrinterFontSize(8);
    // Ten twips above the bottom no line would fit, yet without notes there is no page break and y
    // comes back unchanged.
    EXPECT_EQ(code.PrintNotes(kBottom - 10, 1036, 240, QStringLiteral("Heading"), kBottom), kBottom - 10);
    EXPECT_TRUE(surface.ops.empty());
    EXPECT_EQ(surface.FontSize(), 8);

    // A page begins at its first drawing, so something has to be on page one for the break to lead
    // to page two.
    surface.Print(QStringLiteral("on page one"));
    code.AddNote(QStringLiteral("late"));
    code.AddNote(QStringLiteral("later"));
    // Two lines from here would end at 14425, one twip past the bottom, so "Notes:" and its first
    // note do not fit together.
    const int y = kBottom - 2 * 240 + 1;
    EXPECT_EQ(code.PrintNotes(y, 1036, 240, QStringLiteral("Heading"), kBottom), 1036 + 3 * 240);
    EXPECT_EQ(surface.PageCount(), 2);
    const auto page2 = surface.Texts(2);
    // The heading, "Notes:", then a number and a text for each of the two notes.
    ASSERT_EQ(page2.size(), 6u);
    EXPECT_EQ(page2[0].text, QStringLiteral("Heading"));
    EXPECT_EQ(page2[0].points, 18);
    EXPECT_EQ(page2[0].y, 144);
    // Centred on the page width of 11000: (11000 - 1512) / 2 = 4744.
    EXPECT_EQ(page2[0].x, (11000 - 7 * 216) / 2.0);
    EXPECT_EQ(page2[1].text, QStringLiteral("Notes:"));
    EXPECT_EQ(page2[1].x, 452);
    EXPECT_EQ(page2[1].y, 1036);
    // The heading was printed at 18 points, so the notes' own size has to be set again after it.
    EXPECT_EQ(page2[1].points, 10);
    EXPECT_EQ(page2[2].text, QStringLiteral("1)"));
    EXPECT_EQ(page2[3].text, QStringLiteral("late"));
    EXPECT_EQ(page2[3].y, 1036 + 240);

    // Three lines above the bottom: "Notes:" and both notes stay on the page.
    RecordingPrintSurface other;
    PrintCode same(other, settings);
    EXPECT_EQ(same.PrintNotes(kBottom - 3 * 240, 1036, 240, QStringLiteral("Heading"), kBottom), kBottom);
    EXPECT_EQ(other.PageCount(), 1);
}

// A note wider than the page wraps at its words, each further line under the note's
// first; a line that meets the bottom goes on over the page.
TEST_F(PrintCodeTest, ALongNoteWrapsUnderItsTextAndOverThePage)
{
    constexpr int kBottom = 14424;
    const QString note = QStringLiteral(
        "Pair 7 arrived twenty minutes after the start, delaying the first round for every table, and having "
        "been warned twice before this season the director fined the pair one match point in this session alone.");
    // At 120 twips a letter, 180 letters take 21600, well over the page width, so the note is
    // bound to wrap.
    ASSERT_GT(note.size(), 180);
    code.AddNote(QStringLiteral("short"));
    code.AddNote(note);
    const int y = kBottom - 3 * 240;  // "Notes:", the short note and one line of the long one fit
    const int end = code.PrintNotes(y, 1036, 240, QStringLiteral("Heading"), kBottom);

    const double right = surface.PrintableWidth() - settings.measurements.PrintRightMargin;
    QStringList words;
    std::vector<RecordingPrintSurface::Op> lines;
    // Keeps the lines of the long note by leaving out the other texts. Numbers are known by their
    // closing bracket, which works because the note contains none.
    for (const auto& op : surface.Texts())
        if (op.text != QStringLiteral("Heading") && op.text != QStringLiteral("Notes:") && !op.text.endsWith(u')')
            && op.text != QStringLiteral("short"))
            lines.push_back(op);
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text.toStdString());
        EXPECT_EQ(line.x, 952);
        EXPECT_LE(surface.RightOf(line), right);
        words << line.text.split(u' ', Qt::SkipEmptyParts);
    }
    // Joining the words gives the note back, so wrapping has lost, repeated or split no word.
    EXPECT_EQ(words.join(u' '), note);
    EXPECT_EQ(lines.front().page, 1);
    EXPECT_EQ(lines.front().y, kBottom - 240);
    EXPECT_EQ(lines.back().page, 2);
    EXPECT_EQ(surface.All(QStringLiteral("2)")).size(), 1u) << "the number once, on its first line";
    EXPECT_EQ(end, lines.back().y + 240);
}

TEST_F(PrintCodeTest, APageBeginsAtItsFirstDrawingInTheOrientationThenSet)
{
    // Nothing has been drawn yet, so this call leaves no blank page, and the orientation set after
    // it still applies to the first page.
    surface.NewPage();
    surface.SetOrientation(PageOrientation::Landscape);
    surface.Print(QStringLiteral("x"));
    surface.NewPage();
    // The second call in a row adds no empty page: "y" lands on page two, which keeps the
    // landscape orientation.
    surface.NewPage();
    surface.Print(QStringLiteral("y"));
    surface.EndDoc();
    EXPECT_EQ(surface.PageCount(), 2);
    EXPECT_EQ(surface.pages, (std::vector<PageOrientation>{PageOrientation::Landscape, PageOrientation::Landscape}));
    EXPECT_EQ(surface.PrintableWidth(), 15000);
    EXPECT_TRUE(surface.finished);
}

// At 10 points the recording surface gives each UTF-16 unit 120 twips: a letter
// outside the Basic Multilingual Plane is two of them, a letter with a combining
// accent two as well.
TEST_F(PrintCodeTest, ATextCutShortEndsBetweenWholeCharacters)
{
    struct Case {
        const char* what;
        QString text;
        double width;
        QString expected;
    };
    // The ellipsis is one UTF-16 unit, so it takes 120 of the width given.
    const QString ellipsis(QChar(0x2026));
    const QString deseret = QStringLiteral("\U00010400\U00010401\U00010402");
    const QString accented = QStringLiteral("e\u0301e\u0301e\u0301");
    // The text gets what the ellipsis leaves. A width of 480 leaves 360, three units: one
    // surrogate pair and half of the next, so one letter stays. At 600 there are four units, hence
    // two letters. A blank left at the cut is dropped, and a width of 60 still gives the ellipsis.
    const Case cases[] = {
        {"fits", QStringLiteral("Abcd"), 480, QStringLiteral("Abcd")},
        {"plain letters", QStringLiteral("Abcdefgh"), 600, QStringLiteral("Abcd") + ellipsis},
        {"blank before the cut", QStringLiteral("Ab cdefg"), 480, QStringLiteral("Ab") + ellipsis},
        {"surrogate pairs", deseret, 480, QStringLiteral("\U00010400") + ellipsis},
        {"surrogate pairs, room for two", deseret, 600, QStringLiteral("\U00010400\U00010401") + ellipsis},
        {"combining accents", accented, 480, QStringLiteral("e\u0301") + ellipsis},
        {"no room", deseret, 60, ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString cut = ElidedText(surface, c.text, c.width);
        EXPECT_EQ(cut, c.expected);
        // Either the text is unchanged, or taking off the one-unit ellipsis leaves a beginning of
        // it.
        EXPECT_TRUE(cut == c.text || c.text.startsWith(cut.chopped(1)));
    }
}

}  // namespace
}  // namespace qm
