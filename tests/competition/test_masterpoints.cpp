// A competitor's master-point awards: storing, clearing, the award text and the
// lines of the pay-to-play report.
#include "tests/competition/test_scores_fixture.h"

namespace qm {
namespace {

// Awards in these tests are written as points, colour and session. Session 0 or -1 marks an award
// for the whole event.
class MasterPointsTest : public ScoresTest {
protected:
    FakeColourCalculator colours;

    void SetUp() override
    {
        // The base set-up has to run first, because the lines below use the result and the
        // competition.
        ScoresTest::SetUp();
        result->DefaultMasterPointsColour = 1;
        result->MasterPointsLevel = 1;
        // Colour 1, the default, has no abbreviation and colour 3 has no description.
        colours.abbreviations = {{2, QStringLiteral("B")}, {3, QStringLiteral("G")}};
        colours.descriptions = {{1, QStringLiteral("Black")}, {2, QStringLiteral("Blue")}};
        competition->GoverningBodyAcronym = QStringLiteral("XBU");
        // The calculator is registered twice because it is found in two ways: the award text looks
        // it up by the governing body's acronym, the report by the master-point level.
        host.Put(QStringLiteral("XBU"), &colours);
        mpHost.levelCalculator = &colours;
    }

    // Clones the literals into separately owned awards, so a test can change what it passed in
    // without touching its table.
    static std::vector<MasterPointAwardPtr> Awards(const std::vector<cMasterPointAward>& awards)
    {
        std::vector<MasterPointAwardPtr> out;
        for (const cMasterPointAward& a : awards)
            out.push_back(a.Clone());
        return out;
    }

    // Packs session and colour into one number, session 2 and colour 1 giving 21, and keeps the
    // order of the collection so that tests can check it.
    static std::vector<std::pair<int, double>> Held(const cCompetitor& c)
    {
        std::vector<std::pair<int, double>> out;
        for (const MasterPointAwardPtr& a : c.MasterPointAwards)
            out.push_back({a->SessionNo * 10 + a->Colour, a->Points});
        return out;
    }

