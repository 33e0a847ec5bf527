#pragma once
// The pay-to-play report: the competition's results as one USEBIO 1.2 XML document
// (club, event header, participants with scores, places and master points, every
// board's traveller), written from the scored event and the report information.
// The text is built in memory, written as ASCII with every other character as a
// character reference, lines ending CR LF, and stored atomically: a failed write
// leaves any older report as it was.

#include <QByteArray>
#include <QString>

#include <memory>

namespace qm {

class EventModel;
class P2PReportInfo;
class Prompter;
class Registry;
class cBoard;
class cCompetitor;
class cRankingData;
using RankingDataPtr = std::shared_ptr<cRankingData>;
class CompetitionTeam;

struct P2PReportSources {
    EventModel* event = nullptr;          // required: scored
    const P2PReportInfo* info = nullptr;  // required: initialised for the event
    const Registry* registry = nullptr;   // required: "P2P Options"
    QString programVersion;               // major.minor.revision
};

class P2PReport {
public:
    explicit P2PReport(const P2PReportSources& sources);
    virtual ~P2PReport() = default;
    P2PReport(const P2PReport&) = delete;
    P2PReport& operator=(const P2PReport&) = delete;

    // The whole document, lines ending CR LF.
    QString Text();
    // The document's bytes: ASCII, other characters as "&#N;".
    static QByteArray Bytes(const QString& text);

    // Writes the report to fileName, replacing any file of that name; a missing
    // folder is offered for creation. folderCreationFailed adds the note that the
    // report went to the results file's folder; quiet drops the success message.
    // False when the director declined the folder or a failure was shown.
    bool WriteP2PReport(Prompter& prompter, const QString& fileName, bool folderCreationFailed, bool quiet);

protected:
    // Stores the bytes at the path atomically; raises on failure.
    virtual void Store(const QString& path, const QByteArray& bytes);

private:
    void WriteHeader();
    void WriteBody();
    void WriteSession(int session);
    bool WriteSectionHeader(int section, const QString& indent);
    void WriteSection(int session, int section, const QString& indent);
    void WriteParticipants(int session, int section, const QString& indent);
    // ranking: the competitor's record of the session written, placed; for the whole
    // event (session -1) its standings over every session.
    void WriteCompetitor(cCompetitor& competitor, int session, const QString& indent, const RankingDataPtr& ranking);
    void WritePlayer(cCompetitor& competitor, bool second, const QString& indent);
    void WriteTeams(int session, int section, const QString& indent);
    void WriteAllSessionSection(int section);
    void WriteBoards(int session, int section, const QString& indent);
    // One BOARD element: the board's lines, or only the team's lines for a team.
    void OutputP2PInfo(const cBoard& board, int section, const QString& indent, CompetitionTeam* team);
    void Line(const QString& indent, const QString& text);
    void Element(const QString& indent, const char* tag, const QString& value);
    QString Rounded(double value) const;
    // The record's percentage as PERCENTAGE gives it, to the configured decimals.
    QString RankedPercentage(const cRankingData& ranking) const;

    P2PReportSources sources_;
    QString out_;
    bool swissPairs_ = false;
    QString eventType_;
    bool clubNumbers_ = false;
};

}  // namespace qm
