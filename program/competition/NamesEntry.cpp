/*
 * Edits players' names on working copies in three layers: StartPhase copies the competitors into
 * entries_, LoadEntry copies one entry into the boxes, and Add stores the boxes back into
 * entries_. Change flags on the boxes and on the entries decide what ApplyEntries finally writes
 * to the competitors. A member id travels beside each name, with -1 for a name that has no member
 * behind it. Initialise has to run first, since it sets phase_ and ew_, which choose the
 * competitors loaded and how their numbers are read. For a forced Mitchell the whole cycle runs
 * twice, and Done makes the switch.
 */
#include "program/competition/NamesEntry.h"

#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Text.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/TypeOptions.h"
#include "program/names/Membership.h"

namespace qm {

namespace {

// The registry option is kept in the negative sense, so IncludeDuplicates and SetIncludeDuplicates
// both invert it. Changing one without the other would reverse the box.
const QString kNoDuplicates = QStringLiteral("ND");

}  // namespace

// FormatIndex is a position in this list, while entries and competitors store the code. Entry 0
// has to stay the default format, because LoadEntry falls back to it. The two codes for "even if
// duplicate" are a plain code with 4096 added: 4104 is 4096 + 8 and 4103 is 4096 + 7.
const std::vector<NameFormatChoice>& NameFormatChoices()
{
    static const std::vector<NameFormatChoice> choices{
        {QStringLiteral("Use default display format"), 0},
        {QStringLiteral("Don't supress duplicate surname"), 4096},
        {QStringLiteral("Include initial"), 8},
        {QStringLiteral("Initial even if duplicate"), 4104},
        {QStringLiteral("First and last"), 6},
        {QStringLiteral("Full Name"), 7},
        {QStringLiteral("Surname even if duplicate"), 4103},
    };
    return choices;
}

// The four objects are held by reference and must outlive this one. Nothing is loaded here.
NamesEntry::NamesEntry(cResult& result, Membership& membership, Prompter& prompter, PlayerNamePushes& pushes)
    : result_(result), membership_(membership), prompter_(prompter), pushes_(pushes)
{}

cCompetition& NamesEntry::competition() const
{
    return result_.competition();
}

bool NamesEntry::Individual() const
{
    return competition().Individual();
}

bool NamesEntry::DatabaseMode() const
{
    return membership_.DatabaseMode();
}

QString NamesEntry::Caption() const
{
    return QStringLiteral("Player Names (from ") + membership_.DatabaseFileName() + QStringLiteral(")");
}

QString NamesEntry::NamesCaption() const
{
    return Individual() ? QStringLiteral("Name") : QStringLiteral("Names");
}

QString NamesEntry::KnownPrompt() const
{
    if (!DatabaseMode())
        return QStringLiteral("Known Names");
    return Individual() ? QStringLiteral("Club Members") : QStringLiteral("Members and Regular Pairs");
}

QString NamesEntry::ListCaption() const
{
    const bool individual = Individual();
    switch (phase_) {
    case 1:
        return individual ? QStringLiteral("NS player names") : QStringLiteral("NS pairs' names");
    case 2:
        return individual ? QStringLiteral("EW player names") : QStringLiteral("EW pairs' names");
    default:
        return individual ? QStringLiteral("Players in this competition") : QStringLiteral("Pairs in this competition");
    }
}

QString NamesEntry::PoleReminder() const
{
    switch (phase_) {
    case 1:
        return QStringLiteral("NS");
    case 2:
        return QStringLiteral("EW");
    default:
        return QString();
    }
}

// ---- Set-up ----

void NamesEntry::Initialise()
{
    // Runs before StartPhase, so that competitors it removes are not copied into the entries.
    result_.DeleteNonExistentCompetitors();
    SomeChanges = false;
    ew_ = false;
    // A forced Mitchell starts at phase 1 and reaches 2 through Done. Every other competition
    // stays at 3 and is handled in one pass.
    phase_ = competition().ForcedMitchell() ? 1 : 3;
    ActiveBox = 1;
    // The counter's value means nothing in itself; a window that remembers the last one sees that
    // it differs and fills the picker again.
    ++pickerGeneration_;
    StartPhase();
}

// Expects phase_ and ew_ to be set already: the first selects the competitors to load, the second
// the numbering used to find the first of them. Both Initialise and Done finish by calling it.
void NamesEntry::StartPhase()
{
    LoadEntries();
    SelectedLine = -1;
    GoToFirstCompetitor();
}

void NamesEntry::LoadEntries()
{
    // Whatever was edited but not yet applied is lost here, which is why Done calls ApplyEntries
    // before it starts the next phase.
    entries_.clear();
    const bool individual = Individual();
    for (const CompetitorPtr& c : result_.GetCompetitorSet(0, phase_, 0, -1, false)) {
        cGetNamesCompetitorInfo entry;
        entry.SectionAndNumber = c->SectionAndNumber;
        entry.P1MembershipNo = c->Player1ID();
        entry.P1Name = c->Player1Name;
        entry.P2MembershipNo = c->Player2ID();
        entry.P2Name = c->Player2Name;
        entry.p1Handicap = membership_.GetHandicap(entry.P1MembershipNo);
        // An individual has no second player, so the neutral 50 is used, the same value SetName
        // gives a typed name.
        entry.p2Handicap = individual ? 50.0 : membership_.GetHandicap(entry.P2MembershipNo);
        entry.SetForcedNameFormat(c->ForcedNameFormat);
        // Loading a format is not an edit. With this flag left set, ApplyEntries would write back
        // a competitor nobody touched.
        entry.NameFormatChanged = false;
        entry.AddTo(entries_);
    }
}

namespace {

// Format 10 is respected when the competition uses it; any other setting gives 7, the full name,
// whatever the competition displays elsewhere.
qint32 PickerFormat(const cCompetition& competition)
{
    return competition.NameFormat == 10 ? 10 : 7;
}

}  // namespace

QString NamesEntry::PickerName(qint32 id) const
{
    return membership_.GetMemberName(id, PickerFormat(competition()), QString());
}

PickerContents NamesEntry::KnownList() const
{
    PickerContents contents;
    const qint32 format = PickerFormat(competition());
    for (const MemberListing& m : membership_.AllMembers(format))
        contents.players.push_back({m.name, m.id, m.parScore});
    // An individual event gets players only, so the picker has no pairs to offer.
    if (Individual())
        return contents;
    const bool duplicates = IncludeDuplicates();
    for (const PartnershipListing& p : membership_.AllPartnerships(format)) {
        contents.pairs.push_back({p.pairName, p.id1, p.name1, p.id2, p.name2, p.parScore});
        // The ids and names are swapped along with the text, so choosing the reversed line for
        // members 3 and 8 puts 8 in the first box and 3 in the second. A pair without a reversed
        // name is listed once.
        if (duplicates && !p.pairNameReversed.isEmpty())
            contents.pairs.push_back({p.pairNameReversed, p.id2, p.name2, p.id1, p.name1, p.parScore});
    }
    return contents;
}

bool NamesEntry::IncludeDuplicates() const
{
    return !cCompTypeRegSettings(*result_.services().registry, result_.CurrentCompType()).ExtendedOption(kNoDuplicates);
}

void NamesEntry::SetIncludeDuplicates(bool on)
{
    cCompTypeRegSettings settings(*result_.services().registry, result_.CurrentCompType());
    settings.ExtendedOption(kNoDuplicates, !on);
    // Reversed pairs appear or vanish with this option, so the picker's present contents are out
    // of date.
    ++pickerGeneration_;
}

// ---- The list ----

QString NamesEntry::NameWithId(const QString& name, qint32 id) const
{
    // Member 12 shows as the name followed by "(12)". The number is left off in text mode and for
    // a typed name, whose id is -1.
    if (DatabaseMode() && id != -1)
        return name + QStringLiteral(" (") + QString::number(id) + QStringLiteral(")");
    return name;
}

QString NamesEntry::EntryLineText(const cGetNamesCompetitorInfo& entry) const
{
    const QString id = competition().CompetitorIDString(entry.SectionAndNumber, ew_, 0, QString());
    QString names = NameWithId(entry.P1Name, entry.P1MembershipNo);
    // With only the second name present the join gives " & B", and trimming makes it "& B". With
    // only the first present, no ampersand is added.
    if (!Individual() && !entry.P2Name.isEmpty())
        names = (names + QStringLiteral(" & ") + NameWithId(entry.P2Name, entry.P2MembershipNo)).trimmed();
    return PadText(id, 4, kAlignRight, false) + QStringLiteral(" ") + names;
}

std::vector<NamesEntryLine> NamesEntry::Lines() const
{
    std::vector<NamesEntryLine> lines;
    lines.reserve(entries_.size());
    for (const cGetNamesCompetitorInfo& entry : entries_)
        lines.push_back({EntryLineText(entry), entry.SectionAndNumber});
    return lines;
}

// ---- The current competitor ----

int NamesEntry::NumberInBox() const
{
    // Text that does not read as a number gives 0. Add and FormatChosen take anything below 1 as
    // no competitor and do nothing.
    return ReadCompetitorNumber(competition(), PairNo, false).value.value_or(0);
}

QString NamesEntry::NumberRefusal() const
{
    // Blanks alone count as an empty box, so no reason is shown for them.
    return PairNo.trimmed().isEmpty() ? QString() : ReadCompetitorNumber(competition(), PairNo, false).reason;
}

void NamesEntry::NumberTyped(const QString& text)
{
    // The box keeps what is typed; a number that does not read is no competitor.
    PairNo = text;
    // A typed number selects no line, even if one exists for it, so MoveUp and MoveDown do nothing
    // until a line is selected.
    SelectedLine = -1;
    // Emptying the box leaves the names as they are, so they are not wiped while the director
    // replaces one number with another.
    if (!PairNo.isEmpty())
        LoadEntry(NumberInBox());
}

// The pointer leads into entries_ and must not be kept across an insertion or erasure, which can
// move the elements.
cGetNamesCompetitorInfo* NamesEntry::FindEntry(int number)
{
    for (cGetNamesCompetitorInfo& entry : entries_)
        if (entry.SectionAndNumber == number)
            return &entry;
    return nullptr;
}

void NamesEntry::LoadEntry(int number)
{
    const cGetNamesCompetitorInfo* entry = FindEntry(number);
    // A number with no entry is normal: the boxes are emptied for a new competitor, and Add makes
    // the entry.
    if (!entry) {
        Name1.clear();
        Name2.clear();
        id1_ = id2_ = -1;
    } else {
        Name1 = entry->P1Name;
        Name2 = entry->P2Name;
        id1_ = entry->P1MembershipNo;
        id2_ = entry->P2MembershipNo;
        handicap1_ = entry->p1Handicap;
        handicap2_ = entry->p2Handicap;
        // A stored code that is not among the choices shows as the first one.
        FormatIndex = 0;
        const auto& choices = NameFormatChoices();
        for (size_t i = 0; i < choices.size(); ++i)
            if (choices[i].code == entry->ForcedNameFormat())
                FormatIndex = static_cast<int>(i);
    }
    // The boxes now match the entry, so only edits made after this point count as changes when Add
    // runs.
    changed1_ = changed2_ = false;
    UpdateEntryButtons();
}

void NamesEntry::LineClicked(int line)
{
    if (line < 0 || line >= static_cast<int>(entries_.size()))
        return;
    const int number = entries_[static_cast<size_t>(line)].SectionAndNumber;
    // The number is written back in the competition's own form, so the box reads the same whether
    // the line was clicked or reached by GoToNextCompetitor.
    PairNo = competition().CompetitorIDString(number, ew_, 2, QString());
    SelectedLine = line;
    LoadEntry(number);
}

void NamesEntry::GoToNextCompetitor()
{
    // The next number comes from the competition and not from the list, so competitors without an
    // entry are visited too. Those have no line to select and get empty boxes.
    const int next = competition().NextPairNo(NumberInBox(), ew_);
    int line = -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].SectionAndNumber == next)
            line = static_cast<int>(i);
    if (line >= 0) {
        LineClicked(line);
    } else {
        SelectedLine = -1;
        PairNo = competition().CompetitorIDString(next, ew_, 2, QString());
        LoadEntry(next);
    }
    focus = Focus::kNames;
}

