/*
 * Holds the score lines of one board in one box and session, and stores, replaces, merges,
 * deletes, sorts, counts and archives them. A new result enters through AddScore, which compares
 * its competitors with the held lines and then adds a line, replaces one, refuses or asks; lines
 * from a results file enter through Recover and AddScoreLine instead. Positions handed to callers
 * count from 1 and hold good until the next sort or deletion. TimesPlayed keeps its count between
 * calls, so code that changes the lines has to call ForgetTimesPlayed. Score changes also clear
 * the scored or published state and tell the window that the file has changed.
 */
#include "program/scoring/Board.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/CompetitorMap.h"
#include "program/competition/Result.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Keys.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/scoring/BoardIndex.h"
#include "program/scoring/ExpectedResult.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <new>
#include <optional>
#include <tuple>

namespace qm {

namespace {

const QString kBoardSource = QStringLiteral("cBoard");

// Competitor numbers are 16-bit on a line: one beyond that range is refused before
// anything is stored rather than cut down to some other competitor's number.
void RequireCompetitorNumbers(std::initializer_list<int> numbers)
{
    // The converted value is dropped: ToInt16 is called for its range check, so 40000 is refused
    // here and the plain casts in SetPlayers have nothing to cut off.
    for (int number : numbers)
        ToInt16(number, kBoardSource);
}

// The order of play after the highest one on the board; a damaged file can hold the
// largest order there is, and there is none after it.
qint32 NextOrderOfPlay(qint32 highestOrder)
{
    // The test comes before the sum because adding one to the largest value would overflow a
    // signed integer. An empty board passes 0 in, so its first line gets order 1.
    if (highestOrder >= std::numeric_limits<qint32>::max())
        throw Error::Overflow(kBoardSource);
    return highestOrder + 1;
}

QString AwardsTrace(std::span<const qint16> awards)
{
    QStringList codes;
    for (qint16 code : awards)
        codes << QString::number(code);
    return codes.join(QLatin1Char(','));
}

// "a", "a and b", "a, b and c".
QString JoinedWithAnd(const QStringList& items)
{
    // An empty list has no last item to take, and a single one needs no "and", so both leave here:
    // nothing gives an empty text and one item gives itself.
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

}  // namespace

// The environment is kept by address and not copied, so it has to outlive the board.
cBoard::cBoard(const ScoringEnv& env, qint16 board, qint16 box, qint16 session)
    : boardNo(board), SessionNo(session), boxNo(box), env_(&env)
{}

bool cBoard::Individual() const
{
    return env_->competition->Individual();
}

void cBoard::TraceLine(const QString& text) const
{
    env_->TraceLine(text);
}

void cBoard::Changed() const
{
    if (env_->window)
        env_->window->SetFileChanged();
}

// The key is made from the seats the line holds at this moment. AddScore therefore asks for it
// after the seats are set, and DeleteScore before the line is erased.
QString cBoard::ExpectedKey(const cScoreLine& line) const
{
    return cExpectedResult::MakeKey(boardNo, line.NS(), line.EW, env_->results->Mitchell(), Individual(),
                                    line.SouthPlayer, line.WestPlayer);
}

// ---- Adding and changing results ---------------------------------------------

qint32 cBoard::CheckCompetitorNumbers(int ns, int ew, int south, int west) const
{
    // A forced Mitchell skips the comparisons, so 3 North-South against 3 East-West passes there.
    if (env_->competition->ForcedMitchell())
        return boardcode::kStored;
    // The four seats of an individual give 10 when North's number turns up again, 11 when South's
    // does and 12 when East and West are the same: North 5, East 7, South 5, West 8 gives 10. The
    // tests leave out numbers below 1, so two unfilled seats at 0 do not count as a repeat.
    if (Individual()) {
        if (ns > 0 && (ns == south || ns == ew || ns == west))
            return 10;
        if (south > 0 && (south == ew || south == west))
            return 11;
        if (ew >= 1 && ew == west)
            return 12;
        return boardcode::kStored;
    }
    if (ns > 0 && ns == ew)
        return boardcode::kSamePair;
    return boardcode::kStored;
}

void cBoard::SetPlayers(cScoreLine& line, int ns, int ew, int south, int west) const
{
    // The casts would cut a large number down without a word, so callers check the range first, as
    // AddScore and ReplaceScoreLineNo do with RequireCompetitorNumbers.
    line.SetNS(static_cast<qint16>(ns));
    line.EW = static_cast<qint16>(ew);
    // Outside an individual the South and West fields are left as they stand, whatever the caller
    // passed.
    if (Individual()) {
        line.SouthPlayer = static_cast<qint16>(south);
        line.WestPlayer = static_cast<qint16>(west);
    }
    // A line may now name a competitor the pools have not seen: without one its
    // result would not reach any score card.
    MakeSureCompetitorsExist(line);
}

void cBoard::MakeSureCompetitorsExist(const cScoreLine& line) const
{
    cResult& results = *env_->results;
    // Asked for every seat of every line read: the lookup without a share answers
    // when the competitor is there.
    const auto makeSure = [&results](int number, bool ew) {
        // Zero stands for an unfilled seat, and no competitor is made for it.
        if (number != 0 && !results.FindCompetitor(number, ew))
            results.MakeSureCompetitorExists(number, ew);
    };
    makeSure(line.NS(), false);
    makeSure(line.EW, true);
    if (Individual()) {
        makeSure(line.SouthPlayer, false);
        makeSure(line.WestPlayer, true);
    }
}

// Stores one result, or removes it when nsScore is kDeleteRequest, and returns kStored or a code
// that says why the board was left as it was. Having no line in common leads to a new line, a line
// of the same competitors is replaced or kept according to replaceDuplicates, and a partial
// overlap goes to ReplaceSharingLines if the caller allows it. Numbers outside 16 bits throw
// instead of returning a code.
qint32 cBoard::AddScore(int ns, int ew, qint16 nsScore, const QString& contractEtc, std::span<const qint16> awards,
                        bool replaceDuplicates, int south, int west, qint32 orderOfPlay, const QString& leadCard,
                        ClashAnswer onClash, QStringList* marksNotStored)
{
    if (env_->trace) {
        // One pass over the pattern: the contract's own text is never taken for a place
        // holder.
        QString details =
            QStringLiteral("cBoard::AddScore board %1 N=%2, E=%3, S=%4, W=%5, Contract: %6 (%7).")
                .arg(QString::number(boardNo), QString::number(ns), QString::number(ew), QString::number(south),
                     QString::number(west), contractEtc, QString::number(nsScore));
        if (awards.size() > 1)
            details += QStringLiteral(" Awards [") + AwardsTrace(awards) + QLatin1Char(']');
        details += QStringLiteral(", Lead=[") + leadCard + QLatin1Char(']');
        TraceLine(details);
    }
    RequireCompetitorNumbers({ns, ew, south, west});

    // Success is tested as zero, so kStored must stay zero for good numbers to get past this line.
    if (const qint32 code = CheckCompetitorNumbers(ns, ew, south, west))
        return code;

    // A line of the same competitors (seat for seat, or the pairs turned round) is this
    // result's own: it is replaced wherever it stands. Otherwise every line sharing one
    // of them would give that competitor a second result on the board.
    qint32 highestOrder = 0;
    int matched = -1;
    // Holds the first partial overlap met. The search still goes on to the end, since a line of
    // the same competitors further down takes precedence over it.
    int relationCode = relation::kNoneInCommon;
    const LineSeating seating = cScoreLine::SeatingOf(*env_);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int code = lines_[i]->ComparePlayers(ns, ew, south, west, true, seating);
        if (code == relation::kSameTable || code == relation::kSwapped) {
            matched = static_cast<int>(i);
            relationCode = code;
            break;
        }
        if (relationCode == relation::kNoneInCommon)
            relationCode = code;
        // The early exit above can leave this short, which does no harm: the highest order is used
        // just for a new line, and then the loop has seen the whole board.
        highestOrder = std::max(highestOrder, lines_[i]->OrderOfPlay);
    }

