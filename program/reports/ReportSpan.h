#pragma once
// The span of what people read: the standings after a session (sessions 1 to it,
// the span of a result page, a print or a text report with that session shown) or
// the whole event (a score card set, a return). What is published together covers
// one span; a text that covers another says which, in the words made here.

#include <QString>

namespace qm {

class cCompetition;
class cResult;

class ReportSpan {
public:
    // Every session of the event, however many are played when it is written.
    static ReportSpan WholeEvent() { return ReportSpan(0); }
    // Sessions 1 to session.
    static ReportSpan StandingsAfter(int session) { return ReportSpan(session); }

    // The last session covered.
    int LastSession(const cCompetition& competition) const;
    bool IsWholeEvent(const cCompetition& competition) const;
    // What follows a count of boards: " after 2 sessions" while a later session is to
    // come, ", both sessions" or ", all 3 sessions" for the whole event of several; nothing in an event of
    // one session.
    QString AfterBoards(const cCompetition& competition) const;
    // What a card calls its last figure (figure: "Score", "percentage"): "Final Score"
    // for the whole event, "Score after 2 sessions" for part of it, which is not final.
    QString FigureTitle(const cCompetition& competition, const QString& figure) const;
    // The heading of a ranking of several sessions, "Ranking after 2 sessions"; empty
    // in an event of one session, whose heading needs none.
    QString RankingTitle(const cCompetition& competition) const;

private:
    explicit ReportSpan(int through) : through_(through) {}
    int through_;  // 0: every session
};

// The last session that holds a result line (0 when none does): a document of the
// whole event is written once every session up to it is scored.
int LastSessionHoldingResults(const cResult& result);

}  // namespace qm
