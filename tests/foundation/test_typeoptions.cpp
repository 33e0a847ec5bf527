/*
 * Checks how options are kept for each type of competition in the current user's settings, where a
 * type's own value has a suffix in its name and pairs use the bare name. The cases fill a
 * SettingsStore, build a cCompTypeRegSettings on a Registry over it, and compare what the object
 * returns with what reached the store. Two forms of option are covered: a word of bits, some of
 * them copied to every type, and a list of blank-separated codes that can be switched, archived
 * and restored. A type without a value of its own can follow the pairs value, so the order in
 * which values are stored matters throughout.
 */
#include "platform/Error.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "program/foundation/Archive.h"
#include "program/foundation/Registry.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/foundation/TypeOptions.h"
#include "tests/foundation/ProgramKeyText.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace qm {
namespace {

constexpr CompType kPairs{BasicScoring::kMatchPoints, false};
constexpr CompType kAggregate{BasicScoring::kAggregate, false};
constexpr CompType kButler{BasicScoring::kPairsImps, false};
constexpr CompType kTeams{BasicScoring::kTeamsImps, false};
// The second member marks an individual competition and outweighs the scoring: this differs from
// kButler in that flag alone, yet gets the suffix " Individual".
constexpr CompType kIndividual{BasicScoring::kPairsImps, true};

class TypeOptionsTest : public testing::Test {
protected:
    cCompTypeRegSettings make(CompType type) { return cCompTypeRegSettings(registry, type); }
    QString stored(const QString& name) const { return store.stringValue(Hive::CurrentUser, kKey, name, "<none>"); }
    // The store holds unsigned words; the cast lets them be compared with the signed option masks.
    // A missing word reads as 0, so this cannot tell missing from zero.
    qint32 storedLong(const QString& name) const
    {
        return static_cast<qint32>(store.dwordValue(Hive::CurrentUser, kKey, name, 0));
    }

