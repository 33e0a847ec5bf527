// Evenwright handicaps from the results posted to the club database.
#include "tests/names/MembersFixture.h"

namespace qm {
namespace {

// Four members in a fresh club database, with helpers that post one result at a time and store the
// calculation's options. The expected handicaps in the tests can be worked out by hand from the
// few scores posted.
class EvenwrightTest : public MembersTest {
protected:
    // Declared before the four ids because members are initialised in order and each Add needs the
    // gateway.
    std::unique_ptr<Membership> members = Start(false);
    qint32 ann = Add(*members, QStringLiteral("Ann"), QString(), QStringLiteral("Lee"));
    qint32 bob = Add(*members, QStringLiteral("Bob"), QString(), QStringLiteral("Ray"));
    qint32 cy = Add(*members, QStringLiteral("Cy"), QString(), QStringLiteral("Fox"));
    qint32 dee = Add(*members, QStringLiteral("Dee"), QString(), QStringLiteral("Ash"));
    // The event being handicapped. Its name and date matter, since a posting with the same ones is
    // left out; the last field is true for an individual event.
    const HandicapEvent tonight{QStringLiteral("Tonight"), QDate(2026, 2, 1), false};

    // Runs a whole posting: the competition, one result for the pair, then the end of the update.
    // A failed ASSERT leaves only this helper, not the test that called it.
    void Post(const QString& name, QDate date, qint32 a, qint32 b, double score, qint16 scoring = 0,
              bool include = true)
    {
        CompetitionPosting c;
        c.name = name;
        c.date = date;
        c.scoring = scoring;
        c.includeInHandicaps = include;
        const qint32 id = members->SetCompetition(c);
        ASSERT_GE(id, 1);
        ResultPosting r;
        r.id1 = a;
        r.id2 = b;
        r.scoreExcludingHandicap = score;
        members->UpdateResult(id, r);
        members->EndResultUpdate(id);
    }
    // Averages that follow: Ann (60 + 50) / 2 = 55, Bob (60 + 40) / 2 = 50, Cy 50, Dee 40. The 60
    // is the only score Ann and Bob made together.
    void PostTheThree()
    {
        Post(QStringLiteral("C1"), QDate(2026, 1, 1), ann, bob, 60);
        Post(QStringLiteral("C2"), QDate(2026, 1, 8), ann, cy, 50);
        Post(QStringLiteral("C3"), QDate(2026, 1, 15), bob, dee, 40);
    }
    // The defaults ask for no penalty (times 1, plus 0) and set no limit: 0 weeks and 0 results
    // let all the postings count.
    void Options(qint16 weighting, double multiplier = 1.0, double adder = 0.0, qint16 weeks = 0, qint16 count = 0)
    {
        EvenwrightSettings o;
        o.PartnerWeighting = weighting;
        o.RegularPairMultiplier = multiplier;
        o.RegularPairAdder = adder;
        o.WeeksLimit = weeks;
        o.ResultsLimit = count;
        o.DefaultNonMemberHandicap = 45;
        members->SetEvenwrightOptions(o);
    }
};

struct WeightCase {
    qint16 weighting;
    double expected;
};

// At 50 the answer is the mean of the two averages, (55 + 50) / 2 = 52.5; at 100 it is the pair's
// own 60; 75 lies halfway, at 56.25.
TEST_F(EvenwrightTest, PartnershipWeightingBlendsThePairsOwnResults)
{
    PostTheThree();
    for (const WeightCase c : {WeightCase{50, 52.5}, WeightCase{75, 56.25}, WeightCase{100, 60}}) {
        Options(c.weighting);
        EXPECT_DOUBLE_EQ(members->CalculateHandicap(ann, bob, tonight), c.expected) << "weighting " << c.weighting;
    }
}

// The multiplier is applied before the adder: 56.25 * 1.1 + 1 = 62.875. Adding first would give
// 62.975.
TEST_F(EvenwrightTest, RegularPairsPayThePenalty)
{
    PostTheThree();
    ASSERT_TRUE(members->AddRegularPair(ann, bob));
    Options(75, 1.1, 1);
    EXPECT_DOUBLE_EQ(members->CalculateHandicap(ann, bob, tonight), 62.875);
    Options(75);
    EXPECT_DOUBLE_EQ(members->CalculateHandicap(ann, bob, tonight), 56.25) << "no penalty asked";
}

// The partnership is stored with the pair's own 60, not the blended 56.25, although the weighting
// is 75. It is found with the ids the other way round from how it was added.
TEST_F(EvenwrightTest, RecalculatingStoresMembersAndPartnerships)
{
    PostTheThree();
    members->AddRegularPair(ann, bob);
    Options(75);
    members->RecalculateAllHandicaps();
    EXPECT_DOUBLE_EQ(members->GetHandicap(ann), 55);
    EXPECT_DOUBLE_EQ(members->GetHandicap(bob), 50);
    QString name;
    double pair = 0;
    ASSERT_TRUE(members->IsRegularPair(bob, ann, name, pair));
    EXPECT_DOUBLE_EQ(pair, 60);

    // An event posted today without a name counts like any other.
    Post(QString(), QDate::currentDate(), cy, dee, 30);
    // Cy now has 50 and 30, Dee 40 and 30, which gives 40 and 35.
    members->RecalculateAllHandicaps();
    EXPECT_DOUBLE_EQ(members->GetHandicap(cy), (50 + 30) / 2.0);
    EXPECT_DOUBLE_EQ(members->GetHandicap(dee), (40 + 30) / 2.0);
}

// Each extra posting scores 90, so counting any of them would lift the result well above 52.5.
// They are kept out by their scoring, by the include flag, and by matching tonight's name and
// date.
TEST_F(EvenwrightTest, OnlyCountedResultsCount)
{
    PostTheThree();
    Post(QStringLiteral("Teams"), QDate(2026, 1, 20), ann, bob, 90, 1);
    Post(QStringLiteral("Social"), QDate(2026, 1, 21), ann, bob, 90, 0, false);
    Post(QStringLiteral("Tonight"), QDate(2026, 2, 1), ann, bob, 90);  // the event itself
    Options(50);
    EXPECT_DOUBLE_EQ(members->CalculateHandicap(ann, bob, tonight), 52.5);
    // Ann keeps C2 (50) and Bob keeps C3 (40). Their joint 60 in C1 is older than both and drops
    // out.
    Options(50, 1, 0, 0, 1);  // the newest result of each
    EXPECT_DOUBLE_EQ(members->CalculateHandicap(ann, bob, tonight), (50 + 40) / 2.0);
    Options(50, 1, 0, 3);  // from 11 January on: Ann has none, Bob 40
    // With no result inside the weeks limit, Ann's stored handicap stands in for her average: (48
    // + 40) / 2 = 44.
    members->SetHandicap(ann, 48);
    EXPECT_DOUBLE_EQ(members->CalculateHandicap(ann, bob, tonight), (48 + 40) / 2.0);
}

// A guest counts at the default of 45 from the options, so Ann's 55 makes 50 with one. In an
// individual event the partner is ignored and her 55 stands alone.
TEST_F(EvenwrightTest, GuestsAndIndividualsAndTheSwitch)
{
    PostTheThree();
    Options(100);
    EXPECT_DOUBLE_EQ(members->CalculateHandicap(ann, -1, tonight), (55 + 45) / 2.0);
    EXPECT_DOUBLE_EQ(members->CalculateHandicap(ann, -1, HandicapEvent{tonight.name, tonight.date, true}), 55);
    members->SetEvenwrightDisabled(true);
    // Tells stored from calculated: the stored values give 54, while the calculation at weighting
    // 100 would give the pair's 60.
    members->SetHandicap(ann, 58);
    EXPECT_DOUBLE_EQ(members->CalculateHandicap(ann, bob, tonight), (58 + 50) / 2.0) << "stored values only";
    Options(100);
    EXPECT_FALSE(members->EvenwrightDisabled()) << "storing the options enables the calculation";
    ASSERT_NE(members->EvenwrightOptions(), nullptr);
    EXPECT_EQ(members->EvenwrightOptions()->PartnerWeighting, 100);
}

TEST_F(EvenwrightTest, OptionsOutliveTheGateway)
{
    Options(80, 1.25, 2, 10, 6);
    // Closes the first gateway, so the second can only have the options from what was stored.
    members.reset();
    auto again = Start(false);
    const EvenwrightSettings* o = again->EvenwrightOptions();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->PartnerWeighting, 80);
    EXPECT_DOUBLE_EQ(o->RegularPairMultiplier, 1.25);
    EXPECT_DOUBLE_EQ(o->RegularPairAdder, 2);
    EXPECT_EQ(o->WeeksLimit, 10);
    EXPECT_EQ(o->ResultsLimit, 6);
    EXPECT_DOUBLE_EQ(o->DefaultNonMemberHandicap, 45);
}

// The same name and date make it the same competition, so Ann is left with one result, 70, rather
// than two averaging 65.
TEST_F(EvenwrightTest, PostingAgainReplacesTheEarlierResults)
{
    Post(QStringLiteral("C1"), QDate(2026, 1, 1), ann, bob, 60);
    Post(QStringLiteral("C1"), QDate(2026, 1, 1), ann, bob, 70);
    EXPECT_EQ(members->Store().HandicapResults(ann).size(), 1u);
    EXPECT_DOUBLE_EQ(members->Store().HandicapResults(ann).front().score, 70);
}

// Follows the steps of Post but ends in AbandonResultUpdate instead of EndResultUpdate, so the
// result already handed over must not stay in the store.
TEST_F(EvenwrightTest, AnAbandonedPostingLeavesNothing)
{
    CompetitionPosting c;
    c.name = QStringLiteral("Half");
    c.date = QDate(2026, 1, 3);
    c.includeInHandicaps = true;
    const qint32 id = members->SetCompetition(c);
    ResultPosting r;
    r.id1 = ann;
    r.id2 = bob;
    r.scoreExcludingHandicap = 70;
    members->UpdateResult(id, r);
    members->AbandonResultUpdate(id);
    EXPECT_TRUE(members->Store().HandicapResults(ann).empty());
}

}  // namespace
}  // namespace qm
