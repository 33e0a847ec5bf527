// The ranking of a pool as a table: a row of headings, one row per competitor in
// ranking order with the position shown once, ties marked by a brace (or rules
// between positions), then the reasons of the director's adjustments as notes.
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/competition/Standings.h"
#include "program/competition/VpScaleChoice.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/reports/PrintedResults.h"
#include "program/scoring/Adjustments.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qm {

namespace {

// Each list is laid out in full before a word of it is printed: the columns are chosen and
// measured over all competitors of the pool, and the result travels in one layout record. The list
// is then placed on the page, and printing the headings fixes where every column stands, so the
// headings must come before the rows and the tie braces, which read those places. The rows follow
// in ranking order, and the notes start a line below the last of them. Boldness is state of the
// shared surface, so each step sets it before measuring or printing; text measured in the wrong
// weight would give wrong widths. Team competitions are handed to a list of their own.
constexpr int kPrintRankingListRule = 15;
// Added after every column, the last one included, so whoever sums the columns has to take one gap
// off again to get the right end of the table.
constexpr int kColumnGap = 100;

// Brace pieces: top, middle, bottom and extension.
const QString kBraceTop = QString(QChar(0x23A7));
const QString kBraceMiddle = QString(QChar(0x23A8));
const QString kBraceBottom = QString(QChar(0x23A9));
const QString kBraceExtension = QString(QChar(0x23AA));

// The columns stand on paper in the order MeasureRanking adds them. A new kind needs an add there,
// a case that measures it and a case in PrintRankingRow that prints it.
enum class Column {
    Position,
    Id,
    Main,
    NetDifference,
    Recorded,
    Percentage,
    AverageImp,
    Adjusted,
    AverageScore,
    Names,
    Equivalent,
    MasterPoints
};

// The sign is not counted and 0 has one digit. For 120 the loop passes 120 and 12 and stops at 1,
// which gives 3.
int DigitCount(int n)
{
    int digits = 1;
    for (n = std::abs(n); n >= 10; n /= 10)
        ++digits;
    return digits;
}

// To the configured decimals, rounded once by the rule of every printed figure.
QString Fixed(const CompetitionView& competition, const ExactPoints& value)
{
    // The setting is held to 0 to 9 decimals, so a value outside that range still gives a
    // printable figure.
    return value.FixedText(std::clamp(static_cast<int>(competition.RoundingDecimals()), 0, 9));
}

QString Fixed(const CompetitionView& competition, double value)
{
    // Goes through ExactPoints so that a double and an exact value are rounded by the same code.
    return Fixed(competition, ExactPoints::OfDecimal(value));
}

// Av. IMP and Av. Score: to the configured decimals, a whole number followed by
// blanks so that the decimal points line up. The column is measured from this text.
QString AverageText(const CompetitionView& competition, double value)
{
    return FormatScoreValue(competition, value, false, false, -1);
}

bool Whole(double value)
{
    // Totals are sums of doubles and may miss a whole number by a hair: 41.9999999999 is off by
    // 1e-10 and counts as 42, while 41.5 does not.
    return std::fabs(value - std::round(value)) < 1e-9;
}

// "12 IMP (15)": the 24-board equivalent and its victory points; nothing without a
// scale or a board.
QString EquivalentText(StandardVictoryPoints* victoryPoints, std::optional<int> imps)
{
    // The empty string is what makes PrintRankingRow leave the cell blank.
    return victoryPoints && imps ? victoryPoints->IMPAndVPText(*imps) : QString();
}

}  // namespace

// Filled in two steps: MeasureRanking sets the kind, the heading and the data width;
// PrintRankingHeadings sets the place and the final width. Until then x, width and edge are 0.
struct PrintedResults::RankingColumn {
    Column kind;
    QString heading;
    // The widest figure or name in plain type, kept unrounded and without the heading, which is
    // measured apart in bold.
    double dataWidth = 0;
    int x = 0;
    int width = 0;
    // Where the figures of the column end on the right. It stays 0 for the names, which are
    // printed from the left.
    int edge = 0;
};

