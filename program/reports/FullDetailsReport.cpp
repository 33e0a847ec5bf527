// The board details of cReport: every scored board with its traveller, as a
// fixed-width table in text output, as cells of one large paged table in HTML
// (with the deal or the board's heading, the datum and the lead), then the weighted
// scores, the competitors' names and the link back to the result page.

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/entry/ScoreText.h"
#include "program/foundation/CardText.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/hands/Hand.h"
#include "program/hands/HandSet.h"
#include "program/reports/HtmlReportOptions.h"
#include "program/reports/Report.h"
#include "program/reports/ReportText.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/scoring/ResultEntryData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace qm {

namespace {

const QString kDetailsCrLf = QStringLiteral("\r\n");

// A traveller's competitor label kept on one line with a blank after it; a label
// with names is already kept together and gets the blank inside.
QString UnbrokenLabel(const QString& label)
{
    const QString open = QStringLiteral("<nobr>");
    const QString close = QStringLiteral("</nobr>");
    // Both ends are tested, so a label that only begins with the tag is wrapped like a plain one.
    if (label.startsWith(open) && label.endsWith(close))
        return label.left(label.size() - close.size()) + QStringLiteral("&nbsp;") + close;
    return open + label + QStringLiteral("&nbsp;") + close;
}

QString DetailsRight(const QString& text, int width)
{
    // Padding never cuts: a text of five characters in a width of three stays five long and pushes
    // the rest of its line to the right. Widths therefore have to be measured before printing.
    return text.rightJustified(width, QLatin1Char(' '));
}

QString DetailsCentre(const QString& text, int width)
{
    // An odd blank goes to the right: "Score" in a width of 8 gets (8 - 5) / 2 = 1 blank before it
    // and 2 after. For a text wider than the column the difference is negative, and the lower
    // bound of 0 returns it without padding.
    const int left = std::max<int>(0, (width - static_cast<int>(text.size())) / 2);
    return (QString(left, QLatin1Char(' ')) + text).leftJustified(width, QLatin1Char(' '));
}

// The shown lines of a board: their place on the board and their row.
struct DetailsLine {
    int line = 0;
    cResultEntryData row;
};

std::vector<DetailsLine> DetailsLinesOf(const cBoard& board, bool html)
{
    std::vector<DetailsLine> lines;
    for (int i = 1; i <= board.ScoreLines(); ++i) {
        if (!board.ScoreLineToBeIncluded(i))
            continue;
        // A line can be included and still yield no row; it is then left out as well.
        if (std::optional<cResultEntryData> row = board.GetResultData(i, 0, html))
            lines.push_back({i, *std::move(row)});
    }
    return lines;
}

// The HTML table's shape for the longest traveller.
struct DetailsLayout {
    // The order of these fields matters, since AutomaticDetailsLayout fills them by position: {2,
    // 1, 2} is two boards in a row, one row on the first page and two on each later page.
    int boardsPerRow, rowsThisPage, rowsPerPage;
};

DetailsLayout AutomaticDetailsLayout(bool hands, int longest)
{
    // Boards with deals take more room, so they go two in a row instead of three and reach one row
    // a page at 9 lines instead of 17. With deals and exactly 8 lines only the first page is held
    // to a single row.
    if (hands) {
        if (longest <= 7)
            return {2, 2, 2};
        return longest == 8 ? DetailsLayout{2, 1, 2} : DetailsLayout{2, 1, 1};
    }
    if (longest <= 8)
        return {3, 4, 4};
    if (longest <= 10)
        return {3, 3, 3};
    return longest <= 16 ? DetailsLayout{3, 2, 2} : DetailsLayout{3, 1, 1};
}

}  // namespace

void cReport::UseBoards(const ScoringEnv& env, ScoreTextParser& scoreText)
{
    // Only the addresses are kept, so both objects must outlive their use by the report. This has
    // to be called before the board details are written: Env() and ContractCellText() raise an
    // error without it.
    env_ = &env;
    scoreText_ = &scoreText;
}

const ScoringEnv& cReport::Env() const
{
    if (!env_)
        throw Error(kUserError, QStringLiteral("cReport"), QStringLiteral("The boards are not available"));
    return *env_;
}

