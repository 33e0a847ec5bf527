// The competition's creation from the settings, its format and its option queries.
#include "CompetitionFixture.h"

#include <QDateTime>

namespace qm {
namespace {

// Settings are read while the competition is created, so a test that needs a stored value writes
// it before it calls Make().
class FormatTest : public CompetitionTest {};

TEST_F(FormatTest, EmptySettingsGiveTheDefaults)
{
    // Nothing is stored beforehand, so the values checked below are the fallbacks used when a
    // setting is absent.
    const cCompetition& c = Make();
    EXPECT_EQ(c.GoverningBodyAcronym, "EBU");
    EXPECT_EQ(c.NameFormat, 7);
    EXPECT_EQ(c.TeamsScoringMethod, TeamsScoring::kAddThenImp);
    EXPECT_EQ(c.SwissTeamsMaxRematches, 0);
    EXPECT_FALSE(c.Individual());
    EXPECT_FALSE(c.ForcedMitchell());
    EXPECT_FALSE(c.IsTeams());
    EXPECT_EQ(c.NumberOfSessions(), 1);
    EXPECT_EQ(c.NumberOfSections(1), 1);
    EXPECT_TRUE(c.UniqueNumbersAcrossSections());
    EXPECT_TRUE(c.AllTeams.isEmpty());
    EXPECT_EQ(c.MovementType(), MovementKind::kNone);
    EXPECT_FALSE(c.AdditiveHandicaps);
    EXPECT_FALSE(c.TransferSurname);
    EXPECT_FALSE(c.BarometerEntryOrder);
}

// The read function turns the field under test into an int, which lets one table cover integers,
// booleans and an enum.
struct SettingCase {
    const char* name;
    qint32 stored;
    int (*read)(const cCompetition&);
    int expected;
};

// Googletest finds this overload by argument-dependent lookup and prints the setting and its
// number when a case fails, instead of the raw bytes of the struct.
void PrintTo(const SettingCase& c, std::ostream* os)
{
    *os << c.name << "=" << c.stored;
}

class SettingClampTest : public CompetitionTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SettingClampTest, StoredValueIsLimited)
{
    const SettingCase& t = GetParam();
    // The value has to be in the store before Make() below, as the limits are applied on creation.
    SetLong(QString::fromLatin1(t.name), t.stored);
    EXPECT_EQ(t.read(Make()), t.expected);
}

int Rematches(const cCompetition& c)
{
    return c.SwissTeamsMaxRematches;
}
int Names(const cCompetition& c)
{
    return c.NameFormat;
}
// The enum is turned back into its stored number, so the table can compare what went in with what
// came out: 2 stays 2, while 3 comes back as 0.
int TeamsMethod(const cCompetition& c)
{
    return StoredTeamsScoring(c.TeamsScoringMethod);
}
// Puts the two options back on the bits they are stored in. Stored 6 is 4 + 2 and reads back as 6;
// stored 1 sets neither of them and reads back as 0.
int Flags(const cCompetition& c)
{
    return (c.TransferSurname ? 4 : 0) | (c.BarometerEntryOrder ? 2 : 0);
}
int Additive(const cCompetition& c)
{
    return c.AdditiveHandicaps ? 1 : 0;
}
int Movements(const cCompetition& c)
{
    return c.TeamMovementOptions();
}

// Out-of-range values are treated in two ways. Rematches go to the nearest limit, -5 to 0 and 250
// to 99, whereas an unusable name format 8 or scoring method 3 falls back to the default, 7 or 0.
// Name formats 9 and 10 are valid although 8 between them and the default is not.
INSTANTIATE_TEST_SUITE_P(
    Creation, SettingClampTest,
    ::testing::Values(SettingCase{"Swiss Teams Rematches", -5, Rematches, 0},
                      SettingCase{"Swiss Teams Rematches", 250, Rematches, 99},
                      SettingCase{"Swiss Teams Rematches", 3, Rematches, 3}, SettingCase{"Name Format", 8, Names, 7},
                      SettingCase{"Name Format", 9, Names, 9}, SettingCase{"Name Format", 10, Names, 10},
                      SettingCase{"Teams Scoring", 3, TeamsMethod, 0}, SettingCase{"Teams Scoring", 2, TeamsMethod, 2},
                      SettingCase{"Initial Options", 6, Flags, 6}, SettingCase{"Initial Options", 1, Flags, 0},
                      SettingCase{"Additive Handicapping", 1, Additive, 1},
                      SettingCase{"Team Movement Options", 4, Movements, 4}));

// A nullptr means that the value is not in the store at all, which is a different case from an
// empty string.
struct BodyCase {
    const char* club;       // the club database's "Governing Body", nullptr when absent
    const char* program;    // the program's own value, nullptr when absent
    QStringList installed;  // calculators the host offers
    bool loadedCleanly;
    const char* expected;
    const char* clubAfter;  // the club value afterwards, nullptr when absent
};

// Streaming a null char pointer is undefined behaviour, so an absent club value is printed as a
// dash.
void PrintTo(const BodyCase& c, std::ostream* os)
{
    *os << (c.club ? c.club : "-");
}

class GoverningBodyTest : public CompetitionTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(GoverningBodyTest, AcronymNeedsAnInstalledCalculator)
{
    const BodyCase& t = GetParam();
    const QString name = QStringLiteral("Governing Body");
    if (t.club)
        store.setString(Hive::CurrentUser, kClubKey, name, QString::fromLatin1(t.club));
    if (t.program)
        store.setString(Hive::CurrentUser, kProgramKey, name, QString::fromLatin1(t.program));
    FakeMasterPoints calculators(t.installed, t.loadedCleanly);
    EXPECT_EQ(Make(&calculators).GoverningBodyAcronym, QString::fromLatin1(t.expected));
    // Read after Make(), because creating the competition may rewrite the club's value.
    const auto stored = store.value(Hive::CurrentUser, kClubKey, name);
    if (t.clubAfter) {
        // A missing value turns into an empty string, which fails the comparison with a message
        // instead of dereferencing an empty optional.
        EXPECT_EQ(stored ? stored->text : QString(), QString::fromLatin1(t.clubAfter));
    } else {
        EXPECT_FALSE(stored.has_value());
    }
}

// The program's value wins over the club's: with club EBU and program ABF the result is ABF and
// the club value stays as it was. Installed names are compared without regard to case, so "abf"
// serves "ABF" and the acronym keeps the stored spelling.
INSTANTIATE_TEST_SUITE_P(Creation, GoverningBodyTest,
                         ::testing::Values(BodyCase{nullptr, nullptr, {"EBU"}, true, "EBU", nullptr},
                                           BodyCase{"ABF", nullptr, {"EBU", "abf"}, true, "ABF", "ABF"},
                                           BodyCase{"EBU", "ABF", {"EBU", "ABF"}, true, "ABF", "EBU"},
                                           // No calculator for the body: EBU, and the club value is corrected...
                                           BodyCase{"XYZ", nullptr, {"EBU"}, true, "EBU", "EBU"},
                                           // ...but not when a plug-in failed to load, as it may be the missing one.
                                           BodyCase{"XYZ", nullptr, {"EBU"}, false, "EBU", "XYZ"}));

TEST_F(FormatTest, TeamsFormatMakesTwoTeamsScoredByImps)
{
    cCompetition& c = Make();
    // The arguments are individual, forced Mitchell, pairs per team and number of teams. Zero
    // teams with two pairs per team still makes two teams, numbered 1 and 2.
    c.SetFormat(false, false, 2, 0);
    EXPECT_TRUE(c.IsTeams());
    EXPECT_EQ(c.PairsPerTeam(), 2);
    ASSERT_EQ(c.AllTeams.size(), 2);
    EXPECT_TRUE(c.AllTeams.contains("N1S0"));
    EXPECT_TRUE(c.AllTeams.contains("N2S0"));
    EXPECT_EQ(results->Scoring(), ScoringMethod::kImps);
    EXPECT_EQ(results->IMPCalculationMethod(), 5);
    // The window is told once about the entry type and once about the format for the whole
    // SetFormat call, not once per changed property.
    EXPECT_EQ(window.entryTypeChanges, 1);
    EXPECT_EQ(window.formatChanges, 1);

    // Pairs per team outranks the individual argument: although true is passed, the result is a
    // teams event with four teams.
    c.SetFormat(true, false, 2, 4);
    EXPECT_FALSE(c.Individual());
    EXPECT_EQ(c.AllTeams.size(), 4);

    // Back to pairs: the teams IMP method gives way, and the teams go.
    c.SetFormat(false, true, 0, 0);
    EXPECT_EQ(results->IMPCalculationMethod(), 1);
    EXPECT_TRUE(c.AllTeams.isEmpty());
    EXPECT_TRUE(c.ForcedMitchell());
}

TEST_F(FormatTest, FormatIsRefusedOnceResultsExist)
{
    cCompetition& c = Make();
    // Name and numbering are set before the refused call, so a SetFormat that reset them before
    // checking for results would be noticed. The refusal has to leave the competition exactly as
    // it was.
    c.SetUniqueNumbersAcrossSections(false);
    c.SetName(QStringLiteral("Spring"));
    c.RecordInDatabase = false;
    results->BoardWith(1, 0, 1, {{1, 2}});
    EXPECT_EQ(ErrorOf([&] { c.SetFormat(true, true, 0, 0); }),
              "Cannot change competition format after entering names or results");
    EXPECT_FALSE(c.Individual());
    EXPECT_FALSE(c.ForcedMitchell());
    EXPECT_FALSE(c.UniqueNumbersAcrossSections());
    EXPECT_EQ(c.Name(), "Spring");
    EXPECT_FALSE(c.RecordInDatabase);
}

// An empty message stands for acceptance, since ErrorOf gives an empty string when nothing is
// raised.
struct CheckCase {
    bool individual;
    bool forcedMitchell;
    int sections;
    bool unique;
    const char* message;  // "" when the other competition fits
};

void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.message;
}

