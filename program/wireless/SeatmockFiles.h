#pragma once
// Seatmock's exchange files over a connected wireless session: the movement file its
// start writes and the results files each poll takes in, entered into the current event.

#include "program/wireless/Seatmock.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace qm {

class EventModel;
class Prompter;
class Tabulink;

class SeatmockFiles : private SeatmockResultsHost {
public:
    // What the files need of the session each time they are used.
    class Session {
    public:
        virtual ~Session() = default;
        // The current event (the event is replaced when a file is read: asked each time).
        virtual EventModel& Event() = 0;
        virtual QDate GetCompetitionDate() const = 0;
        // The session's handler of keyed-in membership numbers.
        virtual void ProcessBmMemberNo(qint16 Section, qint16 TableNo, bool IsEW, bool SecondPlayer,
                                       qint16 CompetitorNumber, qint32 MembershipNumber, bool UpdateWireless,
                                       const QString& NonMemberName) = 0;
    };

    SeatmockFiles(Session& session, Prompter& prompter) : session_(session), prompter_(prompter) {}

    // The movement file of section 1 in the current session; basePath is the database
    // folder joined with the plain date name. A failure is shown under
    // kSeatmockInfoWarningTitle; the start goes on.
    void WriteSeatmockInfo(Tabulink& bm, const QString& basePath);
    // The results files of the folder for the competition date; true when any score was
    // taken in (the caller marks the event changed and the last session undeletable).
    bool ReadSeatmockResults(Tabulink& bm, const QString& folder);

private:
    qint16 NumberOfTables(qint16 section) override;
    void ProcessBmMemberNo(qint16 section, qint16 tableNo, bool isEW, bool secondPlayer, qint16 competitorNumber,
                           qint32 membershipNumber, bool updateWireless, const QString& nonMemberName) override;
    bool EnterSeatmockResult(qint16 section, const SeatmockResult& result) override;
    void ReportUnreadableSeatmockFile(const QString& path, const QString& badPath, const Error& error) override;

    Session& session_;
    Prompter& prompter_;
    Tabulink* bm_ = nullptr;  // during ReadSeatmockResults
    SeatmockResultsReader reader_{*this};
};

}  // namespace qm
