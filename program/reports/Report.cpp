/*
 * Builds the result report of a competition as text and delivers it as a text file, an HTML page,
 * clipboard text or a string. OpenReport must come first: it fixes the kind, empties the buffers
 * and creates the writer; ResultReport then adds a block for each session, closes the report and
 * tells the user. File kinds gather in pending_ through Print, the others in ClipboardText, and
 * the methods choose by kind_. Nothing reaches the file until CloseReport encodes the whole of
 * pending_ and commits it.
 */
#include "program/reports/Report.h"

#include "platform/Codec1252.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/foundation/Keys.h"
#include "program/foundation/TypeOptions.h"
#include "program/reports/HtmlReportOptions.h"
#include "program/reports/Positions.h"
#include "program/reports/ReportText.h"
#include "program/reports/ScoreGrid.h"
#include "program/scoring/Board.h"

#include <algorithm>

namespace qm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kProgramTitle = QStringLiteral("Quillmark");

// The characters a word takes on a line of fixed-width text: an accent or other mark
// drawn over the letter before it takes none, nor does the second half of a pair.
qsizetype DrawnWidth(const QString& word)
{
    qsizetype width = 0;
    for (const QChar ch : word) {
        const QChar::Category category = ch.category();
        // A surrogate pair is counted at its high half, so it adds one; "e" followed by a separate
        // acute accent has size 2 and width 1.
        if (!ch.isLowSurrogate() && category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing)
            ++width;
    }
    return width;
}

// The text laid out again for the widths its words are drawn in: a word that takes
// fewer characters on the line than it has (a letter and its separate accent) is made
// good by the next gap of two spaces or more on its line (one space always stays), so
// the columns after a name keep their places.
QString Realigned(const QString& text)
{
    // Runs of blanks, line ends and words are taken in turn, and owed carries the shortfall of the
    // words to the next wide gap. A word of 5 characters with one separate accent is drawn in 4,
    // so owed becomes -1; a following gap of 3 blanks becomes 4 and owed returns to 0. A single
    // blank leaves owed as it is for a later gap.
    QString out;
    out.reserve(text.size());
    qsizetype owed = 0;  // characters the line has run on past its own widths (negative: fallen short)
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        if (text[i] == u' ') {
            while (end < text.size() && text[end] == u' ')
                ++end;
            qsizetype gap = end - i;
            if (gap > 1) {
                const qsizetype given = owed > 0 ? std::min(owed, gap - 1) : owed;
                gap -= given;
                owed -= given;
            }
            out += QString(gap, u' ');
        } else if (text[i] == u'\r' || text[i] == u'\n') {
            // Columns start afresh on each line, so a shortfall that found no wide gap must not
            // move the next line.
            owed = 0;
            out += text[i];
            end = i + 1;
        } else {
            while (end < text.size() && text[end] != u' ' && text[end] != u'\r' && text[end] != u'\n')
                ++end;
            const QString word = text.mid(i, end - i);
            owed += DrawnWidth(word) - word.size();
            out += word;
        }
        i = end;
    }
    return out;
}

// The bytes of a text file: Windows-1252 when every character has a byte there;
// otherwise UTF-8 after its byte-order mark, so that a name in any script reaches the
// file as it was typed (Windows-1252 would have it in question marks or in other
// letters).
QByteArray EncodeText(const QString& text)
{
    // Windows-1252 has neither combining marks nor surrogate pairs, so text that fits it already
    // keeps its columns and needs no realigning.
    if (cp1252::Fits(text))
        return cp1252::Encode(text);
    // One character without a Windows-1252 byte switches the whole file to UTF-8, which is why the
    // encoding is chosen only when the text is complete.
    return QByteArrayLiteral("\xef\xbb\xbf") + Realigned(text).toUtf8();
}

}  // namespace

bool cReport::Option(const QString& code) const
{
    // The settings are looked up at each call, for the competition type current at that moment.
    // The codes passed in this class keep their trailing blank.
    return cCompTypeRegSettings(*result_.services().registry, result_.CurrentCompType()).ExtendedOption(code);
}