// Everything the rows need to know about one list. Headings and rows must be given the same
// record, as the headings write the column places into it.
struct PrintedResults::RankingLayout {
    std::vector<RankingColumn> columns;
    int x0 = 0;
    int rightEnd = 0;
    int lineHeight = 0;
    // The left end of the names column, where the tie brace is drawn; tied names are indented past
    // it.
    int namesX = 0;
    bool rules = false;
    // One total with a fraction is enough to set this, and it then governs how the main score of
    // every row is measured and aligned.
    bool fractional = false;
    // -1 for no master points, 0 for the award of the whole event, otherwise the session whose
    // award is shown.
    int masterPointSession = -1;
    double decimalPartWidth = 0;
    bool overall = true;
    int session = 1;
    // Every figure of a row is of the list's own scope: an overall list shows the
    // event up to the current session, as its positions count it; a session list
    // that session alone.
    RankingDataPtr Ranking(cCompetitor& c) const { return c.RankingScore(overall ? -1 : session); }
    double Total(const cCompetitor& c) const { return overall ? MainScoreToSession(c, session) : c.MainScore(session); }
    int Boards(const cCompetitor& c) const
    {
        return overall ? BoardsPlayedToSession(c, session) : c.BoardsPlayedInSession(session);
    }
    qint64 NetDifference(const cCompetitor& c) const
    {
        // Sessions count from 1, so entry 0 is left out of the sum. The end is held to the entries
        // that exist: a competitor with entries 0 to 2 adds nothing to the list of session 3
        // instead of being read past the end.
        qint64 sum = 0;
        const int last = std::min(session, static_cast<int>(c.SessionScores.size()) - 1);
        for (int s = overall ? 1 : session; s <= last; ++s)
            sum += c.SessionScores[static_cast<size_t>(s)].ScoreDifferenceTotal;
        return sum;
    }
    // The total scaled to 24 of the boards it counts, as the lists on screen show
    // it; none without a board.
    std::optional<int> Equivalent(const cCompetitor& c) const
    {
        // Tested first because the total is divided by it.
        const int boards = Boards(c);
        if (boards == 0)
            return std::nullopt;
        // A total of 30 over 20 boards gives 30 * 24 / 20 = 36. The product is a double, so
        // nothing is cut off before the rounding.
        return static_cast<int>(std::nearbyint(Total(c) * 24 / boards));
    }
    // Null when the list has no such column. The pointer goes into the vector, so it must not be
    // kept while columns are still being added.
    const RankingColumn* Find(Column kind) const
    {
        for (const RankingColumn& c : columns)
            if (c.kind == kind)
                return &c;
        return nullptr;
    }
};

// Pool 3 of a Mitchell movement becomes two lists, the second starting at the height the first
// returned after its notes. Without a Mitchell movement, pool 3 goes on as one list and is
// measured over the competitors of pool 0.
int PrintedResults::PrintRankingList(int y, bool overall, int pool)
{
    if (sources_.result.competition().IsTeams())
        return PrintTeamRankingList(y);
    if (pool == 3 && sources_.result.Mitchell()) {
        y = PrintOneRankingList(y, overall, 1);
        return PrintOneRankingList(y, overall, 2);
    }
    return PrintOneRankingList(y, overall, pool);
}