void cReport::FullDetailsReport(const QString& returnLink)
{
    const int remembered = result_.CurrentSession();
    fullDetails_ = true;
    const bool html = kind_ == ReportKind::kHtmlFile;
    if (html) {
        // Both calls walk the boards themselves and must precede the printing walk. The first sets
        // boardsPerRow_, from which the cell width below is computed, and the second picks the box
        // that DealOf() compares with.
        ChooseBoardLayout(remembered);
        PlaceDealsOfOneBox(remembered);
    }
    // The table state lives in members, so it is reset here for a report that is written more than
    // once.
    boardsInRow_ = 0;
    rowsOnPage_ = 0;
    boardTableOpen_ = false;
    // Three boards in a row give 33 percent each, and eight give 12, as 12.5 rounds to the even
    // number.
    cellWidthPercent_ = static_cast<int>(RoundHalfEven(100.0 / boardsPerRow_));

    bool first = true;
    bool weighted = false;
    const int filter = result_.SectionFilter;
    // Every session's travellers, whichever is shown; in text, where a board's cell does
    // not say its session, each session's under its name, so that a board number played
    // in two sessions is never read as one board.
    const bool namedSessions = !html && competition_.NumberOfSessions() > 1;
    int named = 0;
    cBoardIndex index(Env());
    for (cBoard* board = index.BOF(-1, false, 0, filter, 0, false); !index.AtEOF(); board = index.NextBoard()) {
        // With a section filter set, a board without a line of that section is passed over.
        if (!board || board->ScoreLines(filter) < 1)
            continue;
        // An unscored board prints nothing, so it must not bring up a session title either. A
        // session with no scored board thus gets no title.
        if (namedSessions && board->ScoredUp() && board->SessionNo != named) {
            named = board->SessionNo;
            PrintTextLines({SessionTitle(named, false)}, first);
            // Set again after the title so that the session's first board follows it without a
            // blank line. The blank line before the title itself depends on the old value, passed
            // in the call above.
            first = true;
        }
        PrintBoardFullDetails(*board, first);
        weighted = weighted || board->ContainsWeightedScores;
    }
    // The table is opened by the first board printed, so without one there is nothing to close.
    if (boardTableOpen_)
        Print(QStringLiteral("</tr></table>"), true);
    boardTableOpen_ = false;
    if (weighted)
        WeightedScoresReport();
    if (html) {
        if (includeLookupList_)
            LookupList();
        // Details written into the result page: the result page's ending follows.
        if (returnLink.isEmpty()) {
            // This way out skips the restoring at the end of the method, so the session has to be
            // put back here too.
            result_.SetCurrentSession(remembered);
            return;
        }
        Print(QStringLiteral("<p>To return to the result page, ") + QStringLiteral("<a href=\"")
                  + LinkFileName(returnLink) + QStringLiteral("\">Click Here</a><p>"),
              true);
        StandardHTMLFooter();
    }
    result_.SetCurrentSession(remembered);
}

void cReport::ChooseBoardLayout(int lastSession)
{
    if (!html_ || !html_->AutoPagination) {
        // Fixed layouts come from the options, or are 3 boards by 4 rows when there are none. At
        // least one board in a row is enforced because the cell width divides by this number.
        boardsPerRow_ = html_ ? std::max(1, html_->ResultsPerLine) : 3;
        rowsThisPage_ = html_ ? html_->RowsPage1 : 4;
        rowsPerPage_ = html_ ? html_->RowsPerPage : 4;
        return;
    }
    const int filter = result_.SectionFilter;
    int longest = 0;
    cBoardIndex index(Env());
    for (int session = 1; session <= lastSession; ++session)
        for (cBoard* board = index.BOF(session, false, 0, filter, 0, false); !index.AtEOF(); board = index.NextBoard())
            if (board && board->ScoreLines(filter) > longest)
                longest = board->ScoreLines();
    const DetailsLayout layout = AutomaticDetailsLayout(html_->IncludeHands, longest);
    boardsPerRow_ = layout.boardsPerRow;
    rowsThisPage_ = layout.rowsThisPage;
    rowsPerPage_ = layout.rowsPerPage;
}

