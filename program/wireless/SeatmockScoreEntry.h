#pragma once
// A result from a Seatmock results file entered like a typed one: the score text is
// read as the entry window reads it and added to its board of the current session; a
// text that is no score, or a line the board refuses, is shown under "Seatmock Error"
// and left out.

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qm {

class Prompter;
class ScoreTextParser;
class cCompetition;
class cResult;
struct SeatmockResult;

inline const QString kSeatmockErrorTitle = QStringLiteral("Seatmock Error");

class SeatmockScoreEntry {
public:
    SeatmockScoreEntry(cCompetition& competition, cResult& results, ScoreTextParser& parser, Prompter& prompter)
        : competition_(competition), results_(results), parser_(parser), prompter_(prompter)
    {}

    // True when the score was taken in (the caller then makes the last session
    // undeletable and marks the event changed).
    bool Enter(qint16 section, const SeatmockResult& result);

private:
    // Adds the line to its board; the refusal's text, or "". A round not played marks
    // the other boards of its set, asking nothing: each mark that would clash there is
    // named in marksNotStored (cBoard::ClashReport), and so is each board left with the
    // played result its pairs hold there (cBoard::PlayedResultKept).
    QString AddLine(qint16 section, const SeatmockResult& result, qint16 score, const QString& contract,
                    QStringList& marksNotStored);

    cCompetition& competition_;
    cResult& results_;
    ScoreTextParser& parser_;
    Prompter& prompter_;
};

}  // namespace qm
