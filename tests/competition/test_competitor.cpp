// The competitor record: its bytes in each file version, names and ids, and
// players read from an imported element.
#include "tests/competition/test_result_fixture.h"

#include "program/foundation/Xml.h"

namespace qm {
namespace {

// Pair 3: "P", ids 7 and -1, players "A" and "B", handicap 49.5, own name format 2,
// national numbers "1" (not rateable) and "2", strata 4 and 5.
class CompetitorRecordTest : public ResultTest {
protected:
    // The byte macros below spell out exactly these values, so a change here needs the same change
    // there. An individual event has to be set before this is called.
    CompetitorPtr Sample()
    {
        members.Add(7, QStringLiteral("Al"), QStringLiteral("1"));
        CompetitorPtr c = Pair(3);
        c->PairName = QStringLiteral("P");
        std::optional<cIdentity> id = cIdentity{.Player1ID = 7,
                                                .Player2ID = -1,
                                                .Player1Name = QStringLiteral("A"),
                                                .Player2Name = QStringLiteral("B"),
                                                .PartnershipName = QStringLiteral("P")};
        // The identity goes in first, so the direct assignments that follow have the last word on
        // the national numbers and the rating flags.
        c->SetIdentity(id);
        // Differs from the default of 50, so a record that lost its handicap would be noticed.
        c->ParScore = 49.5;
        c->ForcedNameFormat = 2;
        c->Player1NationalNumber = QStringLiteral("1");
        // Player 2 is left at the default of true, so the two flags differ and a mix-up between
        // the players shows in the bytes.
        c->RatePlayer1 = false;
        c->Player2NationalNumber = QStringLiteral("2");
        c->Player1Stratum = 4;
        c->Player2Stratum = 5;
        return c;
    }

    // Archives into a fresh writer each time, so the result holds this one competitor and nothing
    // else. The offset is added to the stored number only.
    QByteArray Written(const cCompetitor& c, int version, int offset = 0)
    {
        BinaryWriter out;
        c.Archive(out, version, offset);
        return out.take();
    }
};

// The pieces of the sample's record.
#define NUMBER "03 00 "
// Common to all versions tested and the whole record at version 9: pair name, both ids, then the
// two players' names. Each text has its length in front.
#define BASE "01 00 50  07 00 00 00  FF FF FF FF  01 00 41  01 00 42 "
// The handicap of 49.5 as an eight-byte double, lowest byte first; stored from version 10 on.
#define PAR "00 00 00 00 00 C0 48 40 "
#define FORMAT "02 00 "
// A national number followed by its two-byte rating flag, zero here because player 1 is not
// rateable.
#define FIRST_NN "01 00 31  00 00 "
#define SECOND_NN "01 00 32  FF FF "

// One file version and event type with the record expected for it. The bytes are hex text, joined
// from the macros by the compiler's joining of adjacent literals.
struct RecordCase {
    const char* name;
    int version;
    bool individual;
    const char* bytes;
};

// The sample's helpers come from the first base and GetParam from the second, so each case runs
// with a fresh fixture.
class RecordBytes : public CompetitorRecordTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordBytes, MatchTheFileVersion)
{
    const RecordCase& c = GetParam();
    // The event type decides which national numbers and strata are stored, so it is set before the
    // sample is made and written.
    if (c.individual)
        Individual();
    CompetitorPtr sample = Sample();
    const QByteArray expected = Hex(c.bytes);
    // Compared as spaced hex, so a failure shows the differing bytes in readable form.
    EXPECT_EQ(Written(*sample, c.version).toHex(' '), expected.toHex(' '));