    // The order of these members matters, since they are built from top to bottom: folders needs
    // the path of root, and registry needs both folders and store.
    QTemporaryDir root;
    FolderMap folders = FolderMap::UnderRoot(root.path());
    SettingsStore store;
    Registry registry{folders, store};
};

struct SuffixCase {
    CompType type;
    const char* suffix;
};

class TypeSuffix : public testing::TestWithParam<SuffixCase> {};

TEST_P(TypeSuffix, ByCompetitionType)
{
    QTemporaryDir root;
    SettingsStore store;
    Registry registry(FolderMap::UnderRoot(root.path()), store);
    EXPECT_EQ(cCompTypeRegSettings(registry, GetParam().type).Suffix(), QLatin1String(GetParam().suffix));
}

// Both kinds of teams scoring share one suffix and therefore one set of stored options. The value
// 7 gets the empty suffix and so uses the pairs values, and the individual flag wins over
// aggregate scoring too.
INSTANTIATE_TEST_SUITE_P(Types, TypeSuffix,
                         testing::Values(SuffixCase{kPairs, ""},
                                         SuffixCase{CompType{static_cast<BasicScoring>(7), false}, ""},
                                         SuffixCase{kAggregate, " Aggregate"}, SuffixCase{kButler, " Butler"},
                                         SuffixCase{kTeams, " Teams"},
                                         SuffixCase{CompType{BasicScoring::kTeamsVps, false}, " Teams"},
                                         SuffixCase{kIndividual, " Individual"},
                                         SuffixCase{CompType{BasicScoring::kAggregate, true}, " Individual"}));

TEST_F(TypeOptionsTest, NothingStoredGivesTheDefaultsAndTeamsFollowPairs)
{
    EXPECT_EQ(make(kPairs).ExtendedOptions(), "BR BN B2 AU");
    EXPECT_EQ(make(kTeams).ExtendedOptions(), "BR BN B2 AU");
    store.setString(Hive::CurrentUser, kKey, "Extended Options", " BR XD ");
    EXPECT_EQ(make(kTeams).ExtendedOptions(), "BR XD") << "the pairs value, trimmed";
    // Once teams have a list of their own it replaces the pairs list completely; the two are not
    // merged, and pairs keep theirs.
    store.setString(Hive::CurrentUser, kKey, "Extended Options Teams", "AU");
    EXPECT_EQ(make(kTeams).ExtendedOptions(), "AU");
    EXPECT_EQ(make(kPairs).ExtendedOptions(), "BR XD");
}

// The search order is the type's own stored value, then the type's default if it is not empty,
// then the pairs value, and last the pairs default.
TEST_F(TypeOptionsTest, StringsFallBackThroughTheTypeDefaultToPairs)
{
    const auto heading = [&](CompType type) {
        return make(type).GetString("HTML Heading", "Pairs Result", "Individual Result", "", "Teams Result",
                                    "Aggregate Result");
    };
    EXPECT_EQ(heading(kPairs), "Pairs Result");
    EXPECT_EQ(heading(kIndividual), "Individual Result");
    EXPECT_EQ(heading(kAggregate), "Aggregate Result");
    EXPECT_EQ(heading(kButler), "Pairs Result") << "an empty type default follows pairs";
    store.setString(Hive::CurrentUser, kKey, "HTML Heading", "Club Night");
    EXPECT_EQ(heading(kButler), "Club Night");
    // Teams have a default that is not empty, so it goes before the stored pairs value "Club
    // Night", which Butler does follow.
    EXPECT_EQ(heading(kTeams), "Teams Result");
    // Writing goes to the suffixed name only, so pairs and the types that follow them are
    // unaffected.
    make(kTeams).SetString("HTML Heading", "Knockout");
    EXPECT_EQ(stored("HTML Heading Teams"), "Knockout");
    EXPECT_EQ(heading(kTeams), "Knockout");
    EXPECT_EQ(heading(kPairs), "Club Night");
}

// Numbers have no default for each type: the type's own value is tried first, then the pairs
// value, and only then the default passed in. Butler therefore moves from 1 to 5 when pairs are
// set, and to 9 once it has its own value.
TEST_F(TypeOptionsTest, LongsFollowThePairsValue)
{
    EXPECT_EQ(make(kButler).GetLong("Score Sort Order", 1), 1);
    make(kPairs).SetLong("Score Sort Order", 5);
    EXPECT_EQ(make(kButler).GetLong("Score Sort Order", 1), 5);
    make(kButler).SetLong("Score Sort Order", 9);
    EXPECT_EQ(storedLong("Score Sort Order Butler"), 9);
    EXPECT_EQ(make(kButler).GetLong("Score Sort Order", 1), 9);
    EXPECT_EQ(make(kPairs).GetLong("Score Sort Order", 1), 5);
}

TEST_F(TypeOptionsTest, SetOptionsCopiesTheSharedBitsIntoEveryType)
{
    store.setDword(Hive::CurrentUser, kKey, "Options Teams", 0x100);
    store.setDword(Hive::CurrentUser, kKey, "Options", 0x10000 | 0x40);
    // The first argument picks the bit to change. Bit 4 is not shared, so it reaches Butler alone,
    // while the shared 0x10000 is copied from Butler's new word into the other types.
    make(kButler).SetOptions(4, 4);
    // Butler had no word of its own: it starts from the pairs word.
    EXPECT_EQ(storedLong("Options Butler"), 0x10000 | 0x40 | 4);
    EXPECT_EQ(storedLong("Options"), 0x10000 | 0x40);
    // Only the shared bits are replaced: teams keep their own 0x100 and gain 0x10000.
    EXPECT_EQ(storedLong("Options Teams"), 0x100 | 0x10000);
    // Individual and aggregate had no word. They get the shared bits alone, without the 0x40 of
    // the pairs word, and from now on have a word of their own.
    EXPECT_EQ(storedLong("Options Individual"), 0x10000);
    EXPECT_EQ(storedLong("Options Aggregate"), 0x10000);

    // Bit 1 is shared, so setting it for teams shows up in Butler and individual as well. The -1
    // has every bit set, yet only the bit picked by the first argument changes.
    make(kTeams).SetOptions(1, -1);
    EXPECT_EQ(storedLong("Options Teams"), 0x100 | 0x10000 | 1);
    EXPECT_EQ(storedLong("Options Butler"), 0x10000 | 0x40 | 4 | 1);
    EXPECT_EQ(make(kIndividual).GetOptions(), 0x10000 | 1);
}

// The word is kept in users' settings: each bit keeps the number it was stored under.
TEST(TypeOptionBits, EveryBitKeepsItsStoredNumber)
{
    struct Case {
        qint32 mask;
        qint32 stored;
        const char* what;
    };
    // The expected numbers are written out rather than taken from the constants, so renumbering a
    // constant fails here instead of silently giving stored words another meaning. The HTML and
    // print shares overlap from 0x1000 to 0x8000: 0x1000 is both kHtmlIncludeHands and
    // kPrintGridFirst, so a bit's number alone does not tell its owner.
    const Case cases[] = {
        {kFileTypesQuestionDeclined, 0x1, "file-type question declined"},
        {kPureNumericResults, 0x2, "AcceptPureNumeric"},
        {kOmitBoardCounts, 0x4, "OmitBoardCounts"},
        {kMovementNameInReports, 0x8, "IncludeMovementName"},
        {kOwnDisplaySettings, 0x10, "OwnSettings"},
        {kHtmlGridFirst, 0x100, "HTML GridFirst"},
        {kHtmlAppendDate, 0x200, "HTML AppendDate"},
        {kHtmlAllDetails, 0x400, "HTML AllDetails"},
        {kHtmlSavePrsFile, 0x800, "HTML SavePrsFile"},
        {kHtmlIncludeHands, 0x1000, "HTML IncludeHands"},
        {kHtmlMovementName, 0x2000, "HTML IncludeMovementName"},
        {kHtmlScoreCards, 0x4000, "HTML ScoreCards"},
        {kHtmlSuitSymbols, 0x8000, "HTML SuitSymbols"},
        {kHtmlReportBits, 0xFF00, "every HTML box"},
        {kOrderNSWE, 0x10000, "OrderNSWE"},
        {kSeatOrderMask, 0xF0000, "the seat order"},
        {kPrintGridFirst, 0x1000, "print GridFirst"},
        {kPrintAppendDate, 0x2000, "print AppendDate"},
        {kPrintAllDetails, 0x4000, "print AllDetails"},
        {kPrintGridsInPostab, 0x8000, "print GridsInPostab"},
        {kPrintMovementName, 0x100000, "print IncludeMovementName"},
        {kPrintOptionBits, 0xF0F000, "the print window's share"},
        {kRoundAggregateAverages, 0x1000000, "RoundAggregateAverages"},
        {kRankTeamsOnVps, 0x10000000, "cbRankOnVP"},
        {kUseEblVpScale, 0x20000000, "cbUseEBL_WBF"},
        {kSharedOptionBits, 0x10003, "the bits every type shares"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mask, c.stored) << c.what;
}

// Each owner's bits lie inside the share it writes as a whole.
TEST(TypeOptionBits, EveryBitOfTheTableLiesInItsOwnersShare)
{
    // The masks are gathered by owner and compared with that owner's share after the loop.
    qint32 html = 0, print = 0, seat = 0;
    for (const TypeOptionBitEntry& e : kTypeOptionBitTable) {
        const qint32 mask = TypeOptionMask(e.bit);
        if (e.owner == TypeOptionOwner::HtmlReport)
            html |= mask;
        else if (e.owner == TypeOptionOwner::PrintWindow)
            print |= mask;
        else if (e.owner == TypeOptionOwner::SeatOrder)
            seat |= mask;
        else
            EXPECT_EQ(mask & (kHtmlReportBits | kSeatOrderMask | kPrintOptionBits), 0) << e.name;
    }
    // The HTML bits must fill their share exactly, while the print and seat bits need only stay
    // inside theirs and may leave some unused.
    EXPECT_EQ(html, kHtmlReportBits) << "the HTML dialog writes every bit of its share";
    EXPECT_EQ(print & ~kPrintOptionBits, 0);
    EXPECT_EQ(seat & ~kSeatOrderMask, 0);
}

TEST_F(TypeOptionsTest, ReadingACodeIgnoresCaseAndMatchesWholeWords)
{
    // The code under test stands first, in the middle and last in this list, so a search that
    // needs a blank on both sides must also cope with the ends.
    store.setString(Hive::CurrentUser, kKey, "Extended Options", "BR XD AU");
    const cCompTypeRegSettings s = make(kPairs);
    EXPECT_TRUE(s.ExtendedOption("xd"));
    EXPECT_TRUE(s.ExtendedOption("XD "));
    EXPECT_TRUE(s.ExtendedOption("br")) << "the first code";
    EXPECT_TRUE(s.ExtendedOption(" Au")) << "the last code";
    // "X" and "U" are parts of codes in the list, and "R XD" occurs in it as plain text, so a
    // simple substring search would wrongly accept all three.
    EXPECT_FALSE(s.ExtendedOption("X"));
    EXPECT_FALSE(s.ExtendedOption("U"));
    EXPECT_FALSE(s.ExtendedOption("R XD"));
    // Both flags start opposite to the expected results, so the test fails if either one is left
    // unwritten.
    bool record = true, handicaps = false;
    s.ImplementExtendedOptions(record, handicaps);
    EXPECT_FALSE(record);
    EXPECT_TRUE(handicaps);
}

struct SwitchCase {
    const char* before;
    const char* codes;
    bool on;
    const char* after;
};

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in a
// second testing::Test base beside the one TypeOptionsTest already has.
class SwitchingCodes : public TypeOptionsTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchingCodes, RemovesOrAppendsInPlaceAndStores)
{
    store.setString(Hive::CurrentUser, kKey, "Extended Options", GetParam().before);
    cCompTypeRegSettings s = make(kPairs);
    // This form with a bool changes the list, and it stores the result at once because
    // write-through is on unless it is switched off.
    s.ExtendedOption(GetParam().codes, GetParam().on);
    EXPECT_EQ(s.ExtendedOptions(), GetParam().after);
    EXPECT_EQ(stored("Extended Options"), GetParam().after);
}

// Switching on appends only the codes that are missing: "BN B2 XD" adds just "XD" to a list
// holding "bn" and "B2". When none is missing the text stays as it was, double blank included.
// Switching off removes every copy of each named code, whatever its case. A stored empty list
// counts as a value, so "XD" is not added to the defaults.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchingCodes,
                         testing::Values(SwitchCase{"BR BN B2 AU", "BN", true, "BR BN B2 AU"},
                                         SwitchCase{"BR bn B2 AU", "BN B2 XD", true, "BR bn B2 AU XD"},
                                         SwitchCase{"BR  B2 AU", "B2", true, "BR  B2 AU"},
                                         SwitchCase{"BR B2 AU", "SA", true, "BR B2 AU SA"},
                                         SwitchCase{"BR B2 BX AU", "B2 BX", false, "BR AU"},
                                         SwitchCase{"BR xd AU", "XD ", false, "BR AU"},
                                         SwitchCase{"BR BN BN AU", "BN", false, "BR AU"},
                                         SwitchCase{"", "XD ", true, "XD"}, SwitchCase{"BR AU", "XH", false, "BR AU"}));