void cReport::PlaceDealsOfOneBox(int session)
{
    // Cleared before the early return, so that an earlier report's box and boards do not linger
    // when this one has no deals of a single box.
    dealsSession_ = session;
    dealsBox_ = 0;
    dealsBoards_.clear();
    if (!html_ || !html_->Hands || !html_->HandsOfOneBox)
        return;
    const int filter = result_.SectionFilter;
    const bool swiss = competition_.IsSwiss();
    // The map is ordered by box, so its first entry is the lowest box in play: boxes 2 and 5 give
    // box 2.
    std::map<int, std::set<int>> boardsByBox;
    cBoardIndex index(Env());
    // In a Swiss event boards of every session are collected; otherwise only those of the session
    // shown.
    for (cBoard* board = index.BOF(-1, false, 0, filter, 0, false); !index.AtEOF(); board = index.NextBoard())
        if (board && board->ScoreLines(filter) >= 1 && (swiss || board->SessionNo == session))
            boardsByBox[board->boxNo].insert(board->boardNo);
    if (boardsByBox.empty())
        return;
    dealsBox_ = boardsByBox.begin()->first;
    dealsBoards_ = std::move(boardsByBox.begin()->second);
}

std::shared_ptr<cHand> cReport::DealOf(const cBoard& board) const
{
    if (!html_ || !html_->Hands)
        return {};
    // Deals of a Swiss event are looked up under session 1, whatever session the board belongs to.
    const qint16 session = competition_.IsSwiss() ? qint16(1) : board.SessionNo;
    if (!html_->HandsOfOneBox)
        return html_->Hands->GetHand(board.boardNo, board.boxNo, session);
    // Another session's board takes the file's deal only when the session shown plays
    // no board of its number: boards numbered on through the sessions.
    const bool otherSession = !competition_.IsSwiss() && board.SessionNo != dealsSession_;
    // With boards 1 to 24 in the session shown, board 5 of another session gets no deal, because
    // the file's board 5 belongs to the shown one. With boards 25 to 48 shown, number 5 is free
    // and the other session's board takes the deal.
    if (board.boxNo != dealsBox_ || (otherSession && dealsBoards_.count(board.boardNo) != 0))
        return {};
    // In this mode the file's deals are looked up under box 0 and session 1, not under the board's
    // own box and session.
    const HandPtr read = html_->Hands->GetHand(board.boardNo, 0, 1);
    if (!read)
        return {};
    // A copy is relabelled with the board's box and session. Changing the deal that was read would
    // alter it in the set of hands, where the next lookup needs it unchanged.
    auto deal = std::make_shared<cHand>(*read);
    deal->boxNo = board.boxNo;
    deal->SessionNo = session;
    return deal;
}

void cReport::PrintBoardFullDetails(const cBoard& board, bool& first)
{
    // Returning before first is changed means that the next board printed still counts as the
    // first and gets no blank line before it.
    if (!board.ScoredUp())
        return;
    const int method = result_.IMPCalculationMethod();
    // Only calculation methods 2, 3 and 4 have a datum to show. An empty text tells both printing
    // methods to leave it out.
    const QString datum = method >= 2 && method <= 4 ? board.Datum() : QString();
    if (kind_ == ReportKind::kHtmlFile)
        PrintBoardHtml(board, datum);
    else
        PrintBoardText(board, first, datum);
    first = false;
}

