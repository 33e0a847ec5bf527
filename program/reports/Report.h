#pragma once
// The report writer: one object serves one report request. It opens the output
// (a text file, an HTML file, the clipboard or a string), writes the heading,
// lends itself as the sink of the grid and the ranking lists, names competitors
// with the label options of the competition type, writes the result report of
// every session and closes the output. Files are written whole when the report
// is closed: a report that fails half way leaves the old file as it was.
// Lines end in CR LF; HTML is written as ASCII, text files in Windows-1252.

#include "program/reports/OutputSink.h"
#include "program/reports/ReportSources.h"
#include "program/reports/ReportSpan.h"
#include "program/scoring/TravellerSurface.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace qm {

class AtomicWriter;
class EventPaneQueries;
class PositionsProducer;
class cCompetitor;
class cHand;
class HtmlReportOptions;
class ScoreTextParser;
struct ScoringEnv;
class cCompetition;
class cResult;

// Where a report goes.
enum class ReportKind : qint32 { kTextFile = 0, kHtmlFile = 1, kClipboard = 2, kString = 3 };

// How the chosen movement cards are placed on the page.
struct MovementCardLayout {
    int fontSize = 0;         // the cells' font size in points; 0 the browser's
    bool sideBySide = false;  // two cards across
    bool twoRows = false;     // with sideBySide, two rows of cards a page
};

// The producers of the score grid and the ranking lists the result report prints:
// the same the main window's panes show.
struct RankingLists {
    const EventPaneQueries& queries;
    PositionsProducer& positions;
};

class cReport : public ReportSink, public TravellerNames {
public:
    // html: the page options, read by HTML reports (none for the other kinds);
    // lists: the grid and the lists of the result report (none: they are left out).
    cReport(cResult& result, cCompetition& competition, ReportSources& sources, const HtmlReportOptions* html,
            const RankingLists* lists = nullptr);
    ~cReport() override;
    cReport(const cReport&) = delete;
    cReport& operator=(const cReport&) = delete;

    // Text collected by the clipboard and string kinds.
    QString ClipboardText;
    // Labels carry the players' names.
    bool IncludePlayerNames = false;

    // Switches the labels to the printing options; the kind becomes a text file's.
    void SetForPrinting();

    // Opens the output and writes the heading. A file is replaced only when the
    // report is closed.
    void OpenReport(const QString& fileName, ReportKind kind, bool fullDetails);
    // Writes the open file out; raises when it cannot be replaced. Nothing when none
    // is open.
    void CloseReport();
    // An empty line.
    void LeaveGap();
    QString Filename() const { return fileName_; }
    QString PairsInfoMessage() const { return pairsInfoMessage_; }
    ReportKind Kind() const { return kind_; }
    bool FullDetails() const { return fullDetails_; }
    bool UseInitials() const { return useInitials_; }
    bool IncludeLookupList() const { return includeLookupList_; }
    // "IMP" for an event scored in IMPs, else "Points" and "Pts".
    QString PointsWord() const { return pointsWord_; }
    QString PointsAbbrev() const { return pointsAbbrev_; }

    // The head of an HTML page, down to the body's start; a style element for a
    // font size above 0.
    void StandardHTMLHeader(const QString& title, int fontSize);
    void StandardHTMLFooter();

    // The label of one side of a board's line (1-based); both players in an
    // individual event.
    QString NoAndName(const cBoard& board, int line, bool eastWest) const override;
    // The label of a competitor: its identity text, with the name or initials when
    // the options ask for them; "" for competitor 0.
    QString CompetitorLabel(int number, bool eastWest) const;

    // The result report of every session up to the current one, then closes the
    // output and says where it went. detailsLink and detailsPath name a board
    // details page of its own; resultsCopyPath, when not empty, receives a copy of
    // the results file; baseName names the personal pages and the analysis file.
    void ResultReport(bool gridFirst, bool includeMovementName, const QString& detailsLink, const QString& detailsPath,
                      const QString& resultsCopyPath, bool scoreCardLinks, const QString& baseName);

    // Into the open file (kinds 0 and 1): the text, with CR LF after it when asked.
    void Print(const QString& text, bool lineBreak) override;