// Decides which columns the list has and how wide their contents are, without giving them a place.
// It prints nothing, but it does leave the surface in plain type.
PrintedResults::RankingLayout PrintedResults::MeasureRanking(bool overall, int pool) const
{
    cResult& result = sources_.result;
    const cCompetition& competition = result.competition();
    const int session = result.CurrentSession();
    const ScoringMethod scoring = result.Scoring();
    const bool imps = scoring == ScoringMethod::kImps;
    const bool matchPoints = scoring == ScoringMethod::kMatchPoints;
    const bool individual = competition.Individual();
    const std::vector<CompetitorPtr> measured = CompetitorsToPrint(pool == 3 ? 0 : pool);

    RankingLayout layout;
    layout.rules = choices_.GridsInPostab;
    layout.lineHeight = lineHeight_ + (layout.rules ? kPrintRankingListRule : 0);
    // PlaceRanking works out the same left edge for the title; change both together or the title
    // no longer stands flush with the table.
    layout.x0 = RoundTwips(PrintCode::InchesToTwips(0.5) + code_.Measures().PrintLeftMargin);
    // The rows are printed in plain type, so their texts are measured in it.
    surface_.SetBold(false);
    layout.overall = overall;
    layout.session = session;
    layout.fractional =
        std::any_of(measured.begin(), measured.end(), [&](const CompetitorPtr& c) { return !Whole(layout.Total(*c)); });
    // An overall list has awards when the current session is the last one; before that it stays at
    // -1 and the column is not tried. A session list uses its own session.
    if (sources_.masterPoints.ShowMasterPoints())
        layout.masterPointSession = overall ? (session == competition.NumberOfSessions() ? 0 : -1) : session;

    auto& cols = layout.columns;
    const auto add = [&](Column kind, const QString& heading) { cols.push_back({kind, heading}); };
    add(Column::Position, QStringLiteral("Position"));
    add(Column::Id, individual ? QStringLiteral("Player") : QStringLiteral("Pair"));
    add(Column::Main, imps ? QStringLiteral("IMP") : QStringLiteral("Score"));
    if (imps) {
        add(Column::NetDifference, QStringLiteral("Net +/-"));
        add(Column::Recorded, QStringLiteral("Over"));
        add(Column::AverageImp, QStringLiteral("Av. IMP"));
        add(Column::AverageScore, QStringLiteral("Av. Score"));
    } else if (matchPoints) {
        add(Column::Recorded, QStringLiteral("Boards"));
        add(Column::Percentage, QStringLiteral("Percentage"));
        if (competition.IsHandicapped)
            add(Column::Adjusted, QStringLiteral("Adjusted"));
    }
    // Comes after the figures so that the columns behind it are the ones FitNamesToPage keeps on
    // the paper by narrowing the names.
    add(Column::Names, individual ? QStringLiteral("Name") : QStringLiteral("Names"));
    if (imps && result.services().victoryPoints)
        add(Column::Equivalent, QStringLiteral("24brd Equivalent"));

    const auto widest = [&](RankingColumn& column, const QString& text) {
        column.dataWidth = std::max(column.dataWidth, surface_.TextWidth(text));
    };
    // Awards are looked at for every competitor first, and the column is added after the loop:
    // adding it inside would change the vector while it is being walked, and a list without a
    // single award would get an empty column.
    bool anyAward = false;
    // Serves both as the least width of the two percentage columns and as an allowance on top of
    // each figure measured for them.
    const double pointPercent = surface_.TextWidth(QStringLiteral(".%"));
    for (RankingColumn& column : cols) {
        // No position is measured here; the room comes from the number of competitors. With 120 of
        // them it is three digits plus the widest of "st", "nd", "rd" and "th".
        if (column.kind == Column::Position)
            column.dataWidth = DigitCount(static_cast<int>(measured.size())) * digitWidth_
                               + code_.WidestChunk(QStringLiteral("stndrdth"), 2);
        if (column.kind == Column::Percentage || column.kind == Column::Adjusted)
            column.dataWidth = pointPercent;
    }
    for (const CompetitorPtr& c : measured) {
        const RankingDataPtr r = layout.Ranking(*c);
        for (RankingColumn& column : cols) {
            switch (column.kind) {
            case Column::Id:
                widest(column, c->IDString(0));
                break;
            case Column::Main:
                // Must make the same choice between decimals and whole numbers as PrintRankingRow,
                // or the column is measured from texts that are not printed.
                widest(column, layout.fractional ? Fixed(competition, layout.Total(*c))
                                                 : QString::number(std::llround(layout.Total(*c))));
                break;
            case Column::NetDifference:
                widest(column, QString::number(layout.NetDifference(*c)));
                break;
            case Column::Recorded:
                widest(column, QString::number(r->ScoresRecorded));
                break;
            case Column::Percentage:
                column.dataWidth = std::max(
                    column.dataWidth,
                    pointPercent
                        + surface_.TextWidth(FormatScoreValue(competition, r->ExcludingHandicap, false, false, -1)));
                break;
            case Column::AverageImp:
                widest(column, AverageText(competition, r->RankingScore()));
                break;
            case Column::Adjusted:
                column.dataWidth = std::max(
                    column.dataWidth,
                    pointPercent
                        + surface_.TextWidth(FormatScoreValue(competition, r->RankingScore(), false, false, -1)));
                break;
            case Column::AverageScore:
                widest(column, AverageText(competition, r->TieBreakerScore));
                break;
            case Column::Names:
                widest(column, c->Name(false, false, false));
                break;
            case Column::Equivalent:
                widest(column, EquivalentText(result.services().victoryPoints, layout.Equivalent(*c)));
                break;
            default:
                break;
            }
        }
        if (layout.masterPointSession != -1) {
            const QString award = c->MasterPointString(layout.masterPointSession, false);
            anyAward = anyAward || !award.isEmpty();
        }
    }
    if (anyAward) {
        add(Column::MasterPoints, QStringLiteral("Master Pts"));
        for (const CompetitorPtr& c : measured)
            widest(cols.back(), c->MasterPointString(layout.masterPointSession, false));
    }
    for (RankingColumn& column : cols)
        if (column.kind == Column::Equivalent)
            column.dataWidth += digitWidth_;
    // The room taken by the point and the decimals, with 8 standing in for any digit: two decimals
    // give the width of ".88". PrintRankingRow moves whole scores left by this much.
    layout.decimalPartWidth = surface_.TextWidth(
        QStringLiteral(".") + QString(std::max(0, static_cast<int>(competition.RoundingDecimals())), u'8'));
    return layout;
}

