#pragma once
// The master-point awards of the session being scored: the calculator serving the
// event's level is told about the field, then asked place by place for the awards of
// the session's ranking and, after the last session, of the event's ranking. Awards
// come back as text ("3.5:2;1": points, optionally a colour, items separated by ";").

#include "program/competition/Competitor.h"
#include "program/competition/MasterPoints.h"
#include "program/competition/RankingData.h"

#include <QString>

#include <vector>

class QObject;

namespace qm {

class cCompetition;
class cResult;

class MasterPointRun {
public:
    MasterPointRun(cResult& results, MasterPointHost& calculators);

    // The awards of the current session (and of the event after its last session).
    // Raises a user error (source "cResult") when they cannot be given; the session's
    // master points are then left marked invalid.
    void CalculateMasterPoints();

    // The awards of an award text, each for the session; an item without a colour
    // takes defaultColour. Raises "<acronym> Master Points calculator returned illegal
    // award string: <text>" when the text cannot be read.
    static std::vector<MasterPointAwardPtr> ParseAwardString(const QString& award, int session, const QString& acronym,
                                                             qint32 defaultColour);
    // The boards of the section's movements over every session.
    int SectionTotalBoards(int section) const;

private:
    struct FieldCounts {
        int competitors = 0, minBoards = -1, maxBoards = 0, initialEntry = 0, northSouth = 0;
        void CountBoards(int boards);
    };
    QObject* ChooseCalculator();
    void ClearAllMasterPoints();
    void CollectCompetitors(std::vector<CompetitorPtr>& northSouth, std::vector<CompetitorPtr>& eastWest) const;
    void DescribeField(QObject* calculator);
    void DescribeDuration(QObject* calculator, int maxBoards);
    void SetBoardsPerOpponent(QObject* calculator, int session);
    // Initialise for the session (-1: the event); false when the calculator gives none.
    bool Initialise(QObject* calculator, int session, int minBoards);
    void AwardBothWays(QObject* calculator, int session);
    void AwardMasterPoints(const RankingPool& list, QObject* calculator, int session);
    void AwardMatches(const RankingPool& list, QObject* calculator, int session, const QString& acronym);
    void Give(cCompetitor& competitor, const std::vector<MasterPointAwardPtr>& awards, bool sessionBoards, bool add,
              int minimum);

    cResult& r_;
    cCompetition& c_;
    MasterPointHost& calculators_;
    int session_ = 1;
    int sessions_ = 1;
    int filter_ = 0;
    qint32 typeCode_ = 1;
    bool teams_ = false;
    bool swissPairs_ = false;
    int minBoards_ = -1;
};

}  // namespace qm
