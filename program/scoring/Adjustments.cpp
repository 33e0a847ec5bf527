/*
 * Keeps an event's adjustments as a numbered list and carries them through storage, scoring and
 * wording. A record names its competitor by number and direction, not by pointer, so the
 * competitor, the box it played, the board and the partner are looked up in the results container
 * whenever they are needed. That container must be attached before any such question is asked.
 * Applying a record leaves its failure text on the record, where the later questions about the
 * outcome find it. Bulk removal has two steps: a loop marks records, then one pass erases them.
 */
#include "program/scoring/Adjustments.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/CompetitorMap.h"
#include "program/competition/Result.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoringNeighbours.h"

#include <algorithm>

namespace qm {

namespace {

const QString kAdjustmentsSource = QStringLiteral("cAdjustments");

// Format versions that changed the record.
constexpr int kVersionSplitNumbers = 12;  // the East-West flag stored apart from the number
// Older files hold no session; their adjustments are read as belonging to session 1.
constexpr int kVersionSessions = 16;
constexpr int kVersionFractions = 34;  // the amount as a Double

QString IdentityText(const cCompetition& competition, const cAdjustmentDetails& a)
{
    return competition.CompetitorIDString(a.SectionAndNumber, a.IsEW, 0, QString());
}

// True is stored as -1 and false as 0. Restore takes anything other than 0 as true.
void ArchiveBoolean(BinaryWriter& out, bool value)
{
    ArchiveInteger(out, value ? qint16(-1) : qint16(0));
}

}  // namespace

// ---- One adjustment ------------------------------------------------------------

int cAdjustmentDetails::Box(const cResult& results) const
{
    // A competitor the session's movements do not place (a section without a
    // movement) plays no known box; the adjustment is then reported, not raised.
    try {
        // The box is that of the adjustment's own session, which need not be the session being
        // scored.
        return results.competition().BoxPlayedBy(SectionAndNumber, IsEW, SessionNumber);
    } catch (const Error&) {
        return kUnknownBox;
    }
}

cBoard* cAdjustmentDetails::FindBoard(cResult& results) const
{
    // A total adjustment carries board 0 and so finds no board, and through that no partner
    // either. The box is tested before it is used, because kUnknownBox is a marker and not a box
    // to look in.
    if (BoardNumber < 1 || SessionNumber < 1 || Box(results) == kUnknownBox)
        return nullptr;
    const BoardPtr entry = results.Board(BoardNumber, Box(results), SessionNumber, false);
    // The raw pointer does not keep the board alive; use it at once and do not store it.
    return entry ? &BoardOf(*entry) : nullptr;
}

CompetitorPtr cAdjustmentDetails::Partner(cResult& results) const
{
    const cBoard* board = FindBoard(results);
    if (!board)
        return nullptr;
    const CompetitorPtr competitor = results.GetCompetitor(SectionAndNumber, IsEW);
    return board->PartnerOf(competitor.get());
}

bool cAdjustmentDetails::AppliesTo(cResult& results, const cCompetitor& competitor) const
{
    // In a forced Mitchell the two directions can share a number, so number 4 North-South must not
    // pick up an adjustment of 4 East-West. In other events the direction is ignored.
    if (results.competition().ForcedMitchell() && !EqualBooleans(competitor.IsEW, IsEW))
        return false;
    if (competitor.SectionAndNumber == SectionAndNumber)
        return true;
    // The board lookup is left until here, after the tests that need only the record and the
    // competitor.
    if (!AppliesToPartner)
        return false;
    const cBoard* board = FindBoard(results);
    if (!board)
        return false;
    // Asks from the competitor's side: with player 7 adjusted and player 12 in question, 12
    // qualifies if its partner on that board is 7.
    const CompetitorPtr partner = board->PartnerOf(&competitor);
    return partner && partner->SectionAndNumber == SectionAndNumber;
}

QString cAdjustmentDetails::ReasonString(cResult& results, bool includeTeam) const
{
    const cCompetition& competition = results.competition();
    const int box = Box(results);
    QString text;
    if (competition.Individual()) {
        // Both players are named only if the partner can be found; otherwise the text falls back
        // to the single player.
        const CompetitorPtr partner = AppliesToPartner ? Partner(results) : nullptr;
        if (partner)
            text = QStringLiteral("Players ") + IdentityText(competition, *this) + QStringLiteral(" and ")
                   + partner->IDString(0);
        else
            text = QStringLiteral("Player ") + IdentityText(competition, *this);
    } else {
        text = QStringLiteral("Pair ") + IdentityText(competition, *this);
        if (competition.IsTeams() && includeTeam)
            if (const TeamPtr team = competition.FindTeamContaining(SectionAndNumber))
                text += QStringLiteral(" (Team ") + QString::number(team->TeamNo()) + u')';
    }

    switch (AdjustmentType) {
    case adjustkind::kTotal: {
        // The amount is shown without its sign, since the verb carries it: 3 gives "awarded 3
        // points" and -3 gives "fined 3 points".
        const QString amount = NumberText(AdjustmentAmount > 0 ? AdjustmentAmount : -AdjustmentAmount);
        text += AdjustmentAmount > 0 ? QStringLiteral(" awarded ") : QStringLiteral(" fined ");
        text += amount;
        // Teams events are worded in VP or IMP after the event's basic scoring method. Other
        // events use points, singular only when the amount's text is exactly "1".
        if (competition.IsTeams())
            text += results.BasicScoringMethod() == BasicScoring::kTeamsVps ? QStringLiteral(" VP")
                                                                            : QStringLiteral(" IMP");
        else
            text += amount == QLatin1String("1") ? QStringLiteral(" point") : QStringLiteral(" points");
        // With a single session its name would add nothing, so it is left out.
        if (competition.NumberOfSessions() > 1)
            text += QStringLiteral(" in ") + SessionTitle(SessionNumber, false);
        break;
    }
    case adjustkind::kDiscount:
        text += QStringLiteral(": score for ") + BoardDescription(competition, BoardNumber, box, SessionNumber)
                + QStringLiteral(" discounted");
        break;
    case adjustkind::kOverrule: {
        const QString amount = NumberText(AdjustmentAmount);
        text += QStringLiteral(": awarded ") + amount
                + (amount == QLatin1String("1") ? QStringLiteral(" point") : QStringLiteral(" points"))
                + QStringLiteral(" for ") + BoardDescription(competition, BoardNumber, box, SessionNumber);
        break;
    }
    default:
        // Unknown and marked kinds drop the text built so far, so the caller sees an empty wording
        // and not half a sentence.
        return QString();
    }
    // A reason that ends its own sentence keeps its stop alone.
    if (!Reason.isEmpty())
        text += QStringLiteral(": ") + Reason;
    // Blanks after the last word are ignored in this test: "Late play" gains a stop, "Late play. "
    // does not. An empty reason also gets here, so the stop then closes the main sentence.
    if (!Reason.trimmed().endsWith(u'.'))
        text += u'.';
    return text;
}

// Writes the fields in the order Restore reads them, in the layout of the version asked for. A
// change to one method needs the same change in the other, under the same version test.
// ErrorMessage is left out, as it belongs to a scoring run.
void cAdjustmentDetails::Archive(BinaryWriter& out, int version) const
{
    ArchiveInteger(out, ToInt16(AdjustmentType, kAdjustmentsSource));
    if (version >= kVersionSplitNumbers) {
        ArchiveInteger(out, SectionAndNumber);
        ArchiveBoolean(out, IsEW);
    } else {
        // The old layout has one number for both facts: 7 East-West is written as 1007, 7
        // North-South as 7.
        ArchiveInteger(out, IsEW ? Add16(SectionAndNumber, 1000, kAdjustmentsSource) : SectionAndNumber);
    }
    ArchiveBoolean(out, AppliesToPartner);
    ArchiveInteger(out, BoardNumber);
    if (version >= kVersionSessions)
        ArchiveInteger(out, SessionNumber);
    // Layouts before fractions hold a whole number, so writing 2.5 to one of them loses the half.
    if (version >= kVersionFractions)
        out.writeDouble(AdjustmentAmount);
    else
        ArchiveInteger(out, RoundToInt16(AdjustmentAmount, kAdjustmentsSource));
    ArchiveString(out, Reason);
}

void cAdjustmentDetails::Restore(BinaryReader& in, int version, bool forcedMitchell)
{
    // Fields go into a local record first, so a read that raises part way leaves this object
    // unchanged.
    cAdjustmentDetails read;
    read.AdjustmentType = RestoreInteger(in);
    read.SectionAndNumber = RestoreInteger(in);
    // In the old layout the direction has to be taken out of the number just read, so this step
    // must follow it.
    if (version >= kVersionSplitNumbers)
        read.IsEW = RestoreInteger(in) != 0;
    else
        read.IsEW = SplitThousandFlag(read.SectionAndNumber, forcedMitchell);
    read.AppliesToPartner = RestoreInteger(in) != 0;
    read.BoardNumber = RestoreInteger(in);
    read.SessionNumber = version >= kVersionSessions ? RestoreInteger(in) : qint16(1);
    read.AdjustmentAmount = version >= kVersionFractions ? in.readDouble() : RestoreInteger(in);
    read.Reason = RestoreString(in);
    *this = read;
}

// ---- The list ------------------------------------------------------------------

cResult& cAdjustments::results() const
{
    // The container may be attached after construction, so a use before that raises an error here
    // instead of following a null pointer.
    if (!results_)
        throw Error::Runtime(err::ObjectNotSet, kAdjustmentsSource);
    return *results_;
}

cAdjustmentDetails* cAdjustments::Adjustment(int position) const
{
    // The one bounds check for positions: 0, negative and too large give null, which the callers
    // treat as no such adjustment. With three records, 1 to 3 are valid and map to indexes 0 to 2.
    if (position < 1 || position > Count())
        return nullptr;
    return list_[static_cast<size_t>(position - 1)].get();
}

qint32 cAdjustments::GetAdjustmentDetails(int position, CompetitorPtr& competitor, bool& appliesToPartner, int& board,
                                          int& session, double& amount, QString& reason) const
{
    const cAdjustmentDetails* a = Adjustment(position);
    if (!a)
        return adjustkind::kMarked;
    competitor = results().GetCompetitor(a->SectionAndNumber, a->IsEW);
    appliesToPartner = a->AppliesToPartner;
    board = a->BoardNumber;
    session = a->SessionNumber;
    amount = a->AdjustmentAmount;
    reason = a->Reason;
    return a->AdjustmentType;
}

cAdjustmentDetails cAdjustments::Filled(qint32 kind, const cCompetitor& competitor, bool appliesToPartner, int board,
                                        int session, double amount, const QString& reason)
{
    cAdjustmentDetails a;
    a.AdjustmentType = kind;
    a.SectionAndNumber = competitor.SectionAndNumber;
    a.IsEW = competitor.IsEW;
    a.AppliesToPartner = appliesToPartner;
    a.BoardNumber = ToInt16(board, kAdjustmentsSource);
    a.SessionNumber = ToInt16(session, kAdjustmentsSource);
    a.AdjustmentAmount = amount;
    a.Reason = reason;
    return a;
}

void cAdjustments::AddOrUpdate(int position, qint32 kind, const cCompetitor& competitor, bool appliesToPartner,
                               int board, int session, double amount, const QString& reason)
{
    // Built before the list is touched, so a value that cannot be converted leaves the list as it
    // was.
    const cAdjustmentDetails filled = Filled(kind, competitor, appliesToPartner, board, session, amount, reason);
    // Overwrites the object in place, so pointers to it stay valid and see the new values; the old
    // failure text is cleared with the rest. A position outside the list appends at the end,
    // whatever its value.
    if (cAdjustmentDetails* a = Adjustment(position))
        *a = filled;
    else
        list_.push_back(std::make_shared<cAdjustmentDetails>(filled));
}

void cAdjustments::DeleteItem(int position)
{
    // Later adjustments move down one position, so positions held by a caller are stale after
    // this.
    if (Adjustment(position))
        list_.erase(list_.begin() + (position - 1));
}

void cAdjustments::RemoveMarkedAdjustments()
{
    // Erasing is kept apart from marking because the marking loops walk list_ and an erase inside
    // them would invalidate their iterators.
    std::erase_if(list_, [](const AdjustmentPtr& a) { return a->AdjustmentType == adjustkind::kMarked; });
}

// ---- Scoring ---------------------------------------------------------------------

AdjustmentDetails cAdjustments::GetAdjustment(int position) const
{
    const cAdjustmentDetails* a = Adjustment(position);
    // Outside the list the scoring run gets a record of the marked kind, for session 1 and
    // competitor 0, so there is no null to handle.
    if (!a)
        return AdjustmentDetails{1, 0, adjustkind::kMarked, 0};
    return AdjustmentDetails{a->SessionNumber, a->SectionAndNumber, a->AdjustmentType, a->AdjustmentAmount, position};
}

bool cAdjustments::IsInSection(int position, int section) const
{
    // Section 0 stands for all sections and is answered before the position is looked at.
    if (section == 0)
        return true;
    const cAdjustmentDetails* a = Adjustment(position);
    if (!a)
        return false;
    cResult& r = results();
    // The section is looked up for the session being scored, not for the session stored in the
    // adjustment.
    return r.competition().GetPlayersSection(a->SectionAndNumber, r.CurrentSession()) == section;
}

void cAdjustments::ApplyAdjustment(int position, int top)
{
    cAdjustmentDetails* a = Adjustment(position);
    if (!a)
        return;
    // An earlier run's failure would otherwise still be reported after this one succeeds.
    a->ErrorMessage.clear();
    cResult& r = results();
    const cCompetition& competition = r.competition();
    const bool individual = competition.Individual();
    const cBoard* board = a->FindBoard(r);
    const CompetitorPtr competitor = r.GetCompetitor(a->SectionAndNumber, a->IsEW);
    // A partner is adjusted too only in an individual event, only if the record says so, and only
    // when the board is found, since partnerships there are read from the board.
    const CompetitorPtr partner =
        individual && a->AppliesToPartner && board ? board->PartnerOf(competitor.get()) : nullptr;
    // Tested before the switch because each kind below uses the competitor without a further
    // check.
    if (!competitor) {
        a->ErrorMessage = (individual ? QStringLiteral("Player ") : QStringLiteral("Pair "))
                          + IdentityText(competition, *a) + QStringLiteral(" does not exist.");
        return;
    }
    // Shared by the two kinds that need a board. It records the text, and the calling case then
    // returns before any score is touched.
    const auto missingBoard = [&] {
        a->ErrorMessage =
            QStringLiteral("Board ") + SectionedNumber(a->BoardNumber, a->Box(r)) + QStringLiteral(" does not exist");
    };
    switch (a->AdjustmentType) {
    // Needs no board, so a missing one is not a failure for this kind.
    case adjustkind::kTotal:
        // The amount as the decimal it was typed as.
        competitor->AdjustTotal(ExactPoints::OfDecimal(a->AdjustmentAmount));
        if (partner)
            partner->AdjustTotal(ExactPoints::OfDecimal(a->AdjustmentAmount));
        break;
    case adjustkind::kDiscount:
        if (!board)
            return missingBoard();
        competitor->DiscountBoard(a->BoardNumber);
        if (partner)
            partner->DiscountBoard(a->BoardNumber);
        break;
    case adjustkind::kOverrule: {
        if (!board)
            return missingBoard();
        // Halves round to the even number: 2.5 becomes 2 and 3.5 becomes 4. With match points and
        // a top of 10, an amount of 12.5 rounds to 12 and is then held to 10. The upper limit is
        // itself kept at 0 or more, because std::clamp requires its bounds in order.
        double points = RoundHalfEven(a->AdjustmentAmount);
        // Match points cannot go below nothing or above the session's top.
        if (r.Scoring() == ScoringMethod::kMatchPoints)
            points = std::clamp(points, 0.0, static_cast<double>(std::max(top, 0)));
        // A whole number of points.
        competitor->Overrule(a->BoardNumber, ExactPoints::OfDecimal(points));
        if (partner)
            partner->Overrule(a->BoardNumber, ExactPoints::OfDecimal(points));
        break;
    }
    default:
        // A marked adjustment also lands here and changes no score.
        a->ErrorMessage = QStringLiteral("Unknown adjustment type.");
    }
}

bool cAdjustments::AppliedOK(int position) const
{
    const cAdjustmentDetails* a = Adjustment(position);
    // Success means no failure text, so a record that has not been applied yet also answers true;
    // ask only after ApplyAdjustment.
    return a && a->ErrorMessage.isEmpty();
}

bool cAdjustments::InListOf(int position, int session, bool cumulative) const
{
    const cAdjustmentDetails* a = Adjustment(position);
    return a && (cumulative ? a->SessionNumber <= session : a->SessionNumber == session);
}

QString cAdjustments::ErrorString(int position) const
{
    const cAdjustmentDetails* a = Adjustment(position);
    return a ? a->ErrorMessage : QString();
}

// ---- Wording ---------------------------------------------------------------------

QString cAdjustments::Reason(int position) const
{
    return ReasonString(Adjustment(position), true);
}

QString cAdjustments::ReasonString(const cAdjustmentDetails* adjustment, bool includeTeam) const
{
    return adjustment ? adjustment->ReasonString(results(), includeTeam) : QString();
}

QString cAdjustments::AsString(qint32 kind, const cCompetitor& competitor, bool appliesToPartner, int board,
                               int session, double amount, const QString& reason) const
{
    // Goes through the same Filled as AddOrUpdate, so the preview reads the same as the stored
    // adjustment will.
    const cAdjustmentDetails a = Filled(kind, competitor, appliesToPartner, board, session, amount, reason);
    return a.ReasonString(results(), true);
}

// ---- Other services --------------------------------------------------------------

bool cAdjustments::AwardsExistFor(int board, int session, int first, int second) const
{
    // A 0 stands for no competitor on that side; with neither given there is nothing to find.
    if (first == 0 && second == 0)
        return false;
    bool foundFirst = false;
    bool foundSecond = false;
    for (const AdjustmentPtr& a : list_) {
        if (a->BoardNumber != board || a->SessionNumber != session)
            continue;
        // One record can satisfy one side only, the first being tried before the second.
        if (!foundFirst && a->SectionAndNumber == first)
            foundFirst = true;
        else if (a->SectionAndNumber == second)
            foundSecond = true;
        // Each side given must have been found. For 7 and 12 it takes a record for each; for 7 and
        // 0 the record for 7 is enough.
        if ((foundFirst && (foundSecond || second == 0)) || (foundSecond && first == 0))
            return true;
    }
    return false;
}

void cAdjustments::DeleteAllAdjustmentsFor(int number, bool isEW, int session)
{
    cResult& r = results();
    const cCompetition& competition = r.competition();
    const bool split = competition.ForcedMitchell();
    // The direction counts only in a forced Mitchell; elsewhere the caller's flag is ignored and
    // treated as false.
    const bool ewFlag = split && isEW;
    // A throwaway record that exists only to ask Box where the competitor being removed played in
    // that session. It is not added to the list.
    cAdjustmentDetails own;
    own.SectionAndNumber = ToInt16(number, kAdjustmentsSource);
    own.IsEW = ewFlag;
    own.SessionNumber = ToInt16(session, kAdjustmentsSource);
    const int box = own.Box(r);
    for (const AdjustmentPtr& a : list_) {
        // Clears stray direction flags so that the comparison below cannot miss a record. This
        // changes the stored records, those of other sessions included.
        if (!split)
            a->IsEW = false;
        if (a->SessionNumber != session || a->IsEW != ewFlag)
            continue;
        if (a->SectionAndNumber == number) {
            // Marks and carries on, since the list is being walked; the erase follows the loop.
            a->AdjustmentType = adjustkind::kMarked;
        } else if (competition.Individual() && a->AppliesToPartner && box != cAdjustmentDetails::kUnknownBox) {
            // An adjustment made on another player may also count for this one. If player 5 was
            // adjusted on board 3 together with the partner, deleting player 9 removes it when 9
            // was that partner. The box is the one the deleted player used, as both must have sat
            // at the same board.
            const BoardPtr entry = r.Board(a->BoardNumber, box, a->SessionNumber, false);
            if (!entry || a->BoardNumber < 1)
                continue;
            const CompetitorPtr adjusted = r.GetCompetitor(a->SectionAndNumber, a->IsEW);
            const CompetitorPtr partner = BoardOf(*entry).PartnerOf(adjusted.get());
            if (partner && partner->SectionAndNumber == number)
                a->AdjustmentType = adjustkind::kMarked;
        }
    }
    RemoveMarkedAdjustments();
}

std::vector<TotalAdjustmentEntry> cAdjustments::TotalAdjustments() const
{
    std::vector<TotalAdjustmentEntry> entries;
    // Loops by position and not over the records because each entry carries its position back to
    // the caller.
    for (int position = 1; position <= Count(); ++position)
        if (const cAdjustmentDetails* a = Adjustment(position); a && a->AdjustmentType == adjustkind::kTotal)
            entries.push_back({position, a->SessionNumber, a->SectionAndNumber, a->AdjustmentAmount});
    return entries;
}

void cAdjustments::ProcessMapping(const cCompetitorMap& map)
{
    cResult& r = results();
    const cCompetition& competition = r.competition();
    const bool split = competition.ForcedMitchell();
    // Each record is renumbered once, from its old number, so a map that swaps 3 and 5 exchanges
    // them without one change feeding the next.
    for (const AdjustmentPtr& a : list_) {
        int section = 0;
        int within = 0;
        competition.SplitOutSectionAndNumber(a->SectionAndNumber, r.CurrentSession(), section, within);
        // The map speaks for one section only; adjustments of the others keep their numbers.
        if (section != map.SectionNo)
            continue;
        // A competitor the map leaves without a new number (not in the map, unset, or
        // mapped to number 0) takes its adjustments with it.
        const cCompetitorID* mapped = map.MappingFor(cCompetitorID(a->SectionAndNumber, split && a->IsEW, split));
        if (!mapped || mapped->SectionAndNumber() < 1)
            a->AdjustmentType = adjustkind::kMarked;
        else
            a->SectionAndNumber = ToInt16(mapped->SectionAndNumber(), kAdjustmentsSource);
    }
    RemoveMarkedAdjustments();
}

QString cAdjustments::P2PAdjustmentStringFor(const cCompetitor& competitor, int session) const
{
    // Summed exactly and rounded once: two half points the scores count as one
    // reach the return as one. A session's figures hold its own adjustments only.
    double total = 0;
    // A session below 1 takes in every session. AppliesTo comes last because it may have to look
    // up a board.
    for (const AdjustmentPtr& a : list_)
        if (a->AdjustmentType == adjustkind::kTotal && (session < 1 || a->SessionNumber == session)
            && a->AppliesTo(results(), competitor))
            total += a->AdjustmentAmount;
    // Rounding comes after the sum: 0.5 and 0.5 give 1, while a single 0.5 rounds to the even 0
    // and yields no text. Rounding each amount first would lose both halves.
    const double rounded = RoundHalfEven(total);
    return rounded == 0 ? QString() : NumberText(rounded);
}

// ---- Results file ----------------------------------------------------------------

void cAdjustments::Archive(BinaryWriter& out, int version) const
{
    // The count goes first, as Restore relies on it to know how many records follow.
    ArchiveInteger(out, ToInt16(Count(), kAdjustmentsSource));
    for (const AdjustmentPtr& a : list_)
        a->Archive(out, version);
}

void cAdjustments::Restore(BinaryReader& in, int version, QStringList& /*warnings*/)
{
    // Files written before the list existed end here.
    if (in.remaining() < 2)
        return;
    const qint16 count = RestoreInteger(in);
    // Raises if no results container is attached, before any record is read; the old number layout
    // cannot be split without this answer.
    const bool forcedMitchell = results().competition().ForcedMitchell();
    // Records gather here first, so an error in the third of five adds none of them to the list.
    std::vector<AdjustmentPtr> read;
    // A count of 0 or less reads no records.
    for (int i = 0; i < count; ++i) {
        auto a = std::make_shared<cAdjustmentDetails>();
        a->Restore(in, version, forcedMitchell);
        read.push_back(std::move(a));
    }
    // Adds to what is already there; a caller that wants the stored list to replace the present
    // one calls Clear first.
    list_.insert(list_.end(), read.begin(), read.end());
}

}  // namespace qm
