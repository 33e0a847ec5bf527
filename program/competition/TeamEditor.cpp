/*
 * Edits a section's teams on copies, so that the event's own teams keep their data until OK has
 * accepted every copy. Initialise must run first: it fills originals_ and copies_ in the same
 * order, and shown_, counted from 1, selects the copy that the member, captain and line-up methods
 * work on. A typed name waits beside the index of its team until it is committed or ShowTeam is
 * called. OK checks the copies and then writes each one back to the original at the same index.
 */
#include "program/competition/TeamEditor.h"

#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Text.h"
#include "program/foundation/TypeOptions.h"

namespace qm {

namespace {

const QString kTeamList = QStringLiteral("TL");

}  // namespace

TeamEditor::TeamEditor(cResult& result) : result_(result) {}

void TeamEditor::Initialise(int team, int session, int section)
{
    const cCompetition& c = result_.competition();
    NamesAsList =
        cCompTypeRegSettings(*result_.services().registry, result_.CurrentCompType()).ExtendedOption(kTeamList);
    // Stays true until OK succeeds, so leaving the editor in any other way counts as cancelling.
    Cancelled = true;
    session_ = session;
    section_ = section;
    originals_ = c.TeamsInSection(session, section);
    copies_.clear();
    for (const TeamPtr& original : originals_) {
        auto copy = std::make_shared<CompetitionTeam>(c);
        copy->CopyNameAndMembers(*original);
        copies_.push_back(std::move(copy));
    }
    // The first team is shown when none matches the number asked for; if several match, the last
    // one is.
    shown_ = 1;
    for (size_t i = 0; i < originals_.size(); ++i)
        if (c.GetRawPairNumber(originals_[i]->TeamNo()) == c.GetRawPairNumber(team))
            shown_ = static_cast<int>(i) + 1;
    pendingNameTeam_ = 0;
    // The entries are keyed by a team's index, which now refers to a new set of copies.
    holders_.clear();
}

void TeamEditor::ShowTeam(int index)
{
    // A name still waiting is committed even when the index turns out to be outside the list and
    // the shown team stays.
    if (pendingNameTeam_ != 0)
        CommitName(pendingName_);
    if (index >= 1 && index <= TeamCount())
        shown_ = index;
}

QString TeamEditor::TeamLabel() const
{
    return copies_.empty() ? QString() : QStringLiteral("Team ") + Current().TeamIDString();
}

QString TeamEditor::NameText() const
{
    return copies_.empty() ? QString() : Current().GetName(false);
}

void TeamEditor::NameTyped(const QString& text)
{
    // The team is remembered with the text, so the name reaches the team it was typed for even if
    // another is shown by the time it is committed.
    pendingNameTeam_ = shown_;
    pendingName_ = text;
}

void TeamEditor::CommitName(const QString& text)
{
    const int index = pendingNameTeam_ != 0 ? pendingNameTeam_ : shown_;
    // Cleared before the range test, so a commit that finds no team still ends the waiting state.
    pendingNameTeam_ = 0;
    if (index < 1 || index > TeamCount())
        return;
    CompetitionTeam& team = *copies_[static_cast<size_t>(index - 1)];
    // Clearing the name first makes GetName return the made-up one. A text equal to that is not
    // stored, so the team's name goes on following its captain or members.
    team.SetName(QString());
    if (text != team.GetName(false))
        team.SetName(text);
}

QString TeamEditor::PairText(int number, bool numberWhenUnnamed, bool ew) const
{
    const CompetitorPtr c = result_.GetCompetitor(number, ew);
    const QString name = c ? c->Name(false, numberWhenUnnamed, false) : QString();
    if (!name.isEmpty())
        return name;
    return QStringLiteral("Pair ") + result_.competition().CompetitorIDString(number, ew, 0, QString());
}

int TeamEditor::Captain() const
{
    return copies_.empty() ? 0 : Current().CaptainNo();
}

std::vector<TeamListEntry> TeamEditor::Members() const
{
    std::vector<TeamListEntry> entries;
    if (copies_.empty())
        return entries;
    const int captain = Current().CaptainNo();
    const cIntegerList numbers = Current().MemberNumbers();
    for (const qint16 number : numbers.items()) {
        QString text = PairText(number, true);
        if (number == captain) {
            // The mark goes before the first ampersand, beside the first player named, or at the
            // end when the text has none.
            const auto amp = text.indexOf(QLatin1Char('&'));
            if (amp >= 0)
                text.replace(amp, 1, QStringLiteral(" (cap.) &"));
            else
                text += QStringLiteral(" (cap.)");
        }
        entries.push_back({text, number});
        // A team numbered by direction is its number's North-South and East-West pairs.
        if (result_.competition().ForcedMitchell())
            entries.push_back({PairText(number, true, true), number, true});
    }
    return entries;
}

bool TeamEditor::IsInAnyTeam(int number) const
{
    // The copies are searched, not the event's teams, so a pair just removed is available again
    // and one just added is not.
    for (const auto& team : copies_)
        if (team->Contains(number))
            return true;
    return false;
}

std::vector<TeamListEntry> TeamEditor::Available() const
{
    std::vector<TeamListEntry> entries;
    const cCompetition& c = result_.competition();
    const int highest = result_.HighestKnownCompetitorNo(section_);
    for (int n = 1; n <= highest; ++n) {
        const int number = c.MakeSectionAndNumber(section_, n);
        if (!IsInAnyTeam(number))
            entries.push_back({PairText(number, false), number});
    }
    // The -1 is no pair number: AddPlayers replaces it with the result of NewPairNumber.
    entries.push_back({QStringLiteral("New Pair"), -1});
    return entries;
}

int TeamEditor::NewPairNumber() const
{
    const cCompetition& c = result_.competition();
    // A new pair given to a copy may not be known to the results yet, so the copies are searched
    // too: with 12 the highest known and 13 already given out, the answer is 14.
    for (int n = result_.HighestKnownCompetitorNo(section_) + 1;; ++n) {
        const int number = c.MakeSectionAndNumber(section_, n);
        if (!IsInAnyTeam(number))
            return number;
    }
}

QStringList TeamEditor::LineUpLabels() const
{
    QStringList labels;
    // The labels follow the positions, North-South at the odd ones and East-West at the even ones,
    // two for each pair of twins.
    for (int k = 1; k <= result_.competition().PairsPerTeam() / 2; ++k) {
        labels << OrdinalSuffix(k, true) + QStringLiteral(" NS pair");
        labels << OrdinalSuffix(k, true) + QStringLiteral(" EW pair");
    }
    return labels;
}

QStringList TeamEditor::LineUp() const
{
    QStringList cells;
    if (copies_.empty())
        return cells;
    for (int position = 1; position <= result_.competition().PairsPerTeam(); ++position) {
        const int number = Current().PlayerSelected(result_.CurrentSession(), position);
        cells << (number == 0 ? QStringLiteral("?") : QString::number(number));
    }
    return cells;
}

void TeamEditor::MakeCaptain(int member)
{
    if (!copies_.empty())
        Current().SetCaptainNo(member);
}

std::vector<int>& TeamEditor::Holders()
{
    // The entry is made on the first call for a team and kept from then on; made is true on that
    // call alone.
    const auto [at, made] = holders_.try_emplace(shown_);
    std::vector<int>& holders = at->second;
    if (made) {
        // As the event seats them: North-South pairs in the odd positions.
        const int pairs = result_.competition().PairsPerTeam();
        // Index 0 is unused. Each position holds 1 for the North-South pair, 2 for the East-West
        // pair or 0 for neither.
        holders.assign(static_cast<size_t>(pairs) + 1, 0);
        for (int position = 1; position <= pairs; ++position)
            if (Current().PlayerSelected(result_.CurrentSession(), position) != 0)
                holders[static_cast<size_t>(position)] = position % 2 == 1 ? 1 : 2;
    }
    return holders;
}

void TeamEditor::MakePlay(int member, int row, bool ew)
{
    if (copies_.empty())
        return;
    const int session = result_.CurrentSession();
    const int pairs = result_.competition().PairsPerTeam();
    // The line-up of team 5 may read 5, 5, so clearing by number would unseat both pairs. With
    // North-South in position 1 and East-West in 2, moving East-West to row 0 clears position 2
    // and gives 5, 0, position 1 now being held by East-West.
    if (result_.competition().ForcedMitchell()) {
        // Both pairs carry the team's number: the pair leaves only the positions it held.
        std::vector<int>& holders = Holders();
        const int pair = ew ? 2 : 1;
        for (int position = 1; position <= pairs; ++position)
            if (holders[static_cast<size_t>(position)] == pair) {
                Current().SetPlayerSelected(session, position, 0);
                holders[static_cast<size_t>(position)] = 0;
            }
        if (row >= 0 && row < pairs) {
            Current().SetPlayerSelected(session, row + 1, member);
            holders[static_cast<size_t>(row) + 1] = pair;
        }
        return;
    }
    // The pair leaves every position before taking the new one, so it cannot sit twice: moving 8
    // to row 0 of the line-up 3, 8 gives 8, 0, and 3 is left without a position. A row outside the
    // line-up just takes the pair out.
    for (int position = 1; position <= pairs; ++position)
        if (Current().PlayerSelected(session, position) == member)
            Current().SetPlayerSelected(session, position, 0);
    if (row >= 0 && row < pairs)
        Current().SetPlayerSelected(session, row + 1, member);
}

void TeamEditor::PutOnBench(int row)
{
    if (copies_.empty() || row < 0 || row >= result_.competition().PairsPerTeam())
        return;
    // The holder is cleared along with the position, or a later MakePlay would treat the pair as
    // still sitting there.
    if (result_.competition().ForcedMitchell())
        Holders()[static_cast<size_t>(row) + 1] = 0;
    Current().SetPlayerSelected(result_.CurrentSession(), row + 1, 0);
}

void TeamEditor::AddPlayers(const std::vector<int>& numbers)
{
    if (copies_.empty())
        return;
    // Each number is added before the next is worked out, so two new pairs chosen together get
    // different numbers.
    for (int number : numbers)
        Current().Add(number == -1 ? NewPairNumber() : number);
}

void TeamEditor::RemovePlayers(const std::vector<int>& numbers)
{
    if (copies_.empty())
        return;
    for (int number : numbers)
        Current().Remove(number);
}

bool TeamEditor::OK(Prompter& prompter)
{
    // The choice of names as a list is stored ahead of the checks, so it is kept even when a team
    // is refused below.
    cCompTypeRegSettings(*result_.services().registry, result_.CurrentCompType())
        .ExtendedOption(kTeamList, NamesAsList);
    const int pairs = result_.competition().PairsPerTeam();
    for (const auto& team : copies_) {
        const QString id = QStringLiteral("Team ") + team->TeamIDString();
        // A short team with no stored line-up is stopped here, as its default line-up has empty
        // positions; the size test below catches one whose stored line-up is full.
        if (team->AnyMissingSelections(result_.CurrentSession())) {
            prompter.ask(id + QStringLiteral(" Selection Error"),
                         id + QStringLiteral(" have not selected ") + QStringLiteral("enough players for this round"),
                         MsgIcon::Exclamation, MsgButtons::OK);
            return false;
        }
        const int size = team->Size();
        QString problem;
        if (size == 0)
            problem = QStringLiteral("has no members.");
        else if (size == 1)
            problem = QStringLiteral("only has one member.");
        else if (size < pairs)
            problem = QStringLiteral("only has ") + QString::number(size) + QStringLiteral(" members.");
        if (!problem.isEmpty()) {
            prompter.ask(id + QStringLiteral(" too small"),
                         id + QStringLiteral(" ") + problem + QStringLiteral("  Each team must include at least ")
                             + QString::number(pairs) + QStringLiteral(" pairs."),
                         MsgIcon::Exclamation, MsgButtons::OK);
            return false;
        }
    }
    // Reached once every copy has passed, so a refusal never leaves some teams written back and
    // others not. The originals themselves are updated, not replaced, so pointers to them held
    // elsewhere stay valid.
    for (size_t i = 0; i < copies_.size(); ++i)
        originals_[i]->CopyNameAndMembers(*copies_[i]);
    if (MainWindowHooks* window = result_.services().window)
        window->SetFileChanged();
    Cancelled = false;
    return true;
}

}  // namespace qm
