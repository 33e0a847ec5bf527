/*
 * Keeps the list behind the membership review, in which each player is settled as a guest, an
 * existing member or a new member before anything reaches the competitors. Initialise builds the
 * rows and proposes a member for each named player it can match. The commands then change only the
 * rows, and each change of state is followed by TwiceCheck, whose marks OK relies on. OK refuses
 * while a member stands twice, confirms new members, and only then lets Apply write to the
 * competitors and the membership store.
 */
#include "program/competition/MembershipReview.h"

#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/names/Membership.h"

#include <tuple>

namespace qm {

namespace {

const QString kMembershipReviewBlankLine = QStringLiteral("\r\n\r\n");
const std::vector<qint32> kNoMatches;

// The id counts only in the member state, because a player turned into a guest or a new member
// still carries the earlier id in the row.
qint32 MemberIdOf(const ReviewIdentity& identity)
{
    return identity.state == IdentityState::kMember ? identity.id : -1;
}

}  // namespace

MembershipReview::MembershipReview(cResult& result, Membership& membership, Prompter& prompter)
    : result_(result), membership_(membership), prompter_(prompter)
{}

bool MembershipReview::Individual() const
{
    return result_.competition().Individual();
}

QStringList MembershipReview::Headings() const
{
    if (Individual())
        return {QStringLiteral("Plyr"), QStringLiteral("Name"), QStringLiteral("Membership")};
    return {QStringLiteral("Pair"),
            QStringLiteral("Regulars"),
            QStringLiteral("Name"),
            QStringLiteral("Membership"),
            QString(),
            QStringLiteral("Name"),
            QStringLiteral("Membership")};
}

// On false the list is left empty: outside database mode, or when there are no competitors to
// show.
bool MembershipReview::Initialise()
{
    rows_.clear();
    if (!membership_.DatabaseMode())
        return false;
    const CompetitorSet set = result_.GetCompetitorSet(2, 0, 0, -1, false);
    if (set.size() == 0)
        return false;
    const bool individual = Individual();
    for (const CompetitorPtr& c : set) {
        ReviewRow row;
        row.sectionAndNumber = c->SectionAndNumber;
        row.ew = c->IsEW;
        row.idText = c->IDString(0);
        InitIdentity(row.players[0], c->Player1ID(), c->Player1Name);
        if (!individual)
            InitIdentity(row.players[1], c->Player2ID(), c->Player2Name);
        rows_.push_back(std::move(row));
    }
    // Run once all rows exist, as a repeat may lie in any later row.
    TwiceCheck();
    return true;
}

// A stored id makes the player a member at once, and the search for near matches waits until it is
// needed. A name without an id is searched for now, and the first match is proposed as the member;
// with no match the player is a guest.
void MembershipReview::InitIdentity(ReviewIdentity& identity, qint32 id, const QString& name)
{
    identity = ReviewIdentity();
    identity.id = id;
    // Kept apart from id, which the user may change, so that Bold can tell a new choice from what
    // the competitor held.
    identity.readId = id;
    identity.enteredName = name;
    if (id != -1) {
        identity.state = IdentityState::kMember;
        identity.parts = {membership_.GetMemberName(id, 1, QString()), membership_.GetMemberName(id, 2, QString()),
                          membership_.GetMemberName(id, 3, QString())};
        identity.memberName = FullNameFromParts(identity.parts);
    } else if (!name.isEmpty()) {
        // Apply builds a new member from these parts if the user chooses that.
        identity.parts = SplitFullName(name);
        FetchMatches(identity);
        if (identity.nearMatches.empty()) {
            identity.state = IdentityState::kGuest;
        } else {
            identity.state = IdentityState::kMember;
            identity.id = identity.nearMatches.front();
            identity.memberName = membership_.GetMemberName(identity.id, 7, QString());
        }
    } else {
        // Marks the search as done, so that a player without a name is not looked up later.
        identity.matchesFetched = true;
    }
    // The first proposal is saved so that Accept can bring it back after another member has been
    // chosen.
    identity.hasSuggestion = identity.id != -1;
    identity.suggestedId = identity.id;
    identity.suggestedName = identity.memberName;
}

void MembershipReview::FetchMatches(ReviewIdentity& identity)
{
    if (identity.matchesFetched)
        return;
    identity.nearMatches = membership_.FindNearestMatches(identity.enteredName);
    identity.matchesFetched = true;
}

// Gives nullptr for a cell outside the list, which the editing commands treat as nothing to do.
// The read-only queries index directly instead and need a cell that exists.
ReviewIdentity* MembershipReview::At(int row, int player)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()) || player < 0 || player >= PlayersPerRow())
        return nullptr;
    return &rows_[static_cast<size_t>(row)].players[static_cast<size_t>(player)];
}

QString MembershipReview::CellText(int row, int player) const
{
    const ReviewIdentity& identity = rows_.at(static_cast<size_t>(row)).players.at(static_cast<size_t>(player));
    switch (identity.state) {
    case IdentityState::kGuest:
        return QStringLiteral("Guest");
    case IdentityState::kMember:
        return QString::number(identity.id) + QStringLiteral(": ") + identity.memberName;
    case IdentityState::kNewMember:
        return QStringLiteral("New Member");
    default:
        return QString();
    }
}