void cReport::PrintBoardText(const cBoard& board, bool first, const QString& datum)
{
    const std::vector<DetailsLine> lines = DetailsLinesOf(board, false);
    // The starting widths are those of the headings: 2 for NS and EW, 8 for Contract, and the
    // length of the abbreviation for the points. The loop widens them to the longest entry, and
    // only then is anything laid out.
    int competitor = 2, score = 2, points = static_cast<int>(pointsAbbrev_.size()), contract = 8;
    const auto grow = [](int& width, const QString& text) { width = std::max(width, static_cast<int>(text.size())); };
    std::vector<QStringList> labels;
    for (const DetailsLine& l : lines) {
        const QString ns = NoAndName(board, l.line, false), ew = NoAndName(board, l.line, true);
        // labels runs parallel to lines: entry i holds the NS label, the EW label and the contract
        // of lines[i], so the printing loop need not ask for them again.
        labels.push_back({ns, ew, board.ContractInformation(l.line)});
        grow(competitor, ns);
        grow(competitor, ew);
        grow(score, l.row.OriginalNSScore);
        grow(score, l.row.OriginalEWScore);
        // Original and actual points stand in the same columns, one below the other, so all four
        // texts count towards the width.
        for (const QString* p : {&l.row.OriginalNSPts, &l.row.OriginalEWPts, &l.row.ActualNSPts, &l.row.ActualEWPts})
            grow(points, *p);
        grow(contract, labels.back().at(2));
    }

    QStringList out;
    // With its box, as the HTML form and the travellers name it: board 1 of box A is
    // not board 1.
    const QString number = board.BoardDisplayString();
    // The datum goes only into a text file; the clipboard form names the board alone.
    if (kind_ == ReportKind::kTextFile)
        out << QStringLiteral("Board ") + number
                   + (datum.isEmpty() ? QString() : QStringLiteral(" (Datum: ") + datum + QLatin1Char(')'));
    else
        out << QStringLiteral("Board ") + number;
    const QString blank = QStringLiteral(" ");
    // The indent covers two label columns, the contract and one blank after each: with widths 3
    // and 8 it is 2 * 3 + 8 + 3 = 17. Each title is then centred over its pair of columns and the
    // blank between them.
    out << QString(2 * competitor + contract + 3, QLatin1Char(' '))
               + DetailsCentre(QStringLiteral("Score"), 2 * score + 1) + blank
               + DetailsCentre(pointsAbbrev_, 2 * points + 1);
    out << DetailsRight(QStringLiteral("NS"), competitor) + blank + DetailsRight(QStringLiteral("EW"), competitor)
               + blank + DetailsCentre(QStringLiteral("Contract"), contract) + blank
               + DetailsRight(QStringLiteral("NS"), score) + blank + DetailsRight(QStringLiteral("EW"), score) + blank
               + DetailsRight(QStringLiteral("NS"), points) + blank + DetailsRight(QStringLiteral("EW"), points);
    for (size_t i = 0; i < lines.size(); ++i) {
        const cResultEntryData& row = lines[i].row;
        out << DetailsRight(labels[i].at(0), competitor) + blank + DetailsRight(labels[i].at(1), competitor) + blank
                   + DetailsCentre(labels[i].at(2), contract) + blank + DetailsRight(row.OriginalNSScore, score) + blank
                   + DetailsRight(row.OriginalEWScore, score) + blank + DetailsRight(row.OriginalNSPts, points) + blank
                   + DetailsRight(row.OriginalEWPts, points);
        // Actual points get a line of their own under the original ones. The indent spans the five
        // columns before the points, each with its blank: with label width 3, contract 8 and score
        // 4 it is 6 + 8 + 8 + 5 = 27.
        if (!row.ActualNSPts.isEmpty() || !row.ActualEWPts.isEmpty())
            out << QString(2 * competitor + contract + 2 * score + 5, QLatin1Char(' '))
                       + DetailsRight(row.ActualNSPts, points) + blank + DetailsRight(row.ActualEWPts, points);
    }
    PrintTextLines(out, first);
}

void cReport::PrintTextLines(const QStringList& lines, bool first)
{
    // A blank line separates this block from the one before. Text for the clipboard is collected
    // in a member, so its line ends have to be added by hand.
    if (!first) {
        if (kind_ == ReportKind::kTextFile)
            Print(QString(), true);
        else
            ClipboardText += kDetailsCrLf;
    }
    for (const QString& line : lines) {
        if (kind_ == ReportKind::kTextFile)
            Print(line, true);
        else
            ClipboardText += line + kDetailsCrLf;
    }
}

