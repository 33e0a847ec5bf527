#pragma once
// The Trickpost exchange's host over the event itself: the competition, its movements,
// the results container with its boards and rankings, and the membership list. What
// belongs to the running wireless session (its database object, the error window, the
// expected results) the session supplies by deriving from it.

#include "program/wireless/TrickpostHost.h"

#include <QHash>

#include <map>
#include <memory>
#include <utility>

namespace qm {

class ExpectedResults;
class cCompetition;
class cMovement;
class cResult;
struct ScoringEnv;

class EventTrickpostHost : public TrickpostHost {
public:
    EventTrickpostHost(cCompetition& competition, cResult& results, const ScoringEnv& env, Membership* membership);
    ~EventTrickpostHost() override;

    QDate CompetitionDate() const override;
    QString CompetitionName() const override;
    qint16 CurrentSession() const override;
    qint16 NumberOfSections() const override;
    bool Individual() const override;
    bool Teams() const override;
    bool ForcedMitchell() const override;
    bool Swiss() const override;
    bool SwissLastRound() const override;
    ScoringMethod Scoring() const override;
    int IMPCalculationMethod() const override;
    const TrickpostMovement* Movement(int section, int session) const override;
    int TeamContaining(int competitorNumber) const override;
    std::optional<std::array<TrickpostPlayer, 2>> CompetitorPlayers(int number, bool ew) const override;
    std::vector<cBoard*> CurrentSessionBoards() override;
    std::optional<std::vector<cRankingListStrings>> RankingList(bool ew) override;
    Membership* MembershipList() override { return membership_; }

protected:
    // The results the session still expects; none while it has no list.
    virtual const ExpectedResults* Expected() const = 0;

private:
    class MovementAdapter;

    cCompetition& competition_;
    cResult& results_;
    const ScoringEnv& env_;
    Membership* membership_;
    mutable std::map<std::pair<int, int>, std::unique_ptr<MovementAdapter>> movements_;
};

}  // namespace qm
