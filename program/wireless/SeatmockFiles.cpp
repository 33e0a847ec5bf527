/*
 * Exchanges a wireless session's movement and results with Seatmock through files in a folder. The
 * movement of the current session is written out once per call; results files are polled through
 * the reader and each goes to TakeIn, which hands membership numbers to the session and scores to
 * SeatmockScoreEntry. The event is asked from the host for every result, so no reference to it
 * outlives one.
 */
#include "program/wireless/SeatmockFiles.h"

#include "program/competition/Competition.h"
#include "program/entry/ScoreText.h"
#include "program/files/EventModel.h"
#include "program/foundation/SharedFolder.h"
#include "program/wireless/SeatmockScoreEntry.h"
#include "program/wireless/Wireless.h"
#include "platform/Interaction.h"
#include "wirelessdb/Tabulink.h"

namespace qm {

void SeatmockFiles::WriteSeatmockInfo(Tabulink&, const QString& folder, const QString& baseName)
{
    EventModel& event = host_.Event();
    // What is set aside on the way is traced by the folder's gateway.
    SharedFolder shared(folder);
    const QString failure =
        WriteSeatmockInfoFile(shared, baseName, SeatmockMovementOf(event.competition, event.result.CurrentSession()));
    if (!failure.isEmpty())
        prompter_.warn(kSeatmockInfoWarningTitle, failure);
}

bool SeatmockFiles::ReadSeatmockResults(Tabulink& bm, const QString& folder)
{
    bool taken = false;
    for (const SeatmockPolledFile& file :
         reader_.NextSeatmockResultsFiles(bm, folder, host_.Event().competition.compDate())) {
        // A file without contents is only reported: it is neither taken in nor deleted here.
        if (!file.contents) {
            ReportUnreadable(file);
            continue;
        }
        if (TakeIn(*file.contents))
            taken = true;
        // Deleted even when TakeIn stored no score. Its refused results have been shown by then,
        // and would be shown again at the next poll if the file stayed.
        SharedFolder(SharedFolder::FolderOf(file.path)).remove(SharedFolder::NameOf(file.path));
    }
    return taken;
}

bool SeatmockFiles::TakeIn(const SeatmockResultsFile& file)
{
    // The two seats of the ns pair come first, then the two of the ew pair. For seat 3 the flags
    // below are true and true: ew pair, second member.
    const std::array<qint16, 4> competitors{file.ns, file.ns, file.ew, file.ew};
    for (size_t seat = 0; seat < 4; ++seat)
        session_.ProcessBmMemberNo(file.section, file.table, seat >= 2, seat % 2 == 1, competitors[seat],
                                   file.members[seat], false, QString());
    bool taken = false;
    for (const SeatmockResult& result : file.results) {
        EventModel& event = host_.Event();
        ScoreTextParser ownParser;
        ScoreTextParser& parser = event.scoreText ? *event.scoreText : ownParser;
        if (SeatmockScoreEntry(event.competition, event.result, parser, prompter_).Enter(file.section, result))
            taken = true;
    }
    return taken;
}

void SeatmockFiles::ReportUnreadable(const SeatmockPolledFile& file)
{
    QString text = QStringLiteral("The Seatmock results file ") + file.path
                   + QStringLiteral(" could not be read:\r\n\r\n") + file.reason;
    if (!file.badPath.isEmpty())
        text += QStringLiteral("\r\n\r\nIt has been renamed ") + file.badPath + u'.';
    prompter_.warn(kSeatmockErrorTitle, text);
}

}  // namespace qm
