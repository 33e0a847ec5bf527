/*
 * Turns an event's score lines and adjustments into comparable byte texts, so that two sets of
 * results can be checked for one containing the other. An event in memory is converted directly; a
 * file is first read into a private event and then goes through the same conversion, so both sides
 * have the same form. The comparison is either exact or lets a line count as held when another
 * result stands at its place.
 */
#include "program/mainwindow/ResultLines.h"

#include "platform/Files.h"
#include "platform/Interaction.h"
#include "program/files/DetachedReaderHost.h"
#include "program/files/EventModel.h"
#include "program/files/LinDataStore.h"
#include "program/files/P2PReportInfo.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/Anomalies.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/scoring/Adjustments.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoreLine.h"

#include <algorithm>
#include <memory>

namespace qm {

namespace {

// Every question is refused: a file that needs an answer to be read is not counted.
class RefusingPrompter : public Prompter {
public:
    using Prompter::ask;
    MsgAnswer ask(const Message& message) override
    {
        // A message with only an OK button asks nothing, so it is acknowledged and reading goes
        // on.
        return message.buttons == MsgButtons::OK ? MsgAnswer::OK : MsgAnswer::Cancel;
    }
};

// A host of its own: the read event never reaches the program.
class ScratchHost : public DetachedReaderHost {
public:
    explicit ScratchHost(ProgramContext& program) : program_(program), event_(program.StagedEvent()) {}
    EventModel& Event() override { return *event_; }
    std::unique_ptr<EventModel> NewEvent() override { return program_.StagedEvent(); }
    // The reader may swap in a new event, so the lines must be taken from Event() after the read,
    // not from a reference kept before it.
    void ReplaceEvent(std::unique_ptr<EventModel> event) override { event_ = std::move(event); }

private:
    ProgramContext& program_;
    std::unique_ptr<EventModel> event_;
};

const QByteArray kLinePrefix = QByteArrayLiteral("line:");
// The board, its session, the line's session and the four seats: 7 numbers of 2 bytes.
constexpr qsizetype kPlaceLength = 7 * 2 * 2;

// The seven place numbers must come first and in this order, because PlaceOf cuts them off by
// length. Hex gives two characters per byte, so that length is fixed.
QByteArray LineText(const cBoard& board, const cScoreLine& line)
{
    BinaryWriter out;
    out.writeI16(board.boardNo);
    out.writeI16(board.SessionNo);
    out.writeI16(line.SessionNo);
    for (int seat = 1; seat <= 4; ++seat)
        out.writeI16(line.PlayerInSeat(seat));
    out.writeI16(line.NSScore());
    // The zero bytes end each text, so characters cannot move between contract and lead and still
    // give equal lines.
    out.writeBytes(line.ContractEtc.toUtf8() + '\0' + line.LeadCard.trimmed().toUtf8() + '\0');
    for (int seat = 1; seat <= 4; ++seat)
        out.writeI16(line.Award(seat));
    for (int seat = 1; seat <= 4; ++seat)
        if (const cWeightedScores* set = line.GetWeightedScoresForSeat(seat))
            set->Save(out, kResultsFileVersion);
    return kLinePrefix + out.take().toHex();
}

}  // namespace

ResultLines LinesOfEvent(const EventModel& event)
{
    ResultLines lines;
    for (const BoardPtr& entry : *event.result.AllBoards) {
        const cBoard& board = BoardOf(*entry);
        for (const ScoreLinePtr& line : board.Lines())
            if (line)
                lines.insert(LineText(board, *line));
    }
    const cAdjustments& adjustments = event.adjustments;
    for (int position = 1; position <= adjustments.Count(); ++position)
        if (const cAdjustmentDetails* adjustment = adjustments.Adjustment(position)) {
            BinaryWriter out;
            adjustment->Archive(out, kResultsFileVersion);
            // The different prefix keeps adjustments without a place, so they can only match
            // exactly.
            lines.insert("adjustment:" + out.take().toHex());
        }
    return lines;
}

// No value means the file could not be read, unlike an empty set, which is a file read without any
// lines.
std::optional<ResultLines> LinesOfFile(ProgramContext& program, const QString& path)
{
    RefusingPrompter prompter;
    ScratchHost host(program);
    P2PReportInfo report;
    LinDataStore playRecords;
    Anomalies anomalies;
    std::optional<Error> failure;
    ResultsFileServices services;
    services.registry = &program.registry;
    services.prompter = &prompter;
    services.host = &host;
    services.report = &report;
    services.playRecords = &playRecords;
    services.anomalies = &anomalies;
    services.failure = &failure;
    try {
        if (!ReadResultsFile(path, ReadMode::Open, services))
            return std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
    return LinesOfEvent(host.Event());
}

bool HoldsAll(const ResultLines& whole, const ResultLines& part)
{
    // std::includes needs both ranges sorted alike, which rests on the iteration order of
    // ResultLines.
    return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

}  // namespace qm

namespace qm {

QByteArray PlaceOf(const QByteArray& line)
{
    if (!line.startsWith(kLinePrefix) || line.size() < kLinePrefix.size() + kPlaceLength)
        return QByteArray();
    // That is 5 characters of prefix and 28 of hex, 33 in all.
    return line.left(kLinePrefix.size() + kPlaceLength);
}

// A line with the same board, sessions and four players but another score, say 420 in part and 450
// in whole, counts as held. With one player changed the place differs and it does not. An empty
// part is held by anything.
bool HoldsAllOrReplaced(const ResultLines& whole, const ResultLines& part)
{
    std::set<QByteArray> places;
    for (const QByteArray& line : whole)
        if (const QByteArray place = PlaceOf(line); !place.isEmpty())
            places.insert(place);
    return std::all_of(part.begin(), part.end(), [&](const QByteArray& line) {
        if (whole.count(line) != 0)
            return true;
        const QByteArray place = PlaceOf(line);
        return !place.isEmpty() && places.count(place) != 0;
    });
}

}  // namespace qm
