// The players at the tables (entries keyed in at the seats, reported through a
// callback; names and numbers written back) and the terminals' settings.
#include "platform/Error.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace qm {
namespace {

// One callback call, with the fields in the order of its arguments so that the expected values can
// be written as plain brace lists.
struct Reported {
    qint16 section, table;
    bool ew, second;
    qint16 competitor;
    qint32 number;
    QString name;
    bool operator==(const Reported&) const = default;
};

// Lets GoogleTest print a failed comparison readably instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Reported& r)
{
    return os << r.section << '/' << r.table << (r.ew ? " EW" : " NS") << (r.second ? " 2nd" : " 1st") << " comp "
              << r.competitor << " number " << r.number << " '" << r.name.toStdString() << '\'';
}

// Records the reports of CheckPlayerNumbers in order. A test can also set onReport to act in the
// middle of the run, as a caller's handler would.
class PlayersTest : public WirelessTest {
protected:
    void SetUp() override
    {
        object = primed(eventPath());
        object->SetMembershipNumberInfo([this](qint16 section, qint16 table, bool ew, bool second, qint16 competitor,
                                               qint32 number, const QString& name) {
            // Stored before the handler runs. The handler gets a reference into the vector, so it
            // must not set off another report itself: growing the vector would invalidate it.
            reports.push_back({section, table, ew, second, competitor, number, name});
            if (onReport)
                onReport(reports.back());
        });
    }
    // Adds an unprocessed entry as if keyed in at a seat. A null name is stored as Null, an empty
    // one as ''. The three texts go through a single arg call, so a percent sign in one of them is
    // not taken for a placeholder.
    void entry(int table, const QString& direction, const QString& number, const QString& name = QString(),
               int section = 1)
    {
        Exec(eventPath(), {QStringLiteral("INSERT INTO PlayerNumbers (Section, \"Table\", Direction, Number, Name, "
                                          "Processed) VALUES (%1, %2, %3, %4, %5, 0)")
                               .arg(section)
                               .arg(table)
                               .arg(cDatabase::SQLString(direction), cDatabase::SQLString(number),
                                    name.isNull() ? QStringLiteral("NULL") : cDatabase::SQLString(name))});
    }
    // A round-1 row of section 1: NSPair, EWPair, South, West and the real numbers.
    void round1(int table, int ns, int ew, int south = 0, int west = 0, int realNS = 0, int realEW = 0)
    {
        // The real numbers default to 0; only the test with a missing pair needs them.
        Exec(eventPath(), {QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair, South, "
                                          "West, RealNS, RealEW, LowBoard, HighBoard) "
                                          "VALUES (1, %1, 1, %2, %3, %4, %5, %6, %7, 1, 2)")
                               .arg(table)
                               .arg(ns)
                               .arg(ew)
                               .arg(south)
                               .arg(west)
                               .arg(realNS)
                               .arg(realEW)});
    }
    // Gives marks such as N:0 in the order the entries were added.
    QStringList processed()
    {
        QStringList marks;
        for (const QVariantList& row : Rows(
                 eventPath(), QStringLiteral("SELECT Direction || ':' || Processed FROM PlayerNumbers ORDER BY rowid")))
            marks << row.front().toString();
        return marks;
    }

    std::unique_ptr<Tabulink> object;
    std::vector<Reported> reports;
    std::function<void(const Reported&)> onReport;
};

