// The program's road to the calculator: the registration tool records the ZelMP_EBU
// library, the component registry finds it by its ProgID prefix, creates it with the
// program's settings and calls it by member name only. Nothing of it is linked in.
#include "platform/Components.h"
#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "platform/AppContext.h"
#include "tests/support/ExpectError.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace qm {
namespace {

// Runs the regcomp tool on the plug-in library as a child process, builds a store, a site and a
// registry, then puts one object through a whole host conversation: options, saved selection,
// award run, strata and refusals. The order matters: the store is opened only after regcomp has
// ended, and the site is set before an object is created. A second test skips the tool and
// registers the library through the registry of a TestContext, to show which settings an object
// writes to with a site and without one. Both take the library from the folder given here.
QString BuildBin()
{
    // qgetenv gives an empty array for an unset variable, so unset and set but empty both fall
    // back to the test executable's own folder.
    const QString bin = QString::fromLocal8Bit(qgetenv("QUILLMARK_BUILD_BIN"));
    return bin.isEmpty() ? QCoreApplication::applicationDirPath() : bin;
}

// What the registry's objects get from their host. The store is held by reference and must outlive
// the site, while the folder map and the clock belong to the site itself.
struct StoreSite : ComponentSite {
    StoreSite(SettingsStore& s, FolderMap f) : store(s), folderMap(std::move(f)) {}
    SettingsStore& settings() override { return store; }
    const FolderMap& folders() const override { return folderMap; }
    Clock& clock() override { return systemClock; }
    SettingsStore& store;
    FolderMap folderMap;
    SystemClock systemClock;
};

// The site refers to the store and the registry is given a bare pointer to the site. Members are
// destroyed in reverse order, so the registry goes first, then the site, then the store; keep the
// declarations in this order.
class ZelMpRegistration : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString library = QDir(bin).filePath(QStringLiteral("ZelMP_EBU.so"));
        // A fatal failure in SetUp keeps the test body from running, so the pointers below are
        // never used unset.
        ASSERT_TRUE(QFileInfo::exists(library)) << library.toStdString();
        QProcess regcomp;
        regcomp.start(QDir(bin).filePath(QStringLiteral("regcomp")), {QStringLiteral("/s"), library});
        // False if the tool did not start or is still running after 30 seconds; the exit code has
        // a meaning only once the process has finished.
        ASSERT_TRUE(regcomp.waitForFinished(30000));
        ASSERT_EQ(regcomp.exitCode(), 0) << regcomp.readAllStandardError().toStdString();
        // The program's store, read after registration as the program would at start-up.
        store = std::make_unique<SettingsStore>(folders.path(Folder::UserConfig), folders.path(Folder::MachineConfig));
        site = std::make_unique<StoreSite>(*store, folders);
        registry = std::make_unique<ComponentRegistry>(*store, QStringList{bin});
        // The fixture keeps ownership of the site. It has to be set before create, or the
        // calculator would not write to this store.
        registry->setSite(site.get());
    }

    // Each call goes by name, so a misspelt member shows up when the test runs and not when it
    // compiles. Members called only for their effect have their result dropped.
    QVariant Call(QObject* o, const char* member, const QVariantList& args = {})
    {
        return CallByName(o, QString::fromLatin1(member), args);
    }

    const QString bin = BuildBin();
    const FolderMap folders = FolderMap::FromEnvironment();
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<StoreSite> site;
    std::unique_ptr<ComponentRegistry> registry;
};

