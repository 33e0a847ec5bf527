#pragma once
// What the Trickpost exchange asks of the program around it: the session's wireless
// database object, the error window, and the facts of the event that its files carry.

#include "program/competition/Result.h"
#include "program/foundation/ScoringMethods.h"
#include "program/scoring/ResultEntryData.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

namespace qm {

class Membership;
class Tabulink;
class cBoard;

// A competitor as the movement seats it: its combined number and side.
struct TrickpostSeatedCompetitor {
    int number = 0;
    bool ew = false;
};

// A player of a competitor as the competitors file gives it.
struct TrickpostPlayer {
    qint32 clubNo = -1;  // -1 for a player who is not a member
    QString ebu;         // the national number
    QString name;
};

// One section's movement in one session, as the app's files give it. Tables and
// rounds count from 1; competitor numbers are combined numbers.
class TrickpostMovement {
public:
    virtual ~TrickpostMovement() = default;
    virtual QString MovementName() const = 0;
    virtual bool ForcedMitchell() const = 0;
    virtual int NumberOfWinners() const = 0;
    virtual int MaxTableNo() const = 0;
    virtual int RoundsAtTable(int table) const = 0;
    // Which: 1 North-South, 2 East-West, 3 South, 4 West, 0 the boards.
    virtual QString MovementInstructions(int table, int which) const = 0;
    // The competitor in a seat (1 North or North-South, 2 East-West or East, 3 South,
    // 4 West) at the table in the round.
    virtual int AtTable(int table, int round, int seat) const = 0;
    // The boards played, as "1-3" or "1-2, 7".
    virtual QString BoardsAtTable(int table, int round) const = 0;
    virtual bool usingSharedBoards(int table, int round) const = 0;
    virtual int GetFirstIncompleteRoundAtTable(int table) const = 0;
    // Every competitor the movement seats, in its order.
    virtual std::vector<TrickpostSeatedCompetitor> AllCompetitorsInMovement() const = 0;
};

class TrickpostHost {
public:
    virtual ~TrickpostHost() = default;
    // The connected session's wireless database object; without one, an object on the
    // database at the path.
    virtual Tabulink& WirelessObject(const QString& databasePath) = 0;
    // Shows the self-closing error window with the text.
    virtual void ShowTrickpostError(const QString& text) = 0;

    // ---- the event
    virtual QDate CompetitionDate() const = 0;
    virtual QString CompetitionName() const = 0;
    virtual qint16 CurrentSession() const = 0;
    // The sections of the current session.
    virtual qint16 NumberOfSections() const = 0;
    virtual bool Individual() const = 0;
    virtual bool Teams() const = 0;
    virtual bool ForcedMitchell() const = 0;
    virtual bool Swiss() const = 0;
    virtual bool SwissLastRound() const = 0;
    virtual ScoringMethod Scoring() const = 0;
    virtual int IMPCalculationMethod() const = 0;
    // The movement of a section in a session; null when there is none.
    virtual const TrickpostMovement* Movement(int section, int session) const = 0;
    // The number of the team holding the competitor; 0 for none.
    virtual int TeamContaining(int competitorNumber) const = 0;
    // The players of a competitor the results hold; nothing for one they do not hold yet.
    virtual std::optional<std::array<TrickpostPlayer, 2>> CompetitorPlayers(int number, bool ew) const = 0;

    // ---- results and rankings
    virtual std::vector<cBoard*> CurrentSessionBoards() = 0;
    // The ranking lists (North-South or the only list, and East-West); nothing when
    // the results have none.
    virtual std::optional<std::vector<cRankingListStrings>> RankingList(bool ew) = 0;
    // The expected results not received yet.
    virtual int ResultsStillToCome() = 0;

    // ---- names: the club's and the national membership lists; null without one.
    virtual Membership* MembershipList() = 0;
};

}  // namespace qm