    if (matched < 0 && relationCode == relation::kNoneInCommon) {
        // With replacement on, the wanted end is a board without this result, which it already is,
        // so that counts as stored. Without it the caller learns that there was no such line.
        if (nsScore == kDeleteRequest) {
            TraceLine(QStringLiteral("cBoard::AddScore deleting non existent result"));
            return replaceDuplicates ? boardcode::kStored : boardcode::kNoLine;
        }
        auto line = std::make_shared<cScoreLine>(*env_);
        line->SessionNo = SessionNo;
        line->IsNew = false;
        // An order given by the caller is kept, otherwise the line goes after the highest: held
        // orders 1, 2 and 5 give 6. This is worked out before the line joins the board, so an
        // overflow throws with the lines untouched.
        line->OrderOfPlay = orderOfPlay >= 1 ? orderOfPlay : NextOrderOfPlay(highestOrder);
        SetPlayers(*line, ns, ew, south, west);
        // The line must be on the board before it is scored, because ResetPlayersAndScore ends by
        // sorting. The local pointer still reaches it wherever the sort puts it.
        lines_.push_back(line);
        TraceLine(QStringLiteral("cBoard::AddScore Adding in the score. "));
        ResetPlayersAndScore(*line, ns, ew, south, west, nsScore, contractEtc, awards, leadCard, onClash,
                             marksNotStored);
        TraceLine(QStringLiteral("cBoard::AddScore Returned OK from ResetPlayersAndScore"));
        TraceLine(QStringLiteral("cBoard::AddScore Removing from expected results"));
        // Both the desk and its list may be absent. The key comes from the seats just stored, so
        // this has to follow SetPlayers.
        if (ExpectedResults* expected = env_->desk ? env_->desk->ExpectedResultList() : nullptr)
            expected->MarkReceived(SessionNo, ExpectedKey(*line), true);
        TraceLine(QStringLiteral("cBoard::AddScore returning ok"));
        return boardcode::kStored;
    }

    if (matched >= 0) {
        // A copy of the pointer and not a reference to its slot, because the sort can put another
        // line in that slot.
        const ScoreLinePtr line = lines_[static_cast<size_t>(matched)];
        if (nsScore == kDeleteRequest) {
            TraceLine(QStringLiteral("cBoard::AddScore Deleting score line"));
            // The index found above counts from 0 and DeleteScore counts from 1.
            DeleteScore(matched + 1);
            return boardcode::kStored;
        }
        if (!replaceDuplicates) {
            TraceLine(QStringLiteral("cBoard::AddScore Ignoring duplicate result"));
            return boardcode::kDuplicateIgnored;
        }
        TraceLine(QStringLiteral("cBoard::AddScore Replacing existing score line"));
        // Pairs the other way round take their seats first, and the line its place in
        // the board's order by them, as a new line of theirs would.
        if (relationCode == relation::kSwapped)
            ResetPlayersAndScore(*line, ns, ew, south, west, nsScore, contractEtc, awards, leadCard, onClash,
                                 marksNotStored);
        else
            SetLineScore(*line, nsScore, contractEtc, awards, leadCard, onClash, marksNotStored);
        return boardcode::kStored;
    }

    TraceLine(QStringLiteral("cBoard::AddScore Result matched on some competitors only"));
    // A delete request needs a line of the same competitors, so one that merely shares a
    // competitor is left alone. The code returned tells the caller which kind of overlap was met
    // first.
    if (nsScore == kDeleteRequest || !replaceDuplicates || onClash == ClashAnswer::kRefuse)
        return relationCode;
    return ReplaceSharingLines(ns, ew, south, west, nsScore, contractEtc, awards, leadCard);
}

qint32 cBoard::ReplaceSharingLines(int ns, int ew, int south, int west, qint16 nsScore, const QString& contractEtc,
                                   std::span<const qint16> awards, const QString& leadCard)
{
    // The lines are gathered as pointers because their positions shift with the deletions further
    // down.
    std::vector<ScoreLinePtr> sharing;
    for (int position : LinesSharingCompetitors(ns, ew, south, west))
        sharing.push_back(lines_[static_cast<size_t>(position - 1)]);
    const auto numbers = [](int number, bool) { return QString::number(number); };
    QString question;
    if (sharing.size() == 1) {
        question = QStringLiteral("Replace result of %1?").arg(LineText(*sharing.front(), numbers));
    } else {
        QStringList named;
        for (const ScoreLinePtr& line : sharing)
            named << LineText(*line, numbers);
        // With 3 v. 5 and 7 v. 8 held and 3 v. 8 coming in, this asks "Replace the results of 3 v.
        // 5 and 7 v. 8 with 3 v. 8?".
        question = QStringLiteral("Replace the results of %1 with %2?")
                       .arg(JoinedWithAnd(named), CompetitorsText(ns, ew, south, west, numbers));
    }
    // Where there is no one to ask, the answer counts as No and the held results stay.
    const MsgAnswer answer = env_->prompter ? env_->prompter->ask(QStringLiteral("Replace result?"), question,
                                                                  MsgIcon::Question, MsgButtons::YesNo, 2)
                                            : MsgAnswer::No;
    if (answer != MsgAnswer::Yes)
        return boardcode::kReplaceDeclined;
    // The first of them takes the result (and keeps its place in the order of play);
    // the others go, so that no competitor is left with a second line.
    for (size_t i = 1; i < sharing.size(); ++i)
        DeleteScore(FindScoreObjectIndex(sharing[i].get()));
    ResetPlayersAndScore(*sharing.front(), ns, ew, south, west, nsScore, contractEtc, awards, leadCard);
    return boardcode::kStored;
}

std::vector<int> cBoard::LinesSharingCompetitors(int ns, int ew, int south, int west) const
{
    // Gives positions from 1, in board order, of lines that overlap in part. Lines of the same
    // table or with the pairs turned round are left out, because AddScore treats those as the
    // result's own and not as a clash.
    std::vector<int> sharing;
    const LineSeating seating = cScoreLine::SeatingOf(*env_);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int code = lines_[i]->ComparePlayers(ns, ew, south, west, true, seating);
        if (code != relation::kNoneInCommon && code != relation::kSameTable && code != relation::kSwapped)
            sharing.push_back(static_cast<int>(i) + 1);
    }
    return sharing;
}

QString cBoard::CompetitorsText(int ns, int ew, int south, int west,
                                const std::function<QString(int, bool)>& name) const
{
    // The callback gets a number and a flag that is true for the East-West side, so bare numbers
    // and full identities share one layout. North 1, South 2, East 3 and West 4 give "1&2 v. 3&4";
    // a pairs line gives "1 v. 3".
    if (Individual())
        return name(ns, false) + QLatin1Char('&') + name(south, false) + QStringLiteral(" v. ") + name(ew, true)
               + QLatin1Char('&') + name(west, true);
    return name(ns, false) + QStringLiteral(" v. ") + name(ew, true);
}

QString cBoard::LineText(const cScoreLine& line, const std::function<QString(int, bool)>& name) const
{
    return CompetitorsText(line.NS(), line.EW, line.SouthPlayer, line.WestPlayer, name);
}

