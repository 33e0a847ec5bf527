/*
 * Prints two kinds of card: travellers, one for each board with the players' numbers filled in,
 * and table cards, one for each chosen table with its rounds and moving instructions. Both jobs
 * take the same path: Print sets the font, Measure fills a Layout and the sheet's ItemSize from
 * the largest texts, ChoosePage follows, and the cards then go slot by slot across and down the
 * pages. The printing methods get the Layout as const, so the cards of a job share one set of
 * column widths. A gap changed in the measuring has to be changed in the drawing too.
 */
#include "program/reports/PrintTravellers.h"

#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/CompetitorID.h"
#include "program/foundation/Keys.h"
#include "program/movements/Movement.h"
#include "program/scoring/BoardIndex.h"
#include "program/scoring/ScoreLine.h"

#include <algorithm>
#include <array>

namespace qm {

namespace {

// The frame's and the rules' widths. The steps that place cells also use 25 and 15 as plain
// numbers, such as c.Left = c.Right + 15, so a change here has to be made there too.
constexpr qint32 kCardFrame = 25;
constexpr qint32 kCardRule = 15;

// Copies go back to 1 however the document ends.
class TravellerCopiesReset {
public:
    explicit TravellerCopiesReset(PrintSurface& surface) : surface_(surface) {}
    ~TravellerCopiesReset() { surface_.SetCopies(1); }
    TravellerCopiesReset(const TravellerCopiesReset&) = delete;
    TravellerCopiesReset& operator=(const TravellerCopiesReset&) = delete;

private:
    PrintSurface& surface_;
};

// Measures in whatever font the surface has at the time, so the caller sets the font first.
cSize TravellerTextSize(const PrintSurface& surface, const QString& text)
{
    cSize size;
    size.SetFrom(surface, text);
    return size;
}

// Sets the sheet's flag and the surface's mode together, so that the two agree.
void SetCardColourMode(CardSheet& sheet, bool colour)
{
    sheet.ColourPrinting = colour;
    sheet.Surface().SetColourMode(colour ? ColourMode::Colour : ColourMode::Monochrome);
}

}  // namespace

std::vector<SessionBoard> SessionBoards(const ScoringEnv& env, int session, int section)
{
    std::vector<SessionBoard> boards;
    cBoardIndex index(env);
    // The box is kept beside the board number because the movement is asked for a board's plays by
    // both.
    for (index.BOF(session, true, 0, section, 0, false); !index.AtEOF(); index.NextBoard())
        boards.push_back({index.boardNo(), index.boxNo()});
    return boards;
}

// ---- Travellers ----

struct TravellerJob::Layout {
    QStringList headings;
    // Which player each column shows, in the codes PrintTraveller decodes: 1 is NS(), 2 EW, 3
    // SouthPlayer and 4 WestPlayer; 0 ends the list.
    std::array<int, 4> seatColumns{};
    std::vector<cSize> columnSizes;
    cSize titleSize;
    cSize captionSize;
    cSize sectionLabelSize;
    cSize headerSize;
    qint32 headingRowHeight = 0;
    cSize numberSize;
    qint32 titleHeight = 0;
    // Measured from the card's top edge, as titleHeight is; the rows follow from here at steps of
    // rowHeight.
    qint32 gridTop = 0;
    qint32 rowHeight = 0;
};

TravellerJob::TravellerJob(PrintSettings& settings, const cCompetition& competition, const cMovement& movement,
                           int session, int section, std::vector<SessionBoard> boards, TravellerOptions options,
                           QString fontName)
    : settings_(settings), competition_(competition), movement_(movement), session_(session), section_(section),
      boards_(std::move(boards)), options_(std::move(options)), fontName_(std::move(fontName))
{}

QString TravellerJob::SectionCaption() const
{
    // With a single section the label is empty, which Measure and PrintTravellerTitle both take to
    // mean a header of the caption alone.
    if (competition_.NumberOfSections(static_cast<qint16>(session_)) < 2)
        return QString();
    return QStringLiteral("Section ") + SectionLetter(section_);
}

int TravellerJob::MostPlays() const
{
    int most = 0;
    for (const SessionBoard& b : boards_)
        most = std::max(most, movement_.ExpectedScores(b.board, b.box));
    return most;
}

qint32 TravellerJob::TravellerHeight(const Layout& layout, const SessionBoard& board) const
{
    // The board's own height, not the slot's: 6 plays with rows of 335 and a gridTop of 1200 give
    // 2010 + 1200 + 20 = 3230. Measure makes the same sum with MostPlays for ItemSize, so a card
    // is no taller than its slot; keep the two sums alike.
    return movement_.ExpectedScores(board.board, board.box) * layout.rowHeight + layout.gridTop + 20;
}

void TravellerJob::Measure(CardSheet& sheet, Layout& layout) const
{
    PrintSurface& surface = sheet.Surface();
    PrintCode& code = sheet.Code();
    const cCompetition& competition = competition_;
    const bool individual = competition.Individual();
    // The columns run N, S, E, W while the codes pair N with E and S with W, hence 1, 3, 2, 4. A
    // pairs event fills two columns and stops at the first 0.
    layout.seatColumns = individual ? std::array<int, 4>{1, 3, 2, 4} : std::array<int, 4>{1, 2, 0, 0};
    const int least = individual ? 5 : 3;
    layout.headings = options_.headings.split(u',');
    // Headings from the options count only if there are enough for the seats and a result: "NS,EW"
    // has two where three are needed, so the defaults replace it. Any beyond that number become
    // further columns, left blank on the card.
    if (layout.headings.size() >= least) {
        for (QString& h : layout.headings)
            h = h.trimmed();
    } else {
        layout.headings = individual ? QStringList{"N", "S", "E", "W", "Result"} : QStringList{"NS", "EW", "Result"};
    }
    layout.columnSizes.assign(static_cast<size_t>(layout.headings.size()), cSize());

    // Each text is measured in the font it is printed in later: 24B for the board, 10 for the
    // header and the numbers, 10B for the headings. Changing a font here means changing it in the
    // printing methods.
    code.SetPrinterFont(QStringLiteral("24B"));
    layout.titleSize = TravellerTextSize(surface, QStringLiteral("Board 1"));
    for (const SessionBoard& b : boards_)
        layout.titleSize.EnsureBigEnoughFor(surface, QStringLiteral("Board ") + SectionedNumber(b.board, b.box));

    code.SetPrinterFont(QStringLiteral("10"));
    layout.captionSize = TravellerTextSize(surface, options_.caption);
    const QString label = SectionCaption();
    if (label.isEmpty()) {
        layout.headerSize = layout.captionSize;
    } else {
        layout.sectionLabelSize = TravellerTextSize(surface, label);
        layout.headerSize.Width = std::max(layout.sectionLabelSize.Width, layout.captionSize.Width);
        // The 20 is the gap between label and caption that PrintTravellerTitle leaves when it
        // places them.
        layout.headerSize.Height = layout.sectionLabelSize.Height + 20 + layout.captionSize.Height;
    }

    code.SetPrinterFont(QStringLiteral("10B"));
    for (qsizetype i = 0; i < layout.headings.size(); ++i) {
        layout.columnSizes[static_cast<size_t>(i)] = TravellerTextSize(surface, layout.headings[i]);
        layout.headingRowHeight = std::max(layout.headingRowHeight, layout.columnSizes[static_cast<size_t>(i)].Height);
    }

    code.SetPrinterFont(QStringLiteral("10"));
    CompetitorIDCollection competitors;
    movement_.AddCompetitorsToCollection(competitors);
    layout.numberSize = TravellerTextSize(surface, QStringLiteral("s/o"));
    for (const cCompetitorID& id : competitors)
        layout.numberSize.EnsureBigEnoughFor(surface, id.ToString(competition, 2, QString()));
    const size_t seats = individual ? 4 : 2;
    // Only the seat columns grow to hold a competitor's number; the result and any further columns
    // keep the size of their headings.
    for (size_t k = 0; k < seats && k < layout.columnSizes.size(); ++k)
        layout.columnSizes[k].AsBigAs(layout.numberSize);

    // Each column takes 40 of room round its text and 15 for the rule after it, hence 55. Columns
    // of 300, 300 and 600 give 10 + 355 + 355 + 655 + 25 = 1400.
    qint32 width = 10;
    for (const cSize& column : layout.columnSizes)
        width += 55 + column.Width;
    width += 25;
    // The title and the header stand side by side: 45 at each edge and 20 between them make the
    // 110.
    sheet.ItemSize.Width = std::max(width, layout.titleSize.Width + layout.headerSize.Width + 110);
    // The title starts 45 below the top edge, which leaves 20 of the 65 between it and the rule.
    layout.titleHeight = std::max(layout.titleSize.Height, layout.headerSize.Height) + 65;
    layout.gridTop = layout.titleHeight + 55 + layout.headingRowHeight;
    layout.rowHeight = layout.numberSize.Height + 55;
    sheet.ItemSize.Height = MostPlays() * layout.rowHeight + layout.gridTop + 20;
}

void TravellerJob::Print(PrintSurface& surface)
{
    PrintCode code(surface, settings_);
    CardSheet cards(code);
    // The surface outlives this job, so the number of copies must not carry over to the next
    // document; the destructor sees to it on an exception as well.
    TravellerCopiesReset reset(surface);
    cards.BackgroundColour = options_.background;
    SetCardColourMode(cards, options_.background != kPrintWhite);
    Layout layout;
    surface.SetCopies(options_.copies);
    surface.SetFontName(fontName_);
    // Measure needs the font name set just above, and ChoosePage comes after it because the card's
    // size is known only then.
    Measure(cards, layout);
    cards.ChoosePage(QStringLiteral("PrintTravellers"));
    size_t next = 0;
    // Fills a page row by row. next moves on only inside the inner loop, so this relies on
    // FitCount being at least 1 each way; the repeated test on next stops a part-filled page at
    // the last board.
    while (next < boards_.size()) {
        for (int r = 1; r <= cards.FitCount.Height && next < boards_.size(); ++r)
            for (int c = 1; c <= cards.FitCount.Width && next < boards_.size(); ++c)
                PrintTraveller(cards, layout, boards_[next++], cards.SlotX(c), cards.SlotY(r));
        if (next < boards_.size())
            surface.NewPage();
    }
    surface.EndDoc();
}

void TravellerJob::PrintTravellerTitle(CardSheet& sheet, const Layout& layout, const cRect& t,
                                       const SessionBoard& board) const
{
    PrintCode& code = sheet.Code();
    code.SetPrinterFont(QStringLiteral("24B"));
    cRect b;
    b.Top = t.Top + 45;
    b.Right = t.Right - 45;
    b.Left = b.Right - layout.titleSize.Width;
    b.Bottom = b.Top + std::max(layout.titleSize.Height, layout.headerSize.Height);
    sheet.PrintInRect(b, QStringLiteral("Board ") + SectionedNumber(board.board, board.box), true, true);

    code.SetPrinterFont(QStringLiteral("10"));
    // Only the left edge moves, so the header's rectangle still reaches to the right margin and
    // overlaps the title's.
    b.Left = t.Left + 45;
    const QString label = SectionCaption();
    if (!label.isEmpty()) {
        // Centres the two header lines against a taller title: heights of 540 and 440 move them
        // down by 50. Dividing by 2.0 leaves an odd difference its half until the rounding.
        if (layout.headerSize.Height < layout.titleSize.Height)
            b.Top += static_cast<qint32>(RoundHalfEven((layout.titleSize.Height - layout.headerSize.Height) / 2.0));
        b.Bottom = b.Top + layout.sectionLabelSize.Height;
        sheet.PrintInRect(b, label, false, true);
        b.Top = b.Top + layout.sectionLabelSize.Height + 20;
        b.Bottom = b.Top + layout.captionSize.Height;
    }
    sheet.PrintInRect(b, options_.caption, false, true);
}

void TravellerJob::PrintTraveller(CardSheet& sheet, const Layout& layout, const SessionBoard& board, qint32 x,
                                  qint32 y) const
{
    PrintCode& code = sheet.Code();
    cRect t;
    t.Left = x;
    t.Top = y;
    t.SetWidth(sheet.ItemSize.Width);
    t.SetHeight(TravellerHeight(layout, board));
    // The background goes first, since the frame, rules and texts are drawn over it.
    sheet.FillBackground(t);
    sheet.DrawFrame(t, kCardFrame);
    PrintTravellerTitle(sheet, layout, t, board);
    sheet.DrawRule(t.Left, t.Top + layout.titleHeight, sheet.ItemSize.Width, kCardRule, true);

    code.SetPrinterFont(QStringLiteral("10B"));
    cRect c;
    c.Left = t.Left + 25;
    c.Top = t.Top + layout.titleHeight + 35;
    c.Bottom = t.Top + layout.gridTop;
    for (qsizetype i = 0; i < layout.headings.size(); ++i) {
        c.SetWidth(layout.columnSizes[static_cast<size_t>(i)].Width + 40);
        // The last column gets no rule, as the frame closes it. The others run from under the
        // title to the foot of this card, whose height depends on the board's plays.
        if (i + 1 < layout.headings.size())
            sheet.DrawRule(c.Right, t.Top + layout.titleHeight, t.Height() - layout.titleHeight, kCardRule, false);
        sheet.PrintInRect(c, layout.headings[i], true, true);
        c.Left = c.Right + 15;
    }

    code.SetPrinterFont(QStringLiteral("10"));
    const cCompetition& competition = competition_;
    c.Top = t.Top + layout.gridTop;
    // One row for each line the movement gives. The card's height came from ExpectedScores, so
    // more lines than that would run below the frame. Only the seats are printed; the result is
    // left blank to be written in.
    for (const ScoreLinePtr& line : movement_.GetTravellerInfo(board.board, board.box, false, false)) {
        sheet.DrawRule(t.Left, c.Top, t.Width(), kCardRule, true);
        c.Left = t.Left + 45;
        c.SetHeight(layout.rowHeight);
        for (size_t k = 0; k < 4 && k < layout.columnSizes.size(); ++k) {
            c.SetWidth(layout.columnSizes[k].Width + 40);
            const int seat = layout.seatColumns[k];
            if (seat == 0)
                break;
            const int number = seat == 1   ? line->NS()
                               : seat == 2 ? line->EW
                               : seat == 3 ? line->SouthPlayer
                                           : line->WestPlayer;
            // The second argument is true for codes 2 and 4, the EW and WestPlayer numbers.
            const cCompetitorID id(number, seat == 2 || seat == 4, competition.ForcedMitchell());
            sheet.PrintInRect(c, id.ToString(competition, 2, QString()), true, true);
            c.Left = c.Right + 15;
        }
        c.Top = c.Top + layout.rowHeight;
    }
}

// ---- Table cards ----

struct TableCardJob::Layout {
    QStringList headings;
    std::vector<cSize> columnSizes;
    cSize titleSize;
    cSize captionSize;
    cSize instructionSize;
    // Holds the largest competitor number at first and the largest board set as well by the end of
    // MeasureColumns; rowHeight comes from that final value.
    cSize numberSize;
    qint32 headingRowHeight = 0;
    qint32 titleHeight = 0;
    qint32 gridTop = 0;
    qint32 rowHeight = 0;
    qint32 gridHeight = 0;
    // The most instruction lines at any one table, with the note's lines added; the height of
    // every card allows for this many.
    int mostLines = 0;
    bool individual = false;
};

// A tenth of an inch, at 1440 twips to the inch.
constexpr qint32 kCardPadding = 144;
constexpr qint32 kInstructionGap = 144;

TableCardJob::TableCardJob(PrintSettings& settings, const cCompetition& competition, const cMovement& movement,
                           std::optional<cIntegerList> tables, TableCardOptions options, QString fontName)
    : settings_(settings), competition_(competition), movement_(&movement), triples_(movement.IsInTriples() != 0),
      options_(std::move(options)), fontName_(std::move(fontName))
{
    // The triples instructions are set on a clone owned by this job, so the caller's movement
    // stays as it was. Otherwise movement_ points at the caller's object, which has to outlive the
    // job.
    if (triples_) {
        own_ = movement.CloneMovement();
        own_->SetTriplesMovementInstructions();
        movement_ = own_.get();
    }
    if (tables)
        tables_ = *tables;
    else
        tables_.SetToAllIntegersUpTo(static_cast<qint16>(movement.MaxTableNo()));
}

bool TableCardJob::Chosen(int table) const
{
    // A table that was asked for but has no rounds gets no card.
    return tables_.Contains(static_cast<qint16>(table)) && movement_->RoundsAtTable(table) > 0;
}

void TableCardJob::MeasureColumns(CardSheet& sheet, Layout& layout) const
{
    PrintSurface& surface = sheet.Surface();
    const cMovement& movement = *movement_;
    const cCompetition& competition = competition_;
    // The headings and round numbers are measured in the bold 12 point that Measure has set, so
    // this has to be called with that font in place.
    for (qsizetype i = 0; i < layout.headings.size(); ++i) {
        layout.columnSizes[static_cast<size_t>(i)] = TravellerTextSize(surface, layout.headings[i]);
        layout.headingRowHeight = std::max(layout.headingRowHeight, layout.columnSizes[static_cast<size_t>(i)].Height);
    }
    for (int r = 1; r <= movement.MaxRoundsPerTable(); ++r)
        layout.columnSizes[0].EnsureBigEnoughFor(surface, QString::number(r));
    sheet.Code().SetPrinterFontSize(12);
    surface.SetBold(false);
    if (options_.byTeam) {
        layout.numberSize = movement.SizeLargestTeamPairID(surface);
    } else {
        CompetitorIDCollection competitors;
        movement.AddCompetitorsToCollection(competitors);
        layout.numberSize = TravellerTextSize(surface, QStringLiteral("9"));
        for (const cCompetitorID& id : competitors)
            layout.numberSize.EnsureBigEnoughFor(surface, id.ToString(competition, 2, QString()));
    }
    // The seat columns are sized before the board sets are added to numberSize, so that a long
    // board set widens the last column alone. In the other order every seat column would grow with
    // it.
    const size_t seats = layout.individual ? 4 : 2;
    for (size_t k = 1; k <= seats; ++k)
        layout.columnSizes[k].AsBigAs(layout.numberSize);
    for (int t = 1; t <= movement.MaxTableNo(); ++t)
        for (int r = 1; r <= movement.RoundsAtTable(t); ++r)
            layout.numberSize.EnsureBigEnoughFor(surface, movement.BoardSetString(t, r));
    layout.columnSizes.back().AsBigAs(layout.numberSize);
    // The padding goes on last, once to each side: a text of 400 makes a column of 688.
    for (cSize& column : layout.columnSizes)
        column.Width += 2 * kCardPadding;
}

void TableCardJob::Measure(CardSheet& sheet, Layout& layout) const
{
    PrintSurface& surface = sheet.Surface();
    PrintCode& code = sheet.Code();
    const cMovement& movement = *movement_;
    layout.individual = competition_.Individual();
    layout.headings = layout.individual ? QStringList{"Round", "North", "South", "East", "West", "Boards"}
                                        : QStringList{"Round", "NS", "EW", "Boards"};
    layout.columnSizes.assign(static_cast<size_t>(layout.headings.size()), cSize());

    surface.SetBold(true);
    code.SetPrinterFontSize(48);
    layout.titleSize = TravellerTextSize(surface, QStringLiteral("Table 888"));
    code.SetPrinterFontSize(12);
    // Goes through all the tables with rounds, not just the chosen ones, so a card's size does not
    // depend on which tables are printed.
    for (int t = 1; t <= movement.MaxTableNo(); ++t) {
        if (movement.RoundsAtTable(t) < 1)
            continue;
        int lines = sheet.MeasureLines(movement.BoardMovementInstructions(t), layout.instructionSize)
                    + sheet.MeasureLines(movement.NSMovementInstructions(t), layout.instructionSize)
                    + sheet.MeasureLines(movement.EWMovementInstructions(t), layout.instructionSize);
        if (layout.individual)
            lines += sheet.MeasureLines(movement.SMovementInstructions(t), layout.instructionSize)
                     + sheet.MeasureLines(movement.WMovementInstructions(t), layout.instructionSize);
        layout.mostLines = std::max(layout.mostLines, lines);
    }
    layout.instructionSize.Width += 2 * kCardPadding;
    // The note is printed on each card, so its lines are added once to the largest count and not
    // to each table's.
    if (!options_.lastUseNote.isEmpty())
        layout.mostLines += sheet.MeasureLines(options_.lastUseNote, layout.instructionSize);
    layout.captionSize = TravellerTextSize(surface, options_.caption);
    MeasureColumns(sheet, layout);

    qint32 width = 10;
    for (const cSize& column : layout.columnSizes)
        width += 55 + column.Width;
    width += 25;
    // The caption's 90 is the 45 that PrintCardTitle keeps clear at either side.
    sheet.ItemSize.Width =
        std::max({width, layout.titleSize.Width, layout.captionSize.Width + 90, layout.instructionSize.Width});
    layout.titleHeight = layout.titleSize.Height + 65 + layout.captionSize.Height;
    layout.gridTop = layout.titleHeight + 55 + layout.headingRowHeight;
    layout.rowHeight = layout.numberSize.Height + 55;
    layout.gridHeight = movement.MaxRoundsPerTable() * layout.rowHeight + layout.gridTop + 20;
    // Without instruction lines the card ends with its grid. Otherwise a gap goes above and below
    // them: 6 lines of 280 add 1680 + 288 = 1968.
    sheet.ItemSize.Height = layout.mostLines == 0 ? layout.gridHeight
                                                  : layout.mostLines * layout.instructionSize.Height + layout.gridHeight
                                                        + 2 * kInstructionGap;
}

void TableCardJob::Print(PrintSurface& surface)
{
    // Looks for the first card before the surface is touched, so that an empty choice changes none
    // of its settings.
    const int tables = movement_->MaxTableNo();
    int table = 1;
    while (table <= tables && !Chosen(table))
        ++table;
    // Nothing chosen that has rounds: no document at all.
    if (table > tables)
        return;
    PrintCode code(surface, settings_);
    CardSheet sheet(code);
    sheet.BackgroundColour = options_.background;
    SetCardColourMode(sheet, options_.background != kPrintWhite || options_.arrowColour != kPrintWhite);
    surface.SetFontName(fontName_);
    Layout layout;
    Measure(sheet, layout);
    sheet.ChoosePage(QStringLiteral("PrintTableCards"));
    while (table <= tables) {
        for (int r = 1; r <= sheet.FitCount.Height && table <= tables; ++r)
            for (int c = 1; c <= sheet.FitCount.Width && table <= tables; ++c) {
                PrintTableCard(sheet, layout, table, sheet.SlotX(c), sheet.SlotY(r));
                ++table;
                // Skipped tables take up no slot. With 1 and 3 chosen out of 4, table 3 follows 1
                // in the next slot, and table then runs on to 5, which ends all three loops.
                while (table <= tables && !Chosen(table))
                    ++table;
            }
        if (table <= tables)
            surface.NewPage();
    }
    surface.EndDoc();
    // PrintCardTitle turns bold on for each card; the surface is handed back without it.
    surface.SetBold(false);
}

void TableCardJob::PrintCardTitle(CardSheet& sheet, const Layout& layout, const cRect& k, int table) const
{
    PrintCode& code = sheet.Code();
    cRect b;
    b.Right = k.Right - 45;
    b.Top = k.Top + 45;
    b.Bottom = b.Top + layout.captionSize.Height;
    // A caption wider than the table number is centred over as much of the card as
    // it needs, so that it stays inside the frame.
    b.Left = std::max(k.Left + 45, b.Right - std::max(layout.titleSize.Width, layout.captionSize.Width));
    sheet.Surface().SetBold(true);
    code.SetPrinterFontSize(12);
    sheet.PrintInRect(b, options_.caption, true, true);
    // Back to the width of the table number, for the line below the caption.
    b.Left = b.Right - layout.titleSize.Width;
    b.Top = b.Bottom;
    b.Bottom = b.Top + layout.titleSize.Height;
    code.SetPrinterFontSize(48);
    sheet.PrintInRect(b, QStringLiteral("Table ") + QString::number(table), true, true);
    sheet.DrawRule(k.Left, k.Top + layout.titleHeight, sheet.ItemSize.Width, kCardRule, true);

    code.SetPrinterFontSize(12);
    cRect c;
    c.Left = k.Left + 25;
    c.Top = k.Top + layout.titleHeight + 35;
    c.Bottom = k.Top + layout.gridTop;
    for (qsizetype i = 0; i < layout.headings.size(); ++i) {
        c.SetWidth(layout.columnSizes[static_cast<size_t>(i)].Width);
        if (i + 1 < layout.headings.size())
            sheet.DrawRule(c.Right, k.Top + layout.titleHeight, layout.gridHeight - layout.titleHeight, kCardRule,
                           false);
        sheet.PrintInRect(c, layout.headings[i], true, true, i == 0, 0, 20);
        c.Left = c.Right + 35;
    }
}

void TableCardJob::PrintCardRound(CardSheet& sheet, const Layout& layout, const cRect& k, int table, int r,
                                  cRect& c) const
{
    const cMovement& movement = *movement_;
    const cCompetition& competition = competition_;
    const qint32 roundWidth = layout.columnSizes[0].Width;
    c.Bottom = c.Top + layout.rowHeight - 15;
    int part = 0;
    int group = r;
    bool shaded = false;
    // In triples three rounds make one group, and every second group is shaded. Round 4 gives part
    // 1 of group 2, round 6 part 3 of the same group, both shaded; rounds 1 to 3 are group 1,
    // unshaded.
    if (triples_) {
        part = (r - 1) % 3 + 1;
        group = (r + 2) / 3;
        shaded = group % 2 == 0;
    } else {
        shaded = movement.IsArrowSwitch(table, r);
    }
    // With equal colours the fill would not show, so the row counts as plain.
    if (options_.background == options_.arrowColour)
        shaded = false;
    const quint32 rowColour = shaded ? options_.arrowColour : options_.background;
    if (shaded) {
        c.Left = k.Left + 35;
        c.SetWidth(k.Width() - 70);
        // The round column is left out of the fill, since in triples one number stands there for
        // three rows.
        if (part > 0)
            c.Left = c.Left + roundWidth + 20;
        sheet.FillRect(c, options_.arrowColour);
    }
    // Drawn after the fill, which would otherwise cover it. In triples the rule starts to the
    // right of the round column so as not to cut through the group's number.
    if (part > 0)
        sheet.DrawRule(k.Left + roundWidth + 20, c.Top, k.Width() - roundWidth - 20, kCardRule, true);
    else
        sheet.DrawRule(k.Left, c.Top, k.Width(), kCardRule, true);

    sheet.Code().SetPrinterFontSize(12);
    c.Left = k.Left + 45;
    c.SetHeight(layout.rowHeight);
    c.SetWidth(roundWidth);
    if (part == 0) {
        sheet.PrintInRect(c, QString::number(r), true, true, true, 20, 0);
    } else if (part == 3) {
        // The group's number is printed with its third round, in a rectangle reaching back over
        // all three. With rows of 300 and the third at 900, the top moves up 540 to 360 and the
        // height drops from 840 to 780, so it ends at 1140: 60 inside the group's 300 to 1200 at
        // both ends.
        cRect span = c.Clone();
        span.Top = span.Top - static_cast<qint32>(RoundHalfEven(1.8 * layout.rowHeight));
        span.SetHeight(span.Height() - static_cast<qint32>(RoundHalfEven(0.2 * layout.rowHeight)));
        sheet.PrintInRect(span, QString::number(group), true, true, true, 20, 0);
    }

    // Each call moves c on to where the last cell ended, so the cells must be printed from left to
    // right.
    const auto cell = [&](size_t column, const QString& text) {
        c.Left = c.Right;
        c.SetWidth(layout.columnSizes[column].Width);
        sheet.PrintInRect(c, text, true, true);
    };
    const auto seat = [&](int code) {
        return movement.CompetitorID(table, r, code).ToString(competition, 2, QStringLiteral("s/o"));
    };
    // The seat codes are not in column order: North, South, East and West are 0, 1, 3 and 2. In a
    // pairs event only 0 and 3 are used, for NS and EW.
    cell(1, options_.byTeam ? movement.NSTeamPairAtTable(table, r) : seat(0));
    size_t column = 2;
    if (layout.individual)
        cell(column++, seat(1));
    cell(column++, options_.byTeam ? movement.EWTeamPairAtTable(table, r) : seat(3));
    if (layout.individual)
        cell(column++, seat(2));

    c.Left = c.Right;
    c.SetWidth(layout.columnSizes.back().Width);
    // The mark is left out where it would not show. In triples it has to differ from both row
    // colours, so that it appears in shaded and plain groups alike or in neither.
    const bool different =
        triples_ ? options_.lastUseColour != options_.arrowColour && options_.lastUseColour != options_.background
                 : options_.lastUseColour != rowColour;
    // Filled before the board set is printed, so that the text stays on top of the mark.
    if (different && movement.LastUseOfBoardSet(table, r)) {
        cRect mark;
        mark.Left = c.Left + 35;
        mark.Right = k.Right - 35;
        mark.Top = c.Top + 15;
        mark.Bottom = c.Bottom - 15;
        sheet.FillRect(mark, options_.lastUseColour);
    }
    sheet.PrintInRect(c, movement.BoardSetString(table, r), true, true);
    // c belongs to PrintTableCard and carries the position from round to round; after the last one
    // its Top is where the grid closes and the instructions begin.
    c.Top = c.Top + layout.rowHeight;
}

void TableCardJob::PrintInstructions(CardSheet& sheet, const Layout& layout, const cRect& k, int table,
                                     qint32 top) const
{
    const cMovement& movement = *movement_;
    cRect c;
    c.Top = top + kInstructionGap;
    // Centres the block on the card. Measure made the card at least as wide as the instructions,
    // so the offset is not negative.
    c.Left = k.Left + static_cast<qint32>(RoundHalfEven((k.Width() - layout.instructionSize.Width) / 2.0));
    c.Right = c.Left + layout.instructionSize.Width;
    c.Bottom = c.Top + layout.instructionSize.Height;
    if (!options_.lastUseNote.isEmpty()) {
        cRect band = c.Clone();
        band.Left += 25;
        band.Right -= 25;
        // The band has the colour of the last-use marks in the grid, which makes the note their
        // key; it is filled before the note is printed over it.
        sheet.FillRect(band, options_.lastUseColour);
        sheet.PrintLines(c, options_.lastUseNote);
    }
    // The same c goes to each call in turn, so this relies on PrintLines moving it down past what
    // it has printed.
    sheet.PrintLines(c, movement.NSMovementInstructions(table));
    sheet.PrintLines(c, movement.EWMovementInstructions(table));
    if (layout.individual) {
        sheet.PrintLines(c, movement.SMovementInstructions(table));
        sheet.PrintLines(c, movement.WMovementInstructions(table));
    }
    sheet.PrintInRect(c, movement.BoardMovementInstructions(table), true, true);
}

void TableCardJob::PrintTableCard(CardSheet& sheet, const Layout& layout, int table, qint32 x, qint32 y) const
{
    cRect k;
    k.Left = x;
    k.Top = y;
    k.SetWidth(sheet.ItemSize.Width);
    k.SetHeight(sheet.ItemSize.Height);
    sheet.FillBackground(k);
    sheet.DrawFrame(k, kCardFrame);
    PrintCardTitle(sheet, layout, k, table);

    cRect c;
    c.Top = k.Top + layout.gridTop;
    for (int r = 1; r <= movement_->RoundsAtTable(table); ++r)
        PrintCardRound(sheet, layout, k, table, r, c);
    sheet.DrawRule(k.Left, c.Top, k.Width(), kCardRule, true);
    PrintInstructions(sheet, layout, k, table, c.Top);

    // The separators again, over the fills.
    qint32 x2 = k.Left + 25;
    // Steps by the same 25 and 35 as the headings in PrintCardTitle, so that these rules fall on
    // the ones drawn there: widths of 700 and 900 put them at 725 and 1660 from the card's left
    // edge.
    for (size_t i = 0; i + 1 < layout.columnSizes.size(); ++i) {
        x2 += layout.columnSizes[i].Width;
        sheet.DrawRule(x2, k.Top + layout.titleHeight, layout.gridHeight - layout.titleHeight, kCardRule, false);
        x2 += 35;
    }
}

}  // namespace qm
