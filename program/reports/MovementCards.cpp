// The personal pages' small writers of cReport (the offer to show a page, the IMP
// and competitor cells) and the personal movement cards: for each chosen pair or
// player, where it sits in each round, whom it meets and which boards it plays.

#include "platform/Error.h"
#include "platform/Files.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/movements/Movement.h"
#include "program/reports/Report.h"
#include "program/reports/ReportText.h"

#include <QDir>

#include <cstdlib>

namespace qm {

namespace {

const QString kMovementCardsCrLf = QStringLiteral("\r\n");

}  // namespace

// Callers pass words such as "Pair " with a trailing blank, so the word is trimmed before the
// captions add their own. The file is opened on the desktop only after a yes, so it must be closed
// and complete before this is called, as DoMovementReport and DoResultReport do.
void cReport::ShowReport(const QString& kind, const QString& fileName)
{
    const QString word = kind.trimmed();
    if (sources_.AskYesNo(word + QStringLiteral(" Report Completed"),
                          word + QStringLiteral(" report produced in ") + fileName + kMovementCardsCrLf
                              + kMovementCardsCrLf + QStringLiteral("Would you like to view it?")))
        sources_.OpenOnDesktop(fileName);
}

// Fills exactly two table columns whatever the value, gains on the left and losses on the right,
// so that the rows stay aligned. For example, 5 prints "5" and a blank cell, -7 prints a blank
// cell and "7" without its sign, and 0 prints one dash across both.
void cReport::PrintIMPCells(int imps)
{
    if (imps >= 1)
        Print(QStringLiteral("<td align=\"right\">") + QString::number(imps) + QStringLiteral("</td><td>&nbsp;</td>"),
              false);
    else if (imps < 0)
        Print(QStringLiteral("<td>&nbsp;</td><td align=\"right\">") + QString::number(std::abs(imps))
                  + QStringLiteral("</td>"),
              false);
    else
        Print(QStringLiteral("<td colspan=2 align=\"center\">-</td>"), false);
}

// The card's own competitor is recognised by address, not by number: a copy of the same pair would
// be printed without the bold.
void cReport::PrintCompetitorCell(const cCompetitor& competitor, const cCompetitor& self)
{
    const QString text = HtmlText(competitor.IDAndName());
    if (&competitor == &self)
        Print(QStringLiteral("<td align=\"center\"><b>") + text + QStringLiteral("</b></td>"), true);
    else
        Print(QStringLiteral("<td align=\"center\">") + text + QStringLiteral("</td>"), true);
}

// Checks the file before touching any report state, so a refusal throws while fileName_, kind_,
// pending_ and file_ are still as they were. It leaves the page open with its header printed; the
// caller must add the footer and call CloseReport.
void cReport::OpenPersonalPage(QString& path, const QString& title, int fontSize)
{
    if (!sources_.CheckOutputFile(path))
        throw Error(kUserError, QStringLiteral("cReport"), QStringLiteral("Report request cancelled"));
    fileName_ = path;
    kind_ = ReportKind::kHtmlFile;
    // Text still waiting from an earlier report must not run into the new page.
    pending_.clear();
    file_ = std::make_unique<AtomicWriter>(path);
    StandardHTMLHeader(title, fontSize);
}

// A single competitor gets a page named after its ID; any other number, none included, shares one
// page with a general name. The page is finished and offered for viewing before its path is
// returned.
QString cReport::DoMovementReport(const QString& folder, const std::vector<CompetitorPtr>& competitors,
                                  const MovementCardLayout& layout)
{
    const QString word = competition_.Individual() ? QStringLiteral("Player ") : QStringLiteral("Pair ");
    const int count = static_cast<int>(competitors.size());
    QString name, title;
    if (count == 1) {
        const QString id = competitors.front()->IDString(0);
        name = word + id + QStringLiteral("_mvmnt.htm");
        title = word + id + QStringLiteral(" Movement");
    } else {
        name = word + QStringLiteral(" Movements.htm");
        title = word + QStringLiteral("Movements");
    }
    QString path = QDir(folder).filePath(name);
    OpenPersonalPage(path, title, layout.fontSize);
    // Side by side needs at least two cards, and two rows to a page make sense only side by side.
    // MovementCard gets these reduced settings and need not know how many cards there are.
    const MovementCardLayout applied{layout.fontSize, layout.sideBySide && count > 1,
                                     layout.twoRows && layout.sideBySide && count > 1};
    // The index counts from 1 because MovementCard reads the card's place on the page from it: odd
    // is left, even is right.
    for (int i = 1; i <= count; ++i)
        MovementCard(i, *competitors[static_cast<size_t>(i - 1)], applied);
    // With an odd number of cards the last one opens an outer table that no right-hand card
    // closes. Of three cards, card 3 ends only its own cell, so the row and the table are ended
    // here.
    if (applied.sideBySide && count % 2 == 1)
        Print(QStringLiteral("</tr></table>"), true);
    StandardHTMLFooter();
    // Closing comes before the offer to view, so that the desktop opens a finished file.
    CloseReport();
    ShowReport(word, path);
    return path;
}

// Writes one card: heading, movement name and a table with one row per round. Side by side, an odd
// card opens an outer table and the next even card closes it, so the cards must be written in
// order without gaps.
void cReport::MovementCard(int i, const cCompetitor& competitor, const MovementCardLayout& layout)
{
    const bool individual = competition_.Individual();
    const QString word = individual ? QStringLiteral("Player ") : QStringLiteral("Pair ");
    if (layout.sideBySide && i % 2 == 1) {
        // With two rows, four cards fill a page: cards 1 to 4 share the first and card 5 (5 % 4 ==
        // 1) starts the next. With one row, each left-hand card after the first starts a page.
        if (i > 1 && (i % 4 == 1 || !layout.twoRows))
            Print(QStringLiteral("<p style=\"page-break-before:Always\">&nbsp;</p>"), true);
        Print(QStringLiteral("<table>"), true);
        Print(QStringLiteral("<tr><td>"), true);
    } else if (layout.sideBySide) {
        Print(QStringLiteral("<td width=40></td><td>"), true);
    }
    // Cards that are not side by side take one page each. The break sits on the heading itself,
    // and the first card has none, which avoids an empty page at the start.
    const bool breakHeading = !layout.sideBySide && i > 1;
    Print((breakHeading ? QStringLiteral("<h1 style=\"page-break-before:Always\">") : QStringLiteral("<h1>")) + word
              + HtmlText(competitor.IDAndName()) + QStringLiteral("</h1>"),
          true);

    const int session = result_.CurrentSession();
    int section = 0, number = 0;
    competition_.SplitOutSectionAndNumber(competitor.SectionAndNumber, session, section, number);
    // A pair numbered in a section this session does not have has no movement in it.
    const cMovement* movement = nullptr;
    // The range is tested before the movement is asked for. The cast also gives null when the
    // section's movement is of another kind, so both cases end in the error below.
    if (section >= 1 && section <= competition_.NumberOfSections(static_cast<qint16>(session)))
        movement = dynamic_cast<const cMovement*>(competition_.GetMovement(section, session).get());
    if (!movement)
        throw Error(kUserError, QStringLiteral("cReport"),
                    QStringLiteral("There is no movement for ") + word + competitor.IDString(0));
    Print(QStringLiteral("<h3>") + HtmlText(movement->MovementName()) + QStringLiteral("</h3>"), true);
    Print(QStringLiteral("<table border = 1>"), true);
    Print(QStringLiteral("<tr><th>Round</th><th>Table</th><th>Seat</th>")
              + (individual ? QStringLiteral("<th>N</th><th>S</th><th>E</th><th>W</th>")
                            : QStringLiteral("<th>NS</th><th>EW</th>")),
          false);
    Print(QStringLiteral("<th>Boards</th></tr>"), true);
    // The width of a sit-out cell: all columns but Round. That is Table, Seat, N, S, E, W and
    // Boards for players, and Table, Seat, NS, EW and Boards for pairs.
    const int columns = individual ? 7 : 5;
    const int triples = movement->IsInTriples();
    const bool inTriples = triples == 1 || triples == 2;
    // Turns a number within the section into a competitor and prints its cell. When there is none,
    // a blank cell keeps the columns after it in place.
    const auto cell = [&](int seated, bool ew) {
        const CompetitorPtr c = result_.MakeSureCompetitorExists(competition_.InSection(section, seated), ew);
        if (c)
            PrintCompetitorCell(*c, competitor);
        else
            Print(QStringLiteral("<td>&nbsp;</td>"), true);
    };
    for (int r = 1; r <= movement->MaxRoundsPerTable(); ++r) {
        // In triples, rounds 1, 4, 7 and so on begin a group of three rows. The first row prints
        // the round and table cells with rowspan=3, and the two rows after it must leave them out.
        const bool groupStart = r % 3 == 1;
        if (!inTriples)
            Print(QStringLiteral("<tr><td align=\"right\">") + QString::number(r) + QStringLiteral("&nbsp;</td>"),
                  false);
        else if (groupStart)
            Print(QStringLiteral("<tr><td align=\"right\" rowspan=3><b><font size=\"6\">")
                      + QString::number((r + 2) / 3) + QStringLiteral("&nbsp;</font></b></td>"),
                  false);
        else
            Print(QStringLiteral("<tr>"), false);
        cMovement::SeatFound found;
        // Besides returning the table, the call fills in found, whose seat is printed further
        // down.
        const int table = movement->FindTableFor(number, competitor.IsEW, r, found, false);
        // Table 0 means that the competitor does not play this round. The wide cell also ends the
        // row, so the remaining cells must be skipped.
        if (table == 0) {
            Print(QStringLiteral("<td colspan=") + QString::number(columns) + QStringLiteral(" align=\"center\">")
                      + QStringLiteral("Sit out") + QStringLiteral("</td></tr>"),
                  true);
            continue;
        }
        if (!inTriples)
            Print(QStringLiteral("<td align=\"center\">") + QString::number(table) + QStringLiteral("</td>"), true);
        else if (groupStart)
            Print(QStringLiteral("<td align=\"center\" rowspan=3><b><font size=\"6\">") + QString::number(table)
                      + QStringLiteral("</font></b></td>"),
                  true);
        Print(QStringLiteral("<td align=\"center\">") + HtmlText(found.seat) + QStringLiteral("</td>"), false);
        // The cells must follow the heading's order: N, S, E, W for players, NS, EW for pairs. The
        // flag given to the cell helper is false for the first side and true for the second.
        cell(movement->NSAtTable(table, r, false), false);
        if (individual)
            cell(movement->SAtTable(table, r, false), false);
        cell(movement->EWAtTable(table, r, false), true);
        if (individual)
            cell(movement->WAtTable(table, r, false), true);
        Print(QStringLiteral("<td align=\"center\">") + HtmlText(movement->BoardSetString(table, r))
                  + QStringLiteral("</td></tr>"),
              true);
    }
    Print(QStringLiteral("</table>"), true);
    // Each side-by-side card ends its own cell, but only an even one ends the row and the outer
    // table. An odd card leaves them open for its neighbour, or for DoMovementReport if it is the
    // last.
    if (layout.sideBySide) {
        Print(QStringLiteral("</td>"), true);
        if (i % 2 == 0)
            Print(QStringLiteral("</tr></table>"), true);
    }
}

}  // namespace qm