void NamesEntry::GoToFirstCompetitor()
{
    // Starts from number zero, one before the first, so that the ordinary step forward lands on
    // the first competitor. The section letter is needed when sections repeat the same numbers.
    PairNo = competition().UniqueNumbersAcrossSections() ? QStringLiteral("0") : QStringLiteral("A0");
    GoToNextCompetitor();
}

bool NamesEntry::AddEnabled() const
{
    return competition().IsValidCompetitorNo(NumberInBox(), ew_);
}

bool NamesEntry::DeleteEnabled() const
{
    // The number is tested as well as the names, because NumberTyped can leave names in the boxes
    // after the number is cleared.
    return !PairNo.isEmpty() && (!Name1.isEmpty() || !Name2.isEmpty());
}

void NamesEntry::UpdateEntryButtons()
{
    QString pairName;
    double par = 0;
    // A regular pair needs two members of the database. With either id at -1 the tick is cleared
    // and disabled, so RegularClicked is not offered for a typed name.
    if (!DatabaseMode() || id1_ == -1 || id2_ == -1) {
        regularChecked_ = false;
        regularEnabled_ = false;
        return;
    }
    regularChecked_ = membership_.IsRegularPair(id1_, id2_, pairName, par);
    regularEnabled_ = true;
}

// ---- Editing ----