class CheckFormatTest : public CompetitionTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckFormatTest, OtherCompetitionMustMatch)
{
    const CheckCase& t = GetParam();
    cCompetition& c = Make();  // pairs, not forced Mitchell, unique numbering
    EXPECT_EQ(ErrorOf([&] { c.CheckFormat(t.individual, t.forcedMitchell, t.sections, t.unique); }),
              QString::fromLatin1(t.message));
}

// Numbering across sections matters only with more than one section: the first case differs in
// numbering but has one section and passes, the second has two and fails. The third case differs
// in all three respects and reports the numbering, so that check comes first.
INSTANTIATE_TEST_SUITE_P(
    Format, CheckFormatTest,
    ::testing::Values(
        CheckCase{false, false, 1, false, ""},
        CheckCase{false, false, 2, false,
                  "The current competition uses a different method for numbering competitors across sections."},
        CheckCase{true, true, 2, false,
                  "The current competition uses a different method for numbering competitors across sections."},
        CheckCase{true, false, 1, true, "The current competition is a pairs competition, not an individual."},
        CheckCase{false, true, 1, true,
                  "The current competition uses different competitor numbers for the North-South and East-West "
                  "pairs."}));

TEST_F(FormatTest, CheckFormatAgainstIndividualAndMitchell)
{
    cCompetition& c = Make();
    // Both settings are now the opposite of those in the table above, and each call below differs
    // in one of them, which brings out the remaining two messages.
    c.SetFormat(true, true, 0, 0);
    EXPECT_EQ(ErrorOf([&] { c.CheckFormat(false, true, 1, true); }),
              "The current competition is an individual competition.");
    EXPECT_EQ(ErrorOf([&] { c.CheckFormat(true, false, 1, true); }),
              "The current competition uses duplicate competitor numbers for the North-South and East-West pairs.");
}