// Walks the columns from left to right, giving each its place and printing its heading on the way.
// The names are fitted before the walk, because a narrower names column moves all columns after
// it.
void PrintedResults::PrintRankingHeadings(int y, RankingLayout& layout)
{
    // Set before FitNamesToPage, which measures the headings too and needs them in the weight they
    // are printed in.
    surface_.SetBold(true);
    FitNamesToPage(layout);
    int x = layout.x0;
    for (RankingColumn& column : layout.columns) {
        column.x = x;
        if (column.kind == Column::Names) {
            layout.namesX = x;
            // Room for the brace is added whether or not there are ties, so a tied name can be
            // indented and still end inside its column.
            column.width = RoundTwips(surface_.TextWidth(kBraceMiddle)
                                      + std::max(surface_.TextWidth(column.heading), column.dataWidth));
            surface_.SetCurrentX(x);
            surface_.SetCurrentY(y);
            surface_.Print(column.heading);
        } else {
            column.width = RoundTwips(std::max(surface_.TextWidth(column.heading), column.dataWidth));
            // The figures stand as a block centred under the heading, flush right within it. With
            // x 1000, a heading 900 wide and figures up to 300 wide, the edge is 1000 + (900 +
            // 300) / 2 = 1600: the block runs from 1300 to 1600 under a heading from 1000 to 1900.
            column.edge = RoundTwips(x + (column.width + column.dataWidth) / 2);
            code_.PrintCentredIn(x, column.width, y, column.heading);
        }
        // Overwritten at each column, so it ends as the right end of the last one, without the
        // gap; the horizontal rules run up to it.
        layout.rightEnd = x + column.width;
        x += column.width + kColumnGap;
    }
}