// The pointers html and lists may be null: the page then has no title, heading or colour of its
// own, and the grid and ranking lists are left out. What they point to must outlive the report,
// which reads them again while writing.
cReport::cReport(cResult& result, cCompetition& competition, ReportSources& sources, const HtmlReportOptions* html,
                 const RankingLists* lists)
    : result_(result), competition_(competition), sources_(sources), html_(html), lists_(lists)
{
    const bool names = Option(QStringLiteral("RN "));
    IncludePlayerNames = names;
    // Full names win over initials, and initials over the lookup list, so at most one of the three
    // is on. The next line reads useInitials_, so this call has to stay before it.
    SetUseInitials(!names && Option(QStringLiteral("RI ")));
    includeLookupList_ = !useInitials_ && !names && Option(QStringLiteral("RL "));
}

// Nothing is flushed here: text still in pending_ is lost unless CloseReport has run.
cReport::~cReport() = default;

void cReport::SetUseInitials(bool on)
{
    useInitials_ = on;
}

// Replaces the name choices made in the constructor with those of the "PN " and "PI " options;
// includeLookupList_ keeps its value. No writer is created, so Print still drops its text until
// OpenReport has made one, and OpenReport sets kind_ again but leaves the name choices alone.
void cReport::SetForPrinting()
{
    kind_ = ReportKind::kTextFile;
    const bool names = Option(QStringLiteral("PN "));
    IncludePlayerNames = names;
    SetUseInitials(!names && Option(QStringLiteral("PI ")));
}

void cReport::OpenReport(const QString& fileName, ReportKind kind, bool fullDetails)
{
    fileName_ = fileName;
    kind_ = kind;
    fullDetails_ = fullDetails;
    ClipboardText.clear();
    const bool imps = result_.Scoring() == ScoringMethod::kImps;
    pointsWord_ = imps ? QStringLiteral("IMP") : QStringLiteral("Points");
    pointsAbbrev_ = imps ? QStringLiteral("IMP") : QStringLiteral("Pts");
    // Text or a writer left from an earlier use is discarded, so the same object can be opened
    // again.
    file_.reset();
    pending_.clear();
    // The writer has to exist before the first Print below, because Print ignores text while file_
    // is null.
    if (IsFile())
        file_ = std::make_unique<AtomicWriter>(fileName);
    if (kind == ReportKind::kTextFile)
        LeaveGap();
    // A filter of 0 stands for all sections and adds no section heading.
    const int filter = result_.SectionFilter;
    if (kind == ReportKind::kHtmlFile) {
        QString title = html_ ? html_->PageTitle : QString();
        if (fullDetails)
            title += QStringLiteral(" boards");
        StandardHTMLHeader(title, 0);
        // Both page texts are escaped here because the heading is printed as markup. With both
        // empty only the joining blank is left, which the trimmed test below catches; a section
        // filter makes the heading non-empty again.
        QString heading = HtmlText(html_ ? html_->PageHeading : QString()) + QLatin1Char(' ')
                          + HtmlText(html_ ? html_->DateCopy : QString());
        if (filter != 0)
            heading += QStringLiteral("  Section ") + SectionLetter(filter);
        // A page without heading or date gets no empty heading.
        if (!heading.trimmed().isEmpty())
            Print(QStringLiteral("<h1>") + heading + QStringLiteral("</h1>"), true);
    } else if (filter != 0) {
        const QString line = QStringLiteral("Results for section ") + SectionLetter(filter);
        if (kind == ReportKind::kTextFile)
            Print(line, true);
        else
            ClipboardText = line + kCrLf;
    }
}

// Does nothing for a report without a writer, so a clipboard or string report can pass through it,
// and so can a second call.
void cReport::CloseReport()
{
    if (!file_)
        return;
    const QByteArray bytes = kind_ == ReportKind::kHtmlFile ? AsciiHtml(pending_) : EncodeText(pending_);
    pending_.clear();
    // Taking the writer out of file_ first means that the report counts as closed even if writing
    // or committing throws: later Print calls are dropped and another CloseReport returns at once.
    std::unique_ptr<AtomicWriter> file = std::move(file_);
    file->write(bytes);
    file->commit();
}

void cReport::LeaveGap()
{
    Print(QString(), true);
}

// Only file reports gather text here. For the clipboard and string kinds the call has no effect,
// so their text must be added to ClipboardText instead.
void cReport::Print(const QString& text, bool lineBreak)
{
    if (!file_)
        return;
    pending_ += text;
    if (lineBreak)
        pending_ += kCrLf;
}

