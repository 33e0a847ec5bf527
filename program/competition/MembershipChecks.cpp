// The players' membership checks of the results container: guests, ids matched
// to the store, duplicated members and the review of everyone.
#include "program/competition/Result.h"

#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/MembershipWindows.h"
#include "program/foundation/Text.h"
#include "program/names/Membership.h"

#include <QtGlobal>

#include <vector>

namespace qm {

namespace {

const QString kMembershipChecksBlankLine = QStringLiteral("\r\n\r\n");

Membership& MembershipOf(cResult& result)
{
    Membership* m = result.services().membership;
    if (!m)
        throw Error::Runtime(err::ObjectNotSet, QStringLiteral("cResult"));
    return *m;
}

// A blank name gives -1, a guest. Otherwise FindMember is tried with its last argument true and
// then false, and a member is added only when both tries give -1, so the order keeps existing
// members from being entered again.
qint32 FindOrAddMember(Membership& members, const QString& name, double parScore)
{
    if (name.trimmed().isEmpty())
        return -1;
    qint32 id = members.FindMember(name, true);
    if (id == -1)
        id = members.FindMember(name, false);
    if (id == -1) {
        const NameParts parts = SplitFullName(name);
        id = members.AddNewMember(parts.first, parts.middle, parts.last, parScore);
    }
    return id;
}

// Gathered over all the players of one check, so that the user gets one message at the end and not
// one for each player.
struct ValidationFlags {
    bool leftClub = false;
    bool added = false;
};

// Returns the id the player should have afterwards: the same one, the store's one, or -1 to make
// the player a guest. A guest passes through unchanged.
qint32 ValidateMemberId(Membership& members, MembershipWindows& windows, qint32 id, const QString& nationalNumber,
                        const QString& name, double parScore, ValidationFlags& flags)
{
    bool converted = false;
    const qint32 national = nationalNumber.trimmed().toInt(&converted);
    if (id == -1)
        return id;
    // The converted test matters because toInt gives 0 for text that is not a number, and id 0
    // would then seem to equal the national number.
    if (converted && id == national && !members.IsValidMembershipID(id))
        return -1;
    bool left = false;
    const qint32 stored = members.CheckMembershipID(id, name, parScore, left);
    if (stored == id) {
        flags.leftClub = flags.leftClub || left;
        return id;
    }
    // CheckMembershipID has three outcomes: the same id keeps the player as is, -1 keeps the id
    // and notes the player as added, and a different id is put to the user, whose refusal makes
    // the player a guest.
    if (stored == -1) {
        flags.added = true;
        return id;
    }
    return windows.UseDatabaseNumber(name, id, stored) ? stored : -1;
}

// Looks for the id among the players of the pool from first on, then in the whole
// of the next pool. Without fix the first match ends the search; with fix every
// match becomes a guest.
bool FindMemberInPools(qint32 id, size_t first, const CompetitorPool& pool, const CompetitorPool* next, bool fix)
{
    bool found = false;
    // Runs at most twice: after the first pool it moves to next, or ends if that is null.
    // Resetting first to 0 makes the second pool be searched from its start. The id must not be
    // -1, or guests would count as repeats of each other.
    for (const CompetitorPool* p = &pool; p; p = (p == &pool ? next : nullptr), first = 0) {
        const auto& items = p->items();
        for (size_t i = first; i < items.size(); ++i) {
            cCompetitor& c = *items[i];
            for (bool second : {false, true}) {
                if ((second ? c.Player2ID() : c.Player1ID()) != id)
                    continue;
                found = true;
                if (!fix)
                    return true;
                second ? c.SetPlayer2ID(-1) : c.SetPlayer1ID(-1);
            }
        }
    }
    return found;
}

// The scan of one pool with the pool after it; true (without fix) at the first repeat.
bool ScanPool(const CompetitorPool& pool, const CompetitorPool* next, bool individual, bool fix)
{
    const auto& items = pool.items();
    for (size_t i = 0; i < items.size(); ++i) {
        cCompetitor& c = *items[i];
        // Read before anything is cleared, so the comparison with the second player below still
        // sees the original id even when the fix has just made the first player a guest.
        const qint32 first = c.Player1ID();
        // Starting at i + 1 is enough because earlier competitors have already been compared with
        // this one. With fix, the later holders are cleared first and then this one, so nobody
        // keeps a repeated id: if 7 stands in rows 1 and 3, both become guests.
        if (first != -1 && FindMemberInPools(first, i + 1, pool, next, fix)) {
            if (!fix)
                return true;
            c.SetPlayer1ID(-1);
        }
        const qint32 second = c.Player2ID();
        if (individual || second == -1)
            continue;
        // One member entered as both halves of a pair is found here, since the pool search starts
        // after this competitor.
        if (second == first) {
            if (!fix)
                return true;
            c.SetPlayer1ID(-1);
            c.SetPlayer2ID(-1);
        }
        if (FindMemberInPools(second, i + 1, pool, next, fix)) {
            if (!fix)
                return true;
            c.SetPlayer2ID(-1);
        }
    }
    // With fix this is reached whether or not repeats were found, so false then says nothing about
    // them.
    return false;
}

}  // namespace

void cResult::EveryoneIsAGuest()
{
    const bool individual = competition().Individual();
    for (const CompetitorPool* pool : {&northSouth_, &eastWest_})
        for (const CompetitorPtr& c : *pool) {
            c->SetPlayer1ID(-1);
            if (!individual)
                c->SetPlayer2ID(-1);
        }
}

// Does nothing in database mode; CheckPlayerNumbersInDatabase is its counterpart and does nothing
// outside it. Ids already held are replaced by what the names lead to, so a player with a blank
// name becomes a guest.
void cResult::OverrideAllMemberNumbers()
{
    Membership& members = MembershipOf(*this);
    if (members.DatabaseMode())
        return;
    const bool individual = competition().Individual();
    for (const CompetitorPool* pool : {&northSouth_, &eastWest_})
        for (const CompetitorPtr& c : *pool) {
            c->SetPlayer1ID(FindOrAddMember(members, c->Player1Name, c->ParScore));
            if (!individual)
                c->SetPlayer2ID(FindOrAddMember(members, c->Player2Name, c->ParScore));
        }
}

// Ids are settled for everyone first, which may bring up a question for a single player, and then
// at most one summary message is shown, covering players who left, players added, or both.
void cResult::CheckPlayerNumbersInDatabase(MembershipWindows& windows, Prompter& prompter)
{
    Membership& members = MembershipOf(*this);
    if (!members.DatabaseMode())
        return;
    const bool individual = competition().Individual();
    ValidationFlags flags;
    for (const CompetitorPool* pool : {&northSouth_, &eastWest_})
        for (const CompetitorPtr& c : *pool) {
            c->SetPlayer1ID(ValidateMemberId(members, windows, c->Player1ID(), c->EBUNumber(false), c->Player1Name,
                                             c->ParScore, flags));
            if (!individual)
                c->SetPlayer2ID(ValidateMemberId(members, windows, c->Player2ID(), c->EBUNumber(true), c->Player2Name,
                                                 c->ParScore, flags));
        }
    const QString left = QStringLiteral(
        "Please note that the players in this competition include some who have since been marked as having left "
        "the club.");
    const QString added = QStringLiteral(
        "Some other players in this competition were not in the current membership database at all and have "
        "therefore been added.");
    QString text;
    if (flags.leftClub && flags.added)
        text = left + QStringLiteral("  ") + added;
    else if (flags.leftClub)
        text = left;
    else if (flags.added)
        text = added;
    if (!text.isEmpty())
        prompter.ask(QStringLiteral("Membership Information"), text, MsgIcon::Information, MsgButtons::OK);
}

bool cResult::FindRepeatedMembers(bool fix)
{
    const bool individual = competition().Individual();
    // The first scan compares north-south with itself and with east-west, so the second needs only
    // east-west with itself. With fix ScanPool returns false, which lets the second scan run too.
    if (ScanPool(northSouth_, &eastWest_, individual, fix))
        return true;
    return ScanPool(eastWest_, nullptr, individual, fix);
}

// An explicit check, or repeats already in the list, lead straight to the review. Otherwise the
// user is asked first if ask is set, and without ask nothing happens. The review then comes back
// until no member is repeated or the user cancels.
void cResult::CheckPlayerMembership(MembershipWindows& windows, Prompter& prompter, bool ask, bool explicitCheck)
{
    if (!MembershipOf(*this).DatabaseMode())
        return;
    if (GetCompetitorSet(2, 0, 0, -1, false).size() == 0) {
        if (explicitCheck)
            prompter.ask(QStringLiteral("Cannot review membership"),
                         QStringLiteral("You have not yet specified any player names."), MsgIcon::Exclamation,
                         MsgButtons::OK);
        return;
    }
    bool review = explicitCheck || FindRepeatedMembers(false);
    for (;;) {
        if (ask && !review) {
            const QString text =
                QStringLiteral(
                    "The file you just read does not contain players' club membership numbers.  Do you "
                    "want to check the players' names against the current membership list in order to "
                    "determine which players are members?")
                + kMembershipChecksBlankLine + QStringLiteral("The check will take a couple of seconds.")
                + kMembershipChecksBlankLine
                + QStringLiteral("If you choose No, all players will be treated as guests.");
            // Asked on the first pass at most: the loop comes round again only after a review,
            // when review is already true.
            review = prompter.ask(QStringLiteral("Review Membership?"), text, MsgIcon::Question, MsgButtons::YesNo)
                     == MsgAnswer::Yes;
        }
        if (!review)
            return;
        windows.ReviewMembership();
        if (!FindRepeatedMembers(false))
            return;
        const QString text = QStringLiteral(
                                 "Some club members appear more than once in the list of players in this "
                                 "competition.  This is not permitted.")
                             + kMembershipChecksBlankLine
                             + QStringLiteral(
                                 "To review all players' membership details and correct the problem, "
                                 "please click on the Retry button.")
                             + kMembershipChecksBlankLine
                             + QStringLiteral("If you click Cancel, all duplicated players will be marked as guests.");
        if (prompter.ask(QStringLiteral("Player list includes duplicates."), text, MsgIcon::Exclamation,
                         MsgButtons::RetryCancel)
            != MsgAnswer::Retry) {
            // The result is ignored because a fixing search reports false in any case.
            FindRepeatedMembers(true);
            return;
        }
    }
}

}  // namespace qm
