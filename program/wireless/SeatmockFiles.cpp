#include "program/wireless/SeatmockFiles.h"

#include "program/entry/ScoreText.h"
#include "program/files/EventModel.h"
#include "program/wireless/SeatmockScoreEntry.h"
#include "platform/Interaction.h"
#include "wirelessdb/Tabulink.h"

namespace qm {

void SeatmockFiles::WriteSeatmockInfo(Tabulink&, const QString& basePath)
{
    EventModel& event = session_.Event();
    const QString failure =
        WriteSeatmockInfoFile(basePath, SeatmockMovementOf(event.competition, event.result.CurrentSession()));
    if (!failure.isEmpty())
        prompter_.warn(kSeatmockInfoWarningTitle, failure);
}

bool SeatmockFiles::ReadSeatmockResults(Tabulink& bm, const QString& folder)
{
    bm_ = &bm;
    struct Clear {
        Tabulink*& bm;
        ~Clear() { bm = nullptr; }
    } clear{bm_};
    return reader_.NextSeatmockResultsFile(folder, session_.GetCompetitionDate());
}

qint16 SeatmockFiles::NumberOfTables(qint16 section)
{
    return bm_ ? bm_->NumberOfTables(section) : 0;
}

void SeatmockFiles::ProcessBmMemberNo(qint16 section, qint16 tableNo, bool isEW, bool secondPlayer,
                                      qint16 competitorNumber, qint32 membershipNumber, bool updateWireless,
                                      const QString& nonMemberName)
{
    session_.ProcessBmMemberNo(section, tableNo, isEW, secondPlayer, competitorNumber, membershipNumber, updateWireless,
                               nonMemberName);
}

bool SeatmockFiles::EnterSeatmockResult(qint16 section, const SeatmockResult& result)
{
    EventModel& event = session_.Event();
    ScoreTextParser ownParser;
    ScoreTextParser& parser = event.scoreText ? *event.scoreText : ownParser;
    return SeatmockScoreEntry(event.competition, event.result, parser, prompter_).Enter(section, result);
}

void SeatmockFiles::ReportUnreadableSeatmockFile(const QString& path, const QString& badPath, const Error& error)
{
    QString text = QStringLiteral("The Seatmock results file ") + path + QStringLiteral(" could not be read:\r\n\r\n")
                   + error.description();
    if (!badPath.isEmpty())
        text += QStringLiteral("\r\n\r\nIt has been renamed ") + badPath + u'.';
    prompter_.warn(kSeatmockErrorTitle, text);
}

}  // namespace qm
