#include "program/wireless/SeatmockScoreEntry.h"

#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/entry/ScoreText.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/wireless/Seatmock.h"
#include "platform/Error.h"
#include "platform/Interaction.h"

#include <array>

namespace qm {

bool SeatmockScoreEntry::Enter(qint16 section, const SeatmockResult& result)
{
    // "Bad score received from Seatmock, board 5, section 1, 3 v. 7" ("Section" when shown).
    const auto badScore = [&](const QString& sectionWord) {
        return QStringLiteral("Bad score received from Seatmock, board %1, %2 %3, %4 v. %5")
            .arg(result.board)
            .arg(sectionWord)
            .arg(section)
            .arg(result.ns)
            .arg(result.ew);
    };
    QString error;
    QString contract;
    QStringList marksNotStored;
    const qint16 score = parser_.ValidateScore(result.result, contract, result.board);
    if (score == kIllegalScore) {
        // Not a score: nothing is added for it.
        error = badScore(QStringLiteral("section"));
    } else {
        try {
            error = AddLine(section, result, score, contract, marksNotStored);
        } catch (const Error& failure) {
            // Numbers no competitor can have: the file, not the session, is at fault.
            error = failure.description();
        }
    }
    // A round not played is taken on its board even where a mark on another board of its
    // set was not: the box names those marks.
    const QStringList said = error.isEmpty() ? marksNotStored : QStringList{error} + marksNotStored;
    if (!said.isEmpty())
        prompter_.warn(kSeatmockErrorTitle, badScore(QStringLiteral("Section")) + QStringLiteral(":\r\n\r\n")
                                                + said.join(QStringLiteral("\r\n\r\n")));
    return error.isEmpty();
}

QString SeatmockScoreEntry::AddLine(qint16 section, const SeatmockResult& result, qint16 score, const QString& contract,
                                    QStringList& marksNotStored)
{
    // AddScore's answers for a line that shares only its North-South or its East-West pair
    // with one the board holds.
    constexpr qint32 kSeatmockNSPlayed = 2;
    constexpr qint32 kSeatmockEWPlayed = 3;
    const int ns = competition_.MakeSectionAndNumber(section, result.ns);
    const int ew = competition_.MakeSectionAndNumber(section, result.ew);
    const int session = results_.CurrentSession();
    const int box = competition_.BoxPlayedBy(ns, false, session);
    BoardPtr entry = results_.Board(result.board, box, session, false);
    if (!entry)
        entry = results_.NewBoard(result.board, box, session, false);
    cBoard& board = BoardOf(*entry);
    // A line that would give a pair a second result is not stored: the report names the
    // lines it clashes with.
    const QString clash = board.ClashReport(ns, ew, 0, 0);
    const QString clashNamed = clash.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + clash;
    qint32 outcome = boardcode::kStored;
    if (score == nsscore::kAwarded) {
        const std::array<qint16, 4> averages{award::kAverage, award::kAverage, award::kAverage, award::kAverage};
        outcome = board.AddScore(ns, ew, score, contract, averages, false, 0, 0, 0, kLeadNoChange);
    } else {
        outcome = board.AddScore(ns, ew, score, contract, {}, false, 0, 0, 0, result.lead, ClashAnswer::kRefuse,
                                 &marksNotStored);
    }
    if (outcome == kSeatmockNSPlayed)
        return QStringLiteral("NS pair ") + competition_.CompetitorIDString(ns, false, 2, QString())
               + QStringLiteral(" has already played this board") + clashNamed;
    if (outcome == kSeatmockEWPlayed)
        return QStringLiteral("EW pair ") + competition_.CompetitorIDString(ew, true, 2, QString())
               + QStringLiteral(" has already played this board") + clashNamed;
    if (outcome == boardcode::kSamePair)
        return QStringLiteral("Same pair number for NS and EW");
    return {};
}

}  // namespace qm