    // ---- Board details ----
    // The boards walked and the reader of their contract texts; the board details
    // raise without them.
    void UseBoards(const ScoringEnv& env, ScoreTextParser& scoreText);
    // Every scored board with its traveller, in the open output; in HTML then the
    // weighted scores, the competitors' names and a link back to returnLink (the
    // result page's file name) with the page's footer. An empty returnLink writes
    // the details into the result page itself: neither link nor footer.
    void FullDetailsReport(const QString& returnLink);
    // One board; first is true for the first board of the section and is cleared.
    // A board not scored writes nothing.
    void PrintBoardFullDetails(const cBoard& board, bool& first);
    // The score as a percentage of the session's match-point top, "&nbsp;58%&nbsp;";
    // "&nbsp;" when it cannot be worked out.
    QString PercentOfTopText(const QString& scoreText, int session) const;
    // ---- Personal pages ----
    // "<kind> Report Completed": Yes opens the file on the desktop.
    void ShowReport(const QString& kind, const QString& fileName);
    // Two IMP cells: the number under "for" (above 0) or "against" (below 0), a
    // dash across both for 0.
    void PrintIMPCells(int imps);
    // The score card of a pair or a player of a pairs or individual event into the
    // open HTML file: every scored board it has a line on (from the boards UseBoards
    // gave), its totals and, under match points, the closing paragraph. pageBreak
    // starts the card on a new page.
    void CompetitorScoreCard(const std::shared_ptr<cCompetitor>& competitor, bool pageBreak);
    // The team layout card of team teamNo (1 or more), or of competitor with its team
    // as the only member, into the open HTML file: each member's seat, player,
    // result, score and IMPs a board, the team's IMPs, match totals, the totals of
    // every match, the team's adjustments and the final score.
    void TeamScoreCard(int teamNo, const std::shared_ptr<cCompetitor>& competitor, bool pageBreak);
    // The score card of team teamNo (1 or more) or else of competitor, into the open
    // HTML file. A pair or player of a pairs or individual event, or of a teams event
    // without a team, gets its own card; a team, or a pair of a team, the team layout.
    void ScoreCardReport(int teamNo, const std::shared_ptr<cCompetitor>& competitor, bool pageBreak);
    // The span the score cards written from now on cover: the whole event unless set;
    // the span of the page that links them when they are written with one.
    void SetCardSpan(ReportSpan span) { cardSpan_ = span; }
    const ReportSpan& CardSpan() const { return cardSpan_; }
    // One personal page at path: the standard head, the score card of team teamNo or
    // of competitor and the footer. With showWhenDone the page is offered to view and
    // a failure shows a box; without it the page ends with a Back link and failures
    // raise. Raises "Report request cancelled" when the director refused the file.
    // Returns the path written (the director may have chosen another).
    QString DoResultReport(QString path, int teamNo, const std::shared_ptr<cCompetitor>& competitor, bool showWhenDone);
    // One page per competitor in folder, in the order given, each named from prefix;
    // each path written is added to files when given. A failed page raises, its
    // path leading the description; the pages before it stay.
    void GenerateCompReports(const QString& folder, const std::vector<std::shared_ptr<cCompetitor>>& competitors,
                             std::vector<QString>* files, const QString& prefix);
    // One page per team number in folder (every team of the current session when
    // teams is null), each named from prefix; as GenerateCompReports otherwise.
    void GenerateTeamsReports(const QString& folder, const std::vector<int>* teams, std::vector<QString>* files,
                              const QString& prefix);
    // A competitor's cell on a movement card, bold for the card's own competitor.
    void PrintCompetitorCell(const cCompetitor& competitor, const cCompetitor& self);
    // One movement card per competitor in one page in folder, each from its own
    // section's movement in the current session, then the offer to show it. Returns
    // the page's path. Raises "Report request cancelled" when the director refused
    // the file.
    QString DoMovementReport(const QString& folder, const std::vector<std::shared_ptr<cCompetitor>>& competitors,
                             const MovementCardLayout& layout);
    // "TeamReports.htm" in folder: a link to the page of each team given, in the
    // order given (every team of the current session when teams is null). Returns
    // its path.
    QString WriteTeamIndex(const QString& folder, const std::vector<int>* teams = nullptr);
    // "ScoreCardIndex.htm" in folder: a link to each competitor's score card, in the
    // order given. Returns its path.
    QString WriteScoreCardIndex(const QString& folder, const std::vector<std::shared_ptr<cCompetitor>>& competitors);

private:
    // The competition type's extended option.
    bool Option(const QString& code) const;
    void SetUseInitials(bool on);
    // Writes textLine or htmlLine by the kind; the string kinds collect textLine.
    void PrintTextOrHTML(const QString& textLine, const QString& htmlLine);
    bool IsFile() const { return kind_ == ReportKind::kTextFile || kind_ == ReportKind::kHtmlFile; }
    void SessionResultReport(int session, bool gridFirst, bool scoreCardLinks, const QString& baseName);
    void GridAndLists(int session, bool gridFirst, bool scoreCardLinks, const QString& baseName);
    void TeamLists(int session);
    void MovementDescription(bool wanted);
    void HtmlEnding(const QString& detailsLink, const QString& baseName);
    void HtmlMessage(const QString& detailsLink, const QString& detailsPath, const QString& resultsCopyPath);
    // Board details.
    void ChooseBoardLayout(int lastSession);
    void BoardTableRowBreak();
    void PrintBoardText(const cBoard& board, bool first, const QString& datum);
    // Lines of the text details, an empty line before them unless they come first.
    void PrintTextLines(const QStringList& lines, bool first);
    void PrintBoardHtml(const cBoard& board, const QString& datum);
    void PrintBoardHeading(const cBoard& board);
    // Where the deals of a file that names no box or session belong: the boards of
    // the session shown in the lowest box of its boards in the details (every
    // session's in a Swiss event, whose deals are those of session 1), and another
    // session's boards of that box whose numbers the session shown does not play.
    void PlaceDealsOfOneBox(int session);
    // The board's deal of the options' hand set, keyed as the board; null when none.
    std::shared_ptr<cHand> DealOf(const cBoard& board) const;
    void PrintTravellerHtml(const cBoard& board);
    QString ContractCellText(const cBoard& board, int line) const;
    QString LeadCardText(const QString& lead) const;
    void WeightedScoresReport();
    void LookupList();
    const ScoringEnv& Env() const;
    // Opens a page of its own (no report heading): the file checked, then the
    // standard head.
    void OpenPersonalPage(QString& path, const QString& title, int fontSize);
    // One page of a set: a failure raises with the page's path leading the
    // description; a refused file raises as it is.
    QString DoResultReportInSet(const QString& path, int teamNo, const std::shared_ptr<cCompetitor>& competitor);
    // Team numbers 1 to the current session's number of teams.
    std::vector<int> TeamsOfSession() const;
    // Drops the open file unwritten.
    void AbandonReport();
    void MovementCard(int i, const cCompetitor& competitor, const MovementCardLayout& layout);
    // An index page: the caption over one link a page, each (file name, text).
    void WriteIndexPage(QString& path, const QString& title, const QString& caption,
                        const std::vector<std::pair<QString, QString>>& links);

    cResult& result_;
    cCompetition& competition_;
    ReportSources& sources_;
    const HtmlReportOptions* html_;
    const RankingLists* lists_;

    QString fileName_;
    ReportSpan cardSpan_ = ReportSpan::WholeEvent();
    ReportKind kind_ = ReportKind::kTextFile;
    bool fullDetails_ = false;
    bool useInitials_ = false;
    bool includeLookupList_ = false;
    QString pointsWord_;
    QString pointsAbbrev_;
    QString pairsInfoMessage_;
    std::unique_ptr<AtomicWriter> file_;
    QString pending_;  // what the open file receives on closing

    // The board details' walk and their HTML table's layout.
    const ScoringEnv* env_ = nullptr;
    ScoreTextParser* scoreText_ = nullptr;
    int boardsPerRow_ = 3;
    int rowsThisPage_ = 4;
    int rowsPerPage_ = 4;
    int boardsInRow_ = 0;
    int rowsOnPage_ = 0;
    int cellWidthPercent_ = 33;
    bool boardTableOpen_ = false;
    int dealsSession_ = 1;
    int dealsBox_ = 0;
    std::set<int> dealsBoards_;  // the numbers of the session shown's boards in that box
};

}  // namespace qm