void NamesEntry::SetName(int box, const QString& text)
{
    // New text breaks the link with the member, so the id goes back to -1 and the handicap to 50.
    // Callers that know the member must set the id and handicap after this call, not before.
    if (box == 2) {
        Name2 = text;
        id2_ = -1;
        handicap2_ = 50.0;
        changed2_ = true;
    } else {
        Name1 = text;
        id1_ = -1;
        handicap1_ = 50.0;
        changed1_ = true;
    }
    UpdateEntryButtons();
}

void NamesEntry::NameTyped(int box, const QString& text)
{
    SetName(box, text);
}

void NamesEntry::FillFromPlayer(const QString& name, qint32 id, double parScore)
{
    const int box = ActiveBox == 2 ? 2 : 1;
    // SetName comes first because it resets the id and handicap that are set below. It also
    // updated the regular-pair tick with the id missing, hence the second update at the end.
    SetName(box, name);
    if (box == 2) {
        id2_ = id;
        handicap2_ = parScore;
    } else {
        id1_ = id;
        handicap1_ = parScore;
        if (!Individual()) {
            // In a pairs event the next name picked goes into the second box.
            ActiveBox = 2;
            focus = Focus::kPlayer2;
        }
    }
    UpdateEntryButtons();
}

void NamesEntry::FillFromPair(qint32 id1, const QString& name1, qint32 id2, const QString& name2)
{
    if (Individual())
        return;
    SetName(1, name1);
    SetName(2, name2);
    id1_ = id1;
    // Each player's own handicap is looked up, since the caller passes only ids and names.
    handicap1_ = membership_.GetHandicap(id1);
    id2_ = id2;
    handicap2_ = membership_.GetHandicap(id2);
    UpdateEntryButtons();
}