TEST_F(TypeOptionsTest, WithoutWriteThroughNothingIsStoredUntilCommitted)
{
    cCompTypeRegSettings s = make(kTeams);
    // With write-through off, changes stay in the object until CommitExtendedOptions; dropping the
    // object before that loses them.
    s.WriteThroughUpdates = false;
    s.ExtendedOption("XS", true);
    EXPECT_EQ(stored("Extended Options Teams"), "<none>");
    s.CommitExtendedOptions();
    // The whole list is stored, including the defaults it started from, so teams no longer follow
    // the pairs list afterwards.
    EXPECT_EQ(stored("Extended Options Teams"), "BR BN B2 AU XS");
}

TEST_F(TypeOptionsTest, ArchiveAndRestoreRoundTrip)
{
    store.setString(Hive::CurrentUser, kKey, "Extended Options", "BR B2 XD RN");
    BinaryWriter w;
    make(kPairs).ArchiveExtendedOptions(w);
    // The list is written as a 16-bit length, low byte first (0x0B is 11), and then its 11
    // characters. The size 13 is given because the bytes contain a NUL. The literal is split
    // because the "B" of "BR" would otherwise be read as part of the hex escape before it.
    EXPECT_EQ(w.data(), QByteArray("\x0B\x00"
                                   "BR B2 XD RN",
                                   13));

    BinaryReader r(w.take());
    cCompTypeRegSettings other = make(kTeams);
    other.RestoreExtendedOptions(r);
    EXPECT_EQ(other.ExtendedOptions(), "BR B2 XD RN") << "the kept wireless choice keeps its place";
    EXPECT_EQ(stored("Extended Options Teams"), "BR B2 XD RN") << "the restored list becomes the machine's";
}