TEST_F(FormatTest, TitlesAndNameFormats)
{
    cCompetition& c = Make();
    EXPECT_EQ(c.CompetitorTitle(false), "Pair");
    // The argument chooses the long title: an individual event shortens "Player" to "Plyr" when it
    // is false.
    c.SetFormat(true, false, 0, 0);
    EXPECT_EQ(c.CompetitorTitle(false), "Plyr");
    EXPECT_EQ(c.CompetitorTitle(true), "Player");
    // Full names do not follow from a threshold: 7 and 10 use them, while 9 in between does not.
    for (auto [format, full] : {std::pair{1, false}, {9, false}, {7, true}, {10, true}}) {
        c.NameFormat = format;
        EXPECT_EQ(c.UseFullNames(), full) << format;
    }
}

TEST_F(FormatTest, DateIsTheMainWindowsWithoutTimeOfDay)
{
    cCompetition& c = Make();
    // The time of 14:30 is dropped, and the same day is seen through the window and through the
    // competition.
    c.SetCompDate(QDateTime(QDate(2025, 3, 21), QTime(14, 30)));
    EXPECT_EQ(window.date, QDate(2025, 3, 21));
    EXPECT_EQ(c.compDate(), QDate(2025, 3, 21));
}

struct NameCase {
    const char* name;
    const char* club;
    bool individual;
    ScoringMethod scoring;
    bool html;
    bool withDate;
    const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.expected;
}

