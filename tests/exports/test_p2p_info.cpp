// The pay-to-play report information: describing the event, charge codes, file
// names, filling from the settings and its results-file piece.
#include "tests/exports/P2PFixture.h"
#include "tests/support/CodePageNames.h"

#include "platform/Files.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/Trace.h"

#include <QDir>

namespace qm {

namespace {

// The whole trace file as text. A file that cannot be opened gives an empty string, so a search in
// it fails the test in the ordinary way.
QString TraceText(const Trace& trace)
{
    QFile f(trace.filePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

}  // namespace

// Works on the report information without its window. The inherited info is the event's side, and
// fresh is a second object to be filled or read into and compared.
class P2PInfoTest : public P2PTest {
protected:
    // Gathers pointers to the fixture's objects and owns none of them. It is called anew for each
    // Initialise because the competition belongs to the current event, and a pointer taken before
    // NewEvent() would be to the previous one.
    P2PInfoSources Sources()
    {
        P2PInfoSources sources;
        sources.registry = &program.registry;
        sources.competition = &Event().competition;
        sources.membership = program.membership.get();
        sources.clock = &t.clock;
        sources.trace = &program.trace;
        // Proposed file names are placed in this folder, so the expected paths start with the
        // test's root.
        sources.defaultP2PDirectory = t.root();
        return sources;
    }
    // Stores a value under the report's own registry key, where Initialise looks for its defaults.
    void Setting(const char* name, const QString& value)
    {
        SetUserAndMachineString(program.registry, P2PRegistryKey(), QString::fromLatin1(name), value);
    }
    P2PReportInfo fresh;
};

// setUp changes a new event, and the three strings are what the report information should then
// propose.
struct DescriptionCase {
    const char* name;
    std::function<void(EventModel&)> setUp;
    const char* description;
    const char* title;
    const char* eventType;
};

TEST_F(P2PInfoTest, DescribesTheEventByItsKindAndScoring)
{
    const DescriptionCase cases[] = {
        {"match points", [](EventModel&) {}, "Pairs", "Pairs", "PAIRS"},
        {"Butler", [](EventModel& e) { e.result.SetScoring(ScoringMethod::kImps); }, "Butler Pairs", "ButlerPairs",
         "PAIRS"},
        {"forced Mitchell", [](EventModel& e) { e.competition.SetFormat(false, true, 0, 0); }, "Mitchell Pairs",
         "Pairs", "PAIRS"},
        {"individual", [](EventModel& e) { e.competition.SetFormat(true, false, 0, 0); }, "Individual", "Individual",
         "INDIVIDUAL"},
        {"Swiss pairs",
         [](EventModel& e) {
             // The movement is marked as Swiss and tied to this competition before it is handed
             // over, so it is complete when the event is described.
             auto movement = FakeMovement::Pairs(1, 2);
             movement->swissPairs = true;
             movement->competition = &e.competition;
             e.competition.SetMovement(1, 1, movement);
         },
         "Swiss Pairs", "SwissPairs", "SWISS_PAIRS"},
        {"handicapped aggregate",
         [](EventModel& e) {
             e.competition.IsHandicapped = true;
             e.result.SetScoring(ScoringMethod::kAggregate);
         },
         "Handicapped Aggregate Pairs", "AggregatePairs", "PAIRS"},
        // An event with a name is proposed by it.
        {"named", [](EventModel& e) { e.competition.SetName(QStringLiteral("Spring Cup")); }, "Spring Cup",
         "Spring Cup", "PAIRS"},
    };
    for (const DescriptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new event, otherwise scoring or format set by one case would
        // carry into the next. The main window has to be attached again, and Event() is called
        // afresh rather than kept.
        program.NewEvent();
        Event().competition.AttachMainWindow(&main);
        c.setUp(Event());
        P2PReportInfo described;
        described.Initialise(Sources(), true, false, QString(), false);
        EXPECT_EQ(described.fields.description, c.description);
        // The title is not just the description without spaces: "Butler Pairs" becomes
        // ButlerPairs, but Mitchell and Handicapped are dropped. A name given to the event is used
        // for both and keeps its space.
        EXPECT_EQ(described.title, c.title);
        EXPECT_EQ(described.EventType, c.eventType);
    }
}

// The charge-code list is Windows-1252 text: a description with every character the code
// page holds in bytes 80 to 9F is read as typed.
TEST(P2PChargeCodes, TheCodePagesOwnCharactersAreReadAsTyped)
{
    // A null trace is accepted; there is then nowhere to note unrecognised lines.
    const std::vector<cP2PChargeCode> read =
        P2PReportInfo::ParseChargeCodes("40 " + codepage::DifferingNameBytes() + "\r\n", nullptr);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Description, codepage::DifferingName());
}

TEST_F(P2PInfoTest, ChargeCodesComeFromTheFileTheDateOrTheBuiltInList)
{
    // The trace folder is made first so that the lines checked below can be written.
    QDir().mkpath(program.trace.folder());
    // A line is a code, white space and a description. Runs of tabs or spaces count as one space
    // and leading ones are ignored; "10" has no description and is traced, and the blank line
    // yields nothing. That leaves codes 40 and 12.
    const QByteArray file = "40\t\tAffiliated  charity\r\n10\r\n  12 Mentored  Session \r\n\r\n";
    const std::vector<cP2PChargeCode> read = P2PReportInfo::ParseChargeCodes(file, &program.trace);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Code, "40");
    EXPECT_EQ(read[0].Description, "Affiliated charity");
    EXPECT_EQ(read[1].Code, "12");
    EXPECT_EQ(read[1].Description, "Mentored Session");
    EXPECT_TRUE(TraceText(program.trace).contains("Unrecognised charge-code line: 10\r\n"));