    QString P2P(const cCompetitor& c, int session)
    {
        QString out;
        c.OutputMasterPointsP2PInfo(out, session, QStringLiteral("    "));
        return out;
    }
};

TEST_F(MasterPointsTest, AwardsOfOneSessionAndColourReplaceOrAdd)
{
    CompetitorPtr c = Pair(1);
    for (bool add : {false, true}) {
        // Empties what the previous pass left behind; -1 covers all sessions.
        c->ClearMasterPoints(-1);
        c->AwardMasterPoints(Awards({{1.0, 1, 2}, {0.5, 2, 2}}), false);
        // Session 2, colour 1 already holds 1.0. Adding makes it 3.0 in its old place; replacing
        // gives 2.0.
        c->AwardMasterPoints(Awards({{2.0, 1, 2}}), add);
        // A replaced award goes to the end.
        const std::vector<std::pair<int, double>> expected =
            add ? std::vector<std::pair<int, double>>{{21, 3.0}, {22, 0.5}}
                : std::vector<std::pair<int, double>>{{22, 0.5}, {21, 2.0}};
        EXPECT_EQ(Held(*c), expected) << add;
    }
    const std::vector<MasterPointAwardPtr> given = Awards({{4.0, 3, 1}});
    c->AwardMasterPoints(given, false);
    // Changes the caller's award after it was handed over; the key is made of session 1 and colour
    // 3.
    given[0]->Points = 9;
    EXPECT_DOUBLE_EQ(c->MasterPointAwards.find(QStringLiteral("N1S3"))->get()->Points, 4.0) << "a copy is kept";
}

TEST_F(MasterPointsTest, ClearingASessionAlsoClearsTheEventAwards)
{
    Sessions(2);
    CompetitorPtr c = Pair(1);
    c->AwardMasterPoints(Awards({{1, 1, 1}, {2, 1, 2}, {3, 1, 0}, {4, 1, 3}}), false);
    // Besides session 2 this removes the event award of session 0 and the one for session 3, which
    // lies beyond the two sessions. The session 1 award is all that remains.
    c->ClearMasterPoints(2);
    EXPECT_EQ(Held(*c), (std::vector<std::pair<int, double>>{{11, 1}}));
}

TEST_F(MasterPointsTest, ASectionFilterKeepsTheAwardsOfCompetitorsOutsideIt)
{
    Sectioned(2);
    Sessions(2);
    competition->MakeSureSectionExists(2, 2);
    CompetitorPtr inFirst = Pair(3);
    CompetitorPtr inSecond = Pair(1003);
    for (const CompetitorPtr& c : {inFirst, inSecond})
        c->AwardMasterPoints(Awards({{1, 1, 1}}), false);
    // The filter is set after both pairs have their awards. Pair 3 is in section 1 and pair 1003
    // in section 2, so clearing works on the second pair alone.
    result->SectionFilter = 2;
    inFirst->ClearMasterPoints(-1);
    inSecond->ClearMasterPoints(-1);
    EXPECT_EQ(inFirst->MasterPointAwards.size(), 1);
    EXPECT_TRUE(inSecond->MasterPointAwards.isEmpty());
}

TEST_F(MasterPointsTest, ACompetitorMadeUnderASectionFilterHasAnEmptyCollection)
{
    Sectioned(2);
    // The filter must be in place before the pair is made, as that is the case under test.
    result->SectionFilter = 2;
    CompetitorPtr c = Pair(1007);
    EXPECT_TRUE(c->MasterPointAwards.isEmpty());
    c->AwardMasterPoints(Awards({{1, 1, 1}}), true);
    EXPECT_EQ(c->MasterPointString(-1, false), QStringLiteral("1"));
}

// Session -1 sums over the event, 0 takes the event awards alone, and a positive number takes that
// session.
struct TextCase {
    const char* name;
    std::vector<cMasterPointAward> awards;
    int session;
    bool html;
    bool calculator;
    const char* expected;
};

class MasterPointText : public MasterPointsTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(MasterPointText, PutsTheDefaultColourFirst)
{
    // The host has no calculator under this acronym, so the text loses its abbreviations but keeps
    // its points.
    if (!GetParam().calculator)
        competition->GoverningBodyAcronym = QStringLiteral("NONE");
    CompetitorPtr c = Pair(1);
    c->AwardMasterPoints(Awards(GetParam().awards), false);
    EXPECT_EQ(c->MasterPointString(GetParam().session, GetParam().html), QString::fromUtf8(GetParam().expected));
}

// Points of one colour are summed over sessions first: 0.5 + 0.25 gives 0.75B. A total of zero is
// left out, and an empty text becomes a non-breaking space in HTML.
INSTANTIATE_TEST_SUITE_P(
    Texts, MasterPointText,
    ::testing::Values(
        TextCase{"DefaultFirst", {{1, 1, 1}, {2, 2, 1}}, -1, false, true, "1+2B"},
        TextCase{"DefaultFirstWhateverTheOrder", {{2, 2, 1}, {1, 1, 1}}, -1, false, true, "1+2B"},
        TextCase{"NoCalculator", {{2, 2, 1}, {1, 1, 1}}, -1, false, false, "1+2"},
        TextCase{"ColoursSummedOverSessions", {{0.5, 2, 1}, {0.25, 2, 2}, {1, 3, 0}}, -1, false, true, "0.75B+1G"},
        TextCase{"EventAwardsOnly", {{1, 1, 1}, {2, 1, 0}}, 0, false, true, "2"},
        TextCase{"OneSession", {{1, 1, 1}, {2, 1, 2}}, 2, false, true, "2"},
        TextCase{"ZeroPointsLeftOut", {{0, 2, 1}}, -1, false, true, ""},
        TextCase{"NoneInHtml", {}, -1, true, true, "&nbsp;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterPointsTest, EbuPointsOfColourOneAreWrittenInHundredths)
{
    competition->GoverningBodyAcronym = QStringLiteral("EBU");
    // Points must be marked valid for the session, or the report stays empty. 0.75 is then written
    // as 0.75 * 100 = 75.
    competition->SetValidMasterPointsIn(1, 0, true);
    CompetitorPtr c = Pair(1);
    c->AwardMasterPoints(Awards({{0.75, 1, 1}}), false);
    EXPECT_EQ(P2P(*c, 1), QStringLiteral("    <MASTER_POINTS_AWARDED>75</MASTER_POINTS_AWARDED>\r\n"));
}

TEST_F(MasterPointsTest, EventAwardsAreWrittenWithTheLastSession)
{
    Sessions(2);
    competition->SetValidMasterPointsIn(1, 0, true);
    competition->SetValidMasterPointsIn(2, 0, true);
    CompetitorPtr c = Pair(1);
    // The award of 1.5 belongs to the event, so it appears with session 2, the last one. Session 1
    // has just the default colour and gets a single plain element; two colours in session 2 need a
    // block each with its type.
    c->AwardMasterPoints(Awards({{1, 1, 1}, {1, 1, 2}, {1.5, 2, -1}}), false);
    EXPECT_EQ(P2P(*c, 1), QStringLiteral("    <MASTER_POINTS_AWARDED>1</MASTER_POINTS_AWARDED>\r\n"));
    EXPECT_EQ(P2P(*c, 2), QStringLiteral("    <MASTER_POINTS>\r\n"
                                         "      <MASTER_POINTS_AWARDED>1</MASTER_POINTS_AWARDED>\r\n"
                                         "      <MASTER_POINTS_TYPE>Black</MASTER_POINTS_TYPE>\r\n"
                                         "    </MASTER_POINTS>\r\n"
                                         "    <MASTER_POINTS>\r\n"
                                         "      <MASTER_POINTS_AWARDED>1.5</MASTER_POINTS_AWARDED>\r\n"
                                         "      <MASTER_POINTS_TYPE>Blue</MASTER_POINTS_TYPE>\r\n"
                                         "    </MASTER_POINTS>\r\n"));
    // The competition's level is 1, so no calculator serves it now and the colour names are gone.
    // Over all sessions colour 1 totals 1 + 1 = 2.
    mpHost.servedLevel = 9;
    const QString withoutCalculator = P2P(*c, -1);
    EXPECT_FALSE(withoutCalculator.contains(QStringLiteral("MASTER_POINTS_TYPE"))) << withoutCalculator.toStdString();
    EXPECT_TRUE(withoutCalculator.contains(QStringLiteral("<MASTER_POINTS_AWARDED>2</MASTER_POINTS_AWARDED>")))
        << withoutCalculator.toStdString();
}

TEST_F(MasterPointsTest, NothingIsWrittenWhereThePointsAreNotValid)
{
    Sessions(2);
    CompetitorPtr c = Pair(1);
    c->AwardMasterPoints(Awards({{1, 1, 1}}), false);
    EXPECT_EQ(P2P(*c, 1), QString());
    EXPECT_EQ(P2P(*c, -1), QString());
    // One valid session is enough for the whole-event report, even though the point itself was won
    // in session 1.
    competition->SetValidMasterPointsIn(2, 0, true);
    EXPECT_EQ(P2P(*c, -1), QStringLiteral("    <MASTER_POINTS_AWARDED>1</MASTER_POINTS_AWARDED>\r\n"));
}

}  // namespace
}  // namespace qm
