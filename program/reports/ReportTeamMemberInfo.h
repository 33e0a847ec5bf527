#pragma once
// One team member as a team's score card walks the boards: what was last shown for
// it (the card blanks repeats), where it sat, whom it met and what it scored on the
// current board, and its IMPs for and against in the current match and over the card.

#include "program/competition/Competitor.h"
#include "program/scoring/IMPScore.h"

#include <QString>

namespace qm {

class cReportTeamMemberInfo {
public:
    CompetitorPtr Competitor;
    QString LastSat;
    QString LastPlayed;
    qint16 WhereSat = 0;  // 0: the member did not play the current board
    CompetitorPtr Opponent;
    QString ContractEtc;
    QString Score;
    double TotalPlus = 0;
    double TotalMinus = 0;
    cIMPScore MatchContribution;
    cIMPScore ResultContribution;

    bool PlayedThisBoard() const { return WhereSat != 0; }
    // Clears the current board's seat, contract, score and opponent; the points stay.
    void NewBoard();
    void NewMatch() { MatchContribution.Zeroise(); }
    double Points() const { return points_; }
    // Keeps the board's points and adds them, rounded half to even, to the match's
    // and the card's tally.
    void SetPoints(double points);

private:
    double points_ = 0;
};

}  // namespace qm