void cReport::BoardTableRowBreak()
{
    if (!boardTableOpen_) {
        // The table opens with its first board, so a section without boards has none.
        Print(QStringLiteral("<table border=1 cellspacing=0 cellpadding=0 width=100%>") + kDetailsCrLf
                  + QStringLiteral("<tr>"),
              true);
        boardTableOpen_ = true;
    }
    // Called before each cell, so a break is made only when another board really follows. With 3
    // boards in a row and 2 rows on the first page, board 4 starts the second row and board 7 a
    // new page.
    if (++boardsInRow_ <= boardsPerRow_)
        return;
    ++rowsOnPage_;
    boardsInRow_ = 1;
    if (rowsOnPage_ < rowsThisPage_) {
        Print(QStringLiteral("</tr><tr>"), true);
        return;
    }
    Print(QStringLiteral("</tr>") + QStringLiteral("<tr style=\"page-break-before:always\">"), true);
    // The row just opened is the first of the new page. From here on the limit for later pages
    // replaces that of the first page.
    rowsOnPage_ = 0;
    rowsThisPage_ = rowsPerPage_;
}

void cReport::PrintBoardHtml(const cBoard& board, const QString& datum)
{
    BoardTableRowBreak();
    Print(QStringLiteral("<td align=\"center\" valign=\"top\" ") + QStringLiteral("width=\"")
              + QString::number(cellWidthPercent_) + QStringLiteral("%\">"),
          true);
    PrintBoardHeading(board);
    // The datum stands to the left of the traveller, in an outer table whose second cell is left
    // open for it.
    if (!datum.isEmpty())
        Print(QStringLiteral("<table border=0><tr><td valign=top align=center>") + QStringLiteral("Datum:<br>")
                  + HtmlText(datum) + QStringLiteral("</td><td>"),
              true);
    PrintTravellerHtml(board);
    // PrintTravellerHtml leaves its table open, and it is closed here. The cell closed with it is
    // the board's own, or the outer table's second cell when there is a datum; in that case the
    // next step closes the outer table and the board's cell.
    Print(QStringLiteral("</table></td>"), true);
    if (!datum.isEmpty())
        Print(QStringLiteral("</tr></table></td>"), true);
}

void cReport::PrintBoardHeading(const cBoard& board)
{
    HandPtr deal = DealOf(board);
    // A deal that is empty or fails its check is dropped, and the board gets the plain heading
    // below instead.
    if (deal && (deal->IsEmpty() || !deal->IsValid(false)))
        deal.reset();
    const bool sessions = competition_.NumberOfSessions() > 1;
    if (deal) {
        Print(deal->WriteAsHTML(sessions), false);
        return;
    }
    if (sessions)
        Print(QStringLiteral("<b>") + SessionTitle(board.SessionNo, true) + QStringLiteral("</b><br>"), true);
    Print(QStringLiteral("<b>Board ") + HtmlText(board.BoardDisplayString()) + QStringLiteral("</b>"), true);
}