    const QString path = Path(QStringLiteral("EBUChargeCodes.txt"));
    WriteFileAtomically(path, file);
    fresh.LoadChargeCodes(QDate(2012, 3, 5), path, &program.trace);
    ASSERT_EQ(fresh.ChargeCodes().size(), 2u);
    // Loading a list also settles the chosen code, here the first entry of the file.
    EXPECT_EQ(fresh.GetChargeCode(), "40");
    EXPECT_TRUE(TraceText(program.trace).contains("Reading charge codes from file " + path));

    // One day before the next case's date: the file exists but is not used, and the list has just
    // the two entries Chargeable and Not chargeable.
    fresh.LoadChargeCodes(QDate(2011, 6, 30), path, nullptr);
    ASSERT_EQ(fresh.ChargeCodes().size(), 2u);
    EXPECT_EQ(fresh.ChargeCodes()[0].Description, "Chargeable");
    EXPECT_EQ(fresh.ChargeCodes()[0].Code, "1");
    EXPECT_EQ(fresh.ChargeCodes()[1].Description, "Not chargeable");
    EXPECT_EQ(fresh.ChargeCodes()[1].Code, "0");

    // From 1 July 2011 the file counts, but this one does not exist, so the built-in list of 14
    // codes is taken and its first, 10, is chosen.
    fresh.LoadChargeCodes(QDate(2011, 7, 1), Path(QStringLiteral("none.txt")), nullptr);
    ASSERT_EQ(fresh.ChargeCodes().size(), 14u);
    EXPECT_EQ(fresh.GetChargeCode(), "10");
    EXPECT_EQ(fresh.ChargeCodes()[13].Description, "Event run by registered commercial operator");
}

TEST_F(P2PInfoTest, FileNamesFollowOrganisationDateAndTitle)
{
    // The words Bridge and Club are dropped in any case, and the others are capitalised and
    // joined: "north CLUB of BRIDGE players" leaves north, of, players and gives NorthOfPlayers.
    EXPECT_EQ(P2PReportInfo::DefaultOrganisation(QStringLiteral("Anytown Bridge Club")), "Anytown");
    EXPECT_EQ(P2PReportInfo::DefaultOrganisation(QStringLiteral("north  CLUB of BRIDGE players")), "NorthOfPlayers");

    // The name is organisation, date as year, month and day, and title, joined by underscores. The
    // long organisation shrinks to its initials, ABCA, while "Anytown BC" stays whole. Slash,
    // backslash and tab each become a hyphen.
    const struct {
        const char* organisation;
        const char* title;
        const char* name;
    } cases[] = {
        {"Anytown", "Pairs", "Anytown_120305_Pairs.xml"},
        {"Anytown Bridge Club Association", "Pairs", "ABCA_120305_Pairs.xml"},
        {"Anytown BC", "Pairs", "Anytown BC_120305_Pairs.xml"},
        {"Anytown", "A/B", "Anytown_120305_A-B.xml"},
        {"Anytown", "A\\B\tC", "Anytown_120305_A-B-C.xml"},
        {"", "Pairs", "120305_Pairs.xml"},  // no organisation yet: no separator before the date
    };
    fresh.Initialise(Sources(), true, false, QString(), false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set through SetFieldText rather than by assignment, because it is this call that brings
        // the file name up to date.
        fresh.SetFieldText(P2PField::Organisation, QString::fromLatin1(c.organisation));
        fresh.SetFieldText(P2PField::Title, QString::fromLatin1(c.title));
        EXPECT_EQ(fresh.ImpliedFileName(), c.name);
        EXPECT_EQ(fresh.fileName, t.root() + "/" + c.name) << "the name follows until it is edited";
    }
    // A name typed by the user ends the link, so the later change of title must leave it alone.
    fresh.EditFileName(Path(QStringLiteral("mine.xml")));
    fresh.SetFieldText(P2PField::Title, QStringLiteral("Other"));
    EXPECT_EQ(fresh.fileName, Path(QStringLiteral("mine.xml")));
}

// The club database's own name and id, as the club database manager stores them,
// come before the settings'.
TEST_F(P2PInfoTest, TheClubIdComesFromTheClubDatabase)
{
    // The cast is unchecked and relies on the program's membership being a ClubMembers object. The
    // id set in it is meant to win over the setting, so the two are given different values.
    auto& club = static_cast<ClubMembers&>(*program.membership);
    club.SetDatabaseMode(true);
    club.SetClubName(QStringLiteral("Hill Bridge Club"));
    club.SetClubID(QStringLiteral("4321"));
    Setting("Club ID", QStringLiteral("1234"));
    fresh.Initialise(Sources(), true, false, QString(), false);
    EXPECT_EQ(fresh.fields.clubName, "Hill Bridge Club");
    EXPECT_EQ(fresh.fields.clubId, "4321");
}

TEST_F(P2PInfoTest, InitialiseFillsFromMembershipAndSettingsUntilConfirmed)
{
    // Here the club database is given only a name, so the club id has to come from the setting.
    static_cast<ClubMembers&>(*program.membership).SetClubName(QStringLiteral("Anytown Bridge Club"));
    Setting("Club ID", QStringLiteral("1234"));
    Setting("Venue", QStringLiteral("Village Hall"));
    Setting("Contact", QStringLiteral("Ann Smith"));
    fresh.Initialise(Sources(), true, false, QString(), false);
    EXPECT_EQ(fresh.fields.clubName, "Anytown Bridge Club");
    EXPECT_EQ(fresh.fields.clubId, "1234");
    // The organisation is not stored anywhere; it is made from the club name, and in turn starts
    // the file name.
    EXPECT_EQ(fresh.fields.organisation, "Anytown");
    EXPECT_EQ(fresh.fields.venue, "Village Hall");
    EXPECT_EQ(fresh.Caption(), "P2P Report Information");
    EXPECT_EQ(fresh.fileName, t.root() + "/Anytown_120305_Pairs.xml");
    EXPECT_TRUE(fresh.MissingFields().empty());

    // Confirmed information keeps what the director gave; blank boxes are refilled.
    fresh.fields.venue = QStringLiteral("Church Hall");
    fresh.fields.contactName.clear();
    // This flag decides how the next Initialise treats filled boxes: with it set, Church Hall
    // survives although the setting still says Village Hall, and only the emptied contact is
    // filled in.
    fresh.optionsConfirmed = true;
    fresh.Initialise(Sources(), false, false, QString(), false);
    EXPECT_EQ(fresh.fields.venue, "Church Hall");
    EXPECT_EQ(fresh.fields.contactName, "Ann Smith");
    EXPECT_EQ(fresh.Caption(), "Default P2P Report Information");

    // Files without the piece leave it unconfirmed: everything is filled afresh.
    fresh.ResetP2POptions()();
    // The reset, like a read, returns an action that had to be run. With the confirmation gone,
    // the venue comes from the settings again. The last argument selects the BridgeWebs caption.
    fresh.Initialise(Sources(), true, false, QString(), true);
    EXPECT_EQ(fresh.fields.venue, "Village Hall");
    EXPECT_EQ(fresh.Caption(), "BridgeWebs Export P2P Information");

    // Spaces alone count as missing, the same as an empty title.
    fresh.fields.organisation = QStringLiteral("  ");
    fresh.title.clear();
    const std::vector<P2PField> missing = fresh.MissingFields();
    EXPECT_EQ(missing, (std::vector<P2PField>{P2PField::Organisation, P2PField::Title}));
}

// The defaults edited from the options on a new installation: nothing stored yet and
// only the club and contact boxes shown.
TEST_F(P2PInfoTest, TheOrganisationFollowsTheClubNameUntilGivenAndIsAskedForOnlyInAReport)
{
    // The first argument is false for the defaults and true for a report, which changes both the
    // caption and the boxes that must be filled.
    fresh.Initialise(Sources(), false, false, QString(), false);
    EXPECT_EQ(fresh.fields.organisation, "");
    // Setting the club name through SetFieldText is what fills the organisation; the club id and
    // contact have no such effect.
    fresh.SetFieldText(P2PField::ClubName, QStringLiteral("Downtown Bridge Club"));
    fresh.SetFieldText(P2PField::ClubID, QStringLiteral("1234"));
    fresh.SetFieldText(P2PField::ContactName, QStringLiteral("Ann Able"));
    EXPECT_EQ(fresh.fields.organisation, "Downtown");
    EXPECT_TRUE(fresh.MissingFields().empty());

    struct Case {
        const char* name;
        const char* organisation;  // set before the club name is typed again
        const char* clubName;
        const char* after;
        std::vector<P2PField> missingInDefaults;
    };
    // The organisation follows only while it equals what the old club name would give. "Downtown"
    // does and turns into "Uptown"; "Downtown Union" does not and stays. "Bridge Club" has no
    // words left once Bridge and Club are dropped, so the result is empty.
    for (const Case& c : {
             Case{"made from the club name: follows it", "Downtown", "Uptown Club", "Uptown", {}},
             Case{"given otherwise: kept", "Downtown Union", "Uptown Club", "Downtown Union", {}},
             Case{"a club name of no words of its own: none, not asked for", "Downtown", "Bridge Club", "", {}},
         }) {
        SCOPED_TRACE(c.name);
        // Both fields are assigned directly so that this preparation does not itself set off the
        // following; only the SetFieldText call is under test.
        fresh.fields.clubName = QStringLiteral("Downtown Bridge Club");
        fresh.fields.organisation = QString::fromLatin1(c.organisation);
        fresh.SetFieldText(P2PField::ClubName, QString::fromLatin1(c.clubName));
        EXPECT_EQ(fresh.fields.organisation, c.after);
        EXPECT_EQ(fresh.MissingFields(), c.missingInDefaults);
    }

    // The last case left an empty organisation and a club name that yields none, so Initialise
    // cannot refill it. What was no fault in the defaults is now reported as missing.
    fresh.optionsConfirmed = true;
    fresh.Initialise(Sources(), true, false, QString(), false);
    EXPECT_EQ(fresh.MissingFields(), std::vector<P2PField>{P2PField::Organisation}) << "a report shows it";
}

TEST_F(P2PInfoTest, PieceRoundTripsAndAnUnknownCodeChoosesTheFirst)
{
    info.fields.venue = QStringLiteral("Village Hall");
    // A choice other than the first, so that a read which merely fell back to the first code would
    // be noticed.
    info.ChooseChargeCode(3);
    BinaryWriter out;
    info.SaveP2PReportInfo(out, 38);
    const QByteArray bytes = out.take();

    BinaryReader in(bytes);
    // Reading leaves the object alone until the returned action is run, here at once. It also
    // marks the information as confirmed, so a later Initialise keeps it.
    fresh.ReadP2PReportInfo(in, 38, false)();
    EXPECT_EQ(fresh.fields, info.fields);
    EXPECT_EQ(fresh.GetChargeCode(), "05");
    EXPECT_TRUE(fresh.Rateable());
    EXPECT_TRUE(fresh.optionsConfirmed);

    // A code the list no longer has.
    info.fields.chargeCode = QStringLiteral("99");
    // The code 99 is written as it stands; it is on reading that it is looked up, not found and
    // replaced by the first of the list, 10.
    BinaryWriter unknown;
    info.SaveP2PReportInfo(unknown, 38);
    BinaryReader again(unknown.take());
    fresh.ReadP2PReportInfo(again, 38, false)();
    EXPECT_EQ(fresh.GetChargeCode(), "10");

    // Discarded: nothing changes.
    BinaryReader discarded(bytes);
    // With discard set the piece is still read, but the returned action is empty, so it is tested
    // here and not run.
    EXPECT_FALSE(fresh.ReadP2PReportInfo(discarded, 38, true));
    EXPECT_EQ(fresh.GetChargeCode(), "10");
}

TEST_F(P2PInfoTest, ACodeNeverChosenStaysEmptyThroughAReadAndAWrite)
{
    info.fields.venue = QStringLiteral("Village Hall");
    // An empty code means none was chosen, which is different from an unknown one: it must not
    // turn into the first of the list when read.
    info.fields.chargeCode.clear();
    BinaryWriter out;
    info.SaveP2PReportInfo(out, 38);
    const QByteArray bytes = out.take();

    BinaryReader in(bytes);
    fresh.ReadP2PReportInfo(in, 38, false)();
    EXPECT_EQ(fresh.fields.chargeCode, "");
    BinaryWriter back;
    fresh.SaveP2PReportInfo(back, 38);
    // Comparing the bytes as well as the field shows that opening and saving a file leaves this
    // piece unchanged.
    EXPECT_EQ(back.take(), bytes);
}

TEST_F(P2PInfoTest, TheShippedChargeCodeListIsTheBuiltInOne)
{
    // The path comes from the build, so the test reads the list in the source tree and fails if it
    // cannot be opened.
    QFile shipped(QStringLiteral(QM_CHARGE_CODES_FILE));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const std::vector<cP2PChargeCode> read = P2PReportInfo::ParseChargeCodes(shipped.readAll(), nullptr);
    const std::vector<cP2PChargeCode> builtIn = P2PReportInfo::BuiltInChargeCodes();
    // The sizes must agree before the loop, which uses one index for both lists. The order matters
    // too, since the first entry is the default code.
    ASSERT_EQ(read.size(), builtIn.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].Code, builtIn[i].Code);
        EXPECT_EQ(read[i].Description, builtIn[i].Description);
    }
}

}  // namespace qm