std::function<QString(int, bool)> cBoard::IdentityText() const
{
    // The pointer is captured and not the board, so the function returned depends on the
    // competition staying alive but not on this board.
    const cCompetition* competition = env_->competition;
    return [competition](int number, bool isEW) { return competition->CompetitorIDString(number, isEW, 0, QString()); };
}

QString cBoard::ClashReport(int ns, int ew, int south, int west) const
{
    // An empty text means no clash, and Recover uses it as that test. It describes the lines as
    // they stand now, so it has to be asked for before they change.
    const std::vector<int> sharing = LinesSharingCompetitors(ns, ew, south, west);
    if (sharing.empty())
        return {};
    const auto identity = IdentityText();
    QStringList named;
    for (int position : sharing)
        named << LineText(*lines_[static_cast<size_t>(position - 1)], identity);
    return QStringLiteral("Result of %1 on board %2 clashes with the %3 of %4 and has not been stored")
        .arg(CompetitorsText(ns, ew, south, west, identity), BoardDisplayString(),
             sharing.size() == 1 ? QStringLiteral("result") : QStringLiteral("results"), JoinedWithAnd(named));
}

QString cBoard::RepeatReport(int ns, int ew, int south, int west, const QString& given) const
{
    // A line of the same pairs turned round counts as a repeat too. With no line of these
    // competitors there is nothing repeated and the text is empty.
    const int own = OwnLine(ns, ew, south, west);
    if (own < 1)
        return {};
    const auto identity = IdentityText();
    return QStringLiteral(
               "Result of %1 on board %2 (%3) repeats the board's result of %4 and has not been stored: "
               "the first is kept")
        .arg(CompetitorsText(ns, ew, south, west, identity), BoardDisplayString(), given,
             LineText(*lines_[static_cast<size_t>(own - 1)], identity));
}

// Tells whether the board already has this very result with each number in the same seat. The same
// pairs turned round give false, since storing them would change the seats.
bool cBoard::HoldsScore(int ns, int ew, qint16 nsScore, const QString& contractEtc, std::span<const qint16> awards,
                        int south, int west, const QString& leadCard) const
{
    // A delete request is not a score to hold, and kNotPlayedToo also marks the other boards of
    // the round, so neither can be answered from this board's line.
    if (nsScore == kDeleteRequest || nsScore == nsscore::kNotPlayedToo)
        return false;
    for (const ScoreLinePtr& line : lines_) {
        if (line->NS() != ns || line->EW != ew || line->SouthPlayer != south || line->WestPlayer != west)
            continue;
        // A line flagged as deleted counts as different even with the same score, because storing
        // the score again would clear that flag.
        if (line->NSScore() != nsScore || line->ContractEtc != contractEtc || line->DeletedFromBridgemate)
            return false;
        if (nsScore == nsscore::kAwarded) {
            // Just the seats covered by the given awards are compared: two codes with four seats
            // check seats 1 and 2. The lead is not looked at here, since SetLineScore clears it on
            // an awarded line.
            for (int seat = 1; seat <= env_->MaxSeatNo() && static_cast<size_t>(seat) <= awards.size(); ++seat)
                if (line->Award(seat) != awards[static_cast<size_t>(seat - 1)])
                    return false;
            return true;
        }
        // kLeadNoChange asks for no particular lead, so whatever lead is held will do.
        return leadCard == kLeadNoChange || line->LeadCard == leadCard;
    }
    return false;
}

void cBoard::ResetPlayersAndScore(cScoreLine& line, int ns, int ew, int south, int west, qint16 nsScore,
                                  const QString& contractEtc, std::span<const qint16> awards, const QString& leadCard,
                                  ClashAnswer onClash, QStringList* marksNotStored)
{
    // The order matters: SetLineScore may mark the round's other boards from the seats of this
    // line, and the sort places it by its section, order of play or North-South number.
    SetPlayers(line, ns, ew, south, west);
    SetLineScore(line, nsScore, contractEtc, awards, leadCard, onClash, marksNotStored);
    SortScores(env_->results->SortOrder());
}

// Writes score, awards, contract and lead to a line whose seats are already set. The changed flag
// gathers real differences, so each comparison has to come before its own write.
void cBoard::SetLineScore(cScoreLine& line, qint16 nsScore, const QString& contractEtc, std::span<const qint16> awards,
                          const QString& leadCard, ClashAnswer onClash, QStringList* marksNotStored)
{
    // A new score can alter whether the line counts as played, so the kept count goes before
    // anything is written.
    ForgetTimesPlayed();
    line.DeletedFromBridgemate = false;
    bool changed = false;
    if (leadCard != kLeadNoChange && leadCard != line.LeadCard) {
        line.LeadCard = leadCard;
        changed = true;
    }
    if (nsScore == nsscore::kAwarded) {
        changed = changed || line.NSScore() != nsscore::kAwarded;
        line.SetNSScore(nsscore::kAwarded);
        // Seats beyond the given awards keep the codes they had: two awards with four seats write
        // seats 1 and 2.
        for (int seat = 1; seat <= env_->MaxSeatNo(); ++seat) {
            if (static_cast<size_t>(seat) > awards.size())
                break;
            const qint16 code = awards[static_cast<size_t>(seat - 1)];
            changed = changed || line.Award(seat) != code;
            line.SetAward(seat, code);
        }
        // This comes after the lead was stored above, so an awarded line ends with no lead card
        // even if the caller passed one.
        line.LeadCard.clear();
    } else if (nsScore == nsscore::kNotPlayedToo) {
        // A line that already reads as not played keeps its score, so giving the mark again is not
        // by itself a change.
        if (line.NSScore() != nsscore::kNotPlayed) {
            line.SetNSScore(nsScore);
            changed = true;
            line.LeadCard.clear();
        }
    } else {
        changed = changed || line.NSScore() != nsScore;
        line.SetNSScore(nsScore);
    }
    if (line.ContractEtc != contractEtc) {
        line.ContractEtc = contractEtc;
        changed = true;
    }
    // The other boards are given kNotPlayed and not kNotPlayedToo. Their own SetLineScore
    // therefore does not come back here, and the marking stops after one pass over the round.
    if (nsScore == nsscore::kNotPlayedToo)
        MarkRoundUnplayed(line, {}, onClash, marksNotStored);

    // Storing a score asks for the board to be scored again even when the same values came in,
    // while the published state falls just when something differed.
    scored_ = false;
    if (changed)
        published_ = false;
    if (env_->trickpost)
        env_->trickpost->SetCompetitionStateChanged();
    Changed();
}

cBoardRange cBoard::RoundRange(int ns) const
{
    // The round is looked up through the section of the North-South number, so that number has to
    // be a seated competitor's.
    const cCompetition& competition = *env_->competition;
    return competition.BoardRangeInfo(competition.GetPlayersSection(ns, SessionNo), SessionNo, boardNo, boxNo);
}