TEST_F(PlayersTest, EntriesAreReportedWithTheCompetitorAtTheirSeat)
{
    round1(1, 1, 2);
    round1(2, 3, 4);
    entry(1, QStringLiteral("N"), QStringLiteral("101"), QStringLiteral("Ann"));
    entry(1, QStringLiteral("w"), QStringLiteral("102"));
    // Neither Wx nor X is a direction. Such entries are reported at the first NS seat with number
    // -1, although the number keyed in was a good one.
    entry(2, QStringLiteral("Wx"), QStringLiteral("103"));
    entry(2, QStringLiteral("X"), QStringLiteral("104"));
    // A negative table carries the competitor itself: -7 is reported as competitor 7, with no
    // round-1 row needed.
    entry(-7, QStringLiteral("S"), QStringLiteral("105"));
    entry(3, QStringLiteral("E"), QStringLiteral("106"));  // no round-1 row
    object->CheckPlayerNumbers();
    // Reports come in table order, not in the order of entry, so table -7 leads. Six entries give
    // five reports, since table 3 has no round-1 row to take a competitor from.
    const std::vector<Reported> expected{
        {1, -7, false, true, 7, 105, QString()}, {1, 1, false, false, 1, 101, QStringLiteral("Ann")},
        {1, 1, true, true, 2, 102, QString()},   {1, 2, false, false, 3, -1, QString()},
        {1, 2, false, false, 3, -1, QString()},
    };
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(processed().size(), 6);
    // The entry for table 3 is marked too although it was not reported; otherwise each later call
    // would take it up again.
    for (const QString& mark : processed())
        EXPECT_TRUE(mark.endsWith(QStringLiteral(":1"))) << mark.toStdString();
    reports.clear();
    object->CheckPlayerNumbers();
    EXPECT_TRUE(reports.empty());
}

TEST_F(PlayersTest, AnEntryWithoutAWholeNumberStaysUnreported)
{
    round1(1, 1, 2);
    entry(1, QStringLiteral("N"), QStringLiteral(""));
    entry(1, QStringLiteral("S"), QStringLiteral("12a"));
    entry(1, QStringLiteral("E"), QStringLiteral("7"));
    object->CheckPlayerNumbers();
    // The second call shows both halves of the rule: the entry for 7 is not repeated, and the two
    // unusable ones, still at 0, remain unreported.
    object->CheckPlayerNumbers();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].number, 7);
    EXPECT_EQ(processed(), (QStringList{QStringLiteral("N:0"), QStringLiteral("S:0"), QStringLiteral("E:1")}));
}

TEST_F(PlayersTest, AMissingCompetitorIsReportedByTheSectionsMissingList)
{
    // Both tables have 0 as playing NS number and differ in the real one: 1 here, 3 at table 2.
    // Only 3 is on the section's missing list, so a 0 alone does not prove that a pair is missing.
    round1(1, 0, 2, 0, 0, 1, 2);
    round1(2, 0, 4, 0, 0, 3, 4);
    Exec(eventPath(), {QStringLiteral("INSERT INTO ZelMovementInfo (Section, Session, ForcedMitchell, MissingPairs) "
                                      "VALUES (1, 1, 0, '3')")});
    entry(1, QStringLiteral("N"), QStringLiteral("11"));
    entry(2, QStringLiteral("N"), QStringLiteral("12"));
    object->CheckPlayerNumbers();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].competitor, 1) << "not in the missing list: the real number";
    EXPECT_EQ(reports[1].competitor, 0) << "missing";
}

TEST_F(PlayersTest, InAnIndividualTheSecondPlayersHaveTheirOwnColumns)
{
    Exec(eventPath(), {QStringLiteral("INSERT INTO ZelCompetitionDetails (Individual) VALUES (-1)")});
    // NS 1, EW 2, South 3, West 4. In a pairs event S and W would be reported as 1 and 2, the
    // numbers of their sides.
    round1(1, 1, 2, 3, 4);
    entry(1, QStringLiteral("S"), QStringLiteral("1"));
    entry(1, QStringLiteral("W"), QStringLiteral("2"));
    object->CheckPlayerNumbers();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].competitor, 3);
    EXPECT_EQ(reports[1].competitor, 4);
    EXPECT_TRUE(object->EWAtRound1(1, 4));
    // Player 3 sits South, so is present but not EW; player 9 sits nowhere, which gives the same
    // answer.
    EXPECT_FALSE(object->EWAtRound1(1, 3));
    EXPECT_FALSE(object->EWAtRound1(1, 9));
}

