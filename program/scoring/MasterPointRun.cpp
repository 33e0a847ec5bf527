/*
 * Awards master points for the session being scored by asking a calculator object, called by
 * member name, what each place in a ranking is worth. CalculateMasterPoints drives the run: it
 * stores the session, the section filter and the kind of event in fields that the later steps
 * read, chooses the calculator, describes the field to it, initialises it and walks the rankings.
 * The calculator answers in text, which is parsed and handed to the competitors or team members
 * with enough boards. The order of these steps matters, since the calculator is set up through its
 * properties before it is asked for any award.
 */
#include "program/scoring/MasterPointRun.h"

#include "platform/Components.h"
#include "platform/Error.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"

#include <algorithm>

namespace qm {

namespace {

const QString kMasterPointRunSource = QStringLiteral("cResult");

QVariant MasterPointCall(QObject* calculator, const char* member, const QVariantList& args = {})
{
    return CallByName(calculator, QString::fromLatin1(member), args);
}

// A field the calculator may not have: its absence changes nothing.
void SetMasterPointFieldQuietly(QObject* calculator, const char* field, const QVariant& value)
{
    try {
        SetProperty(calculator, QString::fromLatin1(field), value);
    } catch (const Error&) {
    }
}

}  // namespace

MasterPointRun::MasterPointRun(cResult& results, MasterPointHost& calculators)
    : r_(results), c_(results.competition()), calculators_(calculators)
{}

// A minimum of -1 means nothing has been counted yet, so the first count replaces it: after 24 and
// then 20 boards the minimum is 20 and the maximum 24.
void MasterPointRun::FieldCounts::CountBoards(int boards)
{
    if (minBoards < 0 || minBoards > boards)
        minBoards = boards;
    maxBoards = std::max(maxBoards, boards);
}

void MasterPointRun::CalculateMasterPoints()
{
    session_ = r_.CurrentSession();
    sessions_ = c_.NumberOfSessions();
    filter_ = r_.SectionFilter;
    // Competitors who move between sections are awarded over the whole field only.
    if (!c_.DistinctSections() && filter_ != 0)
        return;
    swissPairs_ = !c_.IsTeams() && c_.IsSwissPairs();
    if (swissPairs_ && sessions_ < 2)
        return;
    // Marked invalid before the checks below: each return or error from here on leaves it that
    // way, and only the last line of the method marks it valid.
    c_.SetValidMasterPointsIn(session_, filter_, false);
    if (filter_ == 0)
        c_.EnoughBoardsForMasterPoints = true;
    if (r_.MasterPointsLevel == 0) {
        ClearAllMasterPoints();
        return;
    }
    if (r_.Scoring() == ScoringMethod::kAggregate) {
        ClearAllMasterPoints();
        throw Error::User(kMasterPointRunSource,
                          QStringLiteral("Cannot award Master Points in a competition scored at aggregate."));
    }
    if (c_.IsHandicapped) {
        ClearAllMasterPoints();
        throw Error::User(kMasterPointRunSource,
                          QStringLiteral("Cannot award Master Points in a handicapped competition."));
    }
    typeCode_ = r_.GetMasterPointsCompetitionType();
    teams_ = c_.IsTeams();
    // Chosen outside the try block, so its own messages reach the user without the prefix the
    // catch below puts before calculation errors.
    QObject* calculator = ChooseCalculator();
    try {
        // Has to come before Initialise: it clears the session's old awards, tells the calculator
        // the size of the field and sets minBoards_.
        DescribeField(calculator);
        const bool lastSession = session_ == sessions_;
        // A calculator that gives no session awards still gives the event's after the
        // last session.
        bool sessionAwarded = true;
        // An event of one session gets only the event's awards, and so do Swiss pairs. For other
        // events the last session runs both parts: in session 3 of 3, Initialise is called for 3
        // and then for -1.
        if (sessions_ >= 2 && !swissPairs_) {
            SetBoardsPerOpponent(calculator, session_);
            sessionAwarded = Initialise(calculator, session_, minBoards_);
            if (sessionAwarded)
                AwardBothWays(calculator, session_);
        }
        if (lastSession) {
            SetBoardsPerOpponent(calculator, -1);
            // A refusal here ends the run with the points still marked invalid, though session
            // awards given above stay with the competitors.
            if (!Initialise(calculator, -1, minBoards_))
                return;
            AwardBothWays(calculator, -1);
        } else if (!sessionAwarded) {
            return;
        }
    } catch (const Error& e) {
        throw Error::User(kMasterPointRunSource, QStringLiteral("Error calculating Master Points: ") + e.description());
    }
    c_.SetValidMasterPointsIn(session_, filter_, true);
}

QObject* MasterPointRun::ChooseCalculator()
{
    QObject* calculator = nullptr;
    int version = 0;
    // Any error while finding the calculator, asking its version or setting its options drops it,
    // so the user is told that the module is not installed.
    try {
        calculator = calculators_.FindCalculatorFor(r_.MasterPointsLevel);
        if (calculator) {
            version = MasterPointCall(calculator, "InterfaceVersion").toInt();
            if (version >= 3)
                SetProperty(calculator, QStringLiteral("EventSpecificOptions"), r_.MPCalcOptionString);
        }
    } catch (const Error&) {
        calculator = nullptr;
    }
    if (!calculator)
        throw Error::User(kMasterPointRunSource,
                          QStringLiteral("The Master Points module for this type of Master "
                                         "Pointed competition is not installed on this computer."));
    if (c_.Stratified() && version < 5)
        throw Error::User(kMasterPointRunSource,
                          QStringLiteral("Your MP Calculator does not support stratified so Master Points cannot be "
                                         "awarded."));
    return calculator;
}

void MasterPointRun::ClearAllMasterPoints()
{
    for (const CompetitorPtr& competitor : r_.GetPool(false))
        competitor->ClearMasterPoints(-1);
    if (c_.ForcedMitchell())
        for (const CompetitorPtr& competitor : r_.GetPool(true))
            competitor->ClearMasterPoints(-1);
}

void MasterPointRun::CollectCompetitors(std::vector<CompetitorPtr>& northSouth,
                                        std::vector<CompetitorPtr>& eastWest) const
{
    // A team is represented by its scoring member alone, so it counts once. Teams without one are
    // left out, and eastWest stays empty.
    if (teams_) {
        const std::vector<TeamPtr> teams = filter_ != 0 ? c_.TeamsInSection(session_, filter_) : c_.AllTeams.items();
        for (const TeamPtr& team : teams)
            if (CompetitorPtr member = team->ScoringMember(session_))
                northSouth.push_back(member);
        return;
    }
    const auto take = [this](const CompetitorPool& pool, std::vector<CompetitorPtr>& into) {
        for (const CompetitorPtr& competitor : pool)
            if (filter_ == 0 || competitor->PlayedInSection(filter_, session_))
                into.push_back(competitor);
    };
    take(r_.GetPool(false), northSouth);
    if (c_.ForcedMitchell())
        take(r_.GetPool(true), eastWest);
}

void MasterPointRun::DescribeField(QObject* calculator)
{
    std::vector<CompetitorPtr> northSouth;
    std::vector<CompetitorPtr> eastWest;
    CollectCompetitors(northSouth, eastWest);
    SetMasterPointFieldQuietly(calculator, "QualiFinal", c_.QualiFinal);
    SetMasterPointFieldQuietly(calculator, "PairsPerTeam", c_.PairsPerTeam());
    SetMasterPointFieldQuietly(calculator, "NumberOfSections", filter_ != 0 ? 1 : int(c_.NumberOfSections(session_)));
    SetMasterPointFieldQuietly(calculator, "CurrentSection", filter_);
    FieldCounts counts;
    // Clearing comes before the HasPlayed test, so a competitor who sat out this session loses old
    // awards for it as well. InitialEntry counts those who played in session 1, whichever session
    // is being scored.
    const auto count = [&](const CompetitorPtr& competitor, bool northSouthList) {
        competitor->ClearMasterPoints(session_);
        if ((teams_ || swissPairs_) && !northSouthList)
            competitor->CountMatchesWon(session_);
        if (competitor->HasPlayed(session_, true)) {
            ++counts.competitors;
            counts.CountBoards(competitor->BoardsPlayed(true));
            if (northSouthList && competitor->PolesPlayed(session_) == 1)
                ++counts.northSouth;
        }
        if (competitor->HasPlayed(1, true))
            ++counts.initialEntry;
    };
    for (const CompetitorPtr& competitor : northSouth)
        count(competitor, true);
    SetMasterPointFieldQuietly(calculator, "NSCount", counts.northSouth);
    for (const CompetitorPtr& competitor : eastWest)
        count(competitor, false);
    // The counts above came from single members, so for teams the limits start afresh from the
    // teams' own boards. Teams with 0 boards are skipped, as they would pull the minimum down to
    // 0.
    if (teams_) {
        counts.minBoards = -1;
        counts.maxBoards = 0;
        for (const TeamPtr& team : c_.AllTeams.items()) {
            const int boards = team->BoardsPlayed(session_);
            if (boards > 0)
                counts.CountBoards(boards);
        }
    }
    SetMasterPointFieldQuietly(calculator, "Competitors", counts.competitors);
    SetMasterPointFieldQuietly(calculator, "MinBoardCount", counts.minBoards);
    SetMasterPointFieldQuietly(calculator, "MaxBoardCount", counts.maxBoards);
    SetMasterPointFieldQuietly(calculator, "InitialEntry", counts.initialEntry);
    SetMasterPointFieldQuietly(calculator, "FullTables", c_.TablesInPlay(session_, filter_, false));
    SetMasterPointFieldQuietly(calculator, "TotalTables", c_.TablesInPlay(session_, filter_, true));
    minBoards_ = counts.minBoards;
    DescribeDuration(calculator, counts.maxBoards);
}

void MasterPointRun::DescribeDuration(QObject* calculator, int maxBoards)
{
    // With full cards the length comes from the movement, otherwise from the most boards played.
    // Over several sessions without a filter the shortest section decides: a start of 52 and a
    // section 2 of 48 boards gives 48.
    int duration =
        c_.MovementType() == MovementKind::kFullCards ? SectionTotalBoards(filter_ != 0 ? filter_ : 1) : maxBoards;
    if (sessions_ > 1 && filter_ == 0)
        for (int section = 2; section <= c_.NumberOfSections(session_); ++section)
            duration = std::min(duration, SectionTotalBoards(section));
    SetMasterPointFieldQuietly(calculator, "TotalDuration", duration);
}

int MasterPointRun::SectionTotalBoards(int section) const
{
    // A session that lacks this section, or has no movement for it, adds nothing. With 24 boards
    // in session 1 and 26 in session 2 the total is 50.
    int total = 0;
    for (int session = 1; session <= c_.NumberOfSessions(); ++session)
        if (section >= 1 && section <= c_.NumberOfSections(static_cast<qint16>(session)))
            if (const MovementPtr& movement = c_.GetMovement(section, session))
                total += movement->TotalBoards();
    return total;
}

void MasterPointRun::SetBoardsPerOpponent(QObject* calculator, int session)
{
    // A section without a movement to ask leaves the calculator's own value.
    try {
        SetProperty(calculator, QStringLiteral("BoardsPerOpponent"), c_.MinBoardsPerOpponent(session, filter_));
    } catch (const Error&) {
    }
}

bool MasterPointRun::Initialise(QObject* calculator, int session, int minBoards)
{
    const bool ready =
        MasterPointCall(calculator, "Initialise",
                        {typeCode_, session, sessions_, r_.MasterPointsLevel, r_.DefaultMasterPointsColour})
            .toBool();
    // Only a refusal over the whole field sets the flag here: with 10 as the fewest boards and a
    // calculator minimum of 12 it becomes false.
    if (!ready && filter_ == 0)
        c_.EnoughBoardsForMasterPoints = minBoards >= MasterPointCall(calculator, "MinBoardsToGetMPs").toInt();
    return ready;
}

void MasterPointRun::AwardBothWays(QObject* calculator, int session)
{
    const SessionScoringInfo& info = r_.SessionInfo(session_);
    const auto& northSouth = session < 1 ? info.OverallRanking : info.SessionRanking;
    if (northSouth)
        AwardMasterPoints(*northSouth, calculator, session);
    if (!r_.Mitchell())
        return;
    // The calculator hears of the change of direction after the last North-South award and before
    // the first East-West place is asked.
    MasterPointCall(calculator, "NextPole", {QStringLiteral("EW")});
    const auto& eastWest = session < 1 ? info.OverallRankingEW : info.SessionRankingEW;
    if (eastWest)
        AwardMasterPoints(*eastWest, calculator, session);
}

void MasterPointRun::AwardMasterPoints(const RankingPool& list, QObject* calculator, int session)
{
    const QString acronym = MasterPointCall(calculator, "Acronym").toString();
    const int minimum = MasterPointCall(calculator, "MinBoardsToGetMPs").toInt();
    const int field = static_cast<int>(list.size());
    int i = 1;
    // i is a place counted from 1 and moves on by a whole tie group. In a field of 10 with places
    // 2 and 3 level, GetAward(2, 2, 10) is asked once, both receive its awards, and the next
    // question is for place 4.
    while (i <= field) {
        cCompetitor& competitor = *list[static_cast<size_t>(i - 1)];
        // At least 1, since a group of 0 would not move i and the loop could run forever.
        const int ties = std::max<int>(1, competitor.RankingRecord(session).NumberOnThisScore(false));
        const std::vector<MasterPointAwardPtr> awards =
            ParseAwardString(MasterPointCall(calculator, "GetAward", {i, ties, field}).toString(), session, acronym,
                             r_.DefaultMasterPointsColour);
        // The first place without an award ends the list; lower places are not asked.
        if (awards.empty())
            break;
        for (int k = 0; k < ties && i <= field; ++k, ++i)
            Give(*list[static_cast<size_t>(i - 1)], awards, session != -1, false, minimum);
    }
    // For teams over several sessions, matches are rewarded in the session rounds, so the event
    // round skips them rather than pay twice. A one-session event has only the event round, which
    // therefore includes them.
    if ((swissPairs_ || teams_) && !(session < 1 && sessions_ >= 2))
        AwardMatches(list, calculator, session, acronym);
}

void MasterPointRun::AwardMatches(const RankingPool& list, QObject* calculator, int session, const QString& acronym)
{
    // The handler surrounds the whole loop: an error, an illegal award text included, stops the
    // remaining competitors too, while awards already given stay.
    try {
        const int minimum = MasterPointCall(calculator, "MinBoardsToGetMPs").toInt();
        for (const CompetitorPtr& competitor : list) {
            const cRankingData& record = competitor->RankingRecord(session);
            const std::vector<MasterPointAwardPtr> awards = ParseAwardString(
                MasterPointCall(calculator, "GetMatchAwards", {record.MatchesWon, record.ThreesomesWon}).toString(),
                session, acronym, r_.DefaultMasterPointsColour);
            if (!awards.empty())
                Give(*competitor, awards, true, true, minimum);
        }
    } catch (const Error&) {
        // Match awards are a bonus: a calculator that cannot give them gives none.
    }
}

void MasterPointRun::Give(cCompetitor& competitor, const std::vector<MasterPointAwardPtr>& awards, bool sessionBoards,
                          bool add, int minimum)
{
    const auto boards = [&](const cCompetitor& who) {
        return sessionBoards ? who.BoardsPlayedInSession(session_) : who.BoardsPlayed(true);
    };
    if (!teams_) {
        if (competitor.BoardsPlayed(true) >= minimum)
            competitor.AwardMasterPoints(awards, add);
        return;
    }
    // Each member is held to the minimum separately: with a minimum of 12, one who played 10
    // boards gets nothing while a team-mate with 24 gets the awards in full.
    const TeamPtr team = competitor.Team();
    if (team)
        for (const CompetitorPtr& member : team->GetAllMembers())
            if (boards(*member) >= minimum)
                member->AwardMasterPoints(awards, add);
}

std::vector<MasterPointAwardPtr> MasterPointRun::ParseAwardString(const QString& award, int session,
                                                                  const QString& acronym, qint32 defaultColour)
{
    std::vector<MasterPointAwardPtr> awards;
    if (award.isEmpty())
        return awards;
    const auto illegal = [&] {
        return Error::User(
            kMasterPointRunSource,
            acronym + QStringLiteral(" Master Points calculator returned illegal award string: ") + award);
    };
    // "3.5:2;1" with default colour 4 gives 3.5 points in colour 2 and 1 point in colour 4. A
    // trailing semicolon leaves an empty item, which is no number and makes the whole text
    // illegal.
    for (const QString& item : award.split(u';')) {
        const QStringList parts = item.split(u':');
        if (parts.size() > 2)
            throw illegal();
        bool ok = false;
        auto entry = std::make_shared<cMasterPointAward>();
        entry->Points = parts[0].trimmed().toDouble(&ok);
        if (!ok)
            throw illegal();
        entry->Colour = defaultColour;
        if (parts.size() == 2) {
            entry->Colour = parts[1].trimmed().toInt(&ok);
            if (!ok)
                throw illegal();
        }
        entry->SessionNo = static_cast<qint16>(session);
        awards.push_back(std::move(entry));
    }
    return awards;
}

}  // namespace qm