// Names too long for the page give way, cut short when printed, so that the columns
// after them stay on the paper.
void PrintedResults::FitNamesToPage(RankingLayout& layout) const
{
    // Adds up the same widths PrintRankingHeadings will use, brace included, to know the right end
    // before anything is printed.
    double right = layout.x0;
    for (const RankingColumn& column : layout.columns) {
        right += std::max(surface_.TextWidth(column.heading), column.dataWidth) + kColumnGap;
        if (column.kind == Column::Names)
            right += surface_.TextWidth(kBraceMiddle);
    }
    const double over = right - kColumnGap - (surface_.PrintableWidth() - code_.Measures().PrintRightMargin);
    if (over <= 0)
        return;
    // The names bear the whole excess, but do not shrink below their own heading. Names 3000 wide
    // with an excess of 400 become 2600; the other columns keep their widths.
    for (RankingColumn& column : layout.columns)
        if (column.kind == Column::Names)
            column.dataWidth = std::max(surface_.TextWidth(column.heading), column.dataWidth - over);
}

// Takes the height of the list without the title and returns where its first line goes, which may
// be on a new page.
int PrintedResults::PlaceRanking(int y, int pool, int rowsHeight, int bottom)
{
    // The list's span stands over the first list, on its page.
    const bool titled = !rankingTitle_.isEmpty();
    // Counted before the test for room, so that the title and its list move to a new page
    // together.
    if (titled)
        rowsHeight += lineHeight_;
    if (y + rowsHeight > bottom) {
        surface_.NewPage();
        // The list of pool 1, or one longer than a page, starts at the body top. Any other gets a
        // third of the free room above it: with a body from 1000 to 10000 and a list 3000 high,
        // 6000 are free and it starts at 1000 + 2000 = 3000.
        if (pool == 1 || rowsHeight > bottom - bodyTop_)
            y = bodyTop_;
        else
            y = RoundTwips(static_cast<double>(bottom - bodyTop_ - rowsHeight) / 3 + bodyTop_);
    }
    if (!titled)
        return y;
    surface_.SetBold(true);
    surface_.SetCurrentX(RoundTwips(PrintCode::InchesToTwips(0.5) + code_.Measures().PrintLeftMargin));
    surface_.SetCurrentY(y);
    surface_.Print(rankingTitle_);
    surface_.SetBold(false);
    // Printed once: the second list of a Mitchell pair finds it empty and gets no title.
    rankingTitle_.clear();
    return y + lineHeight_;
}

// Runs the steps for one list in their fixed order: measure, place, print the headings, print the
// rows, print the notes. Returns the height below the notes.
int PrintedResults::PrintOneRankingList(int y, bool overall, int pool)
{
    cResult& result = sources_.result;
    RankingLayout layout = MeasureRanking(overall, pool);
    const int n = static_cast<int>(CompetitorsToPrint(pool == 3 ? 0 : pool).size());
    const int lineHeight = layout.lineHeight;
    const int bottom = code_.BodyBottom();
    // One line per competitor, one for the column headings and, for pools 1 and 2, one for the
    // line naming the side: 14 pairs in pool 1 need 16 lines.
    const int rowsHeight = (n + 1) * lineHeight + (pool == 1 || pool == 2 ? lineHeight : 0);
    y = PlaceRanking(y, pool, rowsHeight, bottom);
    surface_.SetBold(false);

    if (pool == 1 || pool == 2) {
        surface_.SetBold(true);
        surface_.SetCurrentX(layout.x0);
        surface_.SetCurrentY(y);
        surface_.Print((pool == 1 ? QStringLiteral("Results for NS ") : QStringLiteral("Results for EW "))
                       + (result.competition().Individual() ? QStringLiteral("players") : QStringLiteral("pairs")));
        y += lineHeight;
    }
    PrintRankingHeadings(y, layout);

    surface_.SetBold(false);
    // The rows come from the ranking, which has the order, while the widths came from
    // CompetitorsToPrint. Without a ranking the headings stand alone and the notes still follow.
    const std::shared_ptr<RankingPool> order = result.RankingList(layout.session, overall, pool == 2, true);
    // Carried from row to row with the indent below: -1 makes the first row count as a new
    // position.
    int lastPosition = -1;
    int nameIndent = 0;
    if (order)
        for (const CompetitorPtr& c : *order) {
            // Moves on before printing, since y is still at the headings for the first row; after
            // the loop it is the top of the last row, which the closing rule and the notes rely
            // on.
            y += lineHeight;
            // A row goes to the next page unless its full height fits. The last position is kept
            // across the break, so a tie that goes on there does not show its position again.
            if (y + lineHeight > bottom) {
                surface_.NewPage();
                y = bodyTop_;
            }
            PrintRankingRow(y, *c, layout, lastPosition, nameIndent);
        }
    if (layout.rules)
        code_.DrawHorizontalRule(layout.x0, layout.rightEnd, y + lineHeight - kPrintRankingListRule,
                                 kPrintRankingListRule);
    return PrintAdjustmentNotes(y + lineHeight, bottom, lineHeight, layout.session, layout.overall, pool);
}