int cBoard::OwnLine(int ns, int ew, int south, int west) const
{
    // Counts from 1 and gives 0 for no such line, so callers test for less than 1 before they take
    // one off to index the list.
    for (size_t i = 0; i < lines_.size(); ++i) {
        const int relation = lines_[i]->ComparePlayers(ns, ew, south, west, true);
        if (relation == relation::kSameTable || relation == relation::kSwapped)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

bool cBoard::HoldsPlayedResult(int ns, int ew, int south, int west) const
{
    // False covers two cases: no line for these competitors, and a line that is marked as not
    // played.
    const int own = OwnLine(ns, ew, south, west);
    return own >= 1 && !IsNotPlayedScore(lines_[static_cast<size_t>(own - 1)]->NSScore());
}

std::vector<int> cBoard::RoundBoardsWithResults(int ns, int ew, int south, int west) const
{
    std::vector<int> boards;
    const cBoardRange range = RoundRange(ns);
    for (int b = range.LowBoardNo; b <= range.HighBoardNo; ++b) {
        // Looks at the other boards of the round. A board that cannot be found there holds no
        // result and is passed over.
        const cBoard* other = b == boardNo || b < 1 ? nullptr : BoardIn(*env_->results, b, boxNo, SessionNo, false);
        if (other && other->HoldsPlayedResult(ns, ew, south, west))
            boards.push_back(b);
    }
    return boards;
}

QString cBoard::PlayedResultKept(int ns, int ew, int south, int west) const
{
    return QStringLiteral("board %1 holds a played result for %2: not marked Not Played")
        .arg(BoardDisplayString(), CompetitorsText(ns, ew, south, west, IdentityText()));
}

void cBoard::MarkRoundUnplayed(const cScoreLine& line, std::span<const int> keptBoards, ClashAnswer onClash,
                               QStringList* marksNotStored)
{
    const cBoardRange range = RoundRange(line.NS());
    const std::array<qint16, 4> notPlayed{award::kDidNotPlay, award::kDidNotPlay, award::kDidNotPlay,
                                          award::kDidNotPlay};
    const int ns = line.NS(), ew = line.EW, south = line.SouthPlayer, west = line.WestPlayer;
    for (int b = range.LowBoardNo; b <= range.HighBoardNo; ++b) {
        // For a round of boards 4 to 6, with this board 5 and board 6 in keptBoards, board 4 alone
        // is marked. Numbers below 1 are no boards.
        if (b == boardNo || b < 1 || std::find(keptBoards.begin(), keptBoards.end(), b) != keptBoards.end())
            continue;
        cBoard& other = NewBoardIn(*env_->results, b, boxNo, SessionNo);
        // A road that cannot ask never replaces a played result with the mark: the
        // board keeps it, and the road names it.
        if (onClash == ClashAnswer::kRefuse && other.HoldsPlayedResult(ns, ew, south, west)) {
            if (marksNotStored)
                marksNotStored->append(other.PlayedResultKept(ns, ew, south, west));
            continue;
        }
        // Worded before the attempt, from the lines as they stand, and used if AddScore then
        // declines. Replacement is on in that call, so an existing line of these competitors takes
        // the mark, and kLeadNoChange passes no new lead.
        const QString clash = other.ClashReport(ns, ew, south, west);
        const qint32 code = other.AddScore(ns, ew, nsscore::kNotPlayed, QStringLiteral("Not Played"), notPlayed, true,
                                           south, west, 0, kLeadNoChange, onClash);
        if (code != boardcode::kStored && onClash == ClashAnswer::kRefuse && marksNotStored && !clash.isEmpty())
            marksNotStored->append(clash);
    }
}

qint32 cBoard::ReplaceScoreLineNo(int scoreLineNo, int newNS, int newEW, qint16 nsScore, const QString& contractEtc,
                                  std::span<const qint16> awards, int newSouth, int newWest, const QString& leadCard)
{
    if (scoreLineNo < 1 || scoreLineNo > ScoreLines())
        return boardcode::kNoLine;
    // The range and repeat checks, like the overlap check below, run before the line is touched,
    // so a refused change leaves it as it was.
    RequireCompetitorNumbers({newNS, newEW, newSouth, newWest});
    if (const qint32 code = CheckCompetitorNumbers(newNS, newEW, newSouth, newWest))
        return code;
    const ScoreLinePtr line = lines_[static_cast<size_t>(scoreLineNo - 1)];
    // The line being rewritten is left out, or its own present numbers would block the change. An
    // overlap with another line, even of the same table, refuses it: nothing is asked and no other
    // line is replaced, unlike in AddScore.
    for (const ScoreLinePtr& other : lines_) {
        if (other == line)
            continue;
        const int code = other->ComparePlayers(newNS, newEW, newSouth, newWest, true);
        if (code != relation::kNoneInCommon)
            return code;
    }
    ResetPlayersAndScore(*line, newNS, newEW, newSouth, newWest, nsScore, contractEtc, awards, leadCard);
    return boardcode::kStored;
}

// Gives false for a position that is not on the board. The lines after the deleted one move down
// by one, so a loop that deletes must look at the same position again.
bool cBoard::DeleteScore(int scoreLineNo)
{
    if (scoreLineNo < 1 || scoreLineNo > ScoreLines())
        return false;
    const auto it = lines_.begin() + (scoreLineNo - 1);
    // Taken while the line is still there, because the iterator is of no use after the erase.
    const QString key = ExpectedKey(**it);
    ForgetTimesPlayed();
    lines_.erase(it);
    if (env_->trickpost)
        env_->trickpost->SetCompetitionStateChanged();
    // The result counts as not received again, which undoes the mark AddScore set under the same
    // key.
    if (ExpectedResults* expected = env_->desk ? env_->desk->ExpectedResultList() : nullptr)
        expected->MarkReceived(SessionNo, key, false);
    published_ = false;
    Changed();
    return true;
}

bool cBoard::DeleteScoreFor(int number, bool isEW)
{
    // Stops at the first line that has the competitor: the erase changes the list being walked,
    // and further lines would need another call.
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i]->Contains(number, isEW))
            return DeleteScore(static_cast<int>(i) + 1);
    return false;
}

void cBoard::MoveScoreLine(int scoreLineNo, bool moveUp)
{
    const int sortOrder = env_->results->SortOrder();
    // Order 1 is the one order that sorts by OrderOfPlay, so in another order the exchange would
    // not show.
    if (sortOrder != 1 || scoreLineNo < 1 || scoreLineNo > ScoreLines())
        return;
    const int other = moveUp ? scoreLineNo + 1 : scoreLineNo - 1;
    if (other < 1 || other > ScoreLines())
        return;
    // The order numbers are exchanged and the sort then moves the lines. As it puts the section
    // first, a line cannot cross into another section's group this way.
    std::swap(lines_[static_cast<size_t>(scoreLineNo - 1)]->OrderOfPlay,
              lines_[static_cast<size_t>(other - 1)]->OrderOfPlay);
    Changed();
    SortScores(sortOrder);
}

void cBoard::SortScores(int requiredOrder)
{
    if (lines_.size() < 2)
        return;
    // Section comes first and order of play second, so order 5 in section 1 stands before order 1
    // in section 2. A value other than 1 sorts by North-South number. Both sorts are stable, so
    // equal lines keep their present sequence.
    if (requiredOrder == 1) {
        std::stable_sort(lines_.begin(), lines_.end(), [](const ScoreLinePtr& a, const ScoreLinePtr& b) {
            const int sa = a->Section(), sb = b->Section();
            return sa != sb ? sa < sb : a->OrderOfPlay < b->OrderOfPlay;
        });
    } else {
        std::stable_sort(lines_.begin(), lines_.end(),
                         [](const ScoreLinePtr& a, const ScoreLinePtr& b) { return a->NS() < b->NS(); });
    }
}

// ---- Lookups -------------------------------------------------------------------

ScoreLinePtr cBoard::ScoreLine(int scoreLineNo) const
{
    // Gives null for a position that is not on the board, which the seat lookups below turn into
    // 0.
    if (scoreLineNo < 1 || scoreLineNo > ScoreLines())
        return nullptr;
    return lines_[static_cast<size_t>(scoreLineNo - 1)];
}

