#include "program/competition/Sections.h"

#include "program/competition/Competition.h"
#include "platform/Error.h"

#include <algorithm>

namespace qm {

namespace {
const QString kSectionsSource = QStringLiteral("cSessionInfo");
}

void CheckSectionCount(int n, const QString& source)
{
    if (n > kMaxSections)
        throw Error::User(source,
                          QStringLiteral("A session cannot have more than %1 sections (A to Z).").arg(kMaxSections));
}

void cSectionInfo::SetMovement(MovementPtr movement)
{
    old_ = std::move(movement_);
    movement_ = std::move(movement);
    if (movement_)
        movement_->SetSectionNo(SectionNo);
}

bool cSectionInfo::IncludesCompetitor(int number) const
{
    if (!movement_)
        throw Error::Runtime(err::ObjectNotSet, QStringLiteral("cSectionInfo"));
    return movement_->InvolvesCompetitor(number, false);
}

cSessionInfo::cSessionInfo()
{
    SetNumberOfSections(1);
}

void cSessionInfo::SetNumberOfSections(int n)
{
    if (n < 1)
        throw Error::Runtime(err::SubscriptOutOfRange, kSectionsSource);
    CheckSectionCount(n, kSectionsSource);
    if (n < NumberOfSections()) {
        sections_.resize(static_cast<size_t>(n));
        return;
    }
    while (NumberOfSections() < n) {
        auto section = std::make_unique<cSectionInfo>();
        section->SectionNo = NumberOfSections() + 1;
        sections_.push_back(std::move(section));
    }
}

cSectionInfo& cSessionInfo::Section(int n)
{
    if (n < 1 || n > NumberOfSections())
        throw Error::Runtime(err::SubscriptOutOfRange, kSectionsSource);
    return *sections_[static_cast<size_t>(n - 1)];
}

const cSectionInfo& cSessionInfo::Section(int n) const
{
    return const_cast<cSessionInfo*>(this)->Section(n);
}

void cSessionInfo::DeleteSectionsAfter(int n)
{
    const int keep = std::max(n, 1);
    if (keep < NumberOfSections())
        sections_.resize(static_cast<size_t>(keep));
}

void cSessionInfo::CheckCanAddSection() const
{
    CheckSectionCount(NumberOfSections() + 1, QStringLiteral("cCompetition"));
    for (const auto& section : sections_) {
        if (!section->Movement())
            throw Error::User(
                QStringLiteral("cCompetition"),
                QStringLiteral("Every section of the session needs a movement before another section can be added."));
    }
}

void cSessionInfo::AddSection(cCompetition& competition)
{
    CheckCanAddSection();
    const int last = NumberOfSections();

    int highest = 1;
    for (const auto& section : sections_)
        highest = std::max(highest, section->Movement()->MaxPlayerNo(3, true));
    const MovementPtr& model = sections_.back()->Movement();
    const bool teams = model->PairsPerTeam() != 0;
    // Counted before the new section exists: with numbers unique across sections the
    // clone would otherwise claim the previous section's teams.
    const int teamCount = teams ? competition.NumberOfTeams(SessionNo, last) : 0;
    const int firstTeam = competition.UniqueNumbersAcrossSections() ? competition.MaxTeamNo() : 0;

    MovementPtr movement = model->Clone();
    movement->ClearMissingPlayers();
    auto section = std::make_unique<cSectionInfo>();
    section->SectionNo = last + 1;
    section->SetMovement(movement);
    sections_.push_back(std::move(section));

    if (teams) {
        for (int k = 1; k <= teamCount; ++k) {
            TeamPtr team = competition.NewTeam();
            team->SetTeamNo(competition.MakeSectionAndNumber(last + 1, firstTeam + k));
            team->GetDefaultMembers();
            competition.AddTeam(team);
        }
    } else if (competition.UniqueNumbersAcrossSections()) {
        movement->SetContiguousBlock(highest + 1);
    }
}

}  // namespace qm