class DescriptiveNameTest : public CompetitionTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(DescriptiveNameTest, BuildsTheTitle)
{
    const NameCase& t = GetParam();
    cCompetition& c = Make();
    c.AttachMembership(&membership);
    membership.SetClubName(QString::fromLatin1(t.club));
    // SetFormat can set the scoring itself, as it does for teams, so the scoring of the case is
    // applied after it.
    c.SetFormat(t.individual, false, 0, 0);
    c.SetName(QString::fromLatin1(t.name));
    results->SetScoring(t.scoring);
    // The title takes its date from the main window, so the date is set there and not on the
    // competition.
    window.date = QDate(2025, 3, 21);
    EXPECT_EQ(c.GetDescriptiveName(t.html, t.withDate), QString::fromLatin1(t.expected));
}

// A name replaces the club and type altogether. Without one the title is club, scoring and type,
// where aggregate scoring is spelled out and match points are not. Surrounding spaces are trimmed,
// an empty club adds nothing, and HTML titles raise the ordinal ending of the day.
INSTANTIATE_TEST_SUITE_P(
    Format, DescriptiveNameTest,
    ::testing::Values(
        NameCase{"", " Elm Club ", false, ScoringMethod::kMatchPoints, false, false, "Elm Club Pairs"},
        NameCase{"", "Elm Club", false, ScoringMethod::kAggregate, false, false, "Elm Club Aggregate Pairs"},
        NameCase{"", "", true, ScoringMethod::kMatchPoints, false, false, "Individual"},
        NameCase{"  Spring Cup ", "Elm", false, ScoringMethod::kMatchPoints, false, true,
                 "Spring Cup, 21st March 2025"},
        NameCase{"", "Elm", false, ScoringMethod::kMatchPoints, true, true,
                 "Elm Pairs, 21<sup><small>st</small></sup> March 2025"},
        // Names are text, not markup, in an HTML title.
        NameCase{"A & B <Cup>", "", false, ScoringMethod::kMatchPoints, true, false, "A &amp; B &lt;Cup&gt;"},
        NameCase{"", "Smith & Jones", false, ScoringMethod::kMatchPoints, true, false, "Smith &amp; Jones Pairs"},
        NameCase{"A & B", "", false, ScoringMethod::kMatchPoints, false, false, "A & B"}));

TEST_F(FormatTest, TeamsTitleCountsTeams)
{
    cCompetition& c = Make();
    // Three teams, no name and no club give the bare type; the number of teams does not appear in
    // the title.
    c.SetFormat(false, false, 2, 3);
    EXPECT_EQ(c.GetDescriptiveName(false, false), "Teams");
}