void NamesEntry::PlayerChosen(const QString& name, qint32 id, double parScore)
{
    // The first player's member again for the second: nothing.
    if (ActiveBox == 2 && id >= 1 && id == id1_)
        return;
    FillFromPlayer(name, id, parScore);
    Add();
}

void NamesEntry::PairChosen(qint32 id1, const QString& name1, qint32 id2, const QString& name2)
{
    if (Individual())
        return;
    FillFromPair(id1, name1, id2, name2);
    Add();
}

void NamesEntry::FormatChosen(int index)
{
    const auto& choices = NameFormatChoices();
    if (index < 0 || index >= static_cast<int>(choices.size()))
        return;
    FormatIndex = index;
    const int number = NumberInBox();
    if (number < 1)
        return;
    // The format goes straight into an existing entry without waiting for Add. If there is no
    // entry yet, FormatIndex keeps the choice and Add stores it with the names.
    if (cGetNamesCompetitorInfo* entry = FindEntry(number))
        entry->SetForcedNameFormat(choices[static_cast<size_t>(index)].code);
}

void NamesEntry::RegularClicked(bool checked)
{
    if (!DatabaseMode())
        return;
    // The question uses the members' stored full names, not the text in the boxes.
    const QString name1 = membership_.GetMemberName(id1_, 7, QString());
    const QString name2 = membership_.GetMemberName(id2_, 7, QString());
    const QString text = checked ? QStringLiteral("Do you want to mark ") + name1 + QStringLiteral(" and ") + name2
                                       + QStringLiteral(" as a regular pairing?")
                                 : QStringLiteral("Do you want to remove ") + name1 + QStringLiteral(" and ") + name2
                                       + QStringLiteral(" from the list of regular pairings?");
    if (prompter_.ask(QStringLiteral("Regular Pairings"), text, MsgIcon::Question, MsgButtons::YesNo)
        == MsgAnswer::Yes) {
        if (checked)
            membership_.AddRegularPair(id1_, id2_);
        else
            membership_.DeletePair(id1_, id2_);
        // The picker lists the regular pairs, and one has just been added or removed.
        ++pickerGeneration_;
    }
    // Runs whatever the answer was: after a No, the tick returns to what the membership store
    // says.
    UpdateEntryButtons();
}