// The file kinds get a line break from Print, but the clipboard and string kinds get none, so
// callers append kCrLf themselves for those. An empty htmlLine makes an HTML report print textLine
// as it stands, without escaping.
void cReport::PrintTextOrHTML(const QString& textLine, const QString& htmlLine)
{
    switch (kind_) {
    case ReportKind::kTextFile:
        Print(textLine, true);
        break;
    case ReportKind::kHtmlFile:
        Print(htmlLine.isEmpty() ? textLine : htmlLine, true);
        break;
    default:
        ClipboardText += textLine;
        break;
    }
}

// Leaves the body element open; StandardHTMLFooter closes it and must be the last thing printed. A
// fontSize of 0 writes no style block.
void cReport::StandardHTMLHeader(const QString& title, int fontSize)
{
    const QString tab = QStringLiteral("\t");
    Print(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                         "\"http://www.w3.org/TR/html4/loose.dtd\">"),
          true);
    Print(QStringLiteral("<html>"), true);
    Print(QStringLiteral("<head><title>") + HtmlText(title) + QStringLiteral("</title>"), true);
    Print(tab + QStringLiteral("<META NAME=\"GENERATOR\" Content=\"Vantrow's Quillmark Program\">"), true);
    Print(tab + QStringLiteral("<META http-equiv=\"pragma\" content=\"nocache\">"), true);
    if (fontSize > 0) {
        Print(tab + QStringLiteral("<style>"), true);
        Print(tab + tab + QStringLiteral("TD {font-size: ") + QString::number(fontSize) + QStringLiteral("pt}"), true);
        Print(tab + QStringLiteral("</style>"), true);
    }
    Print(QStringLiteral("</head>"), true);
    // A page without a background colour (one written without the page options)
    // leaves the attribute out rather than giving it no value.
    const QString colour = html_ ? html_->BackColour : QString();
    Print(colour.isEmpty() ? QStringLiteral("<body>")
                           : QStringLiteral("<body bgcolor=\"") + HtmlAttributeText(colour) + QStringLiteral("\">"),
          true);
}

void cReport::StandardHTMLFooter()
{
    // The program is named, not linked: a club publishes these pages, and links to
    // anywhere it did not choose have no place on them.
    Print(QStringLiteral("<p><small>Results produced by Vantrow's Quillmark.</small>"), true);
    Print(QStringLiteral("</body>"), true);
    Print(QStringLiteral("</html>"), true);
}

QString cReport::NoAndName(const cBoard& board, int line, bool eastWest) const
{
    QString label = CompetitorLabel(eastWest ? board.EWPair(line) : board.NSPair(line), eastWest);
    // In an individual event the two players of a side are separate competitors, so the label
    // names both: labels 3 and 7 give "3, 7".
    if (competition_.Individual())
        label += QStringLiteral(", ")
                 + CompetitorLabel(eastWest ? board.WestPlayer(line) : board.SouthPlayer(line), eastWest);
    return label;
}

// Gives the number alone when neither names nor initials are wanted or the name is empty, and an
// empty string when there is no competitor. Number 12 with initials AB gives "12:AB" in text. In
// HTML the same pair comes back as finished markup with both parts escaped, so the caller must not
// escape it again.
QString cReport::CompetitorLabel(int number, bool eastWest) const
{
    const CompetitorPtr c = result_.MakeSureCompetitorExists(number, eastWest);
    if (!c)
        return QString();
    QString name;
    if (IncludePlayerNames) {
        name = c->Name(false, true, false);
    } else if (useInitials_) {
        // Initials are made on first need and kept in the competitor, so later labels reuse them.
        if (c->Initials.isEmpty())
            c->MakeInitials();
        name = c->Initials;
    }
    const QString id = c->IDString(0);
    if (name.isEmpty())
        return id;
    if (kind_ != ReportKind::kHtmlFile)
        return id + QLatin1Char(':') + name;
    return QStringLiteral("<nobr><font size=1>") + HtmlText(id) + QLatin1Char(':') + HtmlText(name)
           + QStringLiteral("</font></nobr>");
}

