#pragma once
// What the Trickpost exchange asks of the program around it: the session's wireless
// database object, the error window, the results the session expects, the session the
// tables play, and the event and membership lists whose facts its files carry.

#include <QString>

namespace qm {

class EventModel;
class ExpectedResults;
class Membership;
class Tabulink;

class TrickpostHost {
public:
    virtual ~TrickpostHost() = default;
    // The connected session's wireless database object; without one, an object on the
    // database at the path.
    virtual Tabulink& WirelessObject(const QString& databasePath) = 0;
    // Shows the self-closing error window with the text.
    virtual void ShowTrickpostError(const QString& text) = 0;
    // The results the session expects, received or not.
    virtual const ExpectedResults& Expected() const = 0;
    // The event the files describe: its competition, movements, results and boards.
    virtual EventModel& Event() = 0;
    // The club's and the national membership lists; null without one.
    virtual Membership* MembershipList() = 0;
    // The session the tables play; 0 when the host keeps none, and the session shown
    // is taken.
    virtual int PlayedSession() { return 0; }
};

}  // namespace qm
