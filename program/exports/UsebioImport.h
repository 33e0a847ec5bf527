#pragma once
// A USEBIO results file of a pairs event, read and checked before anything of the
// competition changes: the club's identity, the event's name, date and master-point
// level, the pairs, and every traveller line with its score, award or play record.
// The bytes are decoded by the encoding the declaration names, else as UTF-8 when
// they are valid UTF-8, else as Windows-1252, and parsed by the depth-bounded XML
// reader (no document type is ever fetched).

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ScoreTextParser;
class cXMLTag;

// The largest file the import reads.
inline constexpr qint64 kUsebioImportFileLimit = 20 * 1024 * 1024;

struct UsebioAnomaly {
    QString text;
    int seriousness = 30;
};

struct UsebioPair {
    qint16 number = 0;
    bool eastWest = false;
    const cXMLTag* element = nullptr;  // the PAIR element, for its players
};

struct UsebioLine {
    qint16 northSouth = 0;
    qint16 eastWest = 0;
    // Contract, declarer and tricks joined ("4S*N10"), "A" for an award, or "" for a
    // score given without a contract.
    QString contract;
    // Its parts as the file gives them, for the illegal-result note.
    QString bid;
    QString declarer;
    qint16 tricks = 0;
    QString lead;
    // Played: the North-South score the file gives.
    bool played = true;
    qint16 score = 0;
    // An award: North-South, East-West, then the players' two seats.
    std::array<qint16, 4> awards{};
    QString linData;
    // The line's text in anomalies ("Board 5 3 v. 7").
    QString Describe(int board) const;
};

struct UsebioBoard {
    qint16 number = 0;
    std::vector<UsebioLine> lines;
};

// What the file holds, checked.
struct UsebioEvent {
    std::shared_ptr<cXMLTag> document;
    QString clubId;
    QString clubName;
    bool twoWinners = false;
    bool mitchell = false;
    bool masterPointsAwarded = false;
    // 0 none, 1 club, 2 district, 3 county, 4 region, 5 national, 6 major.
    int masterPointsLevel = 0;
    std::optional<QDate> date;  // none: the new competition keeps its own
    QString name;
    std::vector<UsebioPair> pairs;
    std::vector<UsebioBoard> boards;
    std::vector<UsebioAnomaly> anomalies;
};

// Why a file is refused: a message box's title and text.
struct UsebioRefusal {
    QString title;
    QString text;
};

class UsebioImport {
public:
    static QString Decode(const QByteArray& bytes);
    // The event, or (refusal set) why the file cannot be imported.
    static UsebioEvent Read(const QByteArray& bytes, UsebioRefusal& refusal);
    // Scores every played line's contract on its board: an illegal result, or a score
    // that differs from the file's, notes its anomaly and drops the line. A line
    // without a contract keeps its score.
    static void CheckScores(UsebioEvent& event, ScoreTextParser& parser);

private:
    static void ReadEvent(const cXMLTag& event, UsebioEvent& out);
    static void ReadDate(const cXMLTag& date, UsebioEvent& out);
    static void ReadBoards(const cXMLTag& event, UsebioEvent& out);
    static bool ReadAward(const QString& text, UsebioLine& line);
};

}  // namespace qm
