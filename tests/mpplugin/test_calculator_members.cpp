// The calculator's simple answers, and the level and colour it remembers for each
// kind of competition in the machine-wide settings.
#include "plugins/mp_ebu/Calculator.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

namespace qm::mpebu {
namespace {

// What the program offers a component: settings in memory the test can look at.
struct MemorySite : ComponentSite {
    SettingsStore store;
    // The root does not exist, so a folder looked up through the site leads to no real files.
    FolderMap folderMap = FolderMap::UnderRoot(QStringLiteral("/nonexistent"));
    FakeClock fakeClock;
    // Hands out the member itself, so the test and the calculator work on the same settings. The
    // tests declare the site before the calculator, which means it is destroyed after it.
    SettingsStore& settings() override { return store; }
    const FolderMap& folders() const override { return folderMap; }
    Clock& clock() override { return fakeClock; }
};

const QString kPlugin = QStringLiteral("Software\\Vantrow\\Quillmark\\MP Plugins\\EBU");

TEST(EbuCalculator, NewObjectAnswers)
{
    Calculator c;
    EXPECT_EQ(c.getNumberOfSections(), 1);
    EXPECT_EQ(c.getCurrentSection(), 0);
    EXPECT_EQ(c.getCompetitors(), 0);
    EXPECT_FALSE(c.getQualiFinal());
    EXPECT_EQ(c.InterfaceVersion(), 6);
    EXPECT_EQ(c.Acronym(), QStringLiteral("EBU"));
    EXPECT_EQ(c.Description(), QStringLiteral("English Bridge Union"));
    EXPECT_EQ(c.RegPath(), kPlugin);
    EXPECT_EQ(c.GetTypes(), QStringLiteral("1&2&3&4&5&6"));
    EXPECT_EQ(c.DefaultType(), 1);
    EXPECT_EQ(c.GetColoursForType(3), QStringLiteral("0&1"));
    EXPECT_EQ(c.DefaultColourForType(3), 0);
    EXPECT_TRUE(c.NextPole(QStringLiteral("EW")));
    EXPECT_EQ(c.GetMatchAwards(QStringLiteral("1&2"), QString()), QString());
    EXPECT_EQ(c.SettingsCount(), 0);
    EXPECT_EQ(c.GetSetting(1), QString());
    EXPECT_EQ(c.EventSpecificOptions(), QString());
    // The setter has no effect that can be read back: the options stay empty.
    c.setEventSpecificOptions(QStringLiteral("X"));
    EXPECT_EQ(c.EventSpecificOptions(), QString());
    EXPECT_EQ(c.UniversalMembershipStartDate(), QDate(2010, 4, 1));
    EXPECT_TRUE(c.MustBeInteger(1));
    EXPECT_EQ(c.MaxStratum(), 4);
    EXPECT_EQ(c.DefaultStratum(), 1);
}

TEST(EbuCalculator, ColourAndLevelTables)
{
    struct Colour {
        qint16 code;
        const char* description;
        const char* abbreviation;
        qint32 textColour;
    };
    // The text colours have blue in the high byte and red in the low one, as Windows colour values
    // do. Codes the table does not know, such as 8 and -1, give ? and black. An empty abbreviation
    // does not mark an unknown code, because Local has none either.
    const Colour colours[] = {
        {0, "Local", "", 0},
        {1, "Green", "grn", 0x008000},
        {2, "Gold", "gld", 0x0080FF},
        {3, "Blue", "blue", 0x080000},
        {4, "Red", "red", 0x000080},
        {5, "Black", "blk", 0},
        {6, "Silver", "slvr", 0xA0A0A0},
        {7, "Platinum", "pltnm", 0xA0A0A0},
        {20, "A", "A", 0},
        {22, "C", "C", 0},
        {8, "?", "", 0},
        {-1, "?", "", 0},
    };
    Calculator c;
    for (const Colour& k : colours) {
        EXPECT_EQ(c.ColourDescription(k.code), QString::fromLatin1(k.description)) << k.code;
        EXPECT_EQ(c.ColourAbbreviation(k.code), QString::fromLatin1(k.abbreviation)) << k.code;
        EXPECT_EQ(c.GetMPTextColour(k.code), k.textColour) << k.code;
    }
    EXPECT_EQ(c.GetMPLevelDescription(0), QStringLiteral("No Master Points"));
    EXPECT_EQ(c.GetMPLevelAbbreviation(0), QString());
    EXPECT_EQ(c.GetMPLevelDescription(3), QStringLiteral("County or Major Regional Championships"));
    EXPECT_EQ(c.GetMPLevelAbbreviation(6), QStringLiteral("M.N."));
    EXPECT_EQ(c.GetMPLevelDescription(7), QString());
    // Level 0 counts as valid although it means no master points, and 6 is the highest.
    for (qint16 level : {0, 1, 6})
        EXPECT_TRUE(c.IsValidMPType(level)) << level;
    for (qint16 level : {-1, 7})
        EXPECT_FALSE(c.IsValidMPType(level)) << level;
}

TEST(EbuCalculator, Strata)
{
    Calculator c;
    EXPECT_EQ(c.StratumDescription(1), QStringLiteral("A"));
    EXPECT_EQ(c.StratumDescription(4), QStringLiteral("D"));
    EXPECT_EQ(c.StratumDescription(0), QStringLiteral("?"));
    EXPECT_EQ(c.StratumDescription(5), QStringLiteral("?"));
    // The lower of the two numbers decides, but not below 1: 2 and 3 give 2, while 3 and 0 give 1.
    EXPECT_EQ(c.PairStratum(3, 0), 1);
    EXPECT_EQ(c.PairStratum(2, 3), 2);
    EXPECT_EQ(c.PairStratum(4, 4), 4);
}

TEST(EbuLastSelection, StoredUnderTheKindOfCompetition)
{
    MemorySite site;
    Calculator c;
    c.setComponentSite(&site);
    // Saved for type 3 and read back below for type 1, because both belong to Pairs and share one
    // key.
    c.SaveLastSelection(3, 2, 1);
    const QString pairs = kPlugin + QStringLiteral("\\Pairs");
    EXPECT_EQ(site.store.value(Hive::LocalMachine, pairs, QStringLiteral("Masterpoints")), RegValue::Dword(2));
    EXPECT_EQ(site.store.value(Hive::LocalMachine, pairs, QStringLiteral("Master Point Colour")), RegValue::Dword(1));
    EXPECT_EQ(c.LastSavedLevel(1), 2);
    EXPECT_EQ(c.LastSavedColour(1, 2), 1);
    // Another kind keeps its own; reading creates its key.
    EXPECT_EQ(c.LastSavedLevel(9), 0);
    EXPECT_EQ(c.LastSavedColour(9, 1), 0);
    EXPECT_TRUE(site.store.keyExists(Hive::LocalMachine, kPlugin + QStringLiteral("\\Teams")));

    // Type 12 has no kind of its own, so its values go straight under the plug-in's key, where
    // type 0 finds them too.
    c.SaveLastSelection(12, 1, 0);
    EXPECT_EQ(site.store.value(Hive::LocalMachine, kPlugin, QStringLiteral("Masterpoints")), RegValue::Dword(1));
    EXPECT_EQ(c.LastSavedLevel(0), 1);

    struct Kind {
        qint16 type;
        const char* kind;
    };
    // Types with the same key share one saved level and colour. Type 8 goes to SwissTeams, apart
    // from the Teams key that type 9 uses.
    const Kind kinds[] = {{2, "\\Butler"}, {4, "\\Butler"}, {5, "\\Individual"}, {6, "\\Individual"},
                          {7, "\\Swiss"},  {11, "\\Swiss"}, {8, "\\SwissTeams"}, {10, "\\MatchPlay"}};
    for (const Kind& k : kinds) {
        c.SaveLastSelection(k.type, 4, 0);
        EXPECT_EQ(site.store.dwordValue(Hive::LocalMachine, kPlugin + QString::fromLatin1(k.kind),
                                        QStringLiteral("Masterpoints")),
                  4u)
            << k.type;
    }
}

TEST(EbuLastSelection, StoredValuesThisCalculatorDoesNotServeGiveTheDefault)
{
    MemorySite site;
    Calculator c;
    c.setComponentSite(&site);
    const QString pairs = kPlugin + QStringLiteral("\\Pairs");
    struct Case {
        RegValue level;
        qint16 expected;
    };
    // Levels up to 6 are accepted. 40000 does not fit a signed 16-bit level, and 0xFFFFFFFF would
    // turn into -1 if cut down, so the whole stored number has to be judged. A string is not
    // converted, even when it reads 3.
    const Case levels[] = {{RegValue::Dword(9), 0},
                           {RegValue::Dword(6), 6},
                           {RegValue::Dword(40000), 0},
                           {RegValue::Dword(0xFFFFFFFFu), 0},
                           {RegValue::String("3"), 0}};
    for (const Case& k : levels) {
        site.store.setValue(Hive::LocalMachine, pairs, QStringLiteral("Masterpoints"), k.level);
        EXPECT_EQ(c.LastSavedLevel(1), k.expected) << k.level.number;
    }
    // The level member carries a colour in this table. Types are offered colours 0 and 1, so 2
    // falls back to 0 even though the calculator can describe it as Gold.
    const Case colours[] = {{RegValue::Dword(2), 0}, {RegValue::Dword(1), 1}, {RegValue::Dword(0xFFFFFFFFu), 0}};
    for (const Case& k : colours) {
        site.store.setValue(Hive::LocalMachine, pairs, QStringLiteral("Master Point Colour"), k.level);
        EXPECT_EQ(c.LastSavedColour(3, 1), k.expected) << k.level.number;
    }
}

TEST(EbuLastSelection, WithoutASiteTheObjectKeepsItsOwn)
{
    Calculator c;
    // With no site there are no shared settings to write to, so the choice lives in the object and
    // another calculator starts from 0.
    c.SaveLastSelection(9, 5, 1);
    EXPECT_EQ(c.LastSavedLevel(9), 5);
    EXPECT_EQ(c.LastSavedColour(9, 5), 1);
    Calculator other;
    EXPECT_EQ(other.LastSavedLevel(9), 0);
}

TEST(EbuSubmission, AddressFromTheSettingsOrTheBuiltInOne)
{
    MemorySite site;
    Calculator c;
    c.setComponentSite(&site);
    // This key lies outside the plug-in's own branch. Asking for the address creates it, and while
    // it holds no value the built-in address is returned.
    const QString key = QStringLiteral("Software\\Vantrow\\Bridge\\MPCalculatorsData\\EBU");
    EXPECT_EQ(c.EmailSubmissionAddress(), kDefaultSubmissionAddress);
    EXPECT_TRUE(site.store.keyExists(Hive::LocalMachine, key));
    // Takes effect on the next call, so the first answer must not be kept and reused.
    site.store.setString(Hive::LocalMachine, key, QStringLiteral("EBU Email"), QStringLiteral("mp@club.example"));
    EXPECT_EQ(c.EmailSubmissionAddress(), QStringLiteral("mp@club.example"));
}

}  // namespace
}  // namespace qm::mpebu