// ---- Commands ----

bool NamesEntry::AskIfVisitor(const QString& name) const
{
    const QString text = QStringLiteral("Is \"") + name
                         + QStringLiteral(
                             "\" a visitor? If not, you shouldn't type their name but instead select it "
                             "from the club members list on the right.")
                         + QStringLiteral("\r\n\r\n")
                         + QStringLiteral(
                             "If this player is a visitor, click OK. If they have a membership record "
                             "then click Cancel and select the name from the club members list on the "
                             "right.");
    // Any answer other than Cancel lets the typed name stand.
    return prompter_.ask(QStringLiteral("Explicit name typed"), text, MsgIcon::None, MsgButtons::OKCancel)
           != MsgAnswer::Cancel;
}

bool NamesEntry::AskIfEnteredElsewhere(qint32 id, const QString& name, int number) const
{
    // A typed or empty name has id -1 and cannot be matched to a member, so it passes unasked.
    if (id < 1)
        return true;
    for (const cGetNamesCompetitorInfo& other : entries_) {
        // The competitor being edited is skipped, or storing a member again under the same number
        // would raise the question. A match in either seat of another entry counts.
        if (other.SectionAndNumber == number || (other.P1MembershipNo != id && other.P2MembershipNo != id))
            continue;
        const QString text = QStringLiteral("\"") + name + QStringLiteral("\" is already in ")
                             + (Individual() ? QStringLiteral("player ") : QStringLiteral("pair "))
                             + competition().CompetitorIDString(other.SectionAndNumber, ew_, 2, QString())
                             + QStringLiteral(".\r\n\r\n")
                             + QStringLiteral("Click OK to enter them here as well, or Cancel to choose again.");
        // Only the first match is asked about; the answer settles it even if the member stands in
        // further entries.
        return prompter_.ask(QStringLiteral("Member already entered"), text, MsgIcon::Exclamation, MsgButtons::OKCancel)
               != MsgAnswer::Cancel;
    }
    return true;
}