// The last position and the name indent are both read and written here: a tied row after the first
// skips the block for a new position and so keeps the indent its first row set.
void PrintedResults::PrintRankingRow(int y, cCompetitor& c, const RankingLayout& layout, int& lastPosition,
                                     int& nameIndent)
{
    const cCompetition& competition = sources_.result.competition();
    const RankingDataPtr r = layout.Ranking(c);
    const int position = r->Position(true);
    if (position != lastPosition) {
        lastPosition = position;
        if (layout.rules)
            code_.DrawHorizontalRule(layout.x0, layout.rightEnd, y + layout.lineHeight - kPrintRankingListRule,
                                     kPrintRankingListRule);
        code_.PrintRightAligned(layout.Find(Column::Position)->edge, y, OrdinalSuffix(position, true));
        nameIndent = 0;
        const int ties = r->NumberOnThisScore(true);
        // Rules and braces are alternatives. The brace is drawn once, from the first tied row,
        // over the height of all the tied rows, before the later ones are printed.
        if (!layout.rules && ties >= 2) {
            DrawTieBrace(y, ties, layout);
            nameIndent = RoundTwips(surface_.TextWidth(kBraceMiddle));
        }
    }
    for (const RankingColumn& column : layout.columns) {
        QString text;
        // A copy, so that a shift made for this row leaves the column's own edge as it was for the
        // next.
        int edge = column.edge;
        switch (column.kind) {
        case Column::Id:
            text = c.IDString(0);
            break;
        case Column::Main: {
            const double score = layout.Total(c);
            if (!layout.fractional)
                text = QString::number(std::llround(score));
            else if (Whole(score)) {
                // A whole score among fractional ones is printed without decimals and moved left
                // by their width, so its units stand under the others': the 7 of 57 lines up with
                // the 3 of 53.25.
                text = QString::number(std::llround(score));
                edge = RoundTwips(edge - layout.decimalPartWidth);
            } else
                text = Fixed(competition, score);
            break;
        }
        case Column::NetDifference:
            text = QString::number(layout.NetDifference(c));
            break;
        case Column::Recorded:
            text = QString::number(r->ScoresRecorded);
            break;
        case Column::Percentage:
            text = Fixed(competition, r->ExactPercentage) + u'%';
            break;
        case Column::Adjusted:
            text = Fixed(competition, r->RankingScore()) + u'%';
            break;
        case Column::AverageImp:
            text = AverageText(competition, r->RankingScore());
            break;
        case Column::AverageScore:
            text = AverageText(competition, r->TieBreakerScore);
            break;
        case Column::Names:
            // Names are printed here from the left, so the text stays empty and the right-aligned
            // printing after the switch passes them by.
            surface_.SetCurrentX(column.x + nameIndent);
            surface_.SetCurrentY(y);
            NoteName(c.Name(false, false, false));
            // The width to cut to is reduced by the indent, so a tied name ends where the untied
            // ones do.
            surface_.Print(ElidedText(surface_, c.Name(false, false, false), column.width - nameIndent));
            break;
        case Column::Equivalent: {
            StandardVictoryPoints* vp = sources_.result.services().victoryPoints;
            const std::optional<int> equivalent = layout.Equivalent(c);
            text = EquivalentText(vp, equivalent);
            if (vp && equivalent && vp->GetVPScore(*equivalent, 24, false, !competition.IsTeams()) == 10)
                edge += digitWidth_;
            break;
        }
        case Column::MasterPoints:
            text = c.MasterPointString(layout.masterPointSession, false);
            break;
        // Already printed above, on the first row of each position.
        case Column::Position:
            break;
        }
        if (!text.isEmpty())
            code_.PrintRightAligned(edge, y, text);
    }
}

