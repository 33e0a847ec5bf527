#pragma once
// What the score cards of a competitor and of a team share: the boards they walk,
// where a competitor sat on a line, the text of an award and the closing paragraph.

#include "program/competition/Competitor.h"

#include <QString>

#include <vector>

namespace qm {

class cBoard;
class cCompetition;
class cReport;
class cReportTeamMemberInfo;
class cResult;
class ReportSpan;
struct ScoringEnv;

namespace scorecard {

// Every board of the event in board order, session by session; with scoredOnly
// only the boards that are scored.
std::vector<const cBoard*> EventBoards(const ScoringEnv& env, int sessions, bool scoredOnly);

// Where the competitor sat on line i (0 not at all, 1 North-South, 2 East-West),
// with its partner's number in an individual event. A line not fully seated or
// marked not played has nobody on it.
int SeatOn(const cCompetition& competition, const cBoard& board, int line, const cCompetitor& who, int& partner);

// Fills the member's tally from line, on which it sat at seat (1 North-South, 2
// East-West): the seat, the opponent, the contract, the score from its side and
// the points. Returns the second opponent in an individual event.
CompetitorPtr FillMember(cResult& result, const cCompetition& competition, const cBoard& board, int line, int seat,
                         cReportTeamMemberInfo& member);

// A number in its shortest plain form.
QString Number(double value);

// The score cell's text for an award line of the competitor's on the board, and
// the award's points into pointsCell; the score escaped for any other score.
QString AwardText(const cCompetition& competition, const cCompetitor& who, const cBoard& board, const QString& score,
                  QString& pointsCell);

// The match-point card's closing paragraph over the card's span: the score, the
// possible total (left out at 0 %), the boards played and the percentage, with the
// handicapped percentage; in an event of several sessions it names its span.
void ClosingParagraph(cReport& report, const cCompetition& competition, cCompetitor& who);

// A competitor's figures over a card's span: the whole event's, or the standings
// after the session shown when the card covers the span of its page.
struct CardFigures {
    double score = 0;
    int boards = 0;
    ExactPoints percentage;
    double handicapped = 0;
};
CardFigures FiguresOver(const ReportSpan& span, const cCompetition& competition, cCompetitor& who);

// The rows of a card whose boards come from several sessions: before the first board
// of each session, a row across the card with the session's title, so that a board
// number met again is read as another session's deal. A card of one session has none.
class SessionRows {
public:
    // boards: the boards the card will show, in order.
    explicit SessionRows(const std::vector<const cBoard*>& boards);
    // The session's row, before the card's first board of it.
    void Before(cReport& report, const cBoard& board, int width);

private:
    bool several_ = false;
    int last_ = 0;
};

// The card's heading: the event's name and its date, "15th December 2026", the
// suffix set in the line so that it reads as one word wherever the page is read.
QString HeadingTitle(const cCompetition& competition);

}  // namespace scorecard
}  // namespace qm