void NamesEntry::Add()
{
    const int number = NumberInBox();
    if (number < 1)
        return;
    // Asked before an entry is made or altered, so a Cancel leaves the list as it was and the
    // boxes ready for another choice. An untouched player is not asked about.
    if ((changed1_ && !AskIfEnteredElsewhere(id1_, Name1, number))
        || (changed2_ && !AskIfEnteredElsewhere(id2_, Name2, number)))
        return;
    if (!FindEntry(number)) {
        cGetNamesCompetitorInfo entry;
        entry.SectionAndNumber = static_cast<qint16>(number);
        entry.AddTo(entries_);
    }
    if (changed1_ && id1_ < 0 && !Name1.isEmpty() && !AskIfVisitor(Name1))
        return;
    if (changed2_ && id2_ < 0 && !Name2.isEmpty() && !AskIfVisitor(Name2))
        return;
    // Looked up afresh because AddTo may just have inserted the entry. The reference is used only
    // until the fields are filled.
    cGetNamesCompetitorInfo& entry = *FindEntry(number);
    entry.P1Name = Name1;
    entry.P2Name = Name2;
    // A flag set by an earlier edit stays set until Done applies the entry, or
    // re-editing one player would lose the other player's change.
    entry.P1Changed = entry.P1Changed || changed1_;
    entry.P1MembershipNo = id1_;
    entry.P2MembershipNo = id2_;
    entry.P2Changed = entry.P2Changed || changed2_;
    entry.p1Handicap = handicap1_;
    entry.p2Handicap = handicap2_;
    entry.SetForcedNameFormat(NameFormatChoices()[static_cast<size_t>(FormatIndex)].code);
    // Selecting the stored line reloads the boxes from the entry and clears their change flags. It
    // also sets the number from which GoToNextCompetitor then steps on.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].SectionAndNumber == number)
            LineClicked(static_cast<int>(i));
    GoToNextCompetitor();
}

