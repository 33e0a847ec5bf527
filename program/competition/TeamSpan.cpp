/*
 * Answers questions about one team by looking up, for a session, the competitor the team holds as
 * its scorer, then that competitor's score data, then a match in it; the match and short-threesome
 * queries are built on this chain. A missing link gives null, false or 0 rather than an error.
 * Adjustments take a separate path, from the event's list, filtered by session and team.
 */
#include "program/competition/TeamSpan.h"

#include "program/competition/Competition.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <map>

namespace qm {

CompetitorPtr TeamSpan::Scorer(CompetitionTeam& team, int session) const
{
    // The range test comes first, so session 0 or one past the span never reaches the team.
    return session >= 1 && session <= last_ ? team.SessionScorer(session) : nullptr;
}

RankingDataPtr TeamSpan::SessionData(CompetitionTeam& team, int session, bool cumulative) const
{
    const CompetitorPtr scorer = Scorer(team, session);
    return scorer ? scorer->GetSessionScore(session, cumulative) : nullptr;
}

MatchResultPtr TeamSpan::Match(CompetitionTeam& team, int session, int opposingTeam) const
{
    return CompetitionTeam::MatchAgainst(SessionData(team, session, false), opposingTeam);
}

int TeamSpan::LatestScored(CompetitionTeam& team) const
{
    for (int s = last_; s >= 1; --s)
        if (Scorer(team, s))
            return s;
    return 0;
}

bool TeamSpan::PlayedShortThreesome(CompetitionTeam& team, int firstSession) const
{
    for (int s = std::max(firstSession, 1); s <= last_; ++s)
        if (const RankingDataPtr data = SessionData(team, s, false); data && data->MatchResults)
            for (const MatchResultPtr& match : *data->MatchResults)
                if (match->ShortThreesome)
                    return true;
    return false;
}

std::vector<TotalAdjustmentEntry> TeamSpan::Adjustments(const CompetitionTeam& team) const
{
    std::vector<TotalAdjustmentEntry> found;
    cResult* results = competition_.Results();
    const DirectorAdjustments* list = results ? results->services().adjustments : nullptr;
    if (!list)
        return found;
    // An entry names a pair, so its team is looked up and compared by identity with the one asked
    // about.
    for (const TotalAdjustmentEntry& entry : list->TotalAdjustments())
        if (entry.session >= 1 && entry.session <= last_)
            if (competition_.FindTeamContaining(entry.sectionAndNumber).get() == &team)
                found.push_back(entry);
    return found;
}

double TeamSpan::AdjustmentsTotal(const CompetitionTeam& team) const
{
    std::map<int, qint16> bySession;
    for (const TotalAdjustmentEntry& entry : Adjustments(team)) {
        // Rounding follows each addition, so amounts of 0.5 and 0.5 in one session give 0, then 0
        // again, where a plain sum gives 1. In two sessions they round apart.
        qint16& total = bySession[entry.session];
        total = RoundToInt16(total + entry.amount, QStringLiteral("TeamSpan"));
    }
    double sum = 0;
    for (const auto& [session, total] : bySession)
        sum += total;
    return sum;
}

}  // namespace qm
