#pragma once
// Seatmock's exchange files over a connected wireless session: the movement file its
// start writes and the results files each poll takes in, entered into the current event.

#include "program/wireless/Seatmock.h"
#include "program/wireless/WirelessSession.h"

#include <QString>
#include <QtGlobal>

namespace qm {

class EventModel;
class Prompter;
class Tabulink;
class WirelessHost;

class SeatmockFiles : public SeatmockExchange {
public:
    // The event is the host's current one (it is replaced when a file is read: asked
    // each time); the keyed-in membership numbers go to the session's own handler.
    SeatmockFiles(WirelessHost& host, WirelessSession& session, Prompter& prompter)
        : host_(host), session_(session), prompter_(prompter)
    {}

    // The movement file of section 1 in the current session; basePath is the database
    // folder joined with the plain date name. A failure is shown under
    // kSeatmockInfoWarningTitle; the start goes on.
    void WriteSeatmockInfo(Tabulink& bm, const QString& folder, const QString& baseName) override;
    // The results files of the folder for the event's date, each deleted once taken in;
    // true when any score was taken in (the caller marks the event changed and the last
    // session undeletable).
    bool ReadSeatmockResults(Tabulink& bm, const QString& folder) override;

private:
    // A file's membership numbers, then each of its results; true when a score was taken in.
    bool TakeIn(const SeatmockResultsFile& file);
    void ReportUnreadable(const SeatmockPolledFile& file);

    WirelessHost& host_;
    WirelessSession& session_;
    Prompter& prompter_;
    SeatmockResultsReader reader_;
};

}  // namespace qm
