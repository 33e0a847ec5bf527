/*
 * Keeps the list of sections in a session and enforces the size limits of an event. A session
 * holds at least one section, numbered from 1 in list order, and each section owns its place while
 * sharing its movement by pointer. Adding a section first runs every check, then either copies the
 * last section's movement or, for a Swiss pairs field, divides that field between the two. The
 * checks and the real addition go through the same splitting routine, so they refuse the same
 * cases.
 */
#include "program/competition/Sections.h"

#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/foundation/Keys.h"
#include "platform/Error.h"

#include <algorithm>

namespace qm {

namespace {
const QString kSectionsSource = QStringLiteral("cSessionInfo");
}

// Tests the upper limit alone, as do the checks below; a caller that must refuse zero or less does
// so itself. The source names the class that the error is reported under.
void CheckSectionCount(int n, const QString& source)
{
    if (n > kMaxSections)
        throw Error::User(source,
                          QStringLiteral("A session cannot have more than %1 sections (A to Z).").arg(kMaxSections));
}

void CheckSessionCount(int n, const QString& source)
{
    if (n > kMaxSessions)
        throw Error::User(source, QStringLiteral("An event cannot have more than %1 sessions.").arg(kMaxSessions));
}

void CheckTeamCount(int n, const QString& source)
{
    if (n > kMaxTeamsPerSection)
        throw Error::User(source, QStringLiteral("A section cannot have more than %1 teams.").arg(kMaxTeamsPerSection));
}

void CheckPairsPerTeam(int n, const QString& source)
{
    if (n > kMaxPairsPerTeam)
        throw Error::User(source, QStringLiteral("A team cannot have more than %1 pairs.").arg(kMaxPairsPerTeam));
}

QString BoardBoxRefusal(const QString& letters)
{
    // Passing both values in one call fills both places at once. With two separate calls, typed
    // letters containing "%2" would be taken for a place to fill.
    return QStringLiteral("There is no box %1: boxes of boards run from A to %2.")
        .arg(letters, SectionLetters(kMaxBoardBox));
}

// Takes a box number and turns it into letters, so the message matches the one for a box typed as
// letters.
void CheckBoardBox(int box, const QString& source)
{
    if (box > kMaxBoardBox)
        throw Error::User(source, BoardBoxRefusal(SectionLetters(box)));
}

void cSectionInfo::SetMovement(MovementPtr movement)
{
    // Just one earlier movement is kept: a second change before the mapping is done replaces the
    // first old one.
    old_ = std::move(movement_);
    movement_ = std::move(movement);
    // A null movement empties the section. SectionNo must already be set when a real one arrives,
    // because the movement takes its number from it here.
    if (movement_)
        movement_->SetSectionNo(SectionNo);
}

bool cSectionInfo::IncludesCompetitor(int number) const
{
    if (!movement_)
        throw Error::Runtime(err::ObjectNotSet, QStringLiteral("cSectionInfo"));
    // A section's numbers run on for both sides, and a movement that seats the sides
    // apart (teams of four) may seat a pair only East-West: the number is the section's
    // if either side holds it.
    return movement_->InvolvesCompetitor(number, false) || movement_->InvolvesCompetitor(number, true);
}

cSessionInfo::cSessionInfo()
{
    // Starting with one section, and refusing to go below one elsewhere, is what lets other
    // methods use sections_.back() without a test.
    SetNumberOfSections(1);
}

void cSessionInfo::SetNumberOfSections(int n)
{
    if (n < 1)
        throw Error::Runtime(err::SubscriptOutOfRange, kSectionsSource);
    CheckSectionCount(n, kSectionsSource);
    if (n < NumberOfSections()) {
        // The sections cut off are destroyed, so references to them obtained from Section must not
        // be kept.
        sections_.resize(static_cast<size_t>(n));
        return;
    }
    while (NumberOfSections() < n) {
        auto section = std::make_unique<cSectionInfo>();
        // The number is the place the section is about to take: growing from 2 to 4 adds sections
        // 3 and 4. Sections already there are held by pointer and do not move.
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
    // Reuses the range check of the other version, which changes nothing in the session.
    return const_cast<cSessionInfo*>(this)->Section(n);
}

void cSessionInfo::DeleteSectionsAfter(int n)
{
    // Zero or a negative number still keeps the first section, without an error.
    const int keep = std::max(n, 1);
    if (keep < NumberOfSections())
        sections_.resize(static_cast<size_t>(keep));
}

void cSessionInfo::CheckCanAddSection(const cCompetition& competition, std::optional<bool> unique) const
{
    CheckSectionCount(NumberOfSections() + 1, QStringLiteral("cCompetition"));
    for (const auto& section : sections_) {
        // AddSection reads the movement of every section without testing it, and relies on this
        // check.
        if (!section->Movement())
            throw Error::User(
                QStringLiteral("cCompetition"),
                QStringLiteral("Every section of the session needs a movement before another section can be added."));
    }
    // Run for the errors it raises; the halves it returns are dropped, and AddSection makes its
    // own.
    SplitSwissField(competition, unique.value_or(competition.UniqueNumbersAcrossSections()));
}

namespace {

// A board counts once it has a score line. Boards that merely exist for the session do not stop a
// split.
bool SessionHasScores(const cResult& results, int session)
{
    if (!results.AllBoards)
        return false;
    return std::any_of(results.AllBoards->begin(), results.AllBoards->end(),
                       [session](const BoardPtr& b) { return b->SessionNo() == session && b->ScoreLines(0) > 0; });
}

// Looks at both sides, as either may hold the number, and accepts an identifier without a name as
// well as a name alone.
bool HasNameOrId(const cResult& results, int sectionAndNumber)
{
    for (const bool ew : {false, true})
        if (const cCompetitor* pair = results.FindCompetitor(sectionAndNumber, ew))
            if (pair->HasID() || !pair->Name(false, false, false).isEmpty())
                return true;
    return false;
}

}  // namespace

std::optional<SwissFieldHalves> cSessionInfo::SplitSwissField(const cCompetition& competition, bool unique) const
{
    const cSectionInfo& last = *sections_.back();
    const MovementPtr& field = last.Movement();
    // An empty result means an ordinary section to be copied, not a failure. Movements with pairs
    // in teams are left to the copying path as well.
    if (!field || !field->IsSwissPairs() || field->PairsPerTeam() != 0)
        return std::nullopt;
    const QString source = QStringLiteral("cCompetition");
    // Numbered by section letter, a pair keeps its section for the whole event.
    if (!unique && SessionNo > 1)
        throw Error::User(source, QStringLiteral("The pairs of this Swiss pairs event are numbered within their "
                                                 "sections and keep their section for the whole event, so the "
                                                 "field can only be split in the first session."));
    // Results already entered were played by the field as one section.
    const cResult* results = competition.Results();
    if (results && SessionHasScores(*results, SessionNo))
        throw Error::User(source, QStringLiteral("Results have already been entered in this session, so its Swiss "
                                                 "pairs field can no longer be split."));
    SwissFieldHalves halves = field->SplitSwissField(unique);
    if (!halves.first || !halves.second)
        throw Error::User(source, QStringLiteral("This Swiss pairs movement cannot be divided between sections."));
    // Numbered by section letter, the pairs that move take the new section's numbers:
    // their names would be left with numbers nobody plays.
    if (!unique && results) {
        // If the first half keeps pairs 1 to 10 of a field of 20, numbers 11 to 20 are looked up
        // under the present section. With unique numbers the pairs keep theirs, so the search is
        // not needed.
        const int kept = halves.first->MaxPlayerNo(3, false);
        for (int n = kept + 1; n <= field->MaxPlayerNo(3, false); ++n)
            if (HasNameOrId(*results, competition.MakeSectionAndNumber(last.SectionNo, n)))
                throw Error::User(source,
                                  QStringLiteral("Names have already been entered for pairs that would move to the new "
                                                 "section and take its numbers.  Split with numbers unique across "
                                                 "sections, which every pair keeps, or clear those names first."));
    }
    return halves;
}

void cSessionInfo::AddSection(cCompetition& competition)
{
    // Everything that can be refused is tested here, before the last section's movement is
    // replaced or a section is added.
    CheckCanAddSection(competition);
    const int last = NumberOfSections();

    // Taken over all sections, not just the last, so the new block starts clear of every number in
    // use: highest numbers of 14 and 28 give a block from 29.
    int highest = 1;
    for (const auto& section : sections_)
        highest = std::max(highest, section->Movement()->MaxPlayerNo(3, true));
    // This refers to the pointer inside the last section, so it changes when SetMovement runs
    // below. Whatever depends on the original movement has to be read before that.
    const MovementPtr& model = sections_.back()->Movement();
    const bool teams = model->PairsPerTeam() != 0;
    // Counted before the new section exists: with numbers unique across sections the
    // clone would otherwise claim the previous section's teams.
    const int teamCount = teams ? competition.NumberOfTeams(SessionNo, last) : 0;
    // With unique numbers the new teams carry on from the highest: 8 existing teams and 8 to add
    // give 9 to 16. Otherwise they start again at 1 within the new section.
    const int firstTeam = competition.UniqueNumbersAcrossSections() ? competition.MaxTeamNo() : 0;
    std::optional<SwissFieldHalves> swiss = SplitSwissField(competition, competition.UniqueNumbersAcrossSections());

    MovementPtr movement = swiss ? swiss->second : model->Clone();
    movement->ClearMissingPlayers();
    // The last section keeps the first half, and its undivided field becomes its old movement.
    if (swiss)
        sections_.back()->SetMovement(swiss->first);
    auto section = std::make_unique<cSectionInfo>();
    // Set before SetMovement, which copies this number into the movement.
    section->SectionNo = last + 1;
    section->SetMovement(movement);
    sections_.push_back(std::move(section));

    // Teams are entered once the section is in the list, since they are added to it by number.
    if (teams) {
        const int added = last + 1;
        for (int k = 1; k <= teamCount; ++k)
            competition.AddTeamToSection(SessionNo, added, competition.MakeSectionAndNumber(added, firstTeam + k));
    } else if (!swiss && competition.UniqueNumbersAcrossSections()) {
        // A Swiss pairs field's pairs keep the numbers they had.
        movement->SetContiguousBlock(highest + 1);
    }
}

}  // namespace qm