TEST_F(ZelMpRegistration, TheHostFindsAndDrivesTheCalculatorByName)
{
    // The prefix is in lower case while the ProgIDs are not, so the match has to ignore case.
    const QStringList found = registry->progIdsStartingWith(QStringLiteral("zelmp_"));
    EXPECT_TRUE(found.contains(QStringLiteral("ZelMP_EBU.Calculator"))) << found.join(u' ').toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("ZelMP_EBU.Calculator.1")));
    // Counted rather than merely found, so a second entry for the same versioned ProgID fails the
    // test.
    int classes = 0;
    for (const ComponentInfo& info : registry->classes()) {
        if (info.progId == QStringLiteral("ZelMP_EBU.Calculator.1")) {
            ++classes;
            EXPECT_EQ(info.interfaceVersion, 6);
        }
    }
    EXPECT_EQ(classes, 1);

    std::unique_ptr<QObject> calc = registry->create(QStringLiteral("ZelMP_EBU.Calculator"));
    ASSERT_NE(calc, nullptr);
    QObject* c = calc.get();
    EXPECT_EQ(Call(c, "Acronym").toString(), QStringLiteral("EBU"));

    // Competition options, then the level and colour, as the host asks for them.
    EXPECT_EQ(Call(c, "InterfaceVersion").toInt(), 6);
    EXPECT_EQ(Call(c, "GetTypes").toString(), QStringLiteral("1&2&3&4&5&6"));
    EXPECT_EQ(Call(c, "GetMPLevelDescription", {1}).toString(), QStringLiteral("Club Level"));
    EXPECT_EQ(Call(c, "GetColoursForType", {1}).toString(), QStringLiteral("0&1"));
    EXPECT_EQ(Call(c, "DefaultColourForType", {1}).toInt(), 0);
    EXPECT_EQ(Call(c, "ColourDescription", {0}).toString(), QStringLiteral("Local"));
    EXPECT_EQ(Call(c, "GetMPTextColour", {3}).toInt(), 0x080000);
    EXPECT_EQ(Call(c, "Description").toString(), QStringLiteral("English Bridge Union"));
    Call(c, "NumberOfSections", {1});
    Call(c, "CurrentSection", {0});
    // With no settings to offer, reading setting 1 gives an empty string and writing it changes
    // nothing, so SettingsChanged stays false.
    EXPECT_EQ(Call(c, "SettingsCount").toInt(), 0);
    EXPECT_EQ(Call(c, "GetSetting", {1, QString(), QString(), QString()}).toString(), QString());
    Call(c, "SetSetting", {1, QStringLiteral("x")});
    EXPECT_FALSE(Call(c, "SettingsChanged").toBool());
    Call(c, "CommitSettings");
    // The first argument picks the key: 1 writes under Pairs, and 9 in the second test under
    // Teams. Then come the level, 1, and the colour, 0. The check below passes 99 so that a value
    // never written cannot pass for the expected 1.
    Call(c, "SaveLastSelection", {1, 1, 0});
    // The selection went to the program's own settings.
    EXPECT_EQ(
        store->dwordValue(Hive::LocalMachine, QStringLiteral("Software\\Vantrow\\Quillmark\\MP Plugins\\EBU\\Pairs"),
                          QStringLiteral("Masterpoints"), 99),
        1u);
    EXPECT_EQ(Call(c, "LastSavedLevel", {1}).toInt(), 1);
    EXPECT_EQ(Call(c, "LastSavedColour", {1, 1}).toInt(), 0);

    // The award run.
    Call(c, "EventSpecificOptions", {QString()});
    // Written one by one before Initialise, as a host would: 20 competitors at 10 full tables,
    // playing 24 boards at 3 per opponent.
    const std::pair<const char*, QVariant> event[] = {
        {"Competitors", 20},     {"MinBoardCount", 24}, {"MaxBoardCount", 24},   {"InitialEntry", 20},
        {"QualiFinal", false},   {"PairsPerTeam", 2},   {"NumberOfSections", 1}, {"CurrentSection", 0},
        {"NSCount", 10},         {"FullTables", 10},    {"TotalTables", 10},     {"TotalDuration", 24},
        {"BoardsPerOpponent", 3}};
    for (const auto& [name, value] : event)
        Call(c, name, {value});
    EXPECT_TRUE(Call(c, "Initialise", {1, -1, 1, 1, 0}).toBool());
    EXPECT_EQ(Call(c, "MinBoardsToGetMPs").toInt(), 12);
    // Each place earns 6 less than the one above: place 1 gets 42, place 2 gets 36, place 7 gets
    // 6. Place 8 would come to nothing and gives an empty string, not "0:0".
    const char* awards[] = {"42:0", "36:0", "30:0", "24:0", "18:0", "12:0", "6:0", ""};
    for (int place = 1; place <= 8; ++place) {
        EXPECT_EQ(Call(c, "GetAward", {place, 1, 20}).toString(), QString::fromLatin1(awards[place - 1]));
        EXPECT_EQ(Call(c, "Acronym").toString(), QStringLiteral("EBU"));
    }
    // Two competitors sharing place 2 get the mean of places 2 and 3: (36 + 30) / 2 = 33.
    EXPECT_EQ(Call(c, "GetAward", {2, 2, 20}).toString(), QStringLiteral("33:0"));
    EXPECT_TRUE(Call(c, "NextPole", {QStringLiteral("EW")}).toBool());
    EXPECT_EQ(Call(c, "GetMatchAwards", {QString(), QString()}).toString(), QString());
    // The leading 2 is the length of both lists.
    EXPECT_EQ(Call(c, "GetAwardStrat", {2, QVariantList{5, 1}, QVariantList{1, 1}}).toString(), QStringLiteral("0"));

    // Display and strata.
    EXPECT_EQ(Call(c, "ColourAbbreviation", {1}).toString(), QStringLiteral("grn"));
    EXPECT_EQ(Call(c, "MaxStratum").toInt(), 4);
    EXPECT_EQ(Call(c, "DefaultStratum").toInt(), 1);
    EXPECT_EQ(Call(c, "StratumDescription", {2}).toString(), QStringLiteral("B"));
    EXPECT_EQ(Call(c, "PairStratum", {3, 0}).toInt(), 1);

    // A refusal reaches the host with the plug-in's own words.
    EXPECT_TRUE(ExpectError(
        [&] {
            // Only the first argument differs from the Initialise call that returned true above.
            Call(c, "Initialise", {10, -1, 1, 1, 0});
        },
        kUserError, "EBU Master Points not yet supported for Team Matches", QStringLiteral("ZelMP_EBU")));
    // A field is 16 bits.
    EXPECT_TRUE(ExpectError([&] { Call(c, "FullTables", {40000}); }, err::Overflow, "Overflow"));
}

