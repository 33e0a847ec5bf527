#pragma once
// A team's figures over a span of sessions (1 to the span's last), as every output that
// publishes them reads them: the team cards and pages, the return's elements and the
// lists' marks. Each session's matches come from the data that session's own scoring
// left with the pair it took to stand for the team, whichever session is shown since,
// and the director's adjustments of the team's pairs from the event's list, each in its
// own session. A scoring run keeps on the team what it worked with (the adjustments of
// the session it scored last, the pairs it took up to that session): an output reads
// none of that but through here, so a document of a span prints the same figures
// whichever session is shown. A document of the whole event is written once every
// session holding results is scored (the main window's ScoreEveryHeldSession), one of
// the sessions to the one shown as the scoring of the session shown left them.

#include "program/competition/Competitor.h"
#include "program/competition/ResultNeighbours.h"

#include <vector>

namespace qm {

class CompetitionTeam;
class cCompetition;

class TeamSpan {
public:
    // Sessions 1 to lastSession of the competition's event.
    TeamSpan(const cCompetition& competition, int lastSession) : competition_(competition), last_(lastSession) {}
    int LastSession() const { return last_; }

    // The pair whose data hold the team's matches of the session as its scoring took
    // it; none outside the span, or for a session in which the team was never scored.
    CompetitorPtr Scorer(CompetitionTeam& team, int session) const;
    // That pair's data of the session: its matches alone, or the event's to it.
    RankingDataPtr SessionData(CompetitionTeam& team, int session, bool cumulative) const;
    // The team's match of the session against the opposing team; none when not played.
    MatchResultPtr Match(CompetitionTeam& team, int session, int opposingTeam) const;
    // The last session of the span whose scoring took a pair for the team; 0 for none.
    int LatestScored(CompetitionTeam& team) const;
    // The team played a match of the sessions from firstSession on as a short threesome.
    bool PlayedShortThreesome(CompetitionTeam& team, int firstSession) const;

    // The director's adjustments of the final scores of the team's pairs in the span,
    // in the order of the event's list.
    std::vector<TotalAdjustmentEntry> Adjustments(const CompetitionTeam& team) const;
    // Their total as the standings count it: each session's made whole as each amount is
    // added (halves to even), the sessions' totals added.
    double AdjustmentsTotal(const CompetitionTeam& team) const;

private:
    const cCompetition& competition_;
    int last_;
};

}  // namespace qm