int cBoard::NSPair(int scoreLineNo) const
{
    const ScoreLinePtr line = ScoreLine(scoreLineNo);
    return line ? line->NS() : 0;
}

int cBoard::EWPair(int scoreLineNo) const
{
    const ScoreLinePtr line = ScoreLine(scoreLineNo);
    return line ? line->EW : 0;
}

int cBoard::SouthPlayer(int scoreLineNo) const
{
    const ScoreLinePtr line = ScoreLine(scoreLineNo);
    // Outside an individual this gives 0 whatever the field holds, since SetPlayers does not write
    // it there.
    return line && Individual() ? line->SouthPlayer : 0;
}

int cBoard::WestPlayer(int scoreLineNo) const
{
    const ScoreLinePtr line = ScoreLine(scoreLineNo);
    return line && Individual() ? line->WestPlayer : 0;
}

int cBoard::ScoreLineContaining(int number, bool isEW) const
{
    // Unfilled seats hold 0, so a search for 0 could stop at a line that names no such competitor.
    if (number < 1)
        return 0;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i]->Contains(number, isEW))
            return static_cast<int>(i) + 1;
    return 0;
}

std::optional<std::pair<int, int>> cBoard::LineNamingNegativeNumber() const
{
    const bool individual = Individual();
    for (size_t i = 0; i < lines_.size(); ++i) {
        const cScoreLine& line = *lines_[i];
        int lowest = std::min<int>(line.NS(), line.EW);
        if (individual)
            lowest = std::min({lowest, int(line.SouthPlayer), int(line.WestPlayer)});
        if (lowest < 0)
            return std::pair{static_cast<int>(i) + 1, lowest};
    }
    return std::nullopt;
}

int cBoard::ScoreLines(int section) const
{
    // Section 0 asks for the whole board and needs no section lookup.
    if (section == 0)
        return static_cast<int>(lines_.size());
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [section](const ScoreLinePtr& l) { return l->Section() == section; }));
}

// The whole-board count is kept and a section's is counted on each call. A line changed through a
// pointer from ScoreLine leaves the kept count stale unless ForgetTimesPlayed is called, which the
// assertion catches where assertions are on.
int cBoard::TimesPlayed(int section) const
{
    if (section != 0)
        return CountTimesPlayed(section);
    if (!timesPlayed_)
        timesPlayed_ = CountTimesPlayed(0);
    Q_ASSERT_X(*timesPlayed_ == CountTimesPlayed(0), "cBoard::TimesPlayed", "a line changed behind its board");
    return *timesPlayed_;
}

int cBoard::CountTimesPlayed(int section) const
{
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [section](const ScoreLinePtr& l) {
        return l->ContainsResults() && l->IsInSection(section);
    }));
}

ScoreLinePtr cBoard::FindScoreObject(int ns, int ew, int south, int west) const
{
    // The result is not null: with no seat-for-seat match the caller gets a fresh line of this
    // session. That line is not added to the board, so what is written to it does not show here.
    for (const ScoreLinePtr& line : lines_)
        if (line->ComparePlayers(ns, ew, south, west, true) == relation::kSameTable)
            return line;
    auto line = std::make_shared<cScoreLine>(*env_);
    line->SessionNo = SessionNo;
    return line;
}

int cBoard::FindScoreObjectIndex(const cScoreLine* line) const
{
    // Finds the line by identity and not by its contents. No match gives -1 and not 0, and
    // DeleteScore turns down both.
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].get() == line)
            return static_cast<int>(i) + 1;
    return -1;
}

QString cBoard::GetLastContractEtc() const
{
    // Last means the highest position in the present sort, which need not be the result entered
    // last. Lines without a contract text are passed over.
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
        if (!(*it)->ContractEtc.isEmpty())
            return (*it)->ContractEtc;
    return QString();
}

cSectionsByBox::cSectionsByBox(const ScoringEnv& env, int session)
    : competition_(env.competition), session_(session), movementType_(env.competition->MovementType()),
      uniqueNumbers_(env.competition->UniqueNumbersAcrossSections())
{
    const cCompetition& competition = *env.competition;
    const int sections = competition.NumberOfSections(static_cast<qint16>(session));
    // Section s lands at index s - 1, and a section with no movement keeps its null entry so the
    // numbering stays in step. The pointers are not owned, so the movements must outlive this
    // object.
    for (int section = 1; section <= sections; ++section)
        movements_.push_back(competition.GetMovement(section, session).get());
}

const std::vector<cSectionsByBox::Entry>& cSectionsByBox::SectionsOf(int box) const
{
    // The box asked for last is tried first, then the boxes already worked out, and a new box asks
    // the movements. Treat the reference returned as good until a call for a new box, which may
    // move the list. The method is const but writes to its cache, so threads cannot share the
    // object without a lock.
    if (lastBox_ < boxes_.size() && boxes_[lastBox_].first == box)
        return boxes_[lastBox_].second;
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i].first == box) {
            lastBox_ = i;
            return boxes_[i].second;
        }
    std::vector<Entry> entries;
    for (size_t i = 0; i < movements_.size(); ++i)
        if (const MovementQueries* movement = movements_[i])
            if (const int highest = movement->HighestKnownBoard(box); highest >= 1)
                entries.push_back(Entry{static_cast<int>(i) + 1, movement, highest});
    boxes_.emplace_back(box, std::move(entries));
    lastBox_ = boxes_.size() - 1;
    return boxes_.back().second;
}

int cSectionsByBox::SectionOf(const cScoreLine& line) const
{
    // The answers kept here belong to one session, so a line of another session works out its own
    // section.
    if (line.SessionNo != session_)
        return line.Section();
    if (!uniqueNumbers_)
        return competition_->GetPlayersSection(line.NS(), session_);
    return UniqueNumberSection(line.NS());
}

int cSectionsByBox::UniqueNumberSection(int number) const
{
    // Numbers outside the range are asked for directly and not kept: a negative one cannot be an
    // index, and a huge one from a damaged file would blow up the table.
    if (number < 0 || number > competition_->MaxCompetitorNo())
        return competition_->GetPlayersSection(number, session_);
    const auto at = static_cast<size_t>(number);
    // The table grows as numbers come in: number 7 on an empty table makes eight entries, the new
    // ones 0.
    if (at >= uniqueSections_.size())
        uniqueSections_.resize(at + 1, 0);
    // Zero means not asked yet, so a number whose section really is 0 is looked up again at each
    // call.
    if (uniqueSections_[at] == 0)
        uniqueSections_[at] = static_cast<qint16>(competition_->GetPlayersSection(number, session_));
    return uniqueSections_[at];
}

bool cBoard::AllScoresPresent(int expectedScores) const
{
    const cCompetition& competition = *env_->competition;
    // Without a movement nothing says which results are due, so the caller's expected number
    // decides. This comes before the section lookup is built, which would be wasted work here.
    if (competition.MovementType() == MovementKind::kNone)
        return ScoreLines(env_->results->SectionFilter) >= expectedScores;
    // Its own session's movements expect its results, whichever session is current.
    return AllScoresPresent(expectedScores, cSectionsByBox(*env_, SessionNo));
}

bool cBoard::AllScoresPresent(int expectedScores, const cSectionsByBox& sections) const
{
    LinesBySection lines;
    CountLinesBySection(sections, lines);
    return AllScoresPresent(expectedScores, sections, lines.counts);
}