// Needs OpenReport first, since the kind, the writer and the wording come from there. With session
// 3 current, sessions 1 and 2 are written before it, and only the last block can carry the
// movement description.
void cReport::ResultReport(bool gridFirst, bool includeMovementName, const QString& detailsLink,
                           const QString& detailsPath, const QString& resultsCopyPath, bool scoreCardLinks,
                           const QString& baseName)
{
    const int current = result_.CurrentSession();
    for (int s = 1; s < current; ++s) {
        SessionResultReport(s, gridFirst, scoreCardLinks, baseName);
        // Even without a description this call writes the blank lines that part the sessions in
        // text and on the clipboard; in HTML it writes nothing.
        MovementDescription(false);
        // ClipboardText is not emptied between sessions, so each call hands over everything so far
        // and the final one below holds the whole report.
        if (kind_ == ReportKind::kClipboard)
            sources_.SetClipboard(ClipboardText);
    }
    SessionResultReport(current, gridFirst, scoreCardLinks, baseName);
    MovementDescription(includeMovementName);
    // The ending must be printed before CloseReport, which gives up the writer.
    if (kind_ == ReportKind::kHtmlFile)
        HtmlEnding(detailsLink, baseName);
    // Closing comes before the messages, so an exception while writing leaves this method before
    // the user is told that the file was saved.
    CloseReport();

    switch (kind_) {
    case ReportKind::kHtmlFile:
        HtmlMessage(detailsLink, detailsPath, resultsCopyPath);
        break;
    case ReportKind::kTextFile:
        sources_.ShowInformation(kProgramTitle, (fullDetails_ ? QStringLiteral("Full result details save as text in ")
                                                              : QStringLiteral("Result summary saved as text in "))
                                                    + fileName_);
        break;
    case ReportKind::kClipboard:
        sources_.SetClipboard(ClipboardText);
        sources_.ShowInformation(kProgramTitle, fullDetails_ ? QStringLiteral("Full result details copied to clipboard")
                                                             : QStringLiteral("Result summary copied to clipboard"));
        break;
    // The caller of a string report finds the text in ClipboardText; neither the clipboard nor a
    // message is touched.
    case ReportKind::kString:
        break;
    }
}

void cReport::SessionResultReport(int session, bool gridFirst, bool scoreCardLinks, const QString& baseName)
{
    GridAndLists(session, gridFirst, scoreCardLinks, baseName);
    if (competition_.IsTeams())
        TeamLists(session);
}

void cReport::GridAndLists(int session, bool gridFirst, bool scoreCardLinks, const QString& baseName)
{
    // A session's block carries that session's grid; a Swiss event's last, the report of
    // the whole event, the grid of every session.
    const int gridSession = competition_.IsSwiss() && session >= competition_.NumberOfSessions() ? -1 : session;
    if (kind_ == ReportKind::kHtmlFile) {
        // In HTML the report passes itself as the sink, so the grid and the lists are written as
        // they are made. The lambdas hold both back until gridFirst has settled which is called
        // first.
        const auto grid = [&] {
            if (lists_)
                GetGrid(lists_->queries, gridSession, true, false, this, false);
        };
        const auto lists = [&] {
            if (lists_)
                lists_->positions.GetPositions(session, this, 3, scoreCardLinks, baseName, false, false);
        };
        gridFirst ? grid() : lists();
        Print(QStringLiteral("<p>"), true);
        Print(QString(), true);
        gridFirst ? lists() : grid();
        return;
    }
    // Without a sink both parts come back as strings, so they can be made in a fixed order and
    // placed afterwards. When lists_ is null both are empty, but the line breaks around them are
    // still written.
    const QString grid =
        lists_ ? GetGrid(lists_->queries, gridSession, kind_ == ReportKind::kTextFile, false, nullptr, false)
               : QString();
    const QString lists =
        lists_ ? lists_->positions.GetPositions(session, nullptr, 3, false, QString(), false, false) : QString();
    const QString& first = gridFirst ? grid : lists;
    const QString& second = gridFirst ? lists : grid;
    if (kind_ == ReportKind::kTextFile) {
        Print(first, true);
        Print(QString(), true);
        Print(second, true);
    } else {
        ClipboardText += first + kCrLf + kCrLf + second + kCrLf;
    }
}