// Members are numbers of one numbering scheme: when the scheme changes every team
// takes its default members for the new one; setting the scheme it already has
// keeps the members the director chose.
TEST_F(FormatTest, ForcedMitchellChangeGivesEveryTeamItsDefaultMembers)
{
    cCompetition& c = Make();
    c.SetFormat(false, false, 2, 2);
    // The pointers are kept across the scheme changes, so the checks below follow the same two
    // team objects throughout.
    const TeamPtr chosen = c.Team(1);
    const TeamPtr cleared = c.Team(2);
    // Members 7 and 9, and an empty list, both differ from the defaults, so an unwanted reset
    // would show.
    SetMembers(*chosen, {7, 9});
    SetMembers(*cleared, {});
    // The competition is not forced Mitchell yet, so this call changes nothing and must not touch
    // the members.
    c.SetForcedMitchell(false);
    EXPECT_EQ(MembersOf(*chosen), (std::vector<int>{7, 9}));
    EXPECT_TRUE(MembersOf(*cleared).empty());

    // A forced-Mitchell team is the two pairs of its number.
    c.SetForcedMitchell(true);
    EXPECT_TRUE(c.ForcedMitchell());
    EXPECT_EQ(MembersOf(*chosen), (std::vector<int>{1}));
    EXPECT_EQ(MembersOf(*cleared), (std::vector<int>{2}));
    // Number 2 must exist as an East-West pair too, as team 2 now stands for both directions of
    // that number.
    ASSERT_TRUE(results->GetCompetitor(2, true));

    // Back to one numbering: the first pairs no team holds, team by team.
    c.SetForcedMitchell(false);
    // With two pairs per team, team 1 takes 1 and 2, which leaves 3 and 4 for team 2. The earlier
    // choice of 7 and 9 is not restored.
    EXPECT_FALSE(c.ForcedMitchell());
    EXPECT_EQ(MembersOf(*chosen), (std::vector<int>{1, 2}));
    EXPECT_EQ(MembersOf(*cleared), (std::vector<int>{3, 4}));
}

TEST_F(FormatTest, OptionsFollowTheCompetitionTypesExtendedOptions)
{
    // The option string must be stored before Make(), since ACBLPairsScoring is expected to be on
    // straight after creation.
    store.setString(Hive::CurrentUser, kProgramKey, QStringLiteral("Extended Options"), QStringLiteral("BR XD HP"));
    cCompetition& c = Make();
    EXPECT_TRUE(c.ACBLPairsScoring);
    // Without a membership front end nothing is recorded.
    EXPECT_FALSE(c.RecordInDatabase);
    EXPECT_FALSE(c.IncludeInHandicaps);

    c.AttachMembership(&membership);
    c.IsHandicapped = true;
    // The options are worked out again on request, now that a membership is attached. Handicapping
    // survives this under the current scoring but is dropped below once the scoring is pairs IMPs.
    c.ResetCompSpecificOptions();
    EXPECT_FALSE(c.RecordInDatabase);
    EXPECT_TRUE(c.IncludeInHandicaps);
    EXPECT_TRUE(c.IsHandicapped);
    results->SetBasicScoringMethod(BasicScoring::kPairsImps);
    c.ResetCompSpecificOptions();
    EXPECT_FALSE(c.IsHandicapped);

    results->SetBasicScoringMethod(BasicScoring::kMatchPoints);
    c.SetStratified(true);
    EXPECT_TRUE(c.Stratified());
    // The format passed is the one already in force, pairs without forced Mitchell, yet
    // stratification is still cleared.
    c.SetFormat(false, false, 0, 0);
    EXPECT_FALSE(c.Stratified());
}

TEST_F(FormatTest, CalculatorForTheGoverningBody)
{
    cCompetition& c = Make();
    ASSERT_NE(c.MPCalculator(), nullptr);
    EXPECT_EQ(c.MPCalculator()->objectName(), "EBU");
    // The calculator is looked up by the acronym at the time of the call. Unlike creation, which
    // falls back to EBU, an unknown body raises an error here.
    c.GoverningBodyAcronym = QStringLiteral("NZB");
    EXPECT_EQ(ErrorOf([&] { c.MPCalculator(); }), "Cannot find calculator for NZB Master Points");
}

}  // namespace
}  // namespace qm