void NamesEntry::Delete()
{
    if (PairNo.isEmpty())
        return;
    // The description leaves its bracket open and the question closes it. A pair with one name
    // gives "Pair 7 (A & another", and the prompt adds ")" after it.
    QString description;
    if (Individual()) {
        if (Name1.isEmpty())
            return;
        description = QStringLiteral("Player ") + PairNo + QStringLiteral(" (") + Name1;
    } else if (!Name1.isEmpty() && !Name2.isEmpty()) {
        description = QStringLiteral("Pair ") + PairNo + QStringLiteral(" (") + Name1 + QStringLiteral(" & ") + Name2;
    } else if (!Name1.isEmpty() || !Name2.isEmpty()) {
        description = QStringLiteral("Pair ") + PairNo + QStringLiteral(" (") + (Name1.isEmpty() ? Name2 : Name1)
                      + QStringLiteral(" & another");
    } else {
        return;
    }
    if (prompter_.ask(QStringLiteral("Remove Competitor"),
                      QStringLiteral("Remove ") + description + QStringLiteral(") from the current competition?"),
                      MsgIcon::Question, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return;
    // The competitor's entry stays in the list; only its names are emptied.
    DeleteKey();
}

void NamesEntry::DeleteKey()
{
    // SetName marks each player as changed, so the blanks are written out by ApplyEntries like any
    // other edit. Add asks nothing here, because the names are empty and the ids are -1.
    SetName(1, QString());
    if (!Individual())
        SetName(2, QString());
    Add();
}

void NamesEntry::Exchange(int line, int other)
{
    // These are copies, since both originals are erased below. Handicaps and name format move with
    // the players.
    cGetNamesCompetitorInfo selected = entries_[static_cast<size_t>(line)];
    cGetNamesCompetitorInfo neighbour = entries_[static_cast<size_t>(other)];
    const bool pairs = !Individual();
    for (cGetNamesCompetitorInfo* e : {&selected, &neighbour}) {
        // Both competitors end up with different players, so both must be flagged or ApplyEntries
        // would skip them. The second player is flagged only where there is one.
        e->P1Changed = true;
        if (pairs)
            e->P2Changed = true;
    }
    // The players trade places by trading numbers: if 5 is moved up past 4, its players become
    // number 4 and the others number 5.
    std::swap(selected.SectionAndNumber, neighbour.SectionAndNumber);
    entries_.erase(entries_.begin() + std::max(line, other));
    entries_.erase(entries_.begin() + std::min(line, other));
    selected.AddTo(entries_);
    neighbour.AddTo(entries_);
    LineClicked(other);
}

void NamesEntry::MoveUp()
{
    if (SelectedLine >= 1 && SelectedLine < static_cast<int>(entries_.size()))
        Exchange(SelectedLine, SelectedLine - 1);
}

void NamesEntry::MoveDown()
{
    if (SelectedLine >= 0 && SelectedLine + 1 < static_cast<int>(entries_.size()))
        Exchange(SelectedLine, SelectedLine + 1);
}

void NamesEntry::ApplyEntries()
{
    const EvenwrightSettings* options = membership_.EvenwrightOptions();
    for (const cGetNamesCompetitorInfo& entry : entries_) {
        // One flag is enough to take the entry, but the names below are still written player by
        // player, so an unedited player's name and id are not touched.
        if (!entry.P1Changed && !entry.P2Changed && !entry.NameFormatChanged)
            continue;
        // Stays true through both phases of a forced Mitchell, since only Initialise clears it.
        SomeChanges = true;
        // An entry made by Add may have no competitor yet, so one is created when needed.
        const CompetitorPtr c = result_.MakeSureCompetitorExists(entry.SectionAndNumber, ew_);
        if (entry.P1Changed) {
            c->Player1Name = entry.P1Name;
            c->SetPlayer1ID(entry.P1MembershipNo);
        }
        if (entry.P2Changed) {
            c->SetPlayer2ID(entry.P2MembershipNo);
            c->Player2Name = entry.P2Name;
        }
        c->ForcedNameFormat = entry.ForcedNameFormat();
        c->ParScore = c->GetDefaultInitialHandicap(options, entry.p1Handicap, entry.p2Handicap);
        c->SetDefaultNames();
        // Sent last, when the names, format and par score are all in place on the competitor.
        pushes_.SetBridgematePlayerName(*c);
    }
}

qint32 NamesEntry::FindOrAddMember(const QString& name)
{
    const qint32 known = membership_.FindMember(name, true);
    // A member already known by this name is used again; only an unknown name is split into its
    // parts and added.
    if (known >= 0)
        return known;
    const NameParts parts = SplitFullName(name);
    return membership_.AddNewMember(parts.first, parts.middle, parts.last, -1.0);
}

void NamesEntry::RegisterTypedNames()
{
    // A name typed again on another evening is the member made the first time, and a
    // pair already regular stays one: nothing is added twice.
    const bool individual = Individual();
    // Walks the competitors, not the entries, so ApplyEntries must have run. It also picks up
    // names without an id that were there before the window opened.
    for (const CompetitorPtr& c : result_.GetCompetitorSet(0, phase_, 0, -1, false)) {
        if (!c->Player1Name.isEmpty() && c->Player1ID() == -1)
            c->SetPlayer1ID(FindOrAddMember(c->Player1Name));
        if (individual)
            continue;
        if (!c->Player2Name.isEmpty() && c->Player2ID() == -1)
            c->SetPlayer2ID(FindOrAddMember(c->Player2Name));
        QString pairName;
        double par = 0;
        // Both ids are checked because a pair may have only one name entered. Ids given a few
        // lines above count here, so two newly typed names become a regular pair at once.
        if (c->Player1ID() >= 0 && c->Player2ID() >= 0
            && !membership_.IsRegularPair(c->Player1ID(), c->Player2ID(), pairName, par))
            membership_.AddRegularPair(c->Player1ID(), c->Player2ID());
    }
    // One save after the loop covers all the members and pairs added in it.
    membership_.Save();
}

bool NamesEntry::Done()
{
    // Comes first because RegisterTypedNames reads the competitors, and StartPhase would discard
    // the entries.
    ApplyEntries();
    if (!DatabaseMode())
        RegisterTypedNames();
    if (phase_ != 1) {
        // Reached from phases 2 and 3 only, so in a forced Mitchell the numbers go out once, after
        // East-West is finished.
        pushes_.UpdateBridgematePlayerNos();
        return true;
    }
    // Both fields change together before StartPhase reads them. The false result keeps the window
    // open, now showing the East-West competitors.
    phase_ = 2;
    ew_ = true;
    StartPhase();
    return false;
}

}  // namespace qm