// HTML gets a table with one row for each team, the other kinds one line for each. Outside files
// PrintTextOrHTML adds no line break, hence the kCrLf appended to each line when IsFile() is
// false.
void cReport::TeamLists(int session)
{
    const bool html = kind_ == ReportKind::kHtmlFile;
    if (html)
        Print(QStringLiteral("<table border=0><tr><th>Team</th><th>Members</th></tr>"), true);
    else
        PrintTextOrHTML(QStringLiteral("Team members:") + (IsFile() ? QString() : kCrLf), QString());
    // The teams of the section shown, as its lists above them are, else of every
    // section; each named as the ranking lists name it (B3, not a second 3).
    const int filter = result_.SectionFilter;
    const int sections = competition_.NumberOfSections(static_cast<qint16>(session));
    for (int section = 1; section <= sections; ++section) {
        // Sections are numbered from 1, so a filter of 0 can never match one and has to be tested
        // separately.
        if (filter != 0 && section != filter)
            continue;
        for (const TeamPtr& team : competition_.TeamsByNumber(session, section)) {
            const QString t = team->TeamIDString();
            const QString members = team->MemberList();
            if (html) {
                Print(QStringLiteral("<tr><td align=right>") + HtmlText(t) + QStringLiteral("</td>"), true);
                Print(QStringLiteral("<td>") + HtmlText(members) + QStringLiteral("</td></tr>"), true);
            } else {
                PrintTextOrHTML(t + QStringLiteral(": ") + members + (IsFile() ? QString() : kCrLf), QString());
            }
        }
    }
    if (html)
        Print(QStringLiteral("</table>"), true);
    else
        PrintTextOrHTML(IsFile() ? QString() : kCrLf, QString());
}

void cReport::MovementDescription(bool wanted)
{
    // The description is that of the current session, whichever session's block was just written,
    // so ResultReport asks for it only after the last block.
    const QString description = wanted ? competition_.GetMovementDescription(result_.CurrentSession()) : QString();
    switch (kind_) {
    case ReportKind::kHtmlFile:
        // An empty description leaves no empty paragraph on the page, while the text kinds below
        // keep their blank lines in either case.
        if (!description.isEmpty())
            Print(QStringLiteral("<p>") + HtmlText(description) + QStringLiteral("</p>"), true);
        break;
    case ReportKind::kTextFile:
        Print(QString(), true);
        Print(description, true);
        break;
    default:
        ClipboardText += kCrLf + description + kCrLf;
        break;
    }
}

void cReport::HtmlEnding(const QString& detailsLink, const QString& baseName)
{
    if (!detailsLink.isEmpty())
        Print(QStringLiteral("<p>For full details of all boards, <a href=\"") + LinkFileName(detailsLink)
                  + QStringLiteral("\">Click Here</a><br>"),
              true);
    // The link is shown when a Duplimate file path is known, but it points to baseName with
    // ".pdf", not to that path, so the page refers to the PDF by the report's own base name.
    if (!sources_.DuplimatePdfFilePath().isEmpty())
        Print(QStringLiteral("<p>For Duplimate analysis, <a href=\"") + LinkFileName(baseName + QStringLiteral(".pdf"))
                  + QStringLiteral("\">Click Here</a><br>"),
              true);
    // The extra HTML is printed as markup, without the escaping that the heading gets, and has to
    // come before the footer closes the body.
    if (html_ && !html_->AdditionalHTML.isEmpty())
        Print(html_->AdditionalHTML, true);
    StandardHTMLFooter();
}

// Saves the results copy as well as wording the message. The copy's outcome is worked out first,
// starting with a line break, so that it can be appended to whichever main sentence applies.
void cReport::HtmlMessage(const QString& detailsLink, const QString& detailsPath, const QString& resultsCopyPath)
{
    QString message;
    if (!resultsCopyPath.isEmpty()) {
        try {
            // When SaveResultsCopy returns false the message says nothing about a copy.
            if (sources_.SaveResultsCopy(resultsCopyPath))
                message = kCrLf + QStringLiteral("A copy of the .prs file has been saved in ") + resultsCopyPath;
        } catch (const Error& e) {
            // The report itself is already on disk by now, so a failed copy is only added to the
            // message and does not stop the method.
            message = kCrLf + QStringLiteral("Saving to ") + resultsCopyPath + QStringLiteral(" failed: ") + kCrLf
                      + e.description();
        }
    }
    // A details link takes precedence over fullDetails_: the message then names both the board
    // file and this one.
    if (!detailsLink.isEmpty())
        message = QStringLiteral("Board results saved in ") + detailsPath + kCrLf
                  + QStringLiteral("Grid and positions saved in ") + fileName_ + kCrLf
                  + QStringLiteral("A link to the board results has been included in the Grid and Positions file.")
                  + message;
    else if (fullDetails_)
        message = QStringLiteral("Full result details saved as HTML in ") + fileName_ + message;
    else
        message = QStringLiteral("Result summary saved as HTML in ") + fileName_ + message;
    // The message is kept rather than shown, unlike the text and clipboard reports, which call
    // ShowInformation in ResultReport.
    pairsInfoMessage_ = message;
}

}  // namespace qm