TEST_F(TypeOptionsTest, RestoreKeepsTheMachinesWirelessChoice)
{
    // The machine has B2 and the archived list has BX. Restoring keeps the machine's choice
    // between these two and takes the other codes, such as XD, from the archive.
    store.setString(Hive::CurrentUser, kKey, "Extended Options", "BR B2 AU");
    BinaryWriter w;
    ArchiveString(w, "BR BX AU XD");
    BinaryReader r(w.take());
    cCompTypeRegSettings s = make(kPairs);
    s.RestoreExtendedOptions(r);
    EXPECT_TRUE(s.ExtendedOption("B2"));
    EXPECT_FALSE(s.ExtendedOption("BX"));
    EXPECT_TRUE(s.ExtendedOption("XD"));
}

TEST_F(TypeOptionsTest, OwnDisplaySettingsKeepTheMachinesDisplayCodes)
{
    store.setString(Hive::CurrentUser, kKey, "Extended Options", "PN RI TL");
    BinaryWriter w;
    ArchiveString(w, "PI RN RL AU");
    // The bytes are kept in a variable because they are restored twice, each time through a new
    // reader that starts at the beginning.
    const QByteArray piece = w.take();

    BinaryReader fromFile(piece);
    cCompTypeRegSettings followsFile = make(kPairs);
    followsFile.RestoreExtendedOptions(fromFile);
    EXPECT_EQ(followsFile.ExtendedOptions(), "PI RN RL AU");

    // The first restore stored its own list, so the machine's codes are put back before the second
    // run.
    store.setString(Hive::CurrentUser, kKey, "Extended Options", "PN RI TL");
    // 16 is kOwnDisplaySettings. With it set, PN, RI and TL stay and their archived counterparts
    // PI, RN and RL are dropped, while AU, which is not one of these codes, still comes in from
    // the archive.
    store.setDword(Hive::CurrentUser, kKey, "Options", 16);
    BinaryReader again(piece);
    cCompTypeRegSettings own = make(kPairs);
    own.RestoreExtendedOptions(again);
    // Only the presence of each code is checked here, so the order of the merged list is left
    // open.
    for (const char* code : {"PN", "RI", "TL", "AU"})
        EXPECT_TRUE(own.ExtendedOption(code)) << code;
    for (const char* code : {"PI", "RN", "RL"})
        EXPECT_FALSE(own.ExtendedOption(code)) << code;
}

TEST_F(TypeOptionsTest, DamagedPieceRaisesAndChangesNothing)
{
    // Cut short, and codes with a NUL that the machine's settings would cut off
    // (with the wireless choice after it).
    const QByteArray pieces[] = {QByteArray("\x09\x00"
                                            "BR",
                                            4),
                                 QByteArray("\x07\x00"
                                            "XD \0 BX",
                                            9)};
    for (const QByteArray& piece : pieces) {
        BinaryReader r(piece);
        cCompTypeRegSettings s = make(kPairs);
        EXPECT_THROW(s.RestoreExtendedOptions(r), Error);
        // The list must be checked and accepted before anything is changed: after the error the
        // object still has the defaults, and nothing has been stored.
        EXPECT_EQ(s.ExtendedOptions(), "BR BN B2 AU");
        EXPECT_EQ(stored("Extended Options"), "<none>");
    }
}

}  // namespace
}  // namespace qm
