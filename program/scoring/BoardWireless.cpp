// A board keeps the connected wireless database in step with its results: a result
// stored in the program goes into the database as already read, at the table where
// the movement has its North-South competitor play the board.

#include "platform/Error.h"
#include "program/competition/Competition.h"
#include "program/foundation/ScoreCodes.h"
#include "program/scoring/Board.h"
#include "program/scoring/Contract.h"
#include "program/scoring/ScoreLine.h"
#include "program/scoring/ScoringNeighbours.h"

namespace qm {

namespace {

const QString kBoardWirelessSource = QStringLiteral("cBoard");
constexpr qint16 kBoardWirelessDirectorScore = -111;

// The award text of a line: the seats' codes joined by "/" (two in a pairs event,
// four in an individual); "TD" when some code has no wireless form.
QString BoardWirelessAwardText(std::span<const qint16> awards, bool individual)
{
    QList<int> seats{0, 1};
    if (individual) {
        if (awards.size() >= 4)
            seats << 2 << 3;
        else
            seats << 0 << 1;
    }
    QStringList codes;
    try {
        for (const int seat : std::as_const(seats)) {
            if (seat >= static_cast<int>(awards.size()))
                throw Error(kUserError, kBoardWirelessSource, QStringLiteral("Award not handled by wireless"));
            codes << cBoard::WirelessAwardCode(awards[static_cast<std::size_t>(seat)]);
        }
    } catch (const Error&) {
        return QStringLiteral("TD");
    }
    return u'A' + codes.join(u'/');
}

}  // namespace

QString cBoard::WirelessAwardCode(qint16 code)
{
    switch (code) {
    case award::kPercentZero + 40:
    case award::kAverageMinus:
        return QStringLiteral("A-");
    case award::kPercentZero + 50:
    case award::kAverage:
        return QStringLiteral("A");
    case award::kPercentZero + 60:
    case award::kAveragePlus:
        return QStringLiteral("A+");
    default:
        throw Error(kUserError, kBoardWirelessSource, QStringLiteral("Award not handled by wireless"));
    }
}

qint32 cBoard::AddScoreInformingWirelessSystem(int ns, int ew, qint16 nsScore, const QString& contractEtc,
                                               std::span<const qint16> awards, bool replaceDuplicates, int south,
                                               int west, qint32 orderOfPlay, const QString& leadCard)
{
    const qint32 code =
        AddScore(ns, ew, nsScore, contractEtc, awards, replaceDuplicates, south, west, orderOfPlay, leadCard);
    // A result the board ignored or refused must not replace the table's own.
    if (code != boardcode::kStored)
        return code;
    // The marker that keeps a line's lead is no lead: the database gets the lead the
    // line holds.
    const QString lead = leadCard == kLeadNoChange ? FindScoreObject(ns, ew, south, west)->LeadCard : leadCard;
    MakeSureScoreIsInBws(ns, ew, nsScore, contractEtc, awards, lead);
    return code;
}

void cBoard::MakeSureAllScoresInBws()
{
    for (const ScoreLinePtr& line : lines_) {
        const std::array<qint16, 4> awards = line->getAwardArray();
        MakeSureScoreIsInBws(line->NS(), line->EW, line->NSScore(), line->ContractEtc, awards, line->LeadCard);
    }
}

void cBoard::MakeSureScoreIsInBws(int ns, int ew, qint16 nsScore, const QString& contractEtc,
                                  std::span<const qint16> awards, const QString& leadCard)
{
    WirelessResultLink* link = env_->desk ? env_->desk->WirelessResults() : nullptr;
    const cCompetition* competition = env_->competition;
    if (!link || !competition || SessionNo < competition->NumberOfSessions())
        return;
    try {
        WirelessResult r;
        int nsWithin = 0;
        competition->SplitOutSectionAndNumber(ns, SessionNo, r.section, nsWithin);
        const MovementQueries* movement = competition->GetMovement(r.section, SessionNo).get();
        if (!movement)
            return;
        r.table = movement->FindWhereBoardWasPlayed(boardNo, SessionNo, ns, r.round);
        if (r.table == 0)
            return;
        r.session = SessionNo;
        r.board = boardNo;
        r.ns = nsWithin;
        r.ew = competition->CompetitorNumberFromSectionAndNumber(ew);
        r.lead = leadCard;
        if (nsScore == kBoardWirelessDirectorScore) {
            r.contract = QStringLiteral("TD");
        } else if (nsScore == nsscore::kNotPlayed || nsScore == nsscore::kNotPlayedToo) {
            r.contract = QStringLiteral("N");
        } else if (nsScore == nsscore::kAwarded) {
            r.contract = BoardWirelessAwardText(awards, competition->Individual());
        } else if (nsScore == kDeleteRequest) {
            r.contract = QStringLiteral("E");  // erased, so reprocessing cannot bring it back
        } else {
            cContract contract;
            contract.SetScoreAsString(contractEtc);
            if (contract.ParsedOK()) {
                r.contract = contract.Contract();
                const int over = contract.TricksMade() - contract.TricksRequired();
                r.result = over == 0 ? QStringLiteral("=")
                                     : (over > 0 ? QStringLiteral("+%1") : QStringLiteral("%1")).arg(over);
                r.declarerSeat = contract.Declarer();
                r.declarerPair = contract.DeclarerSitsNS() ? r.ns : r.ew;
            }
        }
        link->SendProcessedResult(r);
    } catch (const Error& e) {
        env_->TraceLine(QStringLiteral("Error trying to make sure score is in Bws: ") + e.description());
    }
}

}  // namespace qm