// Drawn left of the names: a top piece on the first row, a bottom piece on the last,
// the middle piece at the middle (on a row or between two) and extensions between.
void PrintedResults::DrawTieBrace(int y, int ties, const RankingLayout& layout)
{
    // Two ties give a top piece, the middle piece half a row below it and a bottom piece on the
    // second row. Three give top, extension, middle on the second row, extension and bottom.
    const int lineHeight = layout.lineHeight;
    const auto piece = [&](double at, const QString& text) {
        surface_.SetCurrentX(layout.namesX);
        surface_.SetCurrentY(at);
        surface_.Print(text);
    };
    for (int k = 1; k <= ties; ++k) {
        const int rowY = y + (k - 1) * lineHeight;
        // The order of the tests matters: the ends are settled before the extension, which is what
        // remains for a row that is neither an end nor the middle.
        if (k == 1)
            piece(rowY, kBraceTop);
        else if (2 * k == ties + 1)
            piece(rowY, kBraceMiddle);
        else if (k == ties)
            piece(rowY, kBraceBottom);
        else
            piece(rowY, kBraceExtension);
        // The half-row steps close the gaps between rows. With an even number of ties the middle
        // falls on one of them: for four, 2 * k == 4 at k = 2, between the second and third rows.
        if (k < ties)
            piece(rowY + lineHeight / 2.0, 2 * k == ties ? kBraceMiddle : kBraceExtension);
    }
}

int PrintedResults::PrintAdjustmentNotes(int y, int bottom, int lineHeight, int session, bool cumulative, int pool)
{
    // The notes are kept in the shared print code, so those of the list before are dropped first;
    // otherwise they would be printed again under this one.
    code_.ClearNotes();
    if (const cAdjustments* adjustments = sources_.adjustments)
        for (int i = 1; i <= adjustments->Count(); ++i)
            if (adjustments->AppliedOK(i) && adjustments->InListOf(i, session, cumulative)) {
                // Each side's list notes its own pairs; a pair in neither goes under the first.
                if (pool == 1 || pool == 2) {
                    const cAdjustmentDetails* adjustment = adjustments->Adjustment(i);
                    // In pool 2 an adjustment is kept when its pair is in the East-West list, in
                    // pool 1 when it is not, so each one passes for exactly one of the two sides.
                    if (adjustment && InEastWestList(*adjustment, session, cumulative) != (pool == 2))
                        continue;
                }
                const QString reason = adjustments->Reason(i);
                if (!reason.isEmpty())
                    code_.AddNote(reason);
            }
    return code_.PrintNotes(y, bodyTop_, lineHeight, heading_, bottom);
}

bool PrintedResults::InEastWestList(const cAdjustmentDetails& adjustment, int session, bool overall) const
{
    // Asks for the list of the second side whichever pool is being printed, in the same scope as
    // the list the notes belong to.
    const std::shared_ptr<RankingPool> list = sources_.result.RankingList(session, overall, true, true);
    // With no such list every adjustment counts as not in it and falls to pool 1.
    if (!list)
        return false;
    return std::any_of(list->begin(), list->end(), [&](const CompetitorPtr& c) {
        // Both parts are compared, because in a Mitchell movement a North-South and an East-West
        // pair can carry the same number.
        return c->SectionAndNumber == adjustment.SectionAndNumber && c->IsEW == adjustment.IsEW;
    });
}

}  // namespace qm