bool MembershipReview::Bold(int row, int player) const
{
    const ReviewIdentity& identity = rows_.at(static_cast<size_t>(row)).players.at(static_cast<size_t>(player));
    // Plain type means the member is the one the competitor already had. An entry read without an
    // id and matched to member 214 is bold, since 214 differs from -1.
    return identity.state != IdentityState::kMember || identity.id != identity.readId;
}

// 0 when the question does not arise, as in an individual event or unless both players are
// members; 1 for a pair already regular; 2 for a pair that could be made regular.
int MembershipReview::RegularState(int row) const
{
    if (Individual())
        return 0;
    const ReviewRow& r = rows_.at(static_cast<size_t>(row));
    const qint32 id1 = MemberIdOf(r.players[0]);
    const qint32 id2 = MemberIdOf(r.players[1]);
    if (id1 == -1 || id2 == -1)
        return 0;
    QString pairName;
    double par = 0;
    return membership_.IsRegularPair(id1, id2, pairName, par) ? 1 : 2;
}

QString MembershipReview::RegularText(int row) const
{
    switch (RegularState(row)) {
    case 1:
        return QStringLiteral("Yes");
    case 2:
        return rows_.at(static_cast<size_t>(row)).makeRegular ? QStringLiteral("Yes") : QString();
    default:
        return QString();
    }
}

bool MembershipReview::AnyTwice() const
{
    for (const ReviewRow& row : rows_)
        for (const ReviewIdentity& identity : row.players)
            if (identity.twice)
                return true;
    return false;
}

// All marks are cleared first, so a repeat that has been put right loses its mark on both players.
// Guests and new members are not compared.
void MembershipReview::TwiceCheck()
{
    const int players = PlayersPerRow();
    for (ReviewRow& row : rows_)
        for (ReviewIdentity& identity : row.players)
            identity.twice = false;
    for (size_t k = 0; k < rows_.size(); ++k)
        for (int p = 0; p < players; ++p) {
            ReviewIdentity& identity = rows_[k].players[static_cast<size_t>(p)];
            if (identity.state != IdentityState::kMember)
                continue;
            // The rest of this row, then the rows after it.
            for (size_t j = k; j < rows_.size(); ++j)
                for (int q = (j == k ? p + 1 : 0); q < players; ++q) {
                    ReviewIdentity& other = rows_[j].players[static_cast<size_t>(q)];
                    if (other.state == IdentityState::kMember && other.id == identity.id) {
                        identity.twice = true;
                        other.twice = true;
                    }
                }
        }
}

bool MembershipReview::CanShowAllMatches(int row, int player)
{
    return NearMatches(row, player).size() >= 2;
}

const std::vector<qint32>& MembershipReview::NearMatches(int row, int player)
{
    ReviewIdentity* identity = At(row, player);
    // The shared empty list lets a reference be returned for a bad cell too. A reference to a real
    // cell's matches lasts only until Initialise rebuilds the rows.
    if (!identity)
        return kNoMatches;
    FetchMatches(*identity);
    return identity->nearMatches;
}

bool MembershipReview::CanAccept(int row, int player) const
{
    return rows_.at(static_cast<size_t>(row)).players.at(static_cast<size_t>(player)).hasSuggestion;
}

QString MembershipReview::AcceptCaption(int row, int player) const
{
    const ReviewIdentity& identity = rows_.at(static_cast<size_t>(row)).players.at(static_cast<size_t>(player));
    if (!identity.hasSuggestion)
        return QStringLiteral("&Accept");
    return QStringLiteral("&Accept \"") + identity.suggestedName + QStringLiteral("\"");
}

void MembershipReview::Accept(int row, int player)
{
    ReviewIdentity* identity = At(row, player);
    if (!identity || !identity->hasSuggestion)
        return;
    // The id goes in before SetState, whose repeat check compares ids.
    identity->id = identity->suggestedId;
    identity->memberName = identity->suggestedName;
    SetState(row, player, IdentityState::kMember);
}

void MembershipReview::SetState(int row, int player, IdentityState state)
{
    ReviewIdentity* identity = At(row, player);
    if (!identity)
        return;
    // The id is left alone, so a guest can be turned back into the same member.
    identity->state = state;
    TwiceCheck();
}

void MembershipReview::ChooseMember(int row, int player, qint32 id)
{
    ReviewIdentity* identity = At(row, player);
    if (!identity)
        return;
    identity->id = id;
    identity->memberName = membership_.GetMemberName(id, 7, QString());
    SetState(row, player, IdentityState::kMember);
}