// The program's context offers its own settings to the objects its registry creates,
// so the calculator's selections land beside the program's and are saved with them.
TEST(ZelMpSite, TheProgramsContextHandsItsSettingsToTheCalculator)
{
    TestContext t;
    ComponentRegistry& registry = t.app->components();
    // Asserted because the next line dereferences the pointer.
    ASSERT_NE(registry.site(), nullptr);
    // Compares addresses: the site must hand out the very same store, not a copy with equal
    // values.
    EXPECT_EQ(&registry.site()->settings(), &t.settings);
    registry.registerLibrary(QDir(BuildBin()).filePath(QStringLiteral("ZelMP_EBU.so")));
    std::unique_ptr<QObject> calc = registry.create(QStringLiteral("ZelMP_EBU.Calculator.1"));
    // 9 selects the Teams key, 3 is the level and 1 the colour, as the two reads below confirm.
    CallByName(calc.get(), QStringLiteral("SaveLastSelection"), {9, 3, 1});
    const QString teams = QStringLiteral("Software\\Vantrow\\Quillmark\\MP Plugins\\EBU\\Teams");
    EXPECT_EQ(t.settings.dwordValue(Hive::LocalMachine, teams, QStringLiteral("Masterpoints")), 3u);
    EXPECT_EQ(t.settings.dwordValue(Hive::LocalMachine, teams, QStringLiteral("Master Point Colour")), 1u);

    // A registry given no site hands nothing over: the object keeps its own settings.
    ComponentRegistry bare(t.settings, {BuildBin()});
    // This registry is built on the same store but has no site, so level 5 must not reach that
    // store: it still holds the 3 saved by the first object, while the new object reads back its
    // own 5.
    std::unique_ptr<QObject> own = bare.create(QStringLiteral("ZelMP_EBU.Calculator"));
    CallByName(own.get(), QStringLiteral("SaveLastSelection"), {9, 5, 0});
    EXPECT_EQ(t.settings.dwordValue(Hive::LocalMachine, teams, QStringLiteral("Masterpoints")), 3u);
    EXPECT_EQ(CallByName(own.get(), QStringLiteral("LastSavedLevel"), {9}).toInt(), 5);
}

}  // namespace
}  // namespace qm
