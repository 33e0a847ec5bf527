/*
 * Holds a team's members, captain, name, line-ups and adjustments, with a second behaviour for
 * forced-Mitchell events, where the team number stands in for the member list. Each change of the
 * number or the member list is reported to the competition through TeamMembershipChanged. Line-ups
 * are kept as one comma-separated text per session; LineUp turns a text into positions counted
 * from 1, or makes up a default, and the selection, offset and twin methods all work on what it
 * returns. Restore reads the fields in the order in which Archive writes them.
 */
#include "program/competition/Team.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Text.h"
#include "program/foundation/TypeOptions.h"

namespace qm {

namespace {
const QString kTeamSource = QStringLiteral("cTeam");
}  // namespace

bool CompetitionTeam::Forced() const
{
    return competition_->ForcedMitchell();
}

cResult* CompetitionTeam::Results() const
{
    return competition_->Results();
}

void CompetitionTeam::SetTeamNo(int number)
{
    teamNo_ = ToInt16(number, kTeamSource);
    competition_->TeamMembershipChanged();
}

// ---- Members and captain ------------------------------------------------------------

void CompetitionTeam::GetDefaultMembers()
{
    // The two pairs are kept on the team so that CopyNameAndMembers can pass them on. Without a
    // results container they stay as they were.
    if (Forced()) {
        if (cResult* results = Results()) {
            nsCompetitor_ = results->MakeSureCompetitorExists(teamNo_, false);
            ewCompetitor_ = results->MakeSureCompetitorExists(teamNo_, true);
        }
        return;
    }
    // Emptied and reported before the search, so that the team's own former pairs are not found as
    // held by this very team and can be taken again.
    members_ = cIntegerList();
    competition_->TeamMembershipChanged();
    // A team takes pairs of its own section: with section letters a later section's
    // team holding section A's numbers would list, score and print them as A's pairs.
    // Numbers running on across sections are the event's first free ones.
    const int section = competition_->UniqueNumbersAcrossSections() ? 1 : competition_->GetTeamsSection(teamNo_, 1);
    // If the section's pairs 1 and 2 are held, a team of two gets 3 and 4. Each number is tried
    // once, so the additions need no report until the loop ends. The search stops at 999 even when
    // the team is still short.
    for (int i = 1; i <= 999 && Size() < competition_->PairsPerTeam(); ++i) {
        const int number = competition_->MakeSectionAndNumber(section, i);
        if (!competition_->FindTeamContaining(number))
            members_.Add(ToInt16(number, kTeamSource));
    }
    competition_->TeamMembershipChanged();
}

cIntegerList CompetitionTeam::MemberNumbers() const
{
    if (!Forced())
        return members_;
    cIntegerList own;
    own.Add(teamNo_);
    return own;
}

bool CompetitionTeam::Includes(int competitorNumber) const
{
    if (Forced())
        return competitorNumber == teamNo_;
    // The range is tested before the cast, which would wrap: 65537 would become 1 and match pair
    // 1.
    return competitorNumber >= -32768 && competitorNumber <= 32767
           && members_.Contains(static_cast<qint16>(competitorNumber));
}

int CompetitionTeam::CaptainNo() const
{
    if (Forced())
        return teamNo_;
    // A captain_ of 0 means that none was chosen, so the first member acts, and an empty team
    // answers 0.
    if (captain_ != 0)
        return captain_;
    return members_.Count() > 0 ? members_.Item(1) : 0;
}

void CompetitionTeam::SetCaptainNo(int competitorNumber)
{
    if (competitorNumber >= -32768 && competitorNumber <= 32767
        && members_.Contains(static_cast<qint16>(competitorNumber)))
        captain_ = static_cast<qint16>(competitorNumber);
}

int CompetitionTeam::FiledCaptainNo() const
{
    // With members 3 and 8, a chosen captain 3 gives 0 and a chosen captain 8 gives 8.
    if (Forced() || captain_ == 0 || (members_.Count() > 0 && members_.Item(1) == captain_))
        return 0;
    return captain_;
}

void CompetitionTeam::Add(int competitorNumber)
{
    if (!Forced()) {
        members_.Add(ToInt16(competitorNumber, kTeamSource));
        competition_->TeamMembershipChanged();
    }
}

void CompetitionTeam::Remove(int competitorNumber)
{
    if (Forced())
        return;
    const qint16 number = ToInt16(competitorNumber, kTeamSource);
    members_.Remove(number);
    competition_->TeamMembershipChanged();
    // The captain leaving, or the last member: the first remaining member acts.
    if (number == captain_ || members_.Count() == 0)
        captain_ = 0;
}

int CompetitionTeam::Size() const
{
    // A forced-Mitchell team counts as its two pairs, although MemberNumbers gives the single
    // number they share.
    return Forced() ? 2 : members_.Count();
}

void CompetitionTeam::CopyNameAndMembers(const CompetitionTeam& from)
{
    // The raw name is taken: the displayed one may be made up from the captain or members, and
    // storing it would stop it following later changes.
    ownName_ = from.GetName(true);
    members_ = from.MemberNumbers();
    teamNo_ = ToInt16(from.TeamNo(), kTeamSource);
    // This is the acting captain, so a first member who acts without being chosen is recorded as
    // chosen here; FiledCaptainNo still gives 0 while that pair stays first. Adjustments and
    // scoring members are not copied.
    captain_ = static_cast<qint16>(from.CaptainNo());
    nsCompetitor_ = from.nsCompetitor_;
    ewCompetitor_ = from.ewCompetitor_;
    lineUps_ = from.lineUps_;
    competition_->TeamMembershipChanged();
}

std::vector<CompetitorPtr> CompetitionTeam::GetAllMembers()
{
    std::vector<CompetitorPtr> all;
    cResult* results = Results();
    if (!results)
        return all;
    if (Forced()) {
        all.push_back(results->MakeSureCompetitorExists(teamNo_, false));
        if (CompetitorPtr ew = results->GetCompetitor(teamNo_, true))
            all.push_back(ew);
        return all;
    }
    // One entry for each member number, in the list's order; the container adds those it lacks.
    for (const qint16 number : members_.items())
        all.push_back(results->MakeSureCompetitorExists(number, false));
    return all;
}

// ---- Names ------------------------------------------------------------------------------

void CompetitionTeam::SetName(const QString& name)
{
    ownName_ = name.trimmed();
}

QString CompetitionTeam::CompetitorName(int number, bool ew) const
{
    const cResult* results = Results();
    const CompetitorPtr competitor = results ? results->GetCompetitor(number, ew) : nullptr;
    // An empty text covers both a missing and an unnamed competitor, and MemberList then shows the
    // number instead.
    if (!competitor)
        return QString();
    return competitor->Name(competition_->UseFullNames(), true, competition_->TransferSurname);
}

QString CompetitionTeam::MemberList() const
{
    // Both pairs share the number, so the direction is added to tell them apart: an unnamed team 5
    // reads "5NS, 5EW", where an ordinary team of unnamed pairs reads "3, 8".
    if (Forced()) {
        QString ns = CompetitorName(teamNo_, false);
        if (ns.isEmpty())
            ns = QString::number(teamNo_) + QStringLiteral("NS");
        QString ew = CompetitorName(teamNo_, true);
        if (ew.isEmpty())
            ew = QString::number(teamNo_) + QStringLiteral("EW");
        return ns + QStringLiteral(", ") + ew;
    }
    QStringList items;
    for (const qint16 number : members_.items()) {
        const QString name = CompetitorName(number, false);
        items << (name.isEmpty() ? QString::number(number) : name);
    }
    return items.join(QStringLiteral(", "));
}

QString CompetitionTeam::GetName(bool raw) const
{
    if (raw || !ownName_.isEmpty())
        return ownName_;
    cResult* results = Results();
    // The option is read only when there is no name of the team's own and a registry is at hand;
    // otherwise the name is built from the captain.
    if (results && results->services().registry
        && cCompTypeRegSettings(*results->services().registry, results->CurrentCompType())
               .ExtendedOption(QStringLiteral("TL ")))
        return MemberList();
    const CompetitorPtr captain = results ? results->GetCompetitor(CaptainNo(), false) : nullptr;
    if (!captain)
        return QString();
    QString name;
    // A negative ID means the name held on the competitor itself is used; any other ID is looked
    // up in the membership, if there is one. When neither gives a name, the competitor's own Name
    // is tried next.
    if (captain->Player1ID() < 0)
        name = captain->Player1Name;
    else if (Membership* membership = results->services().membership)
        name = membership->GetMemberName(captain->Player1ID(), competition_->NameFormat, QString());
    if (name.isEmpty())
        name = captain->Name(false, false, false);
    if (name.isEmpty())
        return QString();
    // A name ending in s, of either case, takes the apostrophe alone: "Rivers' team", but "Brook's
    // team". The test for an empty name above is needed because back() requires a character.
    return name + (name.back().toLower() == u's' ? QStringLiteral("' team") : QStringLiteral("'s team"));
}

QString CompetitionTeam::TeamIDString() const
{
    if (Forced())
        return QString::number(teamNo_);
    return competition_->CompetitorIDString(teamNo_, false, 0, QString());
}

// ---- Line-ups -----------------------------------------------------------------------------

QString CompetitionTeam::StoredLineUp(int session) const
{
    if (session < 1 || session > LineUpSessions())
        return QString();
    return lineUps_[static_cast<size_t>(session - 1)];
}

std::vector<qint16> CompetitionTeam::LineUp(int session) const
{
    const int pairs = competition_->PairsPerTeam();
    if (session >= 1 && session <= LineUpSessions()) {
        std::vector<qint16> stored = ParseCommaIntegers(StoredLineUp(session));
        // A stored text with fewer numbers than the pairs per team is set aside whole, not topped
        // up: with four pairs, "3,8" gives the default line-up. A longer one is kept in full.
        if (!StoredLineUp(session).isEmpty() && static_cast<int>(stored.size()) >= pairs) {
            // The filler at index 0 makes the index equal to the position, as in the default
            // line-up below.
            stored.insert(stored.begin(), 0);
            return stored;
        }
    }
    // Positions without a member hold 0, the missing value.
    std::vector<qint16> defaults(static_cast<size_t>(std::max(pairs, 0)) + 1, 0);
    // Members fill the positions in list order: with four pairs and members 3 and 8 the result is
    // 0, 3, 8, 0, 0, the first 0 being the filler. A forced-Mitchell team has its own number in
    // every position.
    for (int i = 1; i <= pairs; ++i)
        defaults[static_cast<size_t>(i)] = Forced() ? teamNo_ : i <= members_.Count() ? members_.Item(i) : 0;
    return defaults;
}

int CompetitionTeam::PlayerSelected(int session, int position) const
{
    const std::vector<qint16> lineUp = LineUp(session);
    if (position < 1 || position >= static_cast<int>(lineUp.size()))
        throw Error::Runtime(err::SubscriptOutOfRange, kTeamSource);
    return lineUp[static_cast<size_t>(position)];
}

void CompetitionTeam::SetPlayerSelected(int session, int position, int competitorNumber)
{
    // Tested here because LineUp answers a session below 1 with the default instead of raising,
    // and the index session - 1 used further down would be out of range.
    if (session < 1)
        throw Error::Runtime(err::SubscriptOutOfRange, kTeamSource);
    // Starting from the whole line-up means that the first change to a session stores its default
    // positions too, with the one position replaced.
    std::vector<qint16> lineUp = LineUp(session);
    if (position < 1 || position >= static_cast<int>(lineUp.size()))
        throw Error::Runtime(err::SubscriptOutOfRange, kTeamSource);
    lineUp[static_cast<size_t>(position)] = ToInt16(competitorNumber, kTeamSource);
    // Sessions skipped over get empty texts, which LineUp reads as having no line-up. The vector
    // grows after the checks, so a refused position adds no sessions.
    if (LineUpSessions() < session)
        lineUps_.resize(static_cast<size_t>(session));
    // The filler at index 0 is left out of the text; LineUp puts it back on reading.
    lineUps_[static_cast<size_t>(session - 1)] = CommaIntegers(std::span<const qint16>(lineUp).subspan(1));
}

bool CompetitionTeam::AnyMissingSelections(int session) const
{
    // The default line-up counts as well, so a team with fewer members than positions has missing
    // selections before anything is stored.
    const std::vector<qint16> lineUp = LineUp(session);
    for (size_t p = 1; p < lineUp.size(); ++p)
        if (lineUp[p] == 0)
            return true;
    return false;
}

int CompetitionTeam::PlayerOffset(int session, int competitorNumber) const
{
    const std::vector<qint16> lineUp = LineUp(session);
    for (size_t p = 1; p < lineUp.size(); ++p)
        if (lineUp[p] == competitorNumber)
            return static_cast<int>(p);
    return 0;
}

QString CompetitionTeam::PairText(const QString& competitorNumber) const
{
    return competition_->CompetitorIDString(static_cast<int>(LeadingNumber(competitorNumber)), false, 0, QString());
}

int CompetitionTeam::Twin(const QString& competitorNumber) const
{
    const double value = LeadingNumber(competitorNumber);
    // The twin of a pair in a forced-Mitchell event has the same number, that of the team, so the
    // number is returned unchanged.
    if (Forced())
        return static_cast<int>(value);
    const cResult* results = Results();
    const int session = results ? results->CurrentSession() : 1;
    const std::vector<qint16> lineUp = LineUp(session);
    const int last = static_cast<int>(lineUp.size()) - 1;
    int position = 0;
    // Stops at the first position that holds the pair.
    for (int p = 1; p <= last && position == 0; ++p)
        if (lineUp[static_cast<size_t>(p)] == value)
            position = p;
    if (position == 0)
        throw Error::User(kTeamSource, QStringLiteral("Pair ") + PairText(competitorNumber)
                                           + QStringLiteral(" not playing for team ") + TeamIDString()
                                           + QStringLiteral(" in ") + SessionTitle(session, false));
    // An odd position is paired with the one after it, so the last position of a line-up of odd
    // length has no partner.
    if (position % 2 == 1 && position == last)
        throw Error::User(kTeamSource, QStringLiteral("Pair ") + PairText(competitorNumber)
                                           + QStringLiteral(" have no twin in session ") + QString::number(session));
    // For the line-up 3, 8, 5, 6 the twin of 3 is 8 (position 1 to 2) and the twin of 6 is 5
    // (position 4 to 3).
    return lineUp[static_cast<size_t>(position % 2 == 1 ? position + 1 : position - 1)];
}

// ---- Results file -------------------------------------------------------------------------

void CompetitionTeam::Archive(BinaryWriter& out, int) const
{
    // The order of these writes is the record's format. The number of line-ups goes before their
    // texts because Restore needs it to know how many to read.
    ArchiveInteger(out, teamNo_);
    ArchiveString(out, ownName_);
    ArchiveString(out, members_.ToString());
    ArchiveInteger(out, ToInt16(LineUpSessions(), kTeamSource));
    for (const QString& lineUp : lineUps_)
        ArchiveString(out, lineUp);
}

void CompetitionTeam::Restore(BinaryReader& in, int, bool merge)
{
    // Everything is read into local variables before a field is touched, so an error in the middle
    // of the record cannot leave the team half changed.
    const QString name = RestoreString(in);
    cIntegerList members;
    members.SetTo(RestoreString(in));
    const qint16 count = RestoreInteger(in);
    if (count < 0)
        throw Error::User(kTeamSource, QStringLiteral("File format error - team with %1 line-ups").arg(count));
    // Asked for before the loop, so that a damaged count fails at once: 300 line-ups need at least
    // 600 more bytes.
    in.require(qint64(count) * 2);  // each line-up takes at least its length
    std::vector<QString> read;
    for (int i = 0; i < count; ++i)
        read.push_back(RestoreString(in));

    if (ownName_.isEmpty())
        ownName_ = name;
    members_ = members;
    // The record names no captain: the results file names the chosen ones after its
    // records. A merge keeps the team's captain while that pair is still a member.
    if (!merge || !members_.Contains(captain_))
        captain_ = 0;
    competition_->TeamMembershipChanged();
    if (!merge) {
        lineUps_ = std::move(read);
        return;
    }
    // With 2 sessions held and 5 read, sessions 1 and 2 keep their texts, even empty ones, and 3
    // to 5 come from the record. The old size is noted first because resize changes it.
    const size_t held = lineUps_.size();
    if (read.size() > held) {
        lineUps_.resize(read.size());
        for (size_t i = held; i < read.size(); ++i)
            lineUps_[i] = read[i];
    }
}

// ---- The director's adjustments ---------------------------------------------------------

int CompetitionTeam::AdjustmentsCount() const
{
    // The list does not exist until the first clearing or the first adjustment; until then it
    // counts as empty.
    return adjustments_ ? static_cast<int>(adjustments_->size()) : 0;
}

std::optional<double> CompetitionTeam::GetAdjustment(int index) const
{
    if (index < 1 || index > AdjustmentsCount())
        return std::nullopt;
    return (*adjustments_)[static_cast<size_t>(index) - 1];
}

int CompetitionTeam::AdjustmentPlace(int index) const
{
    if (index < 1 || index > static_cast<int>(adjustmentPlaces_.size()))
        return 0;
    return adjustmentPlaces_[static_cast<size_t>(index) - 1];
}

double CompetitionTeam::AdjustmentsTotal() const
{
    qint16 total = 0;
    if (adjustments_)
        for (const double amount : *adjustments_)
            total = RoundToInt16(total + amount, kTeamSource);
    return total;
}

void CompetitionTeam::ClearAdjustments()
{
    // This leaves an existing but empty list, dropping the earlier amounts. The places are cleared
    // with it because both lists share one index.
    adjustments_.emplace();
    adjustmentPlaces_.clear();
}

bool CompetitionTeam::ApplyAdjustment(int kind, double amount, int place)
{
    if (kind != 0)
        return false;
    if (!adjustments_)
        adjustments_.emplace();
    // Amount and place are added together, so that GetAdjustment and AdjustmentPlace speak of the
    // same adjustment for an index.
    adjustments_->push_back(amount);
    adjustmentPlaces_.push_back(place);
    return true;
}

}  // namespace qm
