/*
 * Carries changes of sections and movements from the competition into the connected session's
 * database, and moves the entered results along. MovementSectionsChanged handles sections or
 * sessions that came or went; WirelessMovementsChanged handles replaced movements, section by
 * section through ApplyMovementChangeToWireless. That method first maps the old competitors onto
 * the new movement in the program's own results, then hands the same map to WriteChangeToDatabase,
 * so both sides renumber alike. The players are written last, from the results as already
 * renumbered. CheckWirelessCompetitionType stands apart: it changes nothing and throws at the
 * first mismatch.
 */
#include "program/wireless/WirelessMovementChange.h"

#include "platform/Error.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/CompetitorMap.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/IntegerList.h"
#include "program/movements/Movement.h"
#include "program/names/Membership.h"
#include "program/scoring/Adjustments.h"
#include "program/wireless/Wireless.h"
#include "program/wireless/WirelessControl.h"
#include "wirelessdb/CompetitorMap.h"
#include "wirelessdb/SectionInfo.h"
#include "wirelessdb/SessionTable.h"
#include "wirelessdb/Tabulink.h"

#include <algorithm>
#include <optional>

namespace qm {

namespace {

const QString kMovementChangeSource = QStringLiteral("frmMain");

const cMovement* MovementChangeMovement(const MovementPtr& movement)
{
    return dynamic_cast<const cMovement*>(movement.get());
}

// A session never shrinks here (its rounds' results would go): it grows to the rounds a
// movement needs before the movement is written.
void GrowWirelessSession(Tabulink& bm, int section, int session, int rounds)
{
    cSessionTable sessions(bm.Database(), nullptr);
    sessions.SetSectionNumber(static_cast<qint16>(section));
    if (session > sessions.NumberOfSessions())
        return;  // writing the movement adds it with its rounds
    // Both ends count, hence the 1: rounds 1 to 5 make 5 held. A movement of 7 rounds then grows
    // the session to 7, and one of 4 leaves it at 5.
    const int held =
        sessions.LastRound(static_cast<qint16>(session)) - sessions.FirstRound(static_cast<qint16>(session)) + 1;
    if (rounds > held)
        bm.SetRoundsInSectionInSession(static_cast<qint16>(section), static_cast<qint16>(session),
                                       static_cast<qint16>(rounds));
}

void WriteWirelessMovement(Tabulink& bm, const bmSectionInfo& info)
{
    GrowWirelessSession(bm, info.SectionNo(), info.SessionNo, info.MaxRounds());
    bm.SetMovement(info);
}

// The number the database knows a competitor by: its number within its section.
qint16 WirelessNumberOf(const cCompetition& competition, const cCompetitorID& id)
{
    return static_cast<qint16>(competition.CompetitorNumberFromSectionAndNumber(id.SectionAndNumber()));
}

// A missing mapping and one to a number below 1 both count as nobody. Callers rely on this test
// before they dereference what MappingFor returns.
bool MappedToNobody(const cCompetitorMap& map, const cCompetitorID& old)
{
    const cCompetitorID* mapped = map.MappingFor(old);
    return !mapped || mapped->SectionAndNumber() < 1;
}

}  // namespace

void WirelessMovementChange::MovementSectionsChanged()
{
    Tabulink* bm = wireless_.Connected() ? wireless_.ConnectedLink() : nullptr;
    if (!bm)
        return;
    const cCompetition& c = host_.Event().competition;
    const int session = host_.Event().result.CurrentSession();
    const int sections = c.NumberOfSections(static_cast<qint16>(session));
    if (c.NumberOfSessions() == 1) {
        const int held = bm->NumberOfSections();
        // With one session only the sections the database lacks are written; those it already
        // holds are left alone. Holding 2 when the competition has 4 creates sections 3 and 4;
        // holding 4 when it has 2 deletes from section 3 on.
        for (int n = held + 1; n <= sections; ++n) {
            bm->CreateSection(static_cast<qint16>(n), static_cast<qint16>(c.MaxTablesInSection(n, 1, 1)), QString());
            const cMovement* movement = MovementChangeMovement(c.GetMovement(n, session));
            if (!movement || !movement->IsFullMovement())
                continue;
            WriteWirelessMovement(*bm, movement->BridgemateFormat());
            bm->UpdateMovementFromRoundEx(static_cast<qint16>(n), static_cast<qint16>(session), 1, 0);
        }
        if (held > sections)
            bm->DeleteSectionsFrom(static_cast<qint16>(sections + 1));
    } else {
        // With several sessions the current session's movement is written again for every section
        // that has a full one. The update then follows once, with 0 where the other branch passes
        // a section number.
        for (int n = 1; n <= sections; ++n)
            if (const cMovement* movement = MovementChangeMovement(c.GetMovement(n, session));
                movement && movement->IsFullMovement())
                WriteWirelessMovement(*bm, movement->BridgemateFormat());
        if (c.IsSwiss())
            bm->UpdateSwissMovementFromRound(0, static_cast<qint16>(session), 1, 0);
        else
            bm->UpdateMovementFromRoundEx(0, static_cast<qint16>(session), 1, 0);
    }
    MovementsWritten();
}

void WirelessMovementChange::MovementsWritten()
{
    // The app's tables, the results still to come and the progress window follow the
    // tables' movements.
    wireless_.WriteTrickpostInfoFile();
    wireless_.RebuildExpectedResults();
    emit notifier_.wirelessMovementsWritten();
}

void WirelessMovementChange::WirelessMovementsChanged(const cIntegerList& sections)
{
    // The timer comes back on however the change ends: a session whose poll stopped
    // would take in nothing more.
    struct PollTimerBack {
        // The host stays null until the timer has been stopped, so without a connection, or if the
        // tick throws, the destructor leaves the timer alone. Otherwise it runs when the function
        // is left, after the signals at the end or while an Error passes through.
        WirelessHost* host = nullptr;
        ~PollTimerBack()
        {
            if (host)
                host->SetPollTimer(true);
        }
    } timerBack;
    if (wireless_.Connected()) {
        // Every result the tables have sent is taken in under the old movement.
        host_.RunTimerTick();
        host_.SetPollTimer(false);
        timerBack.host = &host_;
    }
    std::vector<qint16> ascending = sections.items();
    std::sort(ascending.begin(), ascending.end());
    for (const qint16 section : ascending)
        ApplyMovementChangeToWireless(section);
    if (wireless_.Connected())
        MovementsWritten();
    emit notifier_.resultsChanged();
    emit notifier_.scoringWanted();
}

void WirelessMovementChange::ApplyMovementChangeToWireless(int section)
{
    EventModel& event = host_.Event();
    const cCompetition& c = event.competition;
    const int session = event.result.CurrentSession();
    // The test does not depend on the section, so a call for several sections is refused at the
    // first one, before any section is worked on. Without a connection an earlier session may be
    // changed.
    if (wireless_.Connected() && session != c.NumberOfSessions())
        throw Error::User(kMovementChangeSource, QStringLiteral("Cannot change movements in earlier sessions"));
    const MovementPtr currentPtr = c.GetMovement(section, session);
    const cMovement* current = MovementChangeMovement(currentPtr);
    if (!current || !current->IsFullMovement())
        return;

    // This call takes the session first, GetMovement the section.
    const MovementPtr oldPtr = c.GetOldMovement(session, section);
    const cMovement* old = MovementChangeMovement(oldPtr);
    std::optional<cCompetitorMap> map;
    // A map is made only when a different full movement is being replaced in a one-session event
    // that has something entered. Otherwise it stays empty: no results are moved, and the database
    // gets the new movement without a number map.
    if (old && old != current && old->IsFullMovement() && !event.result.IsEmpty(true) && c.NumberOfSessions() == 1) {
        if (current->SameBasicMovementAs(*old)) {
            map.emplace(c);
            map->Initialise(*old, section, true);
        } else {
            map.emplace(old->CreateMapping(*current));
        }
    }
    if (map) {
        // The review comes first because the deletions, the renumbering and the database all use
        // the map as it stands afterwards.
        host_.CheckMapping(*map, section);
        cAdjustments* adjustments = event.Adjustments();
        for (const cCompetitorID& competitor : map->Competitors) {
            if (!MappedToNobody(*map, competitor))
                continue;
            // These deletions go by old numbers, so they must precede ProcessMapping. If old 3
            // maps to nobody and old 5 becomes 3, deleting afterwards would take the results of
            // the former 5. Session 1 is the only one, as a map is made only for a one-session
            // event.
            event.result.DeleteAllResultsFor(competitor.SectionAndNumber(), competitor.EW(), 1);
            if (adjustments)
                adjustments->DeleteAllAdjustmentsFor(competitor.SectionAndNumber(), competitor.EW(), 1);
        }
        event.result.ProcessMapping(*map);
    }
    if (wireless_.Connected() && wireless_.ConnectedLink())
        WriteChangeToDatabase(section, *current, map ? &*map : nullptr);
}

void WirelessMovementChange::WriteChangeToDatabase(int section, const cMovement& movement, const cCompetitorMap* map)
{
    Tabulink& bm = *wireless_.ConnectedLink();
    const cCompetition& c = host_.Event().competition;
    const auto sectionNo = static_cast<qint16>(section);
    bm.ResetNumberOfTables(sectionNo, static_cast<qint16>(c.MaxTablesInSection(section, 1, -1)));

    // The database holds numbers within the section; a competitor the map leaves without
    // a number is left out, so that its received results go as its lines did.
    std::optional<wdb::CompetitorMap> numbers;
    if (map) {
        numbers.emplace();
        numbers->Initialise(c.ForcedMitchell());
        for (const cCompetitorID& old : map->Competitors)
            if (!MappedToNobody(*map, old))
                numbers->SetMappingFor(WirelessNumberOf(c, old), old.EW(), WirelessNumberOf(c, *map->MappingFor(old)));
    }
    bmSectionInfo info = movement.BridgemateFormat();
    // The last session is also the current one here, since ApplyMovementChangeToWireless throws
    // when they differ during a connection.
    info.SessionNo = c.NumberOfSessions();
    info.isSwiss = c.IsSwiss();
    const bool players = map && host_.Members().DatabaseMode();
    // WritePlayers fills in only the competitors it finds a seat for, so the section's old numbers
    // are cleared first.
    if (players)
        bm.ClearCompetitorIDs(sectionNo);
    GrowWirelessSession(bm, section, info.SessionNo, info.MaxRounds());
    bm.ResetMovement(info, numbers ? &*numbers : nullptr);
    // After the movement: a number is written into the seat its competitor takes in the
    // new movement's first round, not the old one's.
    if (players)
        WritePlayers(section, movement, *map);
}

// Looks each competitor up under its new number, which works because the results were renumbered
// before the database is written. A competitor mapped to nobody, absent from the results or
// without a table in round 1 is passed over, and the rest go on.
void WirelessMovementChange::WritePlayers(int section, const cMovement& movement, const cCompetitorMap& map)
{
    Tabulink& bm = *wireless_.ConnectedLink();
    EventModel& event = host_.Event();
    const cCompetition& c = event.competition;
    const int session = event.result.CurrentSession();
    const auto sectionNo = static_cast<qint16>(section);
    for (const cCompetitorID& old : map.Competitors) {
        if (MappedToNobody(map, old))
            continue;
        const cCompetitorID& mapped = *map.MappingFor(old);
        const CompetitorPtr competitor =
            event.result.GetCompetitor(mapped.SectionAndNumber(), mapped.EW() && c.ForcedMitchell());
        if (!competitor)
            continue;
        int inSection = 0;
        int within = 0;
        c.SplitOutSectionAndNumber(mapped.SectionAndNumber(), session, inSection, within);
        cMovement::SeatFound found;
        const int table = movement.FindTableFor(within, competitor->IsEW, 1, found, false);
        if (table < 1)
            continue;
        const auto tableNo = static_cast<qint16>(table);
        const auto number = static_cast<qint16>(within);
        // The first letter of the seat decides the direction. For a seat "EW", ew is true, the
        // first player is written at "E" and the second at "W"; in an individual competition the
        // loop goes on before the second letter is read.
        const bool ew = found.seat.startsWith(u'E') || found.seat.startsWith(u'W');
        // An ID of -1 writes no membership number, but the name is still written.
        if (competitor->Player1ID() != -1)
            bm.ResetMembershipNumber(sectionNo, number, ew, false, competitor->Player1ID());
        bm.SetPlayerName(sectionNo, tableNo, found.seat.left(1), competitor->IndividualFullName(false),
                         competitor->Player1ID());
        if (c.Individual())
            continue;
        if (competitor->Player2ID() != -1)
            bm.ResetMembershipNumber(sectionNo, number, ew, true, competitor->Player2ID());
        bm.SetPlayerName(sectionNo, tableNo, found.seat.mid(1, 1), competitor->IndividualFullName(true),
                         competitor->Player2ID());
    }
}

void WirelessMovementChange::CheckWirelessCompetitionType(const cCompetition& competition,
                                                          const bmSectionInfo& SectionInfo)
{
    // Throws on each call, so the checks below need no return and the first difference decides the
    // message.
    const auto fail = [](const QString& text) {
        throw Error::User(kMovementChangeSource, QStringLiteral("The selected wireless scoring file ") + text);
    };
    // Here 0 pairs per team stands for no teams. File 0 against competition 2 reports that the
    // file is not for teams, file 2 against 0 that it is, and file 2 against 4 falls through to
    // the last message.
    if (SectionInfo.PairsPerTeam != competition.PairsPerTeam()
        || SectionInfo.NumberOfTeams != competition.NumberOfTeams(1, 1)) {
        if (SectionInfo.PairsPerTeam == 0)
            fail(QStringLiteral("is not for a teams competition."));
        if (competition.PairsPerTeam() == 0)
            fail(QStringLiteral("is for a teams competition."));
        fail(QStringLiteral("is for a different number of pairs per team."));
    }
    if (SectionInfo.Individual && !competition.Individual())
        fail(QStringLiteral("is for an individual tournament."));
    if (competition.Individual() && !SectionInfo.Individual)
        fail(QStringLiteral("is for a pairs tournament."));
    if (SectionInfo.ForcedMitchell() && !competition.ForcedMitchell())
        fail(QStringLiteral("is set up so that the NS and EW pairs use the same pair numbers."));
    if (competition.ForcedMitchell() && !SectionInfo.ForcedMitchell())
        fail(QStringLiteral("is not set up to allow the NS and EW pairs to use the same pair numbers."));
    if (SectionInfo.UniqueCompetitorNumbering != competition.UniqueNumbersAcrossSections())
        fail(QStringLiteral("uses a different competitor numbering strategy."));
    const bool tripleBit = (SectionInfo.Flags & cMovement::SwissTriplesBmFlagValue()) != 0;
    const int section = SectionInfo.SectionNo();
    const int session = SectionInfo.SessionNo;
    const cMovement* movement = nullptr;
    // The numbers come from the file, so they are checked against the competition before
    // GetMovement is called. Outside its range movement stays null and counts as having no triple:
    // a file with the bit set is refused, one without it passes.
    if (session >= 1 && session <= competition.NumberOfSessions() && section >= 1
        && section <= competition.NumberOfSections(static_cast<qint16>(session)))
        movement = MovementChangeMovement(competition.GetMovement(section, session));
    const bool triple = movement && movement->usesSwissTriples();
    if (tripleBit && !triple)
        fail(QStringLiteral("includes a triple."));
    if (!tripleBit && triple)
        fail(QStringLiteral("doesn't include a triple."));
}

}  // namespace qm