// A name change by SetPlayerName puts Processed back to 0. The seats being reported must
// nevertheless end up marked as done, or the second call would report them once more.
TEST_F(PlayersTest, AHandlerWritingItsSeatsNameBringsNoSecondReport)
{
    round1(1, 1, 2);
    entry(1, QStringLiteral("N"), QStringLiteral("101"));
    entry(1, QStringLiteral("E"), QStringLiteral("102"));
    onReport = [this](const Reported& r) {
        object->SetPlayerName(r.section, r.table, r.ew ? QStringLiteral("E") : QStringLiteral("N"),
                              QStringLiteral("Member %1").arg(r.number), r.number);
        // A seat with no entry yet gets one, reported by the next call.
        object->SetPlayerName(r.section, r.table, QStringLiteral("S"), QStringLiteral("Partner"), 0);
    };
    object->CheckPlayerNumbers();
    // South's entry is added during the first report but is not picked up by the run in progress.
    // The second report writes the same name again, which changes nothing.
    EXPECT_EQ(reports.size(), 2u);
    // Taken out so that the next call only reports and no longer writes.
    onReport = nullptr;
    object->CheckPlayerNumbers();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].name, QStringLiteral("Partner"));
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT Name FROM PlayerNumbers WHERE Direction = 'N'")).front().front(),
              QVariant(QStringLiteral("Member 101")));
}

TEST_F(PlayersTest, SetPlayerNameKeepsEighteenCharactersAndTracesNoPersonalData)
{
    const QString longName = QStringLiteral("Bartholomew Fitzgeraldo");  // 23 characters
    object->SetPlayerName(1, 3, QStringLiteral("N"), longName + QStringLiteral("xy"), 998877);
    // Table 0 and, below, an empty direction name no seat, so neither call may add a row; the size
    // check allows just the first one.
    object->SetPlayerName(1, 0, QStringLiteral("N"), QStringLiteral("Nobody"), 1);
    object->SetPlayerName(1, 3, QString(), QStringLiteral("Nobody"), 1);
    const QList<QVariantList> rows =
        Rows(eventPath(), QStringLiteral("SELECT Name, Number, Updated, Processed FROM PlayerNumbers"));
    ASSERT_EQ(rows.size(), 1);
    // The name is cut to 18 characters, the number is kept as text, and Processed 0 means the new
    // entry is still to be reported. A row just added has Updated -1, a changed one 1, as seen
    // further down.
    EXPECT_EQ(rows[0], (QVariantList{longName.left(18), QStringLiteral("998877"), -1, 0}));

    // The same name again writes nothing, whatever the number.
    Exec(eventPath(), {QStringLiteral("UPDATE PlayerNumbers SET Processed = 1")});
    // Given here without the xy, the name is the same again once cut to 18 characters. Comparison
    // must therefore use the cut name, or every call with a long name would write anew.
    object->SetPlayerName(1, 3, QStringLiteral("N"), longName, 5);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT Number || ':' || Processed FROM PlayerNumbers")).toString(),
              QStringLiteral("998877:1"));
    // A different name does write: the number becomes 5 and Processed returns to 0, so the entry
    // is due for another report.
    object->SetPlayerName(1, 3, QStringLiteral("N"), QStringLiteral("Other"), 5);
    EXPECT_EQ(
        Scalar(eventPath(), QStringLiteral("SELECT Number || ':' || Processed || ':' || Updated FROM PlayerNumbers"))
            .toString(),
        QStringLiteral("5:0:1"));
    // Names and membership numbers are personal data and must stay out of the trace, also when a
    // call changes them.
    const QString trace = traceLines().join(u'\n');
    EXPECT_FALSE(trace.contains(QStringLiteral("Bartholomew"))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(QStringLiteral("998877"))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(QStringLiteral("Other"))) << trace.toStdString();
}

TEST_F(PlayersTest, NumbersWrittenAndReadBySeat)
{
    round1(1, 1, 2);
    object->SetMemberNumber(1, 1, QStringLiteral("N"), 0);
    EXPECT_EQ(object->MembershipNumber(1, 1, QStringLiteral("N")), 0);
    object->SetMemberNumber(1, 1, QStringLiteral("N"), 4321);
    EXPECT_EQ(object->MembershipNumber(1, 1, QStringLiteral("N")), 4321);

    // The seat is found through round 1: pair 2 is EW at table 1, and its second player sits West.
    // A negative number is stored as 0.
    object->ResetMembershipNumber(1, 2, true, true, -5);  // pair 2's West, table 1
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT Number FROM PlayerNumbers WHERE Direction = 'W'")).toString(),
              QStringLiteral("0"));
    object->ResetMembershipNumber(1, 9, false, false, 55);  // in no round-1 row
    // The two rows are N and W. Pair 9 has no seat in round 1, so nothing was added for it.
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM PlayerNumbers")).toInt(), 2);
    object->ResetMembershipNumber(1, 1, false, true, 66);
    EXPECT_EQ(object->MembershipNumber(1, 1, QStringLiteral("S")), 66);
}