// The whole-list commands pass over players without a name, and accepting takes in
// only those that have a member to accept: a guest stays a guest, not member -1.
void MembershipReview::AcceptAll()
{
    for (ReviewRow& row : rows_)
        for (int p = 0; p < PlayersPerRow(); ++p) {
            ReviewIdentity& identity = row.players[static_cast<size_t>(p)];
            // Takes the id now in the row, which may be one chosen by hand, where Accept goes back
            // to the first proposal.
            if (identity.state != IdentityState::kNone && identity.id != -1)
                identity.state = IdentityState::kMember;
        }
    // Done once after the loop and not through SetState, which would compare the whole list again
    // for each player.
    TwiceCheck();
}

void MembershipReview::AllNew()
{
    for (ReviewRow& row : rows_)
        for (int p = 0; p < PlayersPerRow(); ++p) {
            ReviewIdentity& identity = row.players[static_cast<size_t>(p)];
            if (identity.state != IdentityState::kNone)
                identity.state = IdentityState::kNewMember;
        }
    TwiceCheck();
}

// Works only for a pair in state 2. The left button can only set the mark; the right one switches
// it on and off.
void MembershipReview::RegularPressed(int row, bool rightButton)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()) || RegularState(row) != 2)
        return;
    bool& flag = rows_[static_cast<size_t>(row)].makeRegular;
    flag = rightButton ? !flag : true;
}

// Asks once for each row with a new member, so a pair of two new members brings one question. The
// first answer other than Yes ends it with false.
bool MembershipReview::ConfirmNewMembers()
{
    const QString text =
        QStringLiteral(
            "The facility to create new club members using Quillmark is intended for use where a club has "
            "only one computer or when scoring on the Master Computer (that is the computer holding the "
            "master copy of the club membership database).")
        + kMembershipReviewBlankLine
        + QStringLiteral(
            "Using this feature on a computer which is not the club's Master Computer will result in "
            "database incompatibilities between this computer and the club's Master Computer which may "
            "prove difficult to rectify.")
        + kMembershipReviewBlankLine + QStringLiteral("Are you sure you wish to do this?");
    for (const ReviewRow& row : rows_) {
        bool hasNew = false;
        for (const ReviewIdentity& identity : row.players)
            hasNew = hasNew || identity.state == IdentityState::kNewMember;
        if (!hasNew)
            continue;
        if (prompter_.ask(QStringLiteral("WARNING: Dangerous feature selected"), text, MsgIcon::Question,
                          MsgButtons::YesNo, 2)
            != MsgAnswer::Yes)
            return false;
    }
    return true;
}

// False means nothing has been written. Refusing the new members turns them all into guests but
// still returns false, so the user can look at the list before pressing OK again.
bool MembershipReview::OK()
{
    if (AnyTwice())
        return false;
    if (!ConfirmNewMembers()) {
        for (ReviewRow& row : rows_)
            for (ReviewIdentity& identity : row.players)
                if (identity.state == IdentityState::kNewMember)
                    identity.state = IdentityState::kGuest;
        TwiceCheck();
        return false;
    }
    Apply();
    return true;
}

// Rows find their competitor again by number and side, and one that no longer exists is passed
// over.
void MembershipReview::Apply()
{
    const qint32 format = result_.competition().NameFormat == 10 ? 10 : 7;
    bool changed = false;
    for (size_t k = 0; k < rows_.size(); ++k) {
        const ReviewRow& row = rows_[k];
        const CompetitorPtr c = result_.GetCompetitor(row.sectionAndNumber, row.ew);
        if (!c)
            continue;
        const auto players = [&c] {
            return std::tuple{c->Player1ID(), c->Player1Name, c->Player2ID(), c->Player2Name};
        };
        // Compared after the changes, so that accepting the member and name already there does not
        // count as a change.
        const auto before = players();
        for (int p = 0; p < PlayersPerRow(); ++p) {
            const ReviewIdentity& identity = row.players[static_cast<size_t>(p)];
            const bool second = p == 1;
            auto setId = [&](qint32 id) { second ? c->SetPlayer2ID(id) : c->SetPlayer1ID(id); };
            switch (identity.state) {
            case IdentityState::kGuest:
                setId(-1);
                break;
            case IdentityState::kMember:
                setId(identity.id);
                if (identity.id != -1)
                    (second ? c->Player2Name : c->Player1Name) =
                        membership_.GetMemberName(identity.id, format, QString());
                c->SetDefaultNames();
                break;
            case IdentityState::kNewMember:
                // The id the store gives the new member goes straight to the competitor.
                setId(membership_.AddNewMember(identity.parts.first, identity.parts.middle, identity.parts.last, -1.0));
                c->SetDefaultNames();
                break;
            default:
                break;
            }
        }
        // The state is worked out again because a player may have stopped being a member after the
        // pair was marked. It comes after the loop over the players, so the competitor already has
        // its final ids.
        if (!Individual() && RegularState(static_cast<int>(k)) == 2 && row.makeRegular)
            membership_.AddRegularPair(c->Player1ID(), c->Player2ID());
        changed = changed || players() != before;
    }
    // A player made a guest, a member or a new member is a change the results file
    // must keep.
    if (changed)
        if (MainWindowHooks* window = result_.services().window)
            window->SetFileChanged();
}

}  // namespace qm