void cReport::PrintTravellerHtml(const cBoard& board)
{
    const QString c1 = QStringLiteral("      <td align=center><font size=1><b>");
    const QString c2 = QStringLiteral("      <td valign=middle><small><b>");
    // Decided once for the whole board, so that the heading and every row have the same number of
    // cells.
    const bool leads = board.IncludesLeadCards();
    Print(QStringLiteral("<table border=1 align=center ") + QStringLiteral("cellspacing=0 cellpadding=0>"), true);
    Print(QStringLiteral("  <tr><td align=center valign=middle><small><b>")
              + QStringLiteral("&nbsp;NS&nbsp;</b></small></td>"),
          true);
    Print(QStringLiteral("      <td align=center valign=middle><small><b>")
              + QStringLiteral("&nbsp;EW&nbsp;</b></small></td>"),
          true);
    Print(c1 + QStringLiteral("&nbsp;NS&nbsp;Score&nbsp;</b>") + QStringLiteral("</font></td>"), true);
    Print(c1 + QStringLiteral("&nbsp;EW&nbsp;Score&nbsp;</b>") + QStringLiteral("</font></td>"), true);
    Print(c1 + QStringLiteral("&nbsp;NS&nbsp;") + pointsAbbrev_ + QStringLiteral("&nbsp;</b></font></td>"), true);
    Print(c1 + QStringLiteral("&nbsp;EW&nbsp;") + pointsAbbrev_ + QStringLiteral("&nbsp;</b></font></td>"), true);
    Print(c2 + QStringLiteral("&nbsp;Contract&nbsp;</b></small>") + QStringLiteral("</td>"), true);
    if (leads)
        Print(c2 + QStringLiteral("Lead</b></small></td>"), true);
    Print(QStringLiteral("</tr>"), true);

    for (const DetailsLine& l : DetailsLinesOf(board, true)) {
        const cResultEntryData& row = l.row;
        QString text = QStringLiteral("  <tr><td width=30 align=right>")
                       + UnbrokenLabel(NoAndName(board, l.line, false))
                       + QStringLiteral("</td><td width=30 align=right>")
                       + UnbrokenLabel(NoAndName(board, l.line, true)) + QStringLiteral("</td>");
        text += QStringLiteral("<td align=right>") + row.OriginalNSScore + QStringLiteral("&nbsp;</td>");
        text += QStringLiteral("<td align=right>") + row.OriginalEWScore + QStringLiteral("</td>");
        text += QStringLiteral("<td align=right>") + row.OriginalNSPts;
        // Actual points follow the original ones in brackets, as in "12 (10)", and are left out
        // when empty.
        if (!row.ActualNSPts.isEmpty())
            text += QStringLiteral(" (") + row.ActualNSPts + QLatin1Char(')');
        text += QStringLiteral("&nbsp;</td><td align=right>") + row.OriginalEWPts;
        if (!row.ActualEWPts.isEmpty())
            text += QStringLiteral(" (") + row.ActualEWPts + QLatin1Char(')');
        text += QStringLiteral("</td>");
        Print(text, false);
        Print(QStringLiteral("<td><small>&nbsp;") + ContractCellText(board, l.line)
                  + QStringLiteral("&nbsp;</small></td>"),
              true);
        if (leads)
            Print(QStringLiteral("<td><small>&nbsp;") + LeadCardText(board.LeadCard(l.line))
                      + QStringLiteral("&nbsp;</small></td>"),
                  true);
        Print(QStringLiteral("</tr>"), true);
    }
}

QString cReport::ContractCellText(const cBoard& board, int line) const
{
    if (!scoreText_)
        throw Error(kUserError, QStringLiteral("cReport"), QStringLiteral("The boards are not available"));
    QString description;
    const qint16 score = scoreText_->ValidateScore(board.ContractInformation(line), description, board.boardNo);
    QString text = HtmlText(description).replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
    // Bridge scores are multiples of 10, so any other value is not an ordinary result and its
    // description stays plain text. The length test guards the access to the second character.
    if (!IsMultipleOf10(score) || !html_ || !html_->SymbolsForSuits || description.size() < 2)
        return text;
    const QChar suit = description.at(1).toUpper();
    static const char* const kSymbols[] = {"&clubs;", "<font color=\"red\">&diams;</font>",
                                           "<font color=\"red\">&hearts;</font>", "&spades;"};
    // The suit follows the level: "4H" gives H, place 2 in "CDHS" and so the third symbol. The two
    // lists must keep the same order. In "3NT" the letter N is not found, and the text stays as it
    // is.
    const qsizetype which = QStringLiteral("CDHS").indexOf(suit);
    if (which < 0)
        return text;
    // Searched again in the escaped text, where places can differ from those in the description.
    // Only the first match is replaced, so a later letter that stands for a seat is left alone.
    const qsizetype at = text.indexOf(suit, 0, Qt::CaseInsensitive);
    return at < 0 ? text : text.replace(at, 1, QString::fromLatin1(kSymbols[which]));
}

QString cReport::LeadCardText(const QString& lead) const
{
    const QString card = lead.trimmed();
    // The column exists for the whole board, so a line without a lead still fills its cell with a
    // blank.
    if (card.isEmpty())
        return QStringLiteral("&nbsp;");
    QString suit, rank;
    ParseCard(card, suit, rank);
    // When no suit can be read from the card, or symbols are switched off, the lead is shown as it
    // was entered.
    if (html_ && html_->SymbolsForSuits && !suit.isEmpty())
        return cHand::SuitSymbol(cHand::SuitIndex(suit)) + rank;
    return HtmlText(card);
}

