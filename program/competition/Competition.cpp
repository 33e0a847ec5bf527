/*
 * Builds the competition from the stored settings, resets its format in place and answers
 * questions about its type, title and date. The constructor and SetFormat both go through
 * SetUpFormat, which replaces the sessions and teams; SetFormat adds the checks before it and the
 * notices after it. The registry is required from the start, but results, membership, main window
 * and notifier are attached later, so code using them tests for null first. Options belonging to a
 * competition type are not held here but looked up through TypeSettings, so their answers follow
 * the current scoring and individual flag.
 */
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Text.h"
#include "program/foundation/TypeOptions.h"
#include "platform/Error.h"

#include <utility>

namespace qm {

namespace {

const QString kCompetitionSource = QStringLiteral("cCompetition");

Error CompetitionError(const QString& description)
{
    return Error::User(kCompetitionSource, description);
}

// Passes 0 as the default, so each option read this way has to treat 0 as its unset state.
qint32 ReadLong(const Registry& settings, const QString& name)
{
    return settings.GetRegLong(Hive::CurrentUser, kProgramKey, name, 0);
}

}  // namespace

cCompetition::cCompetition(CompetitionServices services) : services_(std::move(services))
{
    // Checked first because the settings reference below, and later TypeSettings, dereference the
    // pointer without a test.
    if (!services_.registry)
        throw Error::Runtime(err::ObjectNotSet, kCompetitionSource);
    const Registry& settings = *services_.registry;

    AllTeams.clear();
    QualiFinal = false;
    SwissLastRound = false;
    AdditiveHandicaps = ReadLong(settings, QStringLiteral("Additive Handicapping")) != 0;

    const QString governingBody = QStringLiteral("Governing Body");
    const QString clubBody = settings.GetRegString(Hive::CurrentUser, kClubKey, governingBody, QStringLiteral("EBU"));
    // The club's value serves as the default for the program's own, so the order is program key,
    // club key, then EBU.
    GoverningBodyAcronym = settings.GetRegString(Hive::CurrentUser, kProgramKey, governingBody, clubBody);

    QObject* calculator = nullptr;
    if (services_.calculators) {
        try {
            // A lookup that throws is treated like a calculator that is not there: construction
            // goes on with the fallback below.
            calculator = services_.calculators->Find(GoverningBodyAcronym, false);
        } catch (const Error&) {
            calculator = nullptr;
        }
    }
    if (!calculator) {
        GoverningBodyAcronym = QStringLiteral("EBU");
        // The club database shares this value: correct it only when the host saw every
        // installed calculator, so a plug-in that failed to load does not cost the
        // director the setting for good.
        if (services_.calculators && services_.calculators->LoadedCleanly()) {
            settings.SetRegString(Hive::CurrentUser, kClubKey, governingBody, GoverningBodyAcronym);
        }
    }

    name_.clear();
    defaultBoardsPerSet_ = 0;
    // No results container is attached yet, so the steps of SetUpFormat that concern results are
    // skipped and a plain pairs event with one session is left.
    SetUpFormat(false, false, 0, 0);
    AllTeams.clear();
    ResetCompSpecificOptions();
    ReadSettings();
}

cCompetition::~cCompetition() = default;

void cCompetition::ReadSettings()
{
    const Registry& settings = *services_.registry;
    teamMovementOptions_ = ReadLong(settings, QStringLiteral("Team Movement Options"));
    // Brings a stored value into 0 to 99: 150 becomes 99 and -1 becomes 0.
    SwissTeamsMaxRematches = std::clamp(ReadLong(settings, QStringLiteral("Swiss Teams Rematches")), 0, 99);
    const qint32 nameFormat = ReadLong(settings, QStringLiteral("Name Format"));
    // Only 9 and 10 are taken from the settings; anything else, including the unset 0, becomes 7.
    NameFormat = (nameFormat == 9 || nameFormat == 10) ? nameFormat : 7;
    TeamsScoringMethod = TeamsScoringFromStored(ReadLong(settings, QStringLiteral("Teams Scoring")));
    // Two switches packed as bits: a stored 6 turns both on, 4 only the surname one, 2 only the
    // barometer one.
    const qint32 initial = ReadLong(settings, QStringLiteral("Initial Options"));
    TransferSurname = (initial & 4) != 0;
    BarometerEntryOrder = (initial & 2) != 0;
}

// Built afresh on each call, so that it matches the scoring and individual flag of the moment. A
// copy kept across a format change would go on using the old type.
cCompTypeRegSettings cCompetition::TypeSettings() const
{
    CompType type;
    type.scoringMethod = results_ ? results_->BasicScoringMethod() : BasicScoring::kMatchPoints;
    type.individual = individual_;
    return cCompTypeRegSettings(*services_.registry, type);
}

bool cCompetition::ExtendedOption(const QString& code) const
{
    return TypeSettings().ExtendedOption(code);
}

bool cCompetition::Stratified() const
{
    return ExtendedOption(QStringLiteral("ST "));
}

// Written to the settings of the current type, not to a member, so Stratified may answer
// differently once the scoring or the individual flag changes.
void cCompetition::SetStratified(bool value)
{
    TypeSettings().ExtendedOption(QStringLiteral("ST "), value);
}

void cCompetition::SetTeamMovementOptions(int value)
{
    teamMovementOptions_ = value;
    // Stored at once, so that ReadSettings finds the same value in the next run.
    services_.registry->SetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("Team Movement Options"), value);
}

