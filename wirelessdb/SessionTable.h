#pragma once
// The session table of one section. The wireless database numbers a section's rounds
// straight through the event (the running round: a second session's rounds follow the
// first's); the ZelSession rows say how many rounds each session of each section has.
// A cSessionTable loads one section's rows and converts between a session's round and
// the running round. Make one for each use: it does not follow later changes.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace qm {

class cDatabase;
class Trace;

class cSessionTable {
public:
    // trace receives the lines about missing rows; it may be null.
    cSessionTable(cDatabase& db, const Trace* trace);

    // Selects the section and loads its sessions in ascending order. A section without
    // rows, or rows that cannot be read, answer as session 1 from running round 1 with
    // 0 rounds (the latter traced).
    void SetSectionNumber(qint16 SectionNo);
    qint16 SectionNumber() const { return section_; }

    // The session of a running round, and the round within it; the last session takes
    // every later round.
    qint16 GetSessionAndRound(qint16 BMRoundNo, qint16& RoundWithinSession) const;
    qint16 SessionNo(qint16 BMRoundNo) const;

    // The lookups below need a selected section ("Attempt to use session table without
    // selecting section."). A session without a record answers with the first record
    // (traced); a session whose row holds 0 rounds gets its size written from RoundData.
    qint16 BMRoundNo(qint16 SessionNo, qint16 RoundNo);
    qint16 RoundWithinSession(qint16 SessionNo, qint16 BMRoundNo);
    qint16 FirstRound(qint16 SessionNo);
    qint16 LastRound(qint16 SessionNo);
    // Adds the session after the last one when it is missing, with RoundsInSession
    // rounds (0: up to the highest RoundData round of the section), and writes its row.
    void makeSureSessionExists(qint16 SessionNo, qint16 RoundsInSession = 0);
    // Gives the session NewSize rounds in one transaction: the rounds it loses are
    // deleted from RoundData, ReceivedData and IntermediateData, and the later sessions'
    // rounds in all three move with it. A failure changes nothing.
    void ResetSize(qint16 SessionNo, qint16 NewSize);
    qint16 NumberOfSessions() const { return static_cast<qint16>(records_.size()); }
    // The highest section of ZelSession; an empty table raises (no number).
    qint16 NumberOfSections();

private:
    struct SessionRecord {
        qint16 session = 0;
        qint16 firstRound = 0;
        qint16 rounds = 0;
    };
    qsizetype findSession(qint16 SessionNo, bool create, qint16 rounds);
    const SessionRecord& record(qint16 SessionNo);
    void writeSessionRow(qint16 SessionNo, qint16 rounds);
    qint16 roundsUpToData(qint16 firstRound);
    void traceLine(const QString& text) const;

    cDatabase& db_;
    const Trace* trace_;
    qint16 section_ = 0;
    QList<SessionRecord> records_;
};

}  // namespace qm