void cBoard::CountLinesBySection(const cSectionsByBox& sections, LinesBySection& lines) const
{
    const int count = sections.NumberOfSections();
    // Sections count from 1 and entry 0 stays unused, so three sections take four entries.
    const size_t size = static_cast<size_t>(count) + 1;
    // When the size fits, just the entries filled last time, listed in present, go back to zero: a
    // board with lines in 2 of 40 sections clears two numbers and not forty-one.
    if (lines.counts.size() == size)
        for (const int section : lines.present)
            lines.counts[static_cast<size_t>(section)] = 0;
    else
        lines.counts.assign(size, 0);
    lines.present.clear();
    for (const ScoreLinePtr& line : lines_) {
        const int section = sections.SectionOf(*line);
        // The comparison sees the count before it goes up, so a section is listed on its first
        // line and not again. Sections outside the range are tested first, since they have no
        // entry.
        if (section >= 1 && section <= count && lines.counts[static_cast<size_t>(section)]++ == 0)
            lines.present.push_back(section);
    }
}

bool cBoard::AllScoresPresent(int expectedScores, const cSectionsByBox& sections,
                              std::span<const int> linesBySection) const
{
    const cCompetition& competition = *env_->competition;
    const int filter = env_->results->SectionFilter;
    if (sections.MovementType() == MovementKind::kNone)
        return ScoreLines(filter) >= expectedScores;
    // A filter narrows the question to one section, so the counts by section are not used here.
    if (filter != 0)
        return AllScoresPresentInSection(ScoreLines(filter), competition.GetMovement(filter, sections.Session()).get());
    // Only a section whose movement holds this board in this box expects results on
    // it; any other section's lines can leave nothing missing.
    for (const cSectionsByBox::Entry& entry : sections.SectionsOf(boxNo)) {
        const auto section = static_cast<size_t>(entry.section);
        // Counts that do not reach as far as this section read as no lines.
        const int have = section < linesBySection.size() ? linesBySection[section] : 0;
        // Boards above the section's highest in this box are passed over before the movement is
        // asked how many scores it expects.
        if (boardNo <= entry.highestBoard && !AllScoresPresentInSection(have, entry.movement))
            return false;
    }
    return true;
}

bool cBoard::AllScoresPresentInSection(int have, const MovementQueries* movement) const
{
    // Without a movement the expected number is 0, which no count falls short of.
    const int expected = movement ? movement->ExpectedScores(boardNo, boxNo) : 0;
    if (have >= expected)
        return true;
    const cCompetition& competition = *env_->competition;
    // Under full cards a board's results can also stand in a box beyond the movement's own, so a
    // shortfall is looked into further. For other movements the shortfall is final.
    if (competition.MovementType() != MovementKind::kFullCards)
        return false;
    const int session = competition.CurrentSession();
    const int maxBox = competition.MaxMovementBox(session);
    if (boxNo > maxBox)
        return false;
    cBoardIndex index(*env_);
    // Walks the boards of this number and looks for a played one in a box above maxBox whose first
    // line's North-South belongs to this board's box. Its lines are added once: with 6 expected
    // and 4 here, 2 found there make the board complete. The played test stands before front(),
    // which needs a line to be there.
    for (cBoard* board = index.BOF(session, false, 1, 0, boardNo, false); !index.AtEOF(); board = index.NextBoard()) {
        if (!board || board->boxNo <= maxBox || !board->HasBeenPlayed())
            continue;
        if (competition.BoxPlayedBy(board->lines_.front()->NS(), false, session) == boxNo) {
            have += board->ScoreLines();
            break;
        }
    }
    return have >= expected;
}

QString cBoard::Key() const
{
    return BoardKey(boardNo, boxNo, SessionNo);
}

QString cBoard::BoardDisplayString() const
{
    return SectionedNumber(boardNo, boxNo);
}

// ---- Results file ----------------------------------------------------------------

void cBoard::Archive(BinaryWriter& out, int formatNumber) const
{
    // The sequence and the format tests must match RecoverKey, which reads the same fields back,
    // and the count that follows is what ReadLines starts with. A field moved on one side alone
    // would shift the rest of the record.
    ArchiveInteger(out, boardNo);
    if (formatNumber >= 16)
        ArchiveInteger(out, SessionNo);
    if (formatNumber >= 20)
        ArchiveInteger(out, boxNo);
    // The count takes 16 bits, so a board with more than 32767 lines throws here instead of
    // writing a false count.
    ArchiveInteger(out, ToInt16(static_cast<qint64>(lines_.size()), kBoardSource));
    for (const ScoreLinePtr& line : lines_)
        line->Archive(out, formatNumber);
}

// Reads just the key and leaves the reader at the line count, where Recover or IgnoreResult has to
// go on. Formats below 16 have no session and those below 20 no box, and the key then keeps its
// initial values.
BoardRecordKey cBoard::RecoverKey(BinaryReader& in, int formatNumber)
{
    BoardRecordKey key;
    key.boardNo = RestoreInteger(in);
    if (formatNumber >= 16)
        key.sessionNo = RestoreInteger(in);
    if (formatNumber >= 20)
        key.boxNo = RestoreInteger(in);
    return key;
}

namespace {

// Memory for over-aligned values (the score lines start cache lines) taken from the
// plain allocator and aligned here. The aligned operator new goes through the C
// library's memalign, which splits a larger block at every call: reading a file of
// many boards spent as long there as on reading the lines themselves.
template <class T>
struct LineBlockAllocator {
    using value_type = T;
    // The distance to the aligned start is a multiple of the plain alignment and at least that
    // large. That leaves room for a pointer in front of the values.
    static_assert(alignof(T) >= 2 * alignof(std::max_align_t), "for over-aligned values only");

    LineBlockAllocator() = default;
    template <class U>
    explicit LineBlockAllocator(const LineBlockAllocator<U>&)
    {}

    T* allocate(size_t n)
    {
        // The limit is found by division, because n * sizeof(T) could itself wrap round to a small
        // number and give a block that is too short.
        if (n > (std::numeric_limits<size_t>::max() - alignof(T)) / sizeof(T))
            throw std::bad_alloc();
        // The plain allocator's blocks are aligned to max_align_t, so the aligned start
        // lies at least that far in, with room before it for the block's own address.
        char* raw = static_cast<char*>(::operator new(n * sizeof(T) + alignof(T)));
        // Adding the whole alignment before masking moves the start forward even from an aligned
        // address. With an alignment of 64, address 1008 becomes 1024, a gap of 16, and address
        // 1024 becomes 1088, a gap of 64.
        const auto start = (reinterpret_cast<std::uintptr_t>(raw) + alignof(T)) & ~(std::uintptr_t{alignof(T)} - 1);
        auto* aligned = reinterpret_cast<char*>(start);
        std::memcpy(aligned - sizeof(char*), &raw, sizeof(char*));
        return reinterpret_cast<T*>(aligned);
    }
    void deallocate(T* p, size_t)
    {
        // Reads back the address that allocate stored just before the values, so the pointer must
        // come from allocate. Freeing p itself would hand the plain allocator an address it did
        // not give out.
        char* raw = nullptr;
        std::memcpy(&raw, reinterpret_cast<char*>(p) - sizeof(char*), sizeof(char*));
        ::operator delete(raw);
    }
    template <class U>
    bool operator==(const LineBlockAllocator<U>&) const
    {
        // The allocator holds no state, so a block taken by one may be freed by another, and
        // containers can pass their memory on instead of copying it.
        return true;
    }
};

using LineBlock = std::vector<cScoreLine, LineBlockAllocator<cScoreLine>>;

// Lines a slab makes room for at a time: 64 KB, a few boards of a large field.
constexpr size_t kSlabLines = 256;

// A board record's lines: made in place in block from first on, each sharing it.
struct ReadBlock {
    std::shared_ptr<LineBlock> block;
    size_t first = 0;
};

// Reads the line count and the lines of a board record, all or nothing. The record's
// lines are made in the slab's block while it has room for them all (it never grows,
// so no line moves), else in a block of their own; a record that fails leaves its
// lines unused in the block.
ReadBlock ReadLines(const ScoringEnv& env, BinaryReader& in, int formatNumber, qint16 boardNo, QStringList& warnings,
                    RestoredTexts& texts, std::shared_ptr<void>* slab)
{
    const qint16 count = RestoreInteger(in);
    if (count < 0)
        throw Error::User(kBoardSource,
                          QStringLiteral("File format error - Board %1 has %2 results").arg(boardNo).arg(count));
    // Checked before memory is reserved: a false count of 1000 fails unless 6000 bytes are there,
    // and does not first claim room for 1000 lines.
    in.require(qint64(count) * 6);  // a line takes at least six bytes
    const auto n = static_cast<size_t>(count);
    std::shared_ptr<LineBlock> block = slab ? std::static_pointer_cast<LineBlock>(*slab) : nullptr;
    // Capacity less size is the room left: with 250 of 256 places used, a record of 10 lines
    // starts a new block. The old block lives on for as long as a line in it is shared.
    if (!block || block->capacity() - block->size() < n) {
        block = std::make_shared<LineBlock>();
        block->reserve(slab ? std::max(n, kSlabLines) : n);
        if (slab)
            *slab = block;
    }
    const size_t first = block->size();
    for (size_t i = 0; i < n; ++i)
        block->emplace_back(env).RecoverFresh(in, formatNumber, boardNo, warnings, &texts);
    return ReadBlock{std::move(block), first};
}

}  // namespace

