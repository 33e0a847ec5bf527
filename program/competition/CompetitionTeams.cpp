// The team list of a teams event, its piece of the results file and the Swiss questions.
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/Sections.h"

#include "program/foundation/Archive.h"
#include "program/foundation/Keys.h"
#include "platform/Error.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <optional>
#include <set>

namespace qm {

namespace {

const QString kCompetitionTeamsSource = QStringLiteral("cCompetition");

QString TeamKey(int teamNumber)
{
    return NumberKey(teamNumber, 0);
}

}  // namespace

void cCompetition::AddTeam(const TeamPtr& team)
{
    AllTeams.add(TeamKey(team->TeamNo()), team);
    teamIndexStale_ = true;
    ForgetTeamsSection(team->TeamNo());
}

void cCompetition::ForgetTeamsSection(int teamNumber)
{
    std::erase_if(teamSections_, [&](const auto& note) { return note.first.second == teamNumber; });
}

int cCompetition::MaxTeamNo() const
{
    int most = 0;
    for (const TeamPtr& team : AllTeams)
        most = std::max(most, team->TeamNo());
    return most;
}

int cCompetition::NumberOfTeams(int session, int section) const
{
    if (section == 0)
        return AllTeams.size();
    int count = 0;
    for (const TeamPtr& team : AllTeams)
        if (GetTeamsSection(team->TeamNo(), session) == section)
            ++count;
    return count;
}

void cCompetition::SetNumberOfTeams(int session, int section, int count)
{
    const int n = NumberOfTeams(session, section);
    if (count <= n) {
        // The section's own last teams go: a later section's numbers need not run from 1
        // (they run on from the section before when numbers are unique across sections).
        const std::vector<TeamPtr> teams = TeamsByNumber(session, section);
        for (size_t k = teams.size(); k > static_cast<size_t>(std::max(count, 0)); --k)
            RemoveTeam(teams[k - 1]->TeamNo());
        return;
    }
    CheckTeamCount(count, kCompetitionTeamsSource);
    for (int k = n + 1; k <= count; ++k)
        AddTeamAfterLast(session, section);
}

int cCompetition::AddNextTeam(int session, int section)
{
    CheckTeamCount(NumberOfTeams(session, section) + 1, kCompetitionTeamsSource);
    return AddTeamAfterLast(session, section);
}

int cCompetition::AddTeamAfterLast(int session, int section)
{
    // The section's next number that no team holds. With numbers running on across
    // sections the section's numbers start at its first team (in a section without
    // teams, after the event's highest), not at 1.
    int next = 1;
    if (uniqueNumbers_) {
        const std::vector<TeamPtr> own = TeamsByNumber(session, section);
        next = own.empty() ? MaxTeamNo() + 1 : own.front()->TeamNo();
    }
    while (Team(MakeSectionAndNumber(section, next)))
        ++next;
    return AddTeamToSection(session, section, MakeSectionAndNumber(section, next))->TeamNo();
}

TeamPtr cCompetition::AddTeamToSection(int session, int section, int teamNumber)
{
    TeamPtr team = NewTeam();
    team->SetTeamNo(teamNumber);
    team->GetDefaultMembers();
    AddTeam(team);
    teamSections_[{session, teamNumber}] = section;
    return team;
}

void cCompetition::RemoveTeam(int teamNumber)
{
    if (!AllTeams.find(TeamKey(teamNumber)))
        return;
    AllTeams.remove(TeamKey(teamNumber));
    teamIndexStale_ = true;
    ForgetTeamsSection(teamNumber);
}

void cCompetition::PlaceUndrawnTeams(int session, const std::vector<int>& sectionCounts)
{
    if (!uniqueNumbers_ || session < 1 || session > NumberOfSessions())
        return;
    const cSessionInfo& target = GetSession(session);
    const int sections = target.NumberOfSections();
    if (sections < 2)
        return;
    const std::vector<std::vector<int>> own = OwnDrawnTeams(target);
    std::vector<int> wanting(static_cast<size_t>(sections) + 1, 0);
    std::set<int> drawn;
    for (int k = 1; k <= sections; ++k) {
        const auto at = static_cast<size_t>(k);
        const int filed = at < sectionCounts.size() ? sectionCounts[at] : 0;
        wanting[at] = filed - static_cast<int>(own[at].size());
        drawn.insert(own[at].begin(), own[at].end());
    }
    // A team stays where its number puts it while that section wants teams; the others
    // go, lowest number first, to the sections still short of their count.
    std::vector<int> unplaced;
    for (const TeamPtr& team : TeamsByNumber(session, 0)) {
        const int number = team->TeamNo();
        if (drawn.contains(number))
            continue;
        const auto section = static_cast<size_t>(GetTeamsSection(number, session));
        if (section < wanting.size() && wanting[section] > 0)
            --wanting[section];
        else
            unplaced.push_back(number);
    }
    size_t section = 1;
    for (const int number : unplaced) {
        while (section < wanting.size() && wanting[section] <= 0)
            ++section;
        if (section == wanting.size())
            return;
        teamSections_[{session, number}] = static_cast<int>(section);
        --wanting[section];
    }
}

std::vector<int> cCompetition::TeamsOfSectionsAfter(int session, int n, int first) const
{
    std::vector<int> teams;
    if (session < 1 || session > NumberOfSessions() || n >= GetSession(session).NumberOfSections())
        return teams;
    for (int k = std::max(first, 0); k < AllTeams.size(); ++k) {
        const int number = AllTeams.items()[static_cast<size_t>(k)]->TeamNo();
        if (GetTeamsSection(number, session) > n)
            teams.push_back(number);
    }
    return teams;
}

int cCompetition::GetTeamsSection(int teamNumber, int session) const
{
    if (!uniqueNumbers_)
        return GetPlayersSection(teamNumber, session);
    // A team's number says nothing of its section here. The section's draw does: the
    // results file keeps it with the section's movement.
    const cSessionInfo& target = GetSession(session);
    if (target.NumberOfSections() == 1)
        return 1;
    const std::vector<std::vector<int>> own = OwnDrawnTeams(target);
    for (size_t k = 1; k < own.size(); ++k)
        if (std::binary_search(own[k].begin(), own[k].end(), teamNumber))
            return static_cast<int>(k);
    // A team made here for a section, not drawn yet.
    const auto noted = teamSections_.find({session, teamNumber});
    if (noted != teamSections_.end() && noted->second <= target.NumberOfSections())
        return noted->second;
    if (std::any_of(own.begin(), own.end(), [](const std::vector<int>& teams) { return !teams.empty(); }))
        return UndrawnTeamsSection(own, teamNumber);
    // Movements that seat no team by number: a team's pairs carry its number.
    for (int k = target.NumberOfSections(); k >= 2; --k) {
        const MovementPtr& movement = target.Section(k).Movement();
        if (movement && movement->InvolvesCompetitor(teamNumber, false))
            return k;
    }
    return 1;
}

std::vector<std::vector<int>> cCompetition::OwnDrawnTeams(const cSessionInfo& session)
{
    // A draw copied to a later section (a section added, a file read so) seats the teams
    // of the section it came from: they stay there, and the copy holds none of its own.
    std::vector<std::vector<int>> own(static_cast<size_t>(session.NumberOfSections()) + 1);
    std::set<int> seatedBefore;
    for (int k = 1; k <= session.NumberOfSections(); ++k) {
        const MovementPtr& movement = session.Section(k).Movement();
        if (!movement)
            continue;
        for (const int team : movement->TeamsSeated())
            if (seatedBefore.insert(team).second)
                own[static_cast<size_t>(k)].push_back(team);
    }
    return own;
}

int cCompetition::UndrawnTeamsSection(const std::vector<std::vector<int>>& own, int teamNumber)
{
    // Numbers run on from section to section, so a team no draw seats (one added since
    // the draw) goes with the drawn team numbered just before it; or, when a later
    // section has no draw of its own yet, to the first such section, whose teams follow.
    int below = 0;
    size_t owner = 1;
    for (size_t k = 1; k < own.size(); ++k) {
        const auto at = std::lower_bound(own[k].begin(), own[k].end(), teamNumber);
        if (at != own[k].begin() && *(at - 1) > below) {
            below = *(at - 1);
            owner = k;
        }
    }
    if (below == 0)
        return 1;
    for (size_t k = owner + 1; k < own.size(); ++k)
        if (own[k].empty())
            return static_cast<int>(k);
    return static_cast<int>(owner);
}

bool cCompetition::TeamPlaysInSession(int teamNumber, int session) const
{
    const int section = GetTeamsSection(teamNumber, session);
    const MovementPtr& movement = GetMovement(section, session);
    if (!movement)
        return true;
    if (!movement->MatchPlay()) {
        // A round robin seats every team it was made for, by its pairs: a team added
        // for a later session has none of them.
        const TeamPtr team = Team(teamNumber);
        if (!team || !movement->IsFullMovement())
            return true;
        const cIntegerList members = team->MemberNumbers();
        for (const qint16 member : members.items())
            if (movement->InvolvesCompetitor(member, false) || movement->InvolvesCompetitor(member, true))
                return true;
        return false;
    }
    const std::optional<bool> seated = movement->SeatsTeam(teamNumber);
    if (!seated || *seated)
        return true;
    // A threesome that started in the session before plays on at tables of its own.
    if (session <= 1 || section > NumberOfSections(static_cast<qint16>(session - 1)))
        return false;
    const MovementPtr& before = GetMovement(section, session - 1);
    if (!before || !before->PlaysLongThreesomes())
        return false;
    return before->SeatsTeamInThreesome(teamNumber);
}

bool cCompetition::TeamWithdrawnBy(int teamNumber, int session) const
{
    if (session < 2 || session > NumberOfSessions() || TeamPlaysInSession(teamNumber, session))
        return false;
    for (int earlier = 1; earlier < session; ++earlier)
        if (TeamPlaysInSession(teamNumber, earlier))
            return true;
    return false;
}

std::vector<TeamPtr> cCompetition::TeamsInSection(int session, int section) const
{
    std::vector<TeamPtr> teams;
    for (const TeamPtr& team : AllTeams)
        if (GetTeamsSection(team->TeamNo(), session) == section)
            teams.push_back(team);
    return teams;
}

std::vector<TeamPtr> cCompetition::TeamsByNumber(int session, int section) const
{
    std::vector<TeamPtr> teams = section == 0 ? AllTeams.items() : TeamsInSection(session, section);
    std::stable_sort(teams.begin(), teams.end(),
                     [](const TeamPtr& a, const TeamPtr& b) { return a->TeamNo() < b->TeamNo(); });
    return teams;
}

void cCompetition::RebuildTeamIndex() const
{
    teamIndex_.clear();
    for (const TeamPtr& team : AllTeams) {
        const cIntegerList members = team->MemberNumbers();
        for (const qint16 number : members.items())
            teamIndex_.emplace(number, team);
    }
    teamIndexStale_ = false;
    teamIndexSize_ = AllTeams.size();
    teamIndexForced_ = forcedMitchell_;
}

TeamPtr cCompetition::FindTeamContaining(int competitorNumber) const
{
    if (teamIndexStale_ || teamIndexSize_ != AllTeams.size() || teamIndexForced_ != forcedMitchell_)
        RebuildTeamIndex();
    const auto found = teamIndex_.find(competitorNumber);
    if (found == teamIndex_.end())
        return nullptr;
    if (TeamPtr team = found->second.lock())
        if (team->Contains(competitorNumber) && Team(team->TeamNo()) == team)
            return team;
    // The list changed behind the index: look through the teams and start afresh.
    teamIndexStale_ = true;
    for (const TeamPtr& team : AllTeams)
        if (team->Contains(competitorNumber))
            return team;
    return nullptr;
}

TeamPtr cCompetition::Team(int teamNumber) const
{
    const TeamPtr* team = AllTeams.find(TeamKey(teamNumber));
    return team ? *team : nullptr;
}

void cCompetition::ArchiveTeamList(BinaryWriter& out, int fileVersion) const
{
    if (pairsPerTeam_ < 2)
        return;
    if (fileVersion < 15)
        throw Error::User(kCompetitionTeamsSource,
                          QStringLiteral("You must use a later file format to save teams results."));
    ArchiveInteger(out, ToInt16(AllTeams.size(), kCompetitionTeamsSource));
    for (const TeamPtr& team : AllTeams)
        team->Archive(out, fileVersion);
}

void cCompetition::RestoreTeamList(BinaryReader& in, int fileVersion, bool merge)
{
    // Teams new to the list are gathered apart and join it only when the whole piece
    // has been read, and a team already held is merged into a copy that it takes back
    // only then, so a damaged file adds and changes no team and, unless merging,
    // leaves the list as it was. A stored count that the bytes left cannot hold is
    // refused before anything is made of it.
    KeyedList<TeamPtr> fresh;
    std::vector<std::pair<TeamPtr, TeamPtr>> merged;  // (held team, its copy)
    if (pairsPerTeam_ >= 2) {
        if (fileVersion < 15)
            throw Error::User(kCompetitionTeamsSource,
                              QStringLiteral("Teams results cannot be processed from old format files."));
        const qint64 start = in.position();
        try {
            const int count = RestoreInteger(in);
            in.require(qint64(count) * 2);  // every record begins with its team number
            for (int i = 0; i < count; ++i) {
                const int number = RestoreInteger(in);
                TeamPtr team;
                if (const TeamPtr* existing = merge ? AllTeams.find(TeamKey(number)) : nullptr) {
                    const auto copy = std::find_if(merged.begin(), merged.end(),
                                                   [&](const auto& pair) { return pair.first == *existing; });
                    if (copy != merged.end()) {
                        team = copy->second;
                    } else {
                        team = NewTeam();
                        team->CopyNameAndMembers(**existing);
                        merged.emplace_back(*existing, team);
                    }
                } else if (const TeamPtr* read = fresh.find(TeamKey(number))) {
                    team = *read;
                } else {
                    team = NewTeam();
                    team->SetTeamNo(number);
                    fresh.add(TeamKey(number), team);
                }
                team->Restore(in, fileVersion, merge);
            }
        } catch (...) {
            in.seek(start);
            throw;
        }
    }
    teamIndexStale_ = true;
    if (!merge) {
        AllTeams = std::move(fresh);
        teamSections_.clear();
        return;
    }
    for (const auto& [held, copy] : merged)
        held->CopyNameAndMembers(*copy);
    for (const TeamPtr& team : fresh)
        AllTeams.add(TeamKey(team->TeamNo()), team);
}

int cCompetition::DefaultRoundsPerMatch(int options) const
{
    if (options == -1)
        options = teamMovementOptions_;
    if (options & 2)
        return 1;
    if (options & 4)
        return 2;
    return pairsPerTeam_;
}

bool cCompetition::IsSwissPairs() const
{
    if (MovementType() == MovementKind::kNone)
        return false;
    if (results_ && results_->BasicScoringMethod() != BasicScoring::kMatchPoints)
        return false;
    const MovementPtr& first = SectionOf(1, 1).Movement();
    return first && first->IsSwissPairs();
}

bool cCompetition::IsVPdSwissPairs() const
{
    return IsSwissPairs() && ExtendedOption(QStringLiteral("SV "));
}

bool cCompetition::IsSwissTeams() const
{
    if (!IsTeams() || MovementType() != MovementKind::kFullCards || AllTeams.size() <= 2)
        return false;
    const MovementPtr& first = SectionOf(1, 1).Movement();
    return first && first->MatchPlay();
}

}  // namespace qm
