#pragma once
// Sections and movements changed while a wireless session is connected: the database
// follows. New sections and the current session's movements are written after sections
// or sessions were added; a movement replaced in some sections carries its competitors
// over to the new one (one session with something entered: a map the director reviews)
// and the database gets the new tables, movement, player numbers and, through its own
// number map, renumbered received results. Also the check that a database found on disk
// suits the competition.

#include <QtGlobal>

namespace qm {

class EventNotifier;
class WirelessControl;
class WirelessHost;
class bmSectionInfo;
class cCompetition;
class cCompetitorMap;
class cIntegerList;
class cMovement;

class WirelessMovementChange {
public:
    // notifier: told of the results moved onto new movements.
    WirelessMovementChange(WirelessHost& host, WirelessControl& wireless, EventNotifier& notifier)
        : host_(host), wireless_(wireless), notifier_(notifier)
    {}

    // After sections or sessions were added or removed: while connected, the database's
    // sections and the current session's movements follow the competition, and in
    // Trickpost mode the app's information file is written again.
    void MovementSectionsChanged();
    // The movements of these sections of the current session were replaced. While
    // connected, the results the tables sent are taken in first (one tick) and the poll
    // timer stays off until every section is done, whatever happens; then everything is
    // rescored.
    void WirelessMovementsChanged(const cIntegerList& sections);
    // One section: refused in an earlier session while connected ("Cannot change
    // movements in earlier sessions"); competitors mapped onto the new movement (a
    // competitor left without a number loses its session-1 results and adjustments);
    // while connected the database's tables, movement and player numbers follow.
    void ApplyMovementChangeToWireless(int section);

    // Raises (source "frmMain") the first way in which the database's competition type
    // (pairs per team and teams, individual, forced Mitchell numbering, numbering across
    // sections, the Swiss triple of its section's movement) differs from the competition.
    static void CheckWirelessCompetitionType(const cCompetition& competition, const bmSectionInfo& SectionInfo);

private:
    // While connected, after the database took the changes.
    void MovementsWritten();
    void WriteChangeToDatabase(int section, const cMovement& movement, const cCompetitorMap* map);
    void WritePlayers(int section, const cMovement& movement, const cCompetitorMap& map);

    WirelessHost& host_;
    WirelessControl& wireless_;
    EventNotifier& notifier_;
};

}  // namespace qm