// Does the reset without asking whether results exist or the counts are allowed; SetFormat checks
// that first. The order of the steps matters, since several of them read members that others set.
void cCompetition::SetUpFormat(bool individual, bool forcedMitchell, int pairsPerTeam, int numberOfTeams)
{
    if (pairsPerTeam >= 1) {
        individual = false;
        if (numberOfTeams < 2)
            numberOfTeams = 2;
        if (results_) {
            results_->SetScoringForFormat(ScoringMethod::kImps);
            results_->SetIMPCalculationMethodForFormat(5);
        }
    } else if (results_ && results_->Scoring() == ScoringMethod::kImps && results_->IMPCalculationMethod() == 5) {
        // Method 5 goes with the teams format set above, so leaving teams replaces it with 1. Any
        // other method is left alone.
        results_->SetIMPCalculationMethodForFormat(1);
    }
    // Runs before individual_ is assigned below, so TypeSettings still sees the previous
    // individual flag here, though already the new scoring.
    SetStratified(false);
    pairsPerTeam_ = pairsPerTeam;
    sessions_.clear();
    sessions_.push_back(std::make_shared<cSessionInfo>());
    P2POptionsViewed = false;
    sessions_.front()->Section(1).MPsValid = false;
    // A new format's teams start afresh, members by their numbers: the members,
    // captains and line-ups of an earlier event belong to its numbering. Only their
    // names stay (clearing the results drops those unless the names are kept).
    const KeyedList<TeamPtr> earlier = std::exchange(AllTeams, {});
    // The index maps competitors to teams of the old list, so it must be rebuilt before the next
    // look-up.
    teamIndexStale_ = true;
    forcedMitchell_ = false;
    SetNumberOfTeams(1, 1, pairsPerTeam != 0 ? numberOfTeams : 0);
    for (const TeamPtr& team : AllTeams)
        if (const TeamPtr* was = earlier.find(NumberKey(team->TeamNo(), 0)))
            team->SetName((*was)->GetName(true));
    forcedMitchell_ = forcedMitchell;
    individual_ = individual;
    uniqueNumbers_ = true;
    // Must follow the assignment of individual_, because the option is looked up for the new type.
    ACBLPairsScoring = ExtendedOption(QStringLiteral("HP "));
    if (results_) {
        results_->SettleCompetitorSides();  // names kept from the event before
        results_->SetMasterPointType();
    }
}

void cCompetition::NoteFormatChange() const
{
    if (mainWindow_)
        mainWindow_->CompetitionFormatChange();
}

void cCompetition::NoteTypeChange() const
{
    if (notifier_)
        emit notifier_->typeChanged();
}

// Every check that can refuse the change comes before SetUpFormat, so a refusal leaves the event
// as it was.
void cCompetition::SetFormat(bool individual, bool forcedMitchell, int pairsPerTeam, int numberOfTeams)
{
    if (results_ && !results_->IsEmpty(false))
        throw CompetitionError(QStringLiteral("Cannot change competition format after entering names or results"));
    // Raised before CheckTeamCount, so that the number checked is the number used.
    if (pairsPerTeam > 0 && numberOfTeams < 2)
        numberOfTeams = 2;
    // Refused before anything changes: the event could not be saved.
    CheckPairsPerTeam(pairsPerTeam, kCompetitionSource);
    if (pairsPerTeam > 0)
        CheckTeamCount(numberOfTeams, kCompetitionSource);
    SetUpFormat(individual, forcedMitchell, pairsPerTeam, numberOfTeams);
    if (results_)
        results_->CompetitionTypeChanged();
    NoteTypeChange();
    if (mainWindow_)
        mainWindow_->CompetitionFormatChange();
    // The main window's update resets these too; doing it here keeps the competition
    // right when no main window is attached.
    ResetCompSpecificOptions();
}

QString cCompetition::CompetitorTitle(bool longForm) const
{
    if (!individual_)
        return QStringLiteral("Pair");
    return longForm ? QStringLiteral("Player") : QStringLiteral("Plyr");
}