LineSlab::LineSlab() = default;
LineSlab::~LineSlab() = default;

// Reads the rest of a record whose key RecoverKey has already taken, and either merges its lines
// into the board or puts them in place of what it holds. Lines that cannot be placed are dropped
// with a warning, while a record that fails as a whole throws and leaves the board's lines and
// flags as they were.
void cBoard::Recover(BinaryReader& in, bool keepExistingScores, int formatNumber, QStringList& warnings,
                     RestoredTexts* texts, const std::function<void(cScoreLine&)>& adapt, LineSlab* slab)
{
    // Gathered apart and handed over at the very end, so a record that fails adds no warnings of
    // its own.
    QStringList newWarnings;
    RestoredTexts own;
    // The whole record is read before the board is touched, so bad data throws while the old lines
    // are still in place.
    const ReadBlock read =
        ReadLines(*env_, in, formatNumber, boardNo, newWarnings, texts ? *texts : own, slab ? &slab->block_ : nullptr);
    const std::shared_ptr<LineBlock>& lines = read.block;
    // The lines just read are the last in the block, so the span runs from their first to the
    // block's end.
    const auto readLines = std::span<cScoreLine>(*lines).subspan(read.first);
    // Adding a line can still fail (an order of play with none after it): the board
    // then gets its old lines back.
    std::vector<ScoreLinePtr> oldLines = lines_;
    ForgetTimesPlayed();
    const bool oldScored = scored_;
    const bool oldPublished = published_;
    try {
        if (!keepExistingScores) {
            lines_.clear();
            scored_ = false;
            published_ = false;
        }
        lines_.reserve(lines_.size() + readLines.size());
        for (cScoreLine& line : readLines) {
            // The session and the caller's adaptation come before the comparisons, which have to
            // work on the numbers the line ends up with.
            line.SessionNo = SessionNo;
            if (adapt)
                adapt(line);
            if (!oldLines.empty())
                ReleaseTurnedRoundLine(oldLines, line);
            // Each line shares the block's ownership, taken once.
            if (AddScoreLine(ScoreLinePtr(lines, &line)))
                continue;
            // A line sharing a competitor with lines already there names them.
            const QString clash = ClashReport(line.NS(), line.EW, line.SouthPlayer, line.WestPlayer);
            if (!clash.isEmpty()) {
                newWarnings << clash;
                continue;
            }
            // A line naming one competitor twice clashes with no other line: it says so.
            const qint32 numbers = CheckCompetitorNumbers(line.NS(), line.EW, line.SouthPlayer, line.WestPlayer);
            const QString problem = numbers == boardcode::kSamePair
                                        ? QStringLiteral("has the same pair number for NS and EW")
                                    : numbers != 0 ? QStringLiteral("names the same player in two seats")
                                                   : QStringLiteral("clashes with an earlier result");
            newWarnings << QStringLiteral("Result of %1 v. %2 on board %3 %4 and has been dropped")
                               .arg(env_->competition->CompetitorIDString(line.NS(), false, 0, QString()),
                                    env_->competition->CompetitorIDString(line.EW, true, 0, QString()),
                                    BoardDisplayString(), problem);
        }
        // Lines merged into a board that held lines stand in the board's order, as a
        // line stored there any other way does; a board read afresh keeps the file's.
        if (keepExistingScores && !oldLines.empty() && env_->results)
            SortScores(env_->results->SortOrder());
    } catch (...) {
        // Putting the old pointers back is enough, because merging swaps new lines in and does not
        // write to the old ones.
        lines_ = std::move(oldLines);
        scored_ = oldScored;
        published_ = oldPublished;
        throw;
    }
    warnings << newWarnings;
}

void cBoard::ReleaseTurnedRoundLine(const std::vector<ScoreLinePtr>& held, cScoreLine& merged)
{
    // A merged line replaces a held line of the same seats; one of the same two pairs
    // the other way round is the same table's result too, and gives way in the same
    // way (its place in the order of play with it). Lines of one file still clash.
    const LineSeating seating = cScoreLine::SeatingOf(*env_);
    // The held list keeps this to lines that were on the board before the merge, and a line added
    // earlier from the same record is not given up.
    for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        if ((*it)->ComparePlayers(merged.NS(), merged.EW, merged.SouthPlayer, merged.WestPlayer, true, seating)
                != relation::kSwapped
            || std::find(held.begin(), held.end(), *it) == held.end())
            continue;
        if (merged.OrderOfPlay < 1)
            merged.OrderOfPlay = (*it)->OrderOfPlay;
        // The erase ends the use of the iterator, so the search stops at once. The kept count
        // needs no care here because Recover has already dropped it.
        lines_.erase(it);
        return;
    }
}

void cBoard::IgnoreResult(BinaryReader& in, int formatNumber) const
{
    // The record gives a number of lines but no length in bytes, so the way past it is to read the
    // lines and let them go, along with their warnings.
    QStringList scratch;
    RestoredTexts texts;
    ReadLines(*env_, in, formatNumber, boardNo, scratch, texts, nullptr);
}