// ---------------------------------------------------------------- settings

TEST_F(PlayersTest, OptionsAreWrittenToSettingsColumnsOnly)
{
    object->SetBooleanOption(QStringLiteral("LeadCard"), true);
    // Setting names match whatever their letter case; this one reaches the column BM2Ranking.
    object->SetIntegerOption(QStringLiteral("bm2ranking"), 0);
    object->SetStringOption(QStringLiteral("BM2PINcode"), QStringLiteral("1'2"));
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT LeadCard, BM2Ranking, BM2PINcode FROM Settings")).front(),
              (QVariantList{1, 0, QStringLiteral("1'2")}));
    // Comparing the bytes of the file shows that a refused name leads to no write at all, not even
    // one that leaves the values alike.
    const QByteArray before = FileBytes(eventPath());
    // Pasted into an UPDATE, the last two names would still make valid SQL that sets LeadCard, so
    // an SQL error cannot be relied on to refuse them.
    for (const QString& name : {QStringLiteral("NoSuchColumn"), QStringLiteral("LeadCard = 1, ShowResults"),
                                QStringLiteral("LeadCard\" = 1 --")}) {
        try {
            object->SetBooleanOption(name, false);
            ADD_FAILURE() << name.toStdString();
        } catch (const Error& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Unknown setting ") + name);
        }
    }
    EXPECT_EQ(FileBytes(eventPath()), before);
}

TEST_F(PlayersTest, SettingsReadWithTheirDefaults)
{
    // A Null ShowResults reads as its default, true. For the stored values, -1 reads as true and 0
    // as false.
    Exec(eventPath(), {QStringLiteral("UPDATE Settings SET ShowResults = NULL, RepeatResults = -1, BM2Ranking = 0, "
                                      "BM2PINcode = '4711'")});
    const bmSettings s = object->GetSettings();
    EXPECT_TRUE(s.ShowResults);
    EXPECT_TRUE(s.RepeatResults);
    EXPECT_FALSE(s.BM2Ranking);
    EXPECT_EQ(s.BM2PINcode, QStringLiteral("4711"));
    Exec(eventPath(), {QStringLiteral("DELETE FROM Settings")});
    // Without a Settings row the defaults for Null columns do not apply: ShowResults is now false.
    const bmSettings none = object->GetSettings();
    EXPECT_FALSE(none.ShowResults);
    EXPECT_FALSE(none.ShowPercentage);
}

TEST_F(PlayersTest, PrimingTheCompetitionRowsFollowsRoundData)
{
    // This test has added no RoundData yet, so one section with 2 boards per set is assumed, and a
    // session row without a section has 12 rounds.
    EXPECT_EQ(object->PrimeZelTables(true, false), 1);
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT Section, BoardsPerSet, Flags FROM ZelMovementInfo")),
              (QList<QVariantList>{{1, 2, 2}}));
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT Individual FROM ZelCompetitionDetails")).toInt(), -1);
    EXPECT_EQ(
        Scalar(eventPath(), QStringLiteral("SELECT NumberOfRounds FROM ZelSession WHERE Section IS NULL")).toInt(), 12);

    // Boards 5 to 7 and 8 to 10 are three per round, from which section 2 gets its BoardsPerSet of
    // 3, while section 1 keeps its 2.
    Exec(eventPath(), {QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, LowBoard, HighBoard) VALUES "
                                      "(2, 1, 1, 5, 7), (2, 1, 4, 8, 10)")});
    EXPECT_EQ(object->PrimeZelTables(false, false), 2);
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT Section, BoardsPerSet FROM ZelMovementInfo ORDER BY Section")),
              (QList<QVariantList>{{1, 2}, {2, 3}}));
    // The first argument is now false, and the Individual value of the earlier call is replaced,
    // not kept.
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT Individual FROM ZelCompetitionDetails")).toInt(), 0);
}

}  // namespace
}  // namespace qm