    // Reading the record back (after its number) gives the same record again.
    const cCompetitor before = *sample;
    CompetitorPtr fresh = std::make_shared<cCompetitor>(*result);
    BinaryReader in(expected);
    // From version 12 the number stands in front of the record and Restore does not read it, so
    // the caller has to take it first.
    if (c.version >= 12) {
        EXPECT_EQ(RestoreInteger(in), 3);
    }
    EXPECT_TRUE(fresh->Restore(in, c.version));
    // Bytes left over would mean that Restore and Archive disagree on the fields of this version.
    EXPECT_TRUE(in.atEnd());
    // Restore leaves the number to its caller; without this line the rewritten record would differ
    // in its first two bytes from version 12 on.
    fresh->SectionAndNumber = 3;
    // Comparing the bytes limits the check to what this version stores: at version 9 the handicap
    // of 49.5 is lost, and the records still agree.
    EXPECT_EQ(Written(*fresh, c.version), expected);
}

// The rule for the second national number turns round: version 29 stores it for an individual
// event and not for pairs, version 31 for pairs and not for an individual event. Reader and writer
// must both keep the two rules apart, or every later field is read from the wrong place. Strata
// come with version 33, two for a pair and one for an individual.
INSTANTIATE_TEST_SUITE_P(
    Versions, RecordBytes,
    ::testing::Values(RecordCase{"V9", 9, false, BASE}, RecordCase{"V10", 10, false, BASE PAR},
                      RecordCase{"V12", 12, false, NUMBER BASE PAR},
                      RecordCase{"V22", 22, false, NUMBER BASE PAR FORMAT},
                      RecordCase{"V29Pairs", 29, false, NUMBER BASE PAR FORMAT FIRST_NN},
                      RecordCase{"V29Individual", 29, true, NUMBER BASE PAR FORMAT FIRST_NN SECOND_NN},
                      RecordCase{"V31Pairs", 31, false, NUMBER BASE PAR FORMAT FIRST_NN SECOND_NN},
                      RecordCase{"V31Individual", 31, true, NUMBER BASE PAR FORMAT FIRST_NN},
                      RecordCase{"V33Pairs", 33, false, NUMBER BASE PAR FORMAT FIRST_NN SECOND_NN "04 00 05 00"},
                      RecordCase{"V33Individual", 33, true, NUMBER BASE PAR FORMAT FIRST_NN "04 00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompetitorRecordTest, NumberOffsetIsAddedToTheStoredNumber)
{
    // 3 + 1000 = 1003, which is 03EB in hex and is stored with the low byte first.
    EXPECT_EQ(Written(*Sample(), 12, 1000).left(2), Hex("EB 03"));
}

TEST_F(CompetitorRecordTest, FieldsMissingFromOlderVersionsGetTheirDefaultsOrKeepTheirValues)
{
    CompetitorPtr c = Sample();
    // These three values differ both from the sample's and from the defaults, so a kept field can
    // be told from a field that was read or reset.
    c->Player2NationalNumber = QStringLiteral("88");
    c->RatePlayer2 = false;
    c->Player1Stratum = 6;

    // Version 29 of a pairs event: no second national number, no strata.
    BinaryReader v29(Hex(BASE PAR FORMAT FIRST_NN));
    // The reader starts without the number, as Restore expects. Fields that this version lacks are
    // left alone, so the 88 survives.
    c->Restore(v29, 29);
    EXPECT_EQ(c->Player2NationalNumber, QStringLiteral("88"));
    EXPECT_FALSE(c->RatePlayer2);
    EXPECT_EQ(c->Player1Stratum, 6);

    // Version 9: no handicap, no name format and no national numbers.
    BinaryReader v9(Hex(BASE));
    // Reads over what the version 29 record left behind: the handicap of 49.5, the 88 and the
    // false flags must now give way to defaults.
    c->Restore(v9, 9);
    EXPECT_TRUE(v9.atEnd()) << "no double is read";
    EXPECT_EQ(c->ParScore, 50.0);
    EXPECT_EQ(c->ForcedNameFormat, 0);
    EXPECT_EQ(c->Player1NationalNumber, QString());
    EXPECT_EQ(c->Player2NationalNumber, QString());
    EXPECT_TRUE(c->RatePlayer1);
    EXPECT_TRUE(c->RatePlayer2);
}

// The flag is what Restore returns: true when the record held something worth keeping.
TEST_F(CompetitorRecordTest, HasDataFlagCountsNamesIdsAndAHandicapOtherThanFifty)
{
    // The third case has a handicap of 49.5 but no data, because version 9 does not store it and
    // the reader falls back to 50.
    const struct {
        double par;
        int version;
        bool hasData;
    } cases[] = {{50.0, 10, false}, {49.5, 10, true}, {49.5, 9, false}, {50.5, 33, true}};
    for (const auto& k : cases) {
        cCompetitor blank(*result);
        blank.ParScore = k.par;
        // From version 12 the first two bytes are the competitor's number, which Restore must not
        // be given.
        BinaryReader in(Written(blank, k.version).mid(k.version >= 12 ? 2 : 0));
        cCompetitor read(*result);
        EXPECT_EQ(read.Restore(in, k.version), k.hasData) << k.par << " v" << k.version;
    }
    cCompetitor named(*result);
    // The second player's name alone has to be enough, even with no pair name and no first player.
    named.Player2Name = QStringLiteral("B");
    BinaryReader in(Written(named, 10));
    EXPECT_TRUE(cCompetitor(*result).Restore(in, 10));
}

// Restore has to read the whole record before it assigns anything; otherwise a file that breaks
// off would leave a competitor half old and half new.
TEST_F(CompetitorRecordTest, AShortRecordRaisesAndChangesNothing)
{
    const QByteArray whole = Written(*Sample(), 33).mid(2);
    CompetitorPtr target = Pair(9);
    target->PairName = QStringLiteral("Kept");
    // Tries each length from nothing to one byte short. The same target is used throughout, so
    // damage done at one cut would show at once. The pair name and first id lead the record and
    // would be the first to be overwritten.
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        BinaryReader in(whole.left(cut));
        EXPECT_THROW(target->Restore(in, 33), Error) << cut;
        EXPECT_EQ(target->PairName, QStringLiteral("Kept")) << cut;
        EXPECT_EQ(target->Player1ID(), -1) << cut;
    }
}

// ---- Names -------------------------------------------------------------------------

struct NameCase {
    // The text to split; the other three fields are what must come out of it.
    const char* text;
    const char* pairName;
    const char* player1;
    const char* player2;
};

class CompetitorNames : public ResultTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CompetitorNames, SplitIntoPlayers)
{
    CompetitorPtr c = Pair(1);
    // Real ids are set first, so the -1 checked below proves that a new name drops them.
    std::optional<cIdentity> ids = cIdentity{.Player1ID = 4, .Player2ID = 5};
    c->SetIdentity(ids);
    c->Player1NationalNumber = QStringLiteral("77");
    c->CompetitorName(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(c->PairName, QString::fromLatin1(GetParam().pairName));
    EXPECT_EQ(c->Player1Name, QString::fromLatin1(GetParam().player1));
    EXPECT_EQ(c->Player2Name, QString::fromLatin1(GetParam().player2));
    EXPECT_EQ(c->Player1ID(), -1);
    EXPECT_EQ(c->Player2ID(), -1);
    EXPECT_EQ(c->Player1NationalNumber, QStringLiteral("77")) << "national numbers are kept";
}

// A first player of one word borrows the last word of the second: "Ann and Bob Ray" gives "Ann
// Ray" and "Bob Ray". Once the text is split, a later "and" stays inside the second player, as in
// "Bob and Cy Ray". The word "and" counts in any case, and blanks and tabs shrink to a single
// space.
INSTANTIATE_TEST_SUITE_P(
    Texts, CompetitorNames,
    ::testing::Values(NameCase{"Ann and Bob Ray", "Ann & Bob Ray", "Ann Ray", "Bob Ray"},
                      NameCase{"Ann Lee & Bob and Cy Ray", "Ann Lee & Bob and Cy Ray", "Ann Lee", "Bob and Cy Ray"},
                      NameCase{"Ann & Bob and Cy", "Ann & Bob and Cy", "Ann Cy", "Bob and Cy"},
                      NameCase{"  Ann\tLee  AND  Bob Ray ", "Ann Lee & Bob Ray", "Ann Lee", "Bob Ray"},
                      NameCase{"Ann Lee", "Ann Lee", "Ann Lee", ""}, NameCase{"", "", "", ""}));

TEST_F(ResultTest, CompetitorNameInAnIndividualEventIsOnePlayer)
{
    Individual();
    CompetitorPtr c = Pair(1);
    // The same text would be split into two players in a pairs event.
    c->CompetitorName(QStringLiteral("Ann and Bob Ray"));
    EXPECT_EQ(c->Player1Name, QStringLiteral("Ann and Bob Ray"));
    EXPECT_EQ(c->Player2Name, QString());
    EXPECT_EQ(c->Name(false, false, false), QStringLiteral("Ann and Bob Ray"));
}

// Names kept for a new event that numbers North-South and East-West apart: the kept
// pairs are North-South ones, whichever side their first result named them in the
// event before, and are shown and selected as such.
TEST_F(ResultTest, NamesKeptForATwoWinnerEventAreOnTheirPoolsSide)
{
    Pair(1)->CompetitorName(QStringLiteral("Ann Lee & Bob Ray"));
    // Named on the East-West side on purpose, as the kept pair must still be found as North-South
    // below.
    Pair(2, true)->CompetitorName(QStringLiteral("Cy Smith & Di Jones"));
    result->Clear(false);
    ForcedMitchell();
    for (int number : {1, 2}) {
        const CompetitorPtr kept = result->GetCompetitor(number, false);
        ASSERT_NE(kept, nullptr) << number;
        EXPECT_FALSE(kept->IsEW) << number;
        EXPECT_EQ(kept->IDString(0), QStringLiteral("%1NS").arg(number));
        EXPECT_TRUE(kept->MatchesCriteria(0, 1, 0, 1)) << number;
    }
    EXPECT_EQ(result->GetCompetitor(2, false)->Name(false, false, false), QStringLiteral("Cy Smith & Di Jones"));
    // East-West 2 is made as a competitor of its own and does not turn the kept 2NS round.
    EXPECT_EQ(result->MakeSureCompetitorExists(2, true)->IDString(0), QStringLiteral("2EW"));
}

TEST_F(ResultTest, InitialsComeFromTheFullNames)
{
    members.Add(1, QStringLiteral("Ann Lee"));
    members.Add(2, QStringLiteral("Bob Ray"));
    CompetitorPtr c = Pair(1);
    // No names are typed, so the ids are the only way to "Ann Lee" and "Bob Ray" and their
    // letters.
    c->SetPlayer1ID(1);
    c->SetPlayer2ID(2);
    c->MakeInitials();
    EXPECT_EQ(c->Initials, QStringLiteral("AL&BR"));
}

TEST_F(ResultTest, UnnamedCompetitorIsShownByNumberWhenAsked)
{
    Sectioned(2);
    CompetitorPtr c = Pair(1012);
    EXPECT_EQ(c->Name(false, false, false), QString());
    // The expected number comes from the competition itself, so this test does not fix how a
    // number in a section is written.
    EXPECT_EQ(c->Name(false, true, false),
              QStringLiteral("Pair ") + competition->CompetitorIDString(1012, false, 0, QString()));
    c->PairName = QStringLiteral(" x ");
    EXPECT_EQ(c->Name(false, true, false), QStringLiteral(" x ")) << "a stored name comes back untrimmed";
}

TEST_F(ResultTest, IndividualFullNameFallsBackToThePairsFullName)
{
    members.Add(1, QStringLiteral("Ann Lee"));
    CompetitorPtr c = Pair(1);
    c->PairName = QStringLiteral("Ann Lee");
    // The member is in the store, but no id links the pair to it yet.
    EXPECT_EQ(c->IndividualFullName(false), QString()) << "no store name and no second part";

    // Assigned directly, because CompetitorName would split the text at its "and" and drop the
    // ids.
    c->Player2Name = QStringLiteral("Bob and Cy");
    c->SetPlayer1ID(1);
    EXPECT_EQ(c->IndividualFullName(false), QStringLiteral("Ann Lee"));
    EXPECT_EQ(c->IndividualFullName(true), QStringLiteral("Bob and Cy"));
}

// A number corrected by hand must survive setting the same id again; only a different id fetches
// the store's number.
TEST_F(ResultTest, PlayerIdsRefreshNationalNumbersOnlyWhenTheyChange)
{
    members.Add(4, QStringLiteral("Ann Lee"), QStringLiteral("1234"));
    CompetitorPtr c = Pair(1);
    c->SetPlayer1ID(4);
    EXPECT_EQ(c->Player1NationalNumber, QStringLiteral("1234"));
    // Differs from the store's 1234, so a needless refresh by the next line would show.
    c->SetEBUNumber(false, QStringLiteral("99"));
    c->SetPlayer1ID(4);
    EXPECT_EQ(c->EBUNumber(false), QStringLiteral("99"));

    std::optional<cIdentity> ids = cIdentity{.Player1ID = -1, .Player2ID = 4};
    c->SetIdentity(ids);
    // Read as a bare field before EBUNumber is called, since that call goes to the store when the
    // number is empty.
    EXPECT_EQ(c->Player2NationalNumber, QString()) << "identity copies ids without refreshing";
    EXPECT_EQ(c->EBUNumber(true), QStringLiteral("1234")) << "an empty number is fetched once";

    std::optional<cIdentity> none;
    // The argument is taken by reference: an empty one is filled with a blank identity, which also
    // clears the id 4 set above.
    c->SetIdentity(none);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(c->Player2ID(), -1);
}

TEST_F(ResultTest, DefaultNamesFollowTheCompetitorsOwnFormat)
{
    members.Add(1, QStringLiteral("Ann Lee"));
    CompetitorPtr c = Pair(1);
    c->SetPlayer1ID(1);
    competition->NameFormat = 9;
    // The extra high bit must not disturb the choice: the low part, 3, is the format used.
    c->ForcedNameFormat = 0x1000 | 3;
    c->SetDefaultNames();
    // Only one player is known, so the ampersand stands with nothing after it.
    EXPECT_EQ(c->PairName, QStringLiteral("Lee &")) << "format 3: the last name, not the competition's 9";

    // With no id and no typed name left, the earlier pair name has to go too.
    c->SetPlayer1ID(-1);
    c->SetDefaultNames();
    EXPECT_EQ(c->PairName, QString());
}

// Two guests have no names in the store: the pair goes by the names typed for them,
// and so counts as named.
TEST_F(ResultTest, TwoGuestsAreNamedAsTyped)
{
    struct Case {
        const char* one;
        const char* two;
        const char* name;
    };
    for (const Case& k : {Case{"Ann Lee", "Bob Ray", "Ann Lee & Bob Ray"}, Case{"", "Bob Ray", "Bob Ray"},
                          Case{"Ann Lee", "", "Ann Lee"}, Case{"", "", ""}}) {
        SCOPED_TRACE(k.name);
        CompetitorPtr c = Pair(1);
        c->Player1Name = QString::fromUtf8(k.one);
        c->Player2Name = QString::fromUtf8(k.two);
        c->SetDefaultNames();
        EXPECT_EQ(c->PairName, QString::fromUtf8(k.name));
        EXPECT_EQ(c->Name(true, false, true), QString::fromUtf8(k.name));
        // The expected answer is true when the name's first character is not the terminator, so
        // the pair without names must not match.
        EXPECT_EQ(c->MatchesCriteria(2, 0, 0, 1), *k.name != 0);
    }
}

// ---- Players from an imported element ---------------------------------------------------

std::unique_ptr<cXMLTag> Element(const QString& text)
{
    // The XML comes from the text, with null for the other source. The stream ends with this
    // function and only the parsed tag is handed out.
    cXMLStream stream;
    stream.OpenStream(nullptr, text);
    auto tag = std::make_unique<cXMLTag>();
    tag->Parse(stream);
    return tag;
}

TEST_F(ResultTest, ImportedPairWithOnePlayer)
{
    CompetitorPtr c = Pair(3);
    // A leftover name, which the import has to clear because the element has no second player.
    c->Player2Name = QStringLiteral("Old");
    c->RestorePlayersFromXMLTag(
        *Element(QStringLiteral("<PAIR><PLAYER><PLAYER_NAME>Ann Lee</PLAYER_NAME></PLAYER></PAIR>")));
    EXPECT_EQ(c->Player1Name, QStringLiteral("Ann Lee"));
    EXPECT_EQ(c->Player2Name, QString());
    EXPECT_EQ(c->Player2ID(), -1);
    // A missing player's national number becomes "0", not an empty text.
    EXPECT_EQ(c->Player2NationalNumber, QStringLiteral("0"));
    EXPECT_EQ(c->PairName, QStringLiteral("Ann Lee"));
    EXPECT_TRUE(c->RatePlayer1);
    // The absent second player raises no anomaly of his own.
    ASSERT_EQ(anomalies.ItemCount(), 1);
    EXPECT_EQ(anomalies.Items()[0].seriousness, 20);
    EXPECT_EQ(anomalies.Items()[0].text, QStringLiteral("Pair 3 player 1 Ann Lee did not enter an EBU no."));
}

TEST_F(ResultTest, ImportedPlayersAreMatchedToMembers)
{
    members.SetDatabaseMode(true);  // national numbers are looked up in the club database
    members.Add(11, QStringLiteral("Ann Lee"), QStringLiteral("123"));
    members.Add(12, QStringLiteral("Bob Ray"), QStringLiteral("456"));
    CompetitorPtr c = Pair(5);
    // The number " 00123" must match the member's "123" despite its blank and leading zeros. The
    // unknown 999 leads to a search by name, and the member's own 456 then replaces it.
    c->RestorePlayersFromXMLTag(*Element(QStringLiteral(
        "<PAIR><PLAYER><PLAYER_NAME>Ann Lee</PLAYER_NAME><NATIONAL_ID_NUMBER> 00123</NATIONAL_ID_NUMBER></PLAYER>"
        "<PLAYER><PLAYER_NAME>Bob Ray</PLAYER_NAME><NATIONAL_ID_NUMBER>999</NATIONAL_ID_NUMBER></PLAYER>"
        "<PLAYER><PLAYER_NAME>Cy</PLAYER_NAME></PLAYER></PAIR>")));
    EXPECT_EQ(c->Player1ID(), 11) << "found by national number";
    EXPECT_EQ(c->Player1NationalNumber, QStringLiteral("123"));
    EXPECT_EQ(c->Player2ID(), 12) << "found by name";
    EXPECT_EQ(c->Player2NationalNumber, QStringLiteral("456"));
    EXPECT_EQ(c->PairName, QStringLiteral("Ann Lee & Bob Ray"));
    ASSERT_EQ(anomalies.ItemCount(), 1) << "the third player is ignored";
    // The anomaly quotes the number as entered, 999, not the one taken from the member.
    EXPECT_EQ(anomalies.Items()[0].text,
              QStringLiteral("Pair 5 player 2 Bob Ray entered EBU no. as 999 not in membership list"));
}

TEST_F(ResultTest, ImportedClubIdIsTakenAsItStandsAndLookupFailuresAreIgnored)
{
    members.SetDatabaseMode(true);
    // Each search by national number now fails, and the import must carry on with what the element
    // says.
    members.memory().nationalNumberSearchFails = true;
    CompetitorPtr c = Pair(2);
    c->RestorePlayersFromXMLTag(*Element(QStringLiteral(
        "<PAIR><PLAYER><PLAYER_NAME>Ann</PLAYER_NAME><NATIONAL_ID_NUMBER>5</NATIONAL_ID_NUMBER>"
        "<CLUB_ID_NUMBER>44</CLUB_ID_NUMBER></PLAYER>"
        "<PLAYER><PLAYER_NAME>Bob</PLAYER_NAME><NATIONAL_ID_NUMBER>6</NATIONAL_ID_NUMBER></PLAYER></PAIR>")));
    // No member 44 was added, so the club id is plainly not checked against the store.
    EXPECT_EQ(c->Player1ID(), 44);
    EXPECT_EQ(c->Player2ID(), -1);
    EXPECT_EQ(c->Player2NationalNumber, QStringLiteral("6"));
    EXPECT_EQ(anomalies.ItemCount(), 1);
}

}  // namespace
}  // namespace qm