void cCompetition::SetForcedMitchell(bool value)
{
    // Without this, setting the same value again would replace members entered by hand with the
    // defaults.
    if (value == forcedMitchell_)
        return;
    // Assigned before the loop, so that teams asking the competition for its scheme see the new
    // one.
    forcedMitchell_ = value;
    // Members are numbers of the old scheme: every team takes its defaults for the new one.
    for (const TeamPtr& team : AllTeams)
        team->GetDefaultMembers();
    if (!value && results_)
        results_->DropUnusedEastWestCompetitors();
}

void cCompetition::ResetCompSpecificOptions()
{
    // Only ever switches handicapping off; going back to match points does not switch it on again.
    if (results_ && results_->BasicScoringMethod() != BasicScoring::kMatchPoints)
        IsHandicapped = false;
    if (!membership_) {
        RecordInDatabase = false;
        IncludeInHandicaps = false;
    } else {
        // The stored options say what to leave out, hence the negation: with the option off, the
        // event is recorded.
        RecordInDatabase = !ExtendedOption(QStringLiteral("XD "));
        IncludeInHandicaps = !ExtendedOption(QStringLiteral("XH "));
    }
}

QObject* cCompetition::MPCalculator() const
{
    if (!services_.calculators)
        throw Error::Runtime(err::ObjectNotSet, kCompetitionSource);
    // Looked up anew on each call, so a changed governing body takes effect at once. Unlike the
    // constructor, this lets an Error from the lookup reach the caller.
    return services_.calculators->Find(GoverningBodyAcronym, false);
}

// Throws at the first difference from the current format and changes nothing. A true
// forcedMitchell means that North-South and East-West pairs share the same numbers.
void cCompetition::CheckFormat(bool individual, bool forcedMitchell, int numberOfSections, bool uniqueNumbers) const
{
    // With a single section the two numbering methods are not told apart, so a difference is let
    // through.
    if (uniqueNumbers != uniqueNumbers_ && numberOfSections >= 2)
        throw CompetitionError(QStringLiteral(
            "The current competition uses a different method for numbering competitors across sections."));
    if (individual && !individual_)
        throw CompetitionError(QStringLiteral("The current competition is a pairs competition, not an individual."));
    if (!individual && individual_)
        throw CompetitionError(QStringLiteral("The current competition is an individual competition."));
    if (forcedMitchell && !forcedMitchell_)
        throw CompetitionError(QStringLiteral(
            "The current competition uses different competitor numbers for the North-South and East-West pairs."));
    if (!forcedMitchell && forcedMitchell_)
        throw CompetitionError(QStringLiteral(
            "The current competition uses duplicate competitor numbers for the North-South and East-West pairs."));
}

QDate cCompetition::compDate() const
{
    return mainWindow_ ? mainWindow_->GetCompetitionDate() : QDate();
}

// The main window holds the date, so without one the call does nothing; the time of day is
// dropped.
void cCompetition::SetCompDate(const QDateTime& date)
{
    if (mainWindow_)
        mainWindow_->SetCompetitionDate(date.date());
}

QString cCompetition::GetDescriptiveName(bool html, bool includeDate) const
{
    // Applied to the typed name and the club name only. The fixed words need no escaping, and the
    // date is given the html flag itself.
    auto text = [html](const QString& s) { return html ? s.toHtmlEscaped() : s; };
    QString title;
    if (!name_.isEmpty()) {
        title = text(name_);
    } else {
        QString club = membership_ ? membership_->ClubName().trimmed() : QString();
        // The space is added only to a club name that is not empty, so a title without one does
        // not begin with a blank.
        if (!club.isEmpty())
            club = text(club) + QLatin1Char(' ');
        QString kind;
        // The first match decides, so teams come before Swiss pairs and Swiss pairs before
        // individual. A club Northside with aggregate scoring and none of these gives "Northside
        // Aggregate Pairs".
        if (NumberOfTeams(1, 0) >= 1)
            kind = QStringLiteral("Teams");
        else if (IsSwissPairs())
            kind = QStringLiteral("Swiss Pairs");
        else if (individual_)
            kind = QStringLiteral("Individual");
        else
            kind = QStringLiteral("Pairs");
        if (results_ && results_->Scoring() == ScoringMethod::kAggregate)
            kind.prepend(QStringLiteral("Aggregate "));
        title = club + kind;
    }
    if (!includeDate)
        return title;
    return title + QStringLiteral(", ") + OrdinalDate(compDate(), html);
}

TeamPtr cCompetition::NewTeam() const
{
    // The team is tied to this competition but not put into AllTeams; that is left to the caller.
    return std::make_shared<CompetitionTeam>(*this);
}

qint16 cCompetition::CurrentSession() const
{
    return static_cast<qint16>(results_ ? results_->CurrentSession() : 1);
}

ScoringMethod cCompetition::Scoring() const
{
    // The same fallback as in TypeSettings, so both speak of match points until results are
    // attached.
    return results_ ? results_->Scoring() : ScoringMethod::kMatchPoints;
}

}  // namespace qm