// Puts a ready-made line on the board without sorting, asking or marking expected results. False
// means it was not placed: it names a competitor twice, shares one with a held line, or has the
// same pairs turned round.
bool cBoard::AddScoreLine(ScoreLinePtr line)
{
    line->DeletedFromBridgemate = false;
    if (CheckCompetitorNumbers(line->NS(), line->EW, line->SouthPlayer, line->WestPlayer) != 0)
        return false;
    ForgetTimesPlayed();
    qint32 highestOrder = 0;
    const LineSeating seating = cScoreLine::SeatingOf(*env_);
    for (ScoreLinePtr& existing : lines_) {
        const int code =
            existing->ComparePlayers(line->NS(), line->EW, line->SouthPlayer, line->WestPlayer, true, seating);
        if (code == relation::kSameTable) {
            // The new line takes the old one's place in the order of play too, so
            // that writing the board and reading it again numbers nothing afresh.
            if (line->OrderOfPlay < 1)
                line->OrderOfPlay = existing->OrderOfPlay;
            line->IsNew = false;
            // The slot itself takes the new line, so its position on the board stays the same, and
            // a holder of the old pointer keeps the old line.
            existing = std::move(line);
            return true;
        }
        if (code != relation::kNoneInCommon)
            return false;
        highestOrder = std::max(highestOrder, existing->OrderOfPlay);
    }
    // Worked out before competitors are made or the line is added, so an overflow leaves both as
    // they were. Held orders 1 and 4 give 5 to a line that brings none.
    const qint32 order = line->OrderOfPlay >= 1 ? line->OrderOfPlay : NextOrderOfPlay(highestOrder);
    MakeSureCompetitorsExist(*line);
    line->IsNew = false;
    line->OrderOfPlay = order;
    lines_.push_back(std::move(line));
    return true;
}

// ---- Maintenance and summaries -------------------------------------------------------

void cBoard::ProcessMapping(const cCompetitorMap& map)
{
    const bool directional = env_->competition->ForcedMitchell();
    const bool individual = Individual();
    size_t i = 0;
    while (i < lines_.size()) {
        cScoreLine& line = *lines_[i];
        // Lines of other sections are not covered by this map and keep their numbers.
        if (line.Section() != map.SectionNo) {
            ++i;
            continue;
        }
        // Each number on its side; a competitor with no place in the new movement
        // (not in the map, unset, or mapped to number 0) takes the line with it.
        auto remap = [&](qint16& number, bool ew) {
            const cCompetitorID* mapped = map.MappingFor(cCompetitorID(number, ew, directional));
            if (!mapped || mapped->SectionAndNumber() < 1)
                return false;
            number = ToInt16(mapped->SectionAndNumber(), kBoardSource);
            return true;
        };
        // North-South is worked on as a copy and stored through SetNS, while the other seats are
        // changed in place.
        qint16 ns = line.NS();
        bool kept = remap(ns, false);
        if (kept)
            line.SetNS(ns);
        kept = kept && remap(line.EW, true);
        if (individual) {
            // A South or West below 1 is an unfilled seat and stays as it is. North-South and
            // East-West have no such exception, so without a new number they cost the board the
            // line.
            kept = kept && (line.SouthPlayer < 1 || remap(line.SouthPlayer, false));
            kept = kept && (line.WestPlayer < 1 || remap(line.WestPlayer, true));
        }
        // The index moves on just for a line that stays: after a deletion the next line already
        // stands at this position.
        if (kept)
            ++i;
        else
            DeleteScore(static_cast<int>(i) + 1);
    }
}

int cBoard::RemoveBadResults()
{
    // Where numbers are unique across sections, lines are not judged by section at all and none
    // are removed.
    if (env_->competition->UniqueNumbersAcrossSections())
        return 0;
    int removed = 0;
    for (size_t i = 0; i < lines_.size();) {
        // A line whose competitors are not all of one section is deleted, and the index stays put
        // because the next line moves into its place.
        if (lines_[i]->AllSameSection()) {
            ++i;
        } else {
            DeleteScore(static_cast<int>(i) + 1);
            ++removed;
        }
    }
    return removed;
}

void cBoard::SetPlayerSeats(int section)
{
    cResult& results = *env_->results;
    const bool individual = Individual();
    for (const ScoreLinePtr& line : lines_) {
        // A line without a result gives its competitors no pole.
        if (!line->IsInSection(section) || !line->ContainsResults())
            continue;
        // The North-South side gets pole 1 and the East-West side pole 2. In an individual South
        // follows North and West follows East.
        results.SetCompetitorPole(line->NS(), false, SessionNo, 1);
        results.SetCompetitorPole(line->EW, true, SessionNo, 2);
        if (individual) {
            results.SetCompetitorPole(line->SouthPlayer, false, SessionNo, 1);
            results.SetCompetitorPole(line->WestPlayer, true, SessionNo, 2);
        }
    }
}

void cBoard::NoteExpectedResults()
{
    ExpectedResults* expected = env_->desk ? env_->desk->ExpectedResultList() : nullptr;
    if (!expected)
        return;
    // Lines that came in through Recover were not marked on the way, as AddScore marks its new
    // ones, so the whole board is marked here.
    for (const ScoreLinePtr& line : lines_)
        expected->MarkReceived(SessionNo, ExpectedKey(*line), true);
}

bool cBoard::SatNS(int competitorNo) const
{
    if (competitorNo < 1)
        return false;
    // The first line naming the competitor decides, with North-South tested first, so 4 v. 4
    // answers true for 4. False also covers a competitor who is not on the board, so it does not
    // prove an East-West seat.
    for (const ScoreLinePtr& line : lines_) {
        if (line->NS() == competitorNo || line->SouthPlayer == competitorNo)
            return true;
        if (line->EW == competitorNo || line->WestPlayer == competitorNo)
            return false;
    }
    return false;
}

bool cBoard::AnyAwards() const
{
    return std::any_of(lines_.begin(), lines_.end(),
                       [](const ScoreLinePtr& l) { return l->NSScore() == nsscore::kAwarded; });
}

bool cBoard::IncludesFractionalScores() const
{
    return std::any_of(lines_.begin(), lines_.end(),
                       [](const ScoreLinePtr& l) { return l->ContainsFractionalScores(); });
}

int cBoard::ExtraSpace() const
{
    switch (env_->competition->Scoring()) {
    case ScoringMethod::kImps:
        return 0;
    case ScoringMethod::kAggregate:
        return 2;
    case ScoringMethod::kMatchPoints:
        // Match points are the one method that looks through the lines, so there the answer can
        // change as results come in.
        return IncludesFractionalScores() ? 2 : 0;
    default:
        return 0;
    }
}

void cBoard::CheckValidFor(int exportType) const
{
    for (const ScoreLinePtr& line : lines_)
        line->CheckValidFor(exportType);
}

QString cBoard::IDString() const
{
    QString text = QString::number(boardNo);
    // With more than one session, board 5 of session 2 reads "5(s2)"; with one session it is plain
    // "5".
    if (env_->competition->NumberOfSessions() > 1)
        text += QStringLiteral("(s%1)").arg(SessionNo);
    return text;
}

bool cBoard::CollateBefore(const cBoard& other) const
{
    // Session weighs most, then box, then board: board 9 of box 1 comes before board 1 of box 2 in
    // the same session.
    return std::tuple(SessionNo, boxNo, boardNo) < std::tuple(other.SessionNo, other.boxNo, other.boardNo);
}

QString cBoard::Datum() const
{
    // The sign tells the side and is not printed: 120 reads "120NS" and -120 reads "120EW".
    if (datum_ > 0)
        return QString::number(datum_) + QStringLiteral("NS");
    if (datum_ < 0)
        return QString::number(-datum_) + QStringLiteral("EW");
    return QStringLiteral("Zero");
}

double cBoard::ScoreForTeam(const CompetitionTeam& team) const
{
    double total = 0;
    for (const ScoreLinePtr& line : lines_) {
        // A line with the team on both sides counts once, with its North-South score.
        if (team.Contains(line->NS()))
            total += line->CompetitorScore(1);
        else if (team.Contains(line->EW))
            total += line->CompetitorScore(2);
    }
    // The sum is halved, so lines worth 10 and 6 to the team give 8, and a team with no line here
    // gets 0.
    return total / 2;
}

}  // namespace qm
