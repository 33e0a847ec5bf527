// A section's travellers and table cards, as the two jobs draw them over real
// movements on the recording surface (a character 12 twips a point wide, a line 24
// a point high; 11000 x 15000 upright), margins 0.3, 0.3, 0.3 and 0 inches.

#include "CardFixture.h"

#include "tests/support/ExpectError.h"
#include "tests/support/MovementBuilder.h"

#include <algorithm>

namespace qm {
namespace {

// Prints travellers and table cards from small movements onto a surface that records each drawing
// call, then checks the recorded texts, bars, colours and pages. A test takes a ready Mitchell or
// builds a movement slot by slot, finishes it and sets it in the event, then draws through the
// fixture's Travellers or Cards. The results are picked out by font size, colour or bar thickness,
// so those values are part of what the tests rely on. Recorded operations pile up on the shared
// surface, so a test that draws again clears them first.
class TravellerPrint : public CardFixture {
protected:
    static TravellerOptions Options(const QString& headings = QStringLiteral("NS,EW,Result"))
    {
        TravellerOptions o;
        o.caption = QStringLiteral("Club Pairs");
        o.headings = headings;
        return o;
    }
    // The texts of the first traveller between two heights.
    std::vector<QString> RowTexts(double top, double bottom) const
    {
        std::vector<QString> texts;
        // Looks at page 1 only. The limit 1411 + 3326 = 4737 is the right edge of board 1's frame,
        // which keeps out board 2's texts from the traveller beside it at 6695. Both heights are
        // exclusive.
        for (const auto& op : surface.Texts(1))
            if (op.y > top && op.y < bottom && op.x < 1411 + 3326)
                texts.push_back(op.text);
        return texts;
    }
};

TEST_F(TravellerPrint, ThreeTableMitchellGeometry)
{
    const auto m = Mitchell(3, 9);
    Travellers(*m, Options());
    // One page in the list also proves that the nine travellers fit on a single upright sheet.
    EXPECT_EQ(surface.pages, std::vector<PageOrientation>{PageOrientation::Portrait});
    EXPECT_TRUE(surface.finished);

    // Board 1's frame: 3326 wide, 1841 high, at (1411, 690); board 2 beside it,
    // board 3 below.
    EXPECT_TRUE(HasBar(surface, 1411, 690, 1411 + 3326, 715));
    // Frame bars are 25 thick: the top one runs from 690 to 715 and this left one from 1411 to
    // 1436. The inner rules further down are 15.
    EXPECT_TRUE(HasBar(surface, 1411, 690, 1436, 690 + 1841));
    EXPECT_TRUE(HasBar(surface, 6695, 690, 6695 + 3326, 715));
    EXPECT_TRUE(HasBar(surface, 1411, 3046, 1411 + 3326, 3071));

    const auto* label = surface.Find(QStringLiteral("Board 1"));
    ASSERT_NE(label, nullptr);
    // The label is set against the right edge: "Board 1" is 7 characters x 12 x 24 points = 2016
    // wide, and 2676 + 2016 = 4692, which is 45 inside the frame's edge at 4737. Its top is 45
    // below the frame's, 690 + 45 = 735.
    EXPECT_EQ(label->x, 2676);
    EXPECT_EQ(label->y, 735);
    EXPECT_EQ(label->points, 24);
    EXPECT_TRUE(label->bold);
    const auto* caption = surface.Find(QStringLiteral("Club Pairs"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->x, 1456);
    // The 10 point caption is 240 high and centred on the label's 576: 735 + (576 - 240) / 2 =
    // 903.
    EXPECT_EQ(caption->y, 903);

    // The label ends at 735 + 576 = 1311 and the rule follows 20 lower. From here rows are 295
    // apart, so the first row's rule lies at 1331 + 295 = 1626.
    EXPECT_TRUE(HasBar(surface, 1411, 1331, 1411 + 3326, 1346));  // title rule
    EXPECT_TRUE(HasBar(surface, 1836, 1331, 1851, 2531));         // separators to the bottom
    EXPECT_TRUE(HasBar(surface, 2251, 1331, 2266, 2531));
    EXPECT_TRUE(HasBar(surface, 1411, 1626, 1411 + 3326, 1641));  // first row's rule

    // Each row: the NS and EW pairs, nothing under "Result".
    const std::vector<QString> first = RowTexts(1626, 1626 + 295);
    // Two texts for three columns: the cell under "Result" must produce no drawing call, not even
    // one with an empty text.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], QStringLiteral("1"));
    EXPECT_FALSE(surface.Find(QString()));
}

TEST_F(TravellerPrint, HeadingsTooFewAreReplacedAndOthersTrimmed)
{
    const auto m = Mitchell(3, 9);
    struct Case {
        const char* headings;
        std::vector<QString> printed;
    };
    // Two headings come out as the three standard ones, blanks around a name are dropped, and a
    // fourth heading is kept as a column of its own.
    const Case cases[] = {
        {"NS,EW", {"NS", "EW", "Result"}},
        {" NS , EW , Result ", {"NS", "EW", "Result"}},
        {"NS,EW,Contract,By", {"NS", "EW", "Contract", "By"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headings);
        surface.ops.clear();
        // Just one board is printed, so each heading appears once and the collected list can be
        // compared directly.
        Travellers(*m, Options(QString::fromLatin1(c.headings)), 1, {{1, 0}});
        std::vector<QString> bold;
        // Bold at 10 points singles out the headings: the caption is 10 points but not bold, and
        // the board label is 24 points.
        for (const auto& op : surface.Texts())
            if (op.bold && op.points == 10)
                bold.push_back(op.text);
        EXPECT_EQ(bold, c.printed);
    }
}

TEST_F(TravellerPrint, AnIndividualPrintsFourSeatsInTheirOrder)
{
    // The first argument makes the event an individual, where a slot names four players instead of
    // two pairs.
    event->competition.SetFormat(true, false, 0, 0);
    auto m = EmptyMovement();
    // In an individual ns holds North and ew holds East. The seats are given different numbers so
    // that a swapped column shows: printed as N, S, E, W they must read 1, 3, 2, 4.
    MovementBuilder(*m).Slot(1, {.set = 1, .ns = 1, .ew = 2, .south = 3, .west = 4});
    Finish(*m, 1);
    event->competition.SetMovement(1, 1, m);
    Travellers(*m, Options(QStringLiteral("N,S,E,W")), 1, {{1, 0}});
    std::vector<QString> texts;
    // Bold is not asked for here, so the caption and the players' numbers are collected along with
    // the headings.
    for (const auto& op : surface.Texts())
        if (op.points == 10)
            texts.push_back(op.text);
    // The headings, then North, South, East, West.
    const std::vector<QString> expected{"Club Pairs", "N", "S", "E", "W", "Result", "1", "3", "2", "4"};
    EXPECT_EQ(texts, expected);
}

TEST_F(TravellerPrint, TheSectionLabelOnlyWithTwoSectionsAndBoxedBoardsLabelled)
{
    const auto m = Mitchell(3, 9);
    Travellers(*m, Options(), 1, {{1, 0}});
    // With a single section the label would say nothing new, so it must be absent; the second half
    // of the test sets two sections and expects it.
    EXPECT_EQ(surface.Find(QStringLiteral("Section A")), nullptr);

    event->competition.SetNumberOfSections(1, 2);
    const auto b = Mitchell(3, 9, 2);
    surface.ops.clear();
    // Board 12 from box 2, which the title must show as "Board B:12". A board of box 0 keeps its
    // plain number, even in section B.
    Travellers(*b, Options(), 2, {{12, 2}});
    const auto* label = surface.Find(QStringLiteral("Section B"));
    ASSERT_NE(label, nullptr);
    const auto* caption = surface.Find(QStringLiteral("Club Pairs"));
    ASSERT_NE(caption, nullptr);
    // The caption moves down to make room for the section label: one 10 point line of 240 and a
    // gap of 20.
    EXPECT_EQ(caption->y, label->y + 240 + 20);
    EXPECT_NE(surface.Find(QStringLiteral("Board B:12")), nullptr);
}

// A section's travellers are those of the boards its own movement plays: a second
// section playing other board numbers, or its own box of the same numbers, adds no
// travellers to the first section's, nor the first's to its.
TEST_F(TravellerPrint, ASectionPrintsTheTravellersOfItsOwnBoardsOnly)
{
    // Each case gives section B a first board and a box, with the titles its travellers must then
    // carry. Section A always plays boards 1 to 3.
    struct Case {
        const char* how;
        int firstBoard;  // of section B
        int box;         // of section B
        std::vector<QString> titlesB;
    };
    const Case cases[] = {
        {"later boards", 10, 0, {"Board 10", "Board 11", "Board 12"}},
        {"own box", 1, 2, {"Board B:1", "Board B:2", "Board B:3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A fresh event for each case, so the sections and movements of the previous case cannot
        // affect the boards found.
        event = std::make_unique<EventModel>(Services());
        event->competition.SetNumberOfSections(1, 2);
        const auto a = Mitchell(3, 3, 1);
        const auto b = Mitchell(3, 3, 2);
        b->SetFirstBoardNo(c.firstBoard);
        b->SetFirstBoxNo(c.box);
        // Holds plain pointers to the movements; a and b keep them alive for the length of the
        // loop body.
        const std::vector<std::pair<const cMovement*, std::vector<QString>>> sections = {
            {a.get(), {"Board 1", "Board 2", "Board 3"}}, {b.get(), c.titlesB}};
        for (int section = 1; section <= 2; ++section) {
            SCOPED_TRACE(section);
            surface.ops.clear();
            const auto& [movement, titles] = sections[static_cast<size_t>(section - 1)];
            // Both movements are in the event while either section prints, so a board taken from
            // the wrong section would show up as an extra title.
            Travellers(*movement, Options(), section, SessionBoards(event->env, 1, section));
            std::vector<QString> printed;
            for (const auto& op : surface.Texts())
                if (op.points == 24)
                    printed.push_back(op.text);
            EXPECT_EQ(printed, titles);
        }
    }
}

TEST_F(TravellerPrint, ABoardPlayedLessIsShorterWithItsOwnRows)
{
    // Board 1 is played at tables 1 and 2, board 2 at table 1 only.
    auto m = EmptyMovement();
    MovementBuilder(*m).Slot(1, {.set = 1, .ns = 1, .ew = 3}).Slot(2, {.set = 1, .ns = 2, .ew = 4});
    MovementBuilder(*m).Slot(1, {.set = 2, .ns = 1, .ew = 4});
    Finish(*m, 2);
    event->competition.SetMovement(1, 1, m);
    // Checks the setup first: two results for board 1 and one for board 2 are what make the frames
    // differ in height.
    ASSERT_EQ(m->ExpectedScores(1, 0), 2);
    ASSERT_EQ(m->ExpectedScores(2, 0), 1);
    Travellers(*m, Options(), 1, {{1, 0}, {2, 0}});
    // Frames: the left bars are the heights.
    std::vector<double> heights;
    // A bar 25 wide and over 1000 high is the side of a frame. Top bars are wide and low, and
    // column separators are only 15 wide.
    for (const auto& r : surface.Rectangles())
        if (r.right - r.x == 25 && r.bottom - r.y > 1000)
            heights.push_back(r.bottom - r.y);
    ASSERT_EQ(heights.size(), 4u);  // two frames, each with two side bars
    // Entries 0 and 1 are the sides of board 1's frame, 2 and 3 those of board 2's. One result
    // fewer makes the frame one row of 295 shorter.
    EXPECT_EQ(heights[0] - heights[2], 295);
    // Pair 4 meets pair 2 on board 1 and pair 1 on board 2, so its number stands once on each
    // traveller.
    EXPECT_EQ(surface.All(QStringLiteral("4")).size(), 2u);
}

TEST_F(TravellerPrint, CopiesForTheDocumentThenOneAndWhiteIsMonochrome)
{
    const auto m = Mitchell(3, 9);
    TravellerOptions o = Options();
    o.copies = 3;

    // Notes the number of copies in force when the first page begins. It has to be caught there,
    // because after printing the surface is back at one copy.
    class CopiesSeen : public RecordingPrintSurface {
    public:
        // Zero means that no page has begun yet, so later pages do not overwrite the first
        // reading.
        int copiesAtFirstPage = 0;

    protected:
        void BeginPage(PageOrientation orientation) override
        {
            if (copiesAtFirstPage == 0)
                copiesAtFirstPage = Copies();
            RecordingPrintSurface::BeginPage(orientation);
        }
    } seen;
    TravellerJob job(settings, event->competition, *m, 1, 1, BoardsOf(*m), o, QStringLiteral("Arial"));
    job.Print(seen);
    EXPECT_EQ(seen.copiesAtFirstPage, 3);
    EXPECT_EQ(seen.Copies(), 1);
    EXPECT_EQ(seen.Colours(), ColourMode::Monochrome);
    // Without a background colour nothing but black bars may be drawn, in keeping with the
    // monochrome mode.
    for (const auto& r : seen.Rectangles())
        EXPECT_EQ(r.colour, kPrintBlack);

    // Coloured: each traveller's background first, grown by the overfill.
    settings.travellers.TravellerOverfill = 200;
    o.background = 0x00C0C0;
    Travellers(*m, o);
    EXPECT_EQ(surface.Colours(), ColourMode::Colour);
    // The background has to be the first rectangle, or it would cover the frame and rules drawn
    // before it.
    const auto first = surface.Rectangles()[0];
    EXPECT_EQ(first.colour, 0x00C0C0u);
    EXPECT_EQ(first.x, 1411 - 100);
    EXPECT_EQ(first.bottom, 690 + 1841 + 100);
}

TEST_F(TravellerPrint, APageTooSmallPrintsNothingAndCopiesGoBack)
{
    const auto m = Mitchell(3, 9);
    // Leaves 1000 twips down and 1000 across before the other margins are taken off, too little
    // for a traveller 1841 high and 3326 wide.
    settings.travellers.TravellerTopMargin = 14000;
    settings.travellers.TravellerLeftMargin = 10000;
    TravellerOptions o = Options();
    o.copies = 3;
    EXPECT_TRUE(ExpectError([&] { Travellers(*m, o); }, kUserError, "Paper not big enough!", "PrintTravellers"));
    EXPECT_EQ(surface.PageCount(), 0);
    // The job asked for three copies, and the surface must be back at one even though the job
    // ended with an error.
    EXPECT_EQ(surface.Copies(), 1);
}

// Adds helpers for table cards. They measure a card from its recorded bars and report which table
// landed on which page, so tests can set margins from the measured size instead of fixed numbers.
class TableCardPrint : public CardFixture {
protected:
    static TableCardOptions Options()
    {
        TableCardOptions o;
        o.caption = QStringLiteral("Club Pairs");
        return o;
    }
    // The size of the first card drawn: its top bar's width, its left bar's height.
    cSize FirstCard() const
    {
        // Relies on the drawing order: the first rectangle must be the frame's top bar and the
        // second its left bar. With a coloured background the first rectangles may be fills, so
        // this is used with the plain Options.
        const auto bars = surface.Rectangles();
        return cSize(static_cast<qint32>(bars[0].right - bars[0].x), static_cast<qint32>(bars[1].bottom - bars[1].y));
    }
    // Margins that leave room for two cards across and two down.
    void FourToAPage(const cMovement& m)
    {
        // A trial print whose sole purpose is to measure a card; its operations and pages are
        // cleared so that they do not count in the test. The right and bottom margins then leave
        // room for exactly two cards plus 360 twips. For a card 3000 wide the right margin would
        // be 11000 - 6360 = 4640.
        Cards(m, Options());
        const cSize card = FirstCard();
        surface.ops.clear();
        surface.pages.clear();
        settings.travellers.TravellerTopMargin = 0;
        settings.travellers.TravellerLeftMargin = 0;
        settings.travellers.TravellerRightMargin = 11000 - (2 * card.Width + 360);
        settings.travellers.TravellerBottomMargin = 15000 - (2 * card.Height + 360);
    }
    std::vector<QString> TableTitles() const
    {
        std::vector<QString> titles;
        // The page is counted from the first recorded operation, since page numbers can run on
        // after the operations are cleared. If a run starts on page 2, a title on page 3 reads
        // "@2".
        for (const auto& op : surface.Texts())
            if (op.text.startsWith(QStringLiteral("Table ")))
                titles.push_back(op.text + QStringLiteral("@")
                                 + QString::number(op.page - surface.ops.front().page + 1));
        return titles;
    }
};

TEST_F(TableCardPrint, ChosenTablesFillTheSlotsInOrder)
{
    const auto m = Mitchell(8, 16);
    FourToAPage(*m);
    cIntegerList chosen;
    chosen.SetTo(QStringLiteral("3,5"));
    Cards(*m, Options(), chosen);
    // The chosen tables take the first two slots, with no gaps left for tables 1, 2 and 4.
    EXPECT_EQ(TableTitles(), (std::vector<QString>{"Table 3@1", "Table 5@1"}));
    EXPECT_EQ(RunPages(), 1);
    const auto three = *surface.Find(QStringLiteral("Table 3"));
    const auto five = *surface.Find(QStringLiteral("Table 5"));
    EXPECT_EQ(three.y, five.y);
    EXPECT_LT(three.x, five.x);

    surface.ops.clear();
    Cards(*m, Options());
    EXPECT_EQ(TableTitles().size(), 8u);
    // At four cards a page the fifth title, index 4, opens the second page.
    EXPECT_EQ(TableTitles()[4], QStringLiteral("Table 5@2"));
    EXPECT_EQ(RunPages(), 2);
}

TEST_F(TableCardPrint, NothingChosenWithRoundsStartsNoDocument)
{
    auto m = EmptyMovement();
    // Table 2 exists but has no rounds, between two tables that do.
    MovementBuilder(*m).Tables(3).Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(3, {.set = 2, .ns = 3, .ew = 4});
    Finish(*m, 2);
    event->competition.SetMovement(1, 1, m);
    cIntegerList two;
    two.SetTo(QStringLiteral("2"));
    Cards(*m, Options(), two);
    EXPECT_TRUE(surface.ops.empty());
    // Has to be checked before the next call, which prints a document and sets the flag. Choosing
    // just a table without rounds must leave the surface untouched.
    EXPECT_FALSE(surface.finished);

    Cards(*m, Options());
    // With no choice given the empty table is passed over, and table 3 follows table 1 on the same
    // page.
    EXPECT_EQ(TableTitles(), (std::vector<QString>{"Table 1@1", "Table 3@1"}));
}

TEST_F(TableCardPrint, RoundsInvertedOnlyTheRoundHeadingAndSitOuts)
{
    auto m = EmptyMovement();
    // In the second round ew is 0, meaning no opponents, and the card must show that as "s/o".
    MovementBuilder(*m).Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(1, {.set = 2, .ns = 1, .ew = 0});
    Finish(*m, 2);
    event->competition.SetMovement(1, 1, m);
    Cards(*m, Options());
    // White text is text printed on a dark ground. It must be the word "Round" and the round
    // numbers and nothing else, so the "NS" found below is in another colour.
    std::vector<QString> white;
    for (const auto& op : surface.Texts())
        if (op.colour == kPrintWhite)
            white.push_back(op.text);
    EXPECT_EQ(white, (std::vector<QString>{"Round", "1", "2"}));
    EXPECT_NE(surface.Find(QStringLiteral("s/o")), nullptr);
    EXPECT_NE(surface.Find(QStringLiteral("NS")), nullptr);
}

TEST_F(TableCardPrint, EveryCardIsAsTallAsTheLongestTable)
{
    auto m = EmptyMovement();
    MovementBuilder b(*m);
    // Six rounds at table 1 against four at table 2, so card heights taken from each table's own
    // rounds would differ.
    for (int r = 1; r <= 6; ++r)
        b.Slot(1, {.set = r, .ns = 1, .ew = 2});
    for (int r = 1; r <= 4; ++r)
        b.Slot(2, {.set = r, .ns = 3, .ew = 4});
    Finish(*m, 6);
    event->competition.SetMovement(1, 1, m);
    Cards(*m, Options());
    std::vector<double> heights;
    // Picks the side bars of the frames. The first belongs to the first card and the last to the
    // last card, and at least four are needed for two cards with two sides each.
    for (const auto& r : surface.Rectangles())
        if (r.right - r.x == 25 && r.bottom - r.y > 2000)
            heights.push_back(r.bottom - r.y);
    ASSERT_GE(heights.size(), 4u);
    EXPECT_EQ(heights.front(), heights.back());
}

TEST_F(TableCardPrint, ColoursOfArrowRoundsAndLastUse)
{
    // A 3-table Mitchell switched at round 2; round 3 is the last use of every set.
    const auto m = Mitchell(3, 9, 1, 2);
    ASSERT_TRUE(m->IsArrowSwitch(1, 2));
    // Printing table 1 alone keeps the counts below to a single card.
    cIntegerList one;
    one.SetTo(QStringLiteral("1"));
    // The colours given to the job and the result expected of them: the page's colour mode, the
    // exact number of rectangles in the arrow colour, and whether the last-use colour appears at
    // all.
    struct Case {
        quint32 background, arrow, lastUse;
        QString note;
        ColourMode mode;
        int arrowFills;
        bool lastUseMarks;
    };
    // In the first case the three colours differ and one round, the switched one, is filled. In
    // the second they are equal, so nothing can stand out. In the third the background and arrow
    // colour are white, and the mode stays monochrome although last-use marks are still drawn.
    const Case cases[] = {
        {0x00C0C0, 0xFFFF00, 0xFF0000, {}, ColourMode::Colour, 1, true},
        {0x00C0C0, 0x00C0C0, 0x00C0C0, {}, ColourMode::Colour, 0, false},
        {kPrintWhite, kPrintWhite, 0xFF0000, QStringLiteral("Last use: return boards"), ColourMode::Monochrome, 0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        surface.ops.clear();
        TableCardOptions o = Options();
        o.background = c.background;
        o.arrowColour = c.arrow;
        o.lastUseColour = c.lastUse;
        o.lastUseNote = c.note;
        Cards(*m, o, one);
        EXPECT_EQ(surface.Colours(), c.mode);
        int arrowFills = 0;
        int lastUse = 0;
        for (const auto& r : surface.Rectangles()) {
            // A colour equal to the background cannot be told from it by looking at the
            // rectangles, so it is not counted.
            if (r.colour == c.arrow && c.arrow != c.background)
                ++arrowFills;
            if (r.colour == c.lastUse && c.lastUse != c.background && c.lastUse != c.arrow)
                ++lastUse;
        }
        EXPECT_EQ(arrowFills, c.arrowFills);
        EXPECT_EQ(lastUse > 0, c.lastUseMarks);
        if (!c.note.isEmpty()) {
            // The note's band lies 25 inside the instruction block, behind its text.
            const auto* note = surface.Find(c.note);
            ASSERT_NE(note, nullptr);
            // With a note its band adds to the mark in the rounds, so there must be at least two
            // rectangles in the colour.
            EXPECT_GE(lastUse, 2);
        }
    }
}

TEST_F(TableCardPrint, TriplesShadeEverySecondGroupAndNumberTheGroups)
{
    event->competition.SetFormat(true, false, 0, 0);
    auto m = EmptyMovement();
    MovementBuilder b(*m);
    // South, West and East for three successive rounds, with player 1 staying North. Player 2 sits
    // South, then West, then East, which is the clockwise turn named in the instructions below.
    const std::array<std::array<int, 3>, 3> seats{{{2, 3, 4}, {4, 2, 3}, {3, 4, 2}}};
    for (int r = 0; r < 9; ++r) {
        // The order of the names must match the columns of the table above. East goes into ew, and
        // r % 3 repeats the turn for each group of three rounds.
        const auto& [south, west, east] = seats[static_cast<size_t>(r % 3)];
        b.Slot(1, {.set = r + 1, .ns = 1, .ew = east, .south = south, .west = west});
    }
    Finish(*m, 9);
    event->competition.SetMovement(1, 1, m);
    ASSERT_EQ(m->IsInTriples(), 1);
    TableCardOptions o = Options();
    o.background = 0x00C0C0;
    o.arrowColour = 0xFFFF00;
    // Set to the background colour so that last-use marks cannot add to the fills counted below;
    // the arrow colour is the one that shades the groups.
    o.lastUseColour = 0x00C0C0;
    Cards(*m, o);

    std::vector<QString> numbers;
    std::vector<RecordingPrintSurface::Op> boxes;
    // White texts other than the heading are the numbers in the round column. Nine rounds make
    // three groups of three, so 1 to 3 are expected and not 1 to 9.
    for (const auto& op : surface.Texts())
        if (op.colour == kPrintWhite && op.text != QStringLiteral("Round"))
            numbers.push_back(op.text);
    EXPECT_EQ(numbers, (std::vector<QString>{"1", "2", "3"}));
    int fills = 0;
    for (const auto& r : surface.Rectangles())
        if (r.colour == 0xFFFF00)
            ++fills;
    EXPECT_EQ(fills, 3);  // rows 4 to 6
    // The triples instructions come with the card, not into the movement.
    EXPECT_NE(surface.Find(QStringLiteral("S/W/E rotate clockwise after each board (S->W->E->S)")), nullptr);
    EXPECT_EQ(m->Table(1).NSInstructions, QString());
}

TEST_F(TableCardPrint, ALongCaptionStaysInsideTheCardsFrame)
{
    auto m = EmptyMovement();
    MovementBuilder(*m).Slot(1, {.set = 1, .ns = 1, .ew = 2}).Slot(1, {.set = 2, .ns = 1, .ew = 3});
    Finish(*m, 2);
    event->competition.SetMovement(1, 1, m);
    for (const QString& caption :
         {QStringLiteral("Club Pairs"),
          QStringLiteral("Wednesday Evening Open Pairs Championship, Second Qualifying Heat")}) {
        SCOPED_TRACE(caption.toStdString());
        surface.ops.clear();
        TableCardOptions o = Options();
        o.caption = caption;
        Cards(*m, o);
        // Looks for the caption as one whole text, so a caption that was cut short or broken over
        // two lines would not be found.
        const auto* text = surface.Find(caption);
        ASSERT_NE(text, nullptr);
        const auto bars = surface.Rectangles();
        ASSERT_FALSE(bars.empty());
        // Uses the size the caption was actually drawn in, so a smaller font counts as a way to
        // fit. The long caption has 65 characters and would take 65 x 12 x 10 = 7800 twips at 10
        // points.
        const double width = 12.0 * text->points * caption.size();
        EXPECT_GE(text->x, bars[0].x);
        EXPECT_LE(text->x + width, bars[0].right);
    }
}

TEST_F(TableCardPrint, ATriplesTableBesideOneOfFewerRoundsPrintsPlainCards)
{
    // Table 1 turns its players round North for six rounds; table 2 plays three.
    event->competition.SetFormat(true, false, 0, 0);
    auto m = EmptyMovement();
    MovementBuilder b(*m);
    const std::array<std::array<int, 3>, 3> seats{{{2, 3, 4}, {4, 2, 3}, {3, 4, 2}}};
    for (int table = 1; table <= 2; ++table)
        for (int r = 0; r < (table == 1 ? 6 : 3); ++r) {
            const auto& [south, west, east] = seats[static_cast<size_t>(r % 3)];
            // Gives each table its own four players: 1 to 4 at table 1, and 5 to 8 at table 2.
            const int first = 4 * (table - 1);
            // Table 2 plays sets 4 to 6 in its three rounds while table 1 is on sets 1 to 3, so
            // the tables never need the same set in the same round.
            b.Slot(table, {.set = table == 1 ? r + 1 : r + 4,
                           .ns = first + 1,
                           .ew = first + east,
                           .south = first + south,
                           .west = first + west});
        }
    Finish(*m, 6);
    event->competition.SetMovement(1, 1, m);
    // Table 1 turns its players as in triples, yet the movement as a whole does not count as such.
    // The card must then come without the rotation instructions, and printing must still reach its
    // end.
    ASSERT_EQ(m->IsInTriples(), 0);
    Cards(*m, Options());
    EXPECT_TRUE(surface.finished);
    EXPECT_NE(surface.Find(QStringLiteral("Table 2")), nullptr);
    EXPECT_EQ(surface.Find(QStringLiteral("S/W/E rotate clockwise after each board (S->W->E->S)")), nullptr);
}

// Section B's travellers and table cards are section A's with every A turned into B:
// the pairs named on them are section B's own (B1, B8, ...), not section A's.
class SecondSectionCards : public CardFixture {
protected:
    // Returns the printed texts in the order they were drawn, without positions or fonts. Cards
    // are given no section number, so m must be the movement of the section asked for.
    std::vector<QString> Printed(bool tableCards, int section, const cMovement& m)
    {
        surface.ops.clear();
        if (tableCards) {
            TableCardOptions o;
            o.caption = QStringLiteral("Club Pairs");
            Cards(m, o);
        } else {
            TravellerOptions o;
            o.caption = QStringLiteral("Club Pairs");
            o.headings = QStringLiteral("NS,EW,Result");
            Travellers(m, o, section, SessionBoards(event->env, 1, section));
        }
        std::vector<QString> texts;
        for (const auto& op : surface.Texts())
            texts.push_back(op.text);
        return texts;
    }
};

TEST_F(SecondSectionCards, NameTheSectionsOwnPairs)
{
    // Lets both sections use the same pair numbers, which is why the printed numbers need the
    // section's letter: A8 and B8 are different pairs.
    event->competition.SetUniqueNumbersAcrossSections(false);
    event->competition.SetNumberOfSections(1, 2);
    const auto a = Mitchell(7, 21, 1);
    const auto b = Mitchell(7, 21, 2);
    // Anchored at both ends, so only a text that is entirely a pair number such as "A8" is
    // changed, and words containing an A are left alone.
    static const QRegularExpression pairOfA(QStringLiteral("^A(\\d+)$"));
    for (const bool tableCards : {false, true}) {
        SCOPED_TRACE(tableCards ? "table cards" : "travellers");
        std::vector<QString> expected = Printed(tableCards, 1, *a);
        // Guards the comparison: if section A printed plain numbers, the replacement would change
        // nothing and equal cards without letters would pass. With seven tables, pair 8 is an
        // East-West pair.
        ASSERT_NE(std::find(expected.begin(), expected.end(), QStringLiteral("A8")), expected.end());
        for (QString& text : expected) {
            text.replace(pairOfA, QStringLiteral("B\\1"));
            if (text == QStringLiteral("Section A"))
                text = QStringLiteral("Section B");
        }
        EXPECT_EQ(Printed(tableCards, 2, *b), expected);
    }
}

}  // namespace
}  // namespace qm