void cReport::WeightedScoresReport()
{
    PrintTextOrHTML(kDetailsCrLf + QStringLiteral("Weighted Scores"),
                    QStringLiteral("<h2 style=\"page-break-before:always\">") + QStringLiteral("Weighted Scores</h2>")
                        + kDetailsCrLf);
    const bool html = kind_ == ReportKind::kHtmlFile;
    const int perRow = html && html_ ? std::max(1, html_->ResultsPerLine) : 4;
    PrintTextOrHTML(QString(), QStringLiteral("<table>"));
    // Every session's boards, as the board details above list them, whichever
    // session is shown.
    const int current = result_.CurrentSession();
    const int sessions = std::max<int>(competition_.NumberOfSessions(), current);
    int count = 0;
    cBoardIndex index(Env());
    for (int session = 1; session <= sessions; ++session) {
        // Each session is made the current one while its boards are summarised, and the session
        // found on entry is put back after the loops.
        result_.SetCurrentSession(session);
        for (cBoard* board = index.BOF(session, false, 0, 0, 0, false); !index.AtEOF(); board = index.NextBoard()) {
            const QString summary = board ? board->WeightedScoresSummary(html) : QString();
            if (summary.isEmpty())
                continue;
            // Only boards with a summary are counted, so the others leave no gaps. With four in a
            // row, counts 0 and 4 open a row, and only the latter has a previous row to close
            // first.
            if (count % perRow == 0) {
                if (count > 0)
                    PrintTextOrHTML(kDetailsCrLf, QStringLiteral("</tr>") + kDetailsCrLf);
                PrintTextOrHTML(kDetailsCrLf, QStringLiteral("<tr>"));
            }
            ++count;
            PrintTextOrHTML(QString(), QStringLiteral("<td>"));
            PrintTextOrHTML(summary, QString());
            // The board's summary leaves its own table open.
            PrintTextOrHTML(QString(), QStringLiteral("</table></td>"));
        }
    }
    result_.SetCurrentSession(current);
    // The last row is closed only if one was opened; without any summary just the table ends.
    PrintTextOrHTML(kDetailsCrLf,
                    (count > 0 ? QStringLiteral("</tr>") + kDetailsCrLf : QString()) + QStringLiteral("</table>"));
}

void cReport::LookupList()
{
    Print(QStringLiteral("<p style=\"margin-bottom:0") + QStringLiteral("\"><b>Competitor names:</b></p>"), true);
    Print(QStringLiteral("<table style=\"Margin-top:0\">"), true);
    Print(QStringLiteral("<tr>"), true);
    const CompetitorSet set = result_.GetCompetitorSet(1, 0, result_.SectionFilter, result_.CurrentSession(), false);
    int count = 0;
    for (const CompetitorPtr& c : set) {
        // Four names go in a row, with a narrow empty cell between neighbours. The fifth finds
        // count at 4 and starts a new row, which takes the place of the spacer.
        if (count > 0 && count % 4 == 0)
            Print(QStringLiteral("</tr><tr>"), true);
        else if (count > 0)
            Print(QStringLiteral("<td width=20></td>"), true);
        ++count;
        Print(QStringLiteral("<td align=right valign=top>") + HtmlText(c->IDString(0)) + QStringLiteral(":</td>"),
              false);
        Print(QStringLiteral("<td align=left valign=top>") + HtmlText(c->Name(false, false, false))
                  + QStringLiteral("</td>"),
              true);
    }
    Print(QStringLiteral("</tr>"), true);
    Print(QStringLiteral("</table>"), true);
}

QString cReport::PercentOfTopText(const QString& scoreText, int session) const
{
    const QString none = QStringLiteral("&nbsp;");
    double value = 0;
    int top = 0;
    try {
        top = result_.TopForSession(session);
    } catch (const Error&) {
        // A session whose top cannot be determined leaves the cell blank instead of stopping the
        // report.
        return none;
    }
    // A score that is not a number has no percentage, and a top of 0 would be divided by below.
    if (!ReadScoreNumber(scoreText, value) || top == 0)
        return none;
    // Halves go to the even number: 15 out of a top of 24 is 62.5 and shows as 62%.
    const double percent = RoundHalfEven(value * 100.0 / top);
    // Tested before the conversion, because turning an infinite or undefined value into an integer
    // has no defined result.
    if (!std::isfinite(percent))
        return none;
    return none + QString::number(static_cast<qint64>(percent)) + QLatin1Char('%') + none;
}

}  // namespace qm
