// Sessions and sections of the competition, their movements and missing competitors.
#include "program/competition/Competition.h"

#include "platform/Error.h"

#include <QSet>
#include <algorithm>

namespace qm {

namespace {

const QString kCompetitionSessionsSource = QStringLiteral("cCompetition");

// A null pointer counts as not full, so callers can pass a section's movement without testing it
// first.
bool IsFull(const MovementPtr& movement)
{
    return movement && movement->IsFullMovement();
}

}  // namespace

// Sessions are numbered from 1 while the vector starts at 0, hence the n - 1. Session 0, or one
// past the end, raises here, and methods that reach a session by number rely on this check.
cSessionInfo& cCompetition::GetSession(int n)
{
    if (n < 1 || n > NumberOfSessions())
        throw Error::Runtime(err::SubscriptOutOfRange, kCompetitionSessionsSource);
    return *sessions_[static_cast<size_t>(n - 1)];
}

const cSessionInfo& cCompetition::GetSession(int n) const
{
    // Reuses the range check of the other overload. The cast changes nothing in the object, and
    // the result is handed out as const again.
    return const_cast<cCompetition*>(this)->GetSession(n);
}

const cSectionInfo& cCompetition::SectionOf(int session, int section) const
{
    return GetSession(session).Section(section);
}

// Turns an absent movement into an ObjectNotSet error instead of a null dereference. Callers for
// which no movement is a normal case read SectionOf(...).Movement() and test the pointer
// themselves. The returned movement can be modified although this method is const, since it is
// held through a pointer.
MovementView& cCompetition::MovementOf(int session, int section) const
{
    const MovementPtr& movement = SectionOf(session, section).Movement();
    if (!movement)
        throw Error::Runtime(err::ObjectNotSet, kCompetitionSessionsSource);
    return *movement;
}

qint16 cCompetition::NumberOfSections(qint16 session) const
{
    return static_cast<qint16>(GetSession(session).NumberOfSections());
}

void cCompetition::SetNumberOfSections(int session, int n)
{
    GetSession(session).SetNumberOfSections(n);
}

void cCompetition::AddSession(SessionPtr& session)
{
    // The count is checked before anything is created or stored, so exceeding the limit leaves the
    // event as it was.
    CheckSessionCount(NumberOfSessions() + 1, kCompetitionSessionsSource);
    // The session is passed by reference: a null pointer is replaced by a new session, which the
    // caller then also holds. It gets as many sections as the current last session, and so has to
    // be sized before it is appended. A session supplied by the caller keeps its own sections.
    if (!session) {
        session = std::make_shared<cSessionInfo>();
        session->SetNumberOfSections(sessions_.back()->NumberOfSections());
    }
    sessions_.push_back(session);
    // Set after the append, when the session count equals this session's position.
    session->SessionNo = NumberOfSessions();
}

void cCompetition::DeleteLastSession()
{
    // The first session is kept, as other methods address session 1 without asking whether it
    // exists.
    if (NumberOfSessions() >= 2)
        sessions_.pop_back();
}

// Only ever adds. With one session, asking for session 3, section 2 appends sessions 2 and 3 and
// then makes sure that session 3 has two sections; session 2 is not extended. Both limits are
// checked first, so a refusal leaves no half-made sessions behind.
void cCompetition::MakeSureSectionExists(int session, int section)
{
    CheckSectionCount(section, kCompetitionSessionsSource);
    CheckSessionCount(session, kCompetitionSessionsSource);
    while (NumberOfSessions() < session) {
        auto added = std::make_shared<cSessionInfo>();
        // Here the number is set before the append, hence the + 1.
        added->SessionNo = NumberOfSessions() + 1;
        sessions_.push_back(std::move(added));
    }
    cSessionInfo& target = GetSession(session);
    if (target.NumberOfSections() < section)
        target.SetNumberOfSections(section);
}

bool cCompetition::MultiSectionInAnySession() const
{
    return std::any_of(sessions_.begin(), sessions_.end(),
                       [](const SessionPtr& s) { return s->NumberOfSections() > 1; });
}

int cCompetition::MaxSectionNo() const
{
    // The search starts at 1, so the result is at least 1.
    int most = 1;
    for (const SessionPtr& s : sessions_)
        most = std::max(most, s->NumberOfSections());
    return most;
}

void cCompetition::AddNewSection(int session)
{
    // Session -1 adds a section to every session of the event.
    if (session == -1) {
        // Every session must be able to grow before any of them does.
        for (const SessionPtr& s : sessions_)
            s->CheckCanAddSection(*this);
        for (const SessionPtr& s : sessions_)
            s->AddSection(*this);
    } else {
        GetSession(session).AddSection(*this);
    }
    NoteTypeChange();
}

void cCompetition::DeleteSectionsAfter(int session, int n)
{
    cSessionInfo& target = GetSession(session);
    // A team of the event's one session plays nowhere once its section is gone; it
    // would otherwise count with section A.
    const std::vector<int> dropped =
        NumberOfSessions() == 1 ? TeamsOfSectionsAfter(session, std::max(n, 1), 0) : std::vector<int>{};
    // The teams had to be collected before this call, while their sections still existed, and are
    // removed after it.
    target.DeleteSectionsAfter(n);
    for (const int team : dropped)
        RemoveTeam(team);
    if (target.NumberOfSections() == 1)
        uniqueNumbers_ = true;
}

// Takes back an addition of sections: removes the sections after n together with the teams
// collected for them, and gives section n the movement it had before. As in DeleteSectionsAfter,
// the teams are looked up before their sections go.
void cCompetition::UndoAddSections(int session, int n, const MovementPtr& movementBefore, int teamsBefore)
{
    cSessionInfo& target = GetSession(session);
    const std::vector<int> made = TeamsOfSectionsAfter(session, std::max(n, 1), teamsBefore);
    target.DeleteSectionsAfter(n);
    for (const int team : made)
        RemoveTeam(team);
    if (movementBefore && n >= 1 && n <= target.NumberOfSections()) {
        cSectionInfo& section = target.Section(n);
        // Compares the pointers, not the contents, so a section still holding the same movement
        // object is left alone. The restored movement is stored directly in the section, without
        // the full-card checks of SetMovement, and the old movement is then cleared so that the
        // undone one does not remain there.
        if (section.Movement() != movementBefore) {
            section.SetMovement(movementBefore);
            section.ClearOldMovement();
        }
    }
    NoteTypeChange();
}

void cCompetition::SetMovement(int section, int session, const MovementPtr& movement)
{
    cSectionInfo& target = GetSession(session).Section(section);
    // A null movement is not full either, so taking a movement away is refused under the same
    // conditions as a partial one: it works only with one session and one section. Both checks
    // come before any change.
    if (!IsFull(movement)) {
        if (NumberOfSessions() == 1 && NumberOfSections(1) >= 2)
            throw Error::User(kCompetitionSessionsSource,
                              QStringLiteral("Full movement cards are mandatory in multi-section events"));
        if (NumberOfSessions() >= 2)
            throw Error::User(kCompetitionSessionsSource,
                              QStringLiteral("Full movement cards are mandatory in multi-session events"));
    }
    // The movement is told its place before it is stored. These numbers live in the movement
    // object itself, so using one object for two sections would leave it with the numbers of the
    // second; each section needs its own.
    if (movement) {
        movement->SetSessionNo(session);
        movement->SetSectionNo(section);
    }
    target.SetMovement(movement);
}

// Takes the section first, whereas GetOldMovement just below takes the session first. Swapped
// arguments compile without complaint.
const MovementPtr& cCompetition::GetMovement(int section, int session) const
{
    return SectionOf(session, section).Movement();
}

MovementPtr cCompetition::GetOldMovement(int session, int section) const
{
    return SectionOf(session, section).OldMovement();
}

void cCompetition::clearOldMovements()
{
    for (const SessionPtr& s : sessions_)
        for (int k = 1; k <= s->NumberOfSections(); ++k)
            s->Section(k).ClearOldMovement();
}

// With two or more sessions the answer is full cards without looking at any movement, and with one
// session only its first section is examined. The result therefore does not prove that every
// section has a movement, which is why EnsureValidMovementsAllSections goes through them all.
MovementKind cCompetition::MovementType() const
{
    if (NumberOfSessions() >= 2)
        return MovementKind::kFullCards;
    const MovementPtr& first = SectionOf(1, 1).Movement();
    if (!first)
        return MovementKind::kNone;
    return first->IsFullMovement() ? MovementKind::kFullCards : MovementKind::kPartial;
}

void cCompetition::EnsureValidMovementsAllSections()
{
    const QString noFullCard = QStringLiteral("No full movement card for multi-session or multi-section competition.");
    if (MovementType() != MovementKind::kFullCards) {
        // One session with one section may do without a full card, so there is nothing to ensure.
        if (NumberOfSessions() == 1 && NumberOfSections(1) == 1)
            return;
        throw Error::User(kCompetitionSessionsSource, noFullCard);
    }
    for (int s = 1; s <= NumberOfSessions(); ++s) {
        cSessionInfo& session = GetSession(s);
        for (int k = 1; k <= session.NumberOfSections(); ++k) {
            cSectionInfo& section = session.Section(k);
            const MovementPtr& current = section.Movement();
            if (current && current->ValidMovement() && current->IsFullMovement())
                continue;
            MovementPtr source;
            // The same section of the previous session is preferred, then the section before it in
            // this session. If session 2 has three sections and session 1 two, section 3 of
            // session 2 copies its own section 2. Going through sessions and sections in ascending
            // order means that the source has already been checked or filled.
            if (s > 1 && GetSession(s - 1).NumberOfSections() >= k)
                source = GetSession(s - 1).Section(k).Movement();
            else if (k > 1)
                source = session.Section(k - 1).Movement();
            // Section 1 of session 1 has nothing to copy from.
            if (!source)
                throw Error::User(kCompetitionSessionsSource, noFullCard);
            // A clone gives the section a movement object of its own, so that later changes to it,
            // such as missing players, do not also alter the source section.
            section.SetMovement(source->Clone());
        }
    }
}

bool cCompetition::ValidMasterPointsIn(int session, int section) const
{
    if (session == -1) {
        // Sessions without that section have no master points in it.
        for (int s = 1; s <= NumberOfSessions(); ++s)
            if (section <= NumberOfSections(s) && ValidMasterPointsIn(s, section))
                return true;
        return false;
    }
    const cSessionInfo& target = GetSession(session);
    // A section the session does not have has no master points in it.
    if (section != 0)
        return section >= 1 && section <= target.NumberOfSections() && target.Section(section).MPsValid;
    for (int k = 1; k <= target.NumberOfSections(); ++k)
        if (target.Section(k).MPsValid)
            return true;
    return false;
}

// Section 0 sets the value for all sections of the session. Unlike the query above, session -1 is
// not accepted here: GetSession raises for it.
void cCompetition::SetValidMasterPointsIn(int session, int section, bool value)
{
    cSessionInfo& target = GetSession(session);
    if (section != 0) {
        target.Section(section).MPsValid = value;
        return;
    }
    for (int k = 1; k <= target.NumberOfSections(); ++k)
        target.Section(k).MPsValid = value;
}

std::vector<cCompetitorID> cCompetition::AllMissingCompetitors(int session) const
{
    CompetitorIDCollection missing;
    const cSessionInfo& target = GetSession(session);
    for (int k = 1; k <= target.NumberOfSections(); ++k) {
        // Sections without a movement are passed over here, whereas SetAllMissingCompetitors
        // refuses to work with them.
        const MovementPtr& movement = target.Section(k).Movement();
        if (!movement)
            continue;
        for (const cCompetitorID& id : movement->GetMissingPlayers()) {
            // The section is written into a copy, which leaves the movement's own entry as it was.
            // With section letters this is needed to tell number 5 of one section from number 5 of
            // another; with unique numbers the number is sufficient.
            cCompetitorID copy = id.Clone();
            if (!uniqueNumbers_)
                copy.SetSection(*this, k);
            missing.add(copy.CollectionKey(*this), copy);
        }
    }
    return missing.items();
}

// Accepts a competitor who is either marked missing in the session or takes part in one of its
// movements. The missing ones are compared first, by collection key, because the movement would
// not report them as involved. Text that cannot be read keeps the reason given by
// ReadCompetitorText.
Figure<cCompetitorID> cCompetition::ReadSessionCompetitor(const QString& text, int session) const
{
    // Side 0 lets the text itself carry the direction in a forced Mitchell.
    Figure<cCompetitorID> read = ReadCompetitorText(text, 0);
    if (!read)
        return read;
    const QString key = read.value->CollectionKey(*this);
    for (const cCompetitorID& id : AllMissingCompetitors(session))
        if (id.CollectionKey(*this) == key)
            return read;
    int section = 0;
    int number = 0;
    SplitOutSectionAndNumber(read.value->SectionAndNumber(), session, section, number);
    // The section comes from typed text and may not exist. Testing it here leads to the refusal
    // below instead of an error from Section.
    if (section >= 1 && section <= NumberOfSections(static_cast<qint16>(session))) {
        const MovementPtr& movement = GetSession(session).Section(section).Movement();
        if (movement && movement->InvolvesCompetitor(number, read.value->EW()))
            return read;
    }
    return Figure<cCompetitorID>::Refused(QStringLiteral("No competitor of this event has the number ") + text.trimmed()
                                          + QLatin1Char('.'));
}

void cCompetition::SetAllMissingCompetitors(int session, const std::vector<cCompetitorID>& competitors)
{
    cSessionInfo& target = GetSession(session);
    // Every section and every competitor's section are checked before any mark is
    // cleared, so these failures change nothing.
    for (int k = 1; k <= target.NumberOfSections(); ++k)
        if (!target.Section(k).Movement())
            throw Error::User(kCompetitionSessionsSource,
                              QStringLiteral("Attempting to set missing players without movement information"));
    // With section letters a competitor's section is plain arithmetic and is checked
    // here; with numbers unique across sections it is found from the movements, and
    // only once the old marks are cleared, since a competitor marked missing is in no
    // movement.
    if (!uniqueNumbers_) {
        for (const cCompetitorID& id : competitors) {
            int section = 0;
            int number = 0;
            SplitOutSectionAndNumber(id.SectionAndNumber(), session, section, number);
            target.Section(section);  // raises for a section the session does not have
        }
    }
    // The set is stored whole or not at all: a refusal puts every section's old marks back.
    std::vector<std::vector<cCompetitorID>> previous;
    // Saves and clears in one pass over the sections, so previous[k - 1] holds the marks of
    // section k. All sections are cleared before the first new mark is set.
    for (int k = 1; k <= target.NumberOfSections(); ++k) {
        previous.push_back(target.Section(k).Movement()->GetMissingPlayers());
        target.Section(k).Movement()->ClearMissingPlayers();
    }

    QString refusals;
    QSet<int> refusedSections;
    for (const cCompetitorID& id : competitors) {
        int section = 0;
        int number = 0;
        SplitOutSectionAndNumber(id.SectionAndNumber(), session, section, number);
        // After a refusal the rest of that section's competitors are skipped, so each section
        // contributes at most one message. The other sections are still tried, which lets the user
        // see all the problems together.
        if (refusedSections.contains(section))
            continue;
        try {
            target.Section(section).Movement()->MissingPlayer(number, id.EW(), true);
        } catch (const Error& e) {
            if (!refusals.isEmpty())
                refusals += QStringLiteral("\r\n");
            // A movement of a session of several sections names its section itself.
            refusals += e.description();
            refusedSections.insert(section);
        }
    }
    if (refusals.isEmpty())
        return;
    // Sections that accepted their new marks are rolled back too. If section 1 took its marks and
    // section 2 refused, both are cleared and refilled from previous[0] and previous[1].
    for (int k = 1; k <= target.NumberOfSections(); ++k) {
        MovementView& movement = *target.Section(k).Movement();
        movement.ClearMissingPlayers();
        // The saved entries go back to the movement they came from, so they are not split into
        // section and number again.
        for (const cCompetitorID& id : previous[static_cast<size_t>(k) - 1])
            movement.MissingPlayer(id.SectionAndNumber(), id.EW(), false);
    }
    // Raised after the old marks are back, with one line for each section that refused.
    throw Error::User(kCompetitionSessionsSource, refusals);
}

}  // namespace qm
