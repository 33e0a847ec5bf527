// The results road through ReceivedData: decoding the terminals' rows, the poll and
// the other readers, the writers, the contract score and completeness.
#include "platform/Error.h"
#include "program/scoring/Contract.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace qm {
namespace {

// Fixture for the tests of result rows. They put rows into ReceivedData either raw, through
// received, or through the writers of object, then read them back through poll, the other readers
// or plain SQL. What ties these together is the marks on each row: Processed1 belongs to the poll,
// and a row stays unread until its ID is given to MarkResultsRead. Many expected lists therefore
// depend on what was polled earlier in the same test.
class ResultsTest : public WirelessTest {
protected:
    void SetUp() override { object = primed(eventPath()); }

    // A terminal's row: section 1, table 1, running round 1, board 1, pairs 1 and 2,
    // unless columns says otherwise.
    void received(const QVariantMap& columns)
    {
        // Table is a word of SQL and NS/EW holds a slash, so both names carry their quotes inside
        // the key. A test that overrides the table must use the same quoted key, or the column
        // would be named twice.
        QVariantMap row{{QStringLiteral("Section"), 1}, {QStringLiteral("\"Table\""), 1},
                        {QStringLiteral("Round"), 1},   {QStringLiteral("Board"), 1},
                        {QStringLiteral("PairNS"), 1},  {QStringLiteral("PairEW"), 2}};
        for (auto it = columns.begin(); it != columns.end(); ++it)
            row.insert(it.key(), it.value());
        QStringList names;
        QStringList values;
        // Names and values are gathered in one pass, so they stay in step. Texts are quoted
        // through SQLString, numbers go in bare and a null variant becomes NULL.
        for (auto it = row.begin(); it != row.end(); ++it) {
            names << it.key();
            if (it.value().isNull())
                values << QStringLiteral("NULL");
            else if (it.value().typeId() == QMetaType::QString)
                values << cDatabase::SQLString(it.value().toString());
            else
                values << it.value().toString();
        }
        // Both lists go into one arg call, so a percent sign followed by a digit inside a value is
        // not taken for a place marker.
        Exec(eventPath(), {QStringLiteral("INSERT INTO ReceivedData (%1) VALUES (%2)")
                               .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")))});
    }
    // A RoundData row of section 1.
    void roundRow(int table, int round, int ns, int ew, int low, int high, const QString& custom = QString(),
                  int section = 1)
    {
        // The second marker is used twice, so the box number equals the table number. custom goes
        // in last, so no later arg call scans its text.
        Exec(eventPath(), {QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair, LowBoard, "
                                          "HighBoard, CustomBoards, BoxNo, South, West) "
                                          "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %2, 0, 0)")
                               .arg(section)
                               .arg(table)
                               .arg(round)
                               .arg(ns)
                               .arg(ew)
                               .arg(low)
                               .arg(high)
                               .arg(custom.isNull() ? QStringLiteral("NULL") : cDatabase::SQLString(custom))});
    }
    // Ordered by ID, so expected lists follow the order in which rows were added. A row that was
    // replaced under a new ID comes last.
    QList<QVariantList> rows(const QString& columns, const QString& where = QStringLiteral("1"))
    {
        return Rows(eventPath(),
                    QStringLiteral("SELECT %1 FROM ReceivedData WHERE %2 ORDER BY ID").arg(columns, where));
    }
    // Processed1 is 0 while the poll has yet to read a row and -1 once it has been marked.
    QStringList unreadMarks() { return column(QStringLiteral("Processed1")); }
    // One tick of the program's poll: the unread results in ID order, then marked read
    // with the rows passed over.
    QList<ResultData> poll()
    {
        QList<qint64> marks;
        const QList<ResultData> results = object->UnreadResults(marks);
        // UnreadResults has already put the IDs of rows it could not turn into results into marks.
        // Adding the decoded ones lets one call mark both kinds; without the first kind, those
        // rows would come up again at every tick.
        for (const ResultData& r : results)
            marks << r.RowID();
        object->MarkResultsRead(marks);
        return results;
    }
    // The one result a tick takes in; fails the test when it takes in more.
    std::optional<ResultData> pollOne()
    {
        // Several results fail the test but do not stop it. None gives an empty optional, so
        // callers assert has_value before they use it.
        const QList<ResultData> results = poll();
        EXPECT_LE(results.size(), 1);
        return results.isEmpty() ? std::nullopt : std::optional<ResultData>(results.front());
    }
    // A NULL comes out as the word null, which keeps it apart from an empty text. The name may
    // also be an SQL expression, as where round, table and contract are joined.
    QStringList column(const QString& name)
    {
        QStringList values;
        for (const QVariantList& row : rows(name))
            values << (row.front().isNull() ? QStringLiteral("null") : row.front().toString());
        return values;
    }
    // The error a call raises; fails the test when it raises none.
    template <typename Fn>
    Error raised(Fn fn)
    {
        // Only Error is caught. When nothing is raised the test is marked failed and an empty
        // Error is returned, so the caller's own comparison can still run.
        try {
            fn();
        } catch (const Error& e) {
            return e;
        }
        ADD_FAILURE() << "no error raised";
        return Error(0, QString(), QString());
    }

    std::unique_ptr<Tabulink> object;
};

// ---------------------------------------------------------------- decoding

TEST_F(ResultsTest, TheTerminalsTextsDecodeIntoOneResultText)
{
    // A null pointer stands for an SQL NULL in the column. award is what AwardString gives, and
    // isAwarded must be true just when that text is not empty.
    struct Case {
        const char* contract;
        const char* seat;
        const char* result;
        const char* remarks;
        const char* expected;
        const char* award;
    };
    // Spaces go and letters are made capital, a double becomes one star and a redouble two: 4 s x
    // by n with -1 gives 4S*N-1. A pass drops everything else. Where the contract says nothing the
    // remark decides: 40%-60% is the award A-/A+, while 30%-70% has no letters and stays in
    // percentages.
    const Case cases[] = {
        {"4 s x", " n", "-1", nullptr, "4S*N-1", ""},
        {"3NTXX", "S", "+1", nullptr, "3NT**S+1", ""},
        {"4S", "N", "=", "", "4SN=", ""},
        {"pass", nullptr, nullptr, nullptr, "P", ""},
        {nullptr, nullptr, nullptr, "not played", "N", ""},
        {"", nullptr, nullptr, "Not Played", "N", ""},
        {"", "N", "", "Arbitral score", "A", ""},
        {"", nullptr, nullptr, "40%-60%", "", "A-/A+"},
        {"", nullptr, nullptr, "30%-70%", "", "30%/70%"},
        {"TD", "N", "", nullptr, "TDN", ""},
    };
    for (const Case& c : cases) {
        QVariantMap row;
        row.insert(QStringLiteral("Contract"), c.contract ? QVariant(QString::fromLatin1(c.contract)) : QVariant());
        row.insert(QStringLiteral("\"NS/EW\""), c.seat ? QVariant(QString::fromLatin1(c.seat)) : QVariant());
        row.insert(QStringLiteral("Result"), c.result ? QVariant(QString::fromLatin1(c.result)) : QVariant());
        row.insert(QStringLiteral("Remarks"), c.remarks ? QVariant(QString::fromLatin1(c.remarks)) : QVariant());
        received(row);
        // The rows all name the same board, but each earlier one was marked by its own poll, so
        // only this case's row is unread.
        const std::optional<ResultData> r = pollOne();
        ASSERT_TRUE(r.has_value()) << c.expected;
        EXPECT_EQ(r->Result(), QString::fromLatin1(c.expected)) << c.expected;
        EXPECT_EQ(r->AwardString(), QString::fromLatin1(c.award)) << c.expected;
        EXPECT_EQ(r->isAwarded(), *c.award != 0) << c.expected;
    }
}

TEST_F(ResultsTest, NotPlayedWithMoreWordsOrNothingAtAllIsNoResult)
{
    // The remark counts only when Not played is all it says; further words leave the row without a
    // result.
    received({{QStringLiteral("Remarks"), QStringLiteral("Not played today")}});
    received({{QStringLiteral("Contract"), QStringLiteral("")}, {QStringLiteral("Remarks"), QStringLiteral("")}});
    EXPECT_TRUE(poll().isEmpty());
    // Both rows are marked although they gave no result, so the next poll does not meet them
    // again.
    EXPECT_EQ(unreadMarks(), (QStringList{QStringLiteral("-1"), QStringLiteral("-1")}));
}

TEST_F(ResultsTest, ADecodedResultCarriesItsSessionRoundBoxAndPlayers)
{
    // With seven rounds in session 1, running round 9 is round 2 of session 2.
    sessionRows({{1, 7}, {2, 6}});
    Exec(eventPath(), {QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair, LowBoard, "
                                      "HighBoard, BoxNo, South, West) VALUES (1, 3, 9, 5, 6, 1, 2, 4, 11, 12)")});
    received({{QStringLiteral("\"Table\""), 3},
              {QStringLiteral("Round"), 9},
              {QStringLiteral("Board"), 2},
              {QStringLiteral("PairNS"), 5},
              {QStringLiteral("PairEW"), 6},
              {QStringLiteral("Contract"), "1C"},
              {QStringLiteral("\"NS/EW\""), "W"},
              {QStringLiteral("Result"), "="},
              {QStringLiteral("LeadCard"), "SA"},
              {QStringLiteral("Erased"), -1}});
    const std::optional<ResultData> r = pollOne();
    ASSERT_TRUE(r.has_value());
    // Session and round are worked out from the running round, while box, South and West come from
    // the RoundData row for the same table and round; the result row written here does not set
    // them.
    EXPECT_EQ(r->Session(), 2);
    EXPECT_EQ(r->Round(), 2);
    EXPECT_EQ(r->TableNo(), 3);
    EXPECT_EQ(r->BoardNo(), 2);
    EXPECT_EQ(r->NS(), 5);
    EXPECT_EQ(r->EW(), 6);
    EXPECT_EQ(r->BoxNo(), 4);
    EXPECT_EQ(r->South(), 11);
    EXPECT_EQ(r->West(), 12);
    EXPECT_EQ(r->LeadCard(), QStringLiteral("SA"));
    // An erased row is still delivered by the poll, with its flag set, so the program can learn of
    // the deletion.
    EXPECT_TRUE(r->IsDeleted());
}

// ---------------------------------------------------------------- reading

TEST_F(ResultsTest, WithNothingUnreadThePollChangesNothing)
{
    received({{QStringLiteral("Contract"), "4S"}, {QStringLiteral("Processed1"), -1}});
    // The whole file is compared, so with nothing to mark the poll must not write at all, not even
    // a change that leaves the rows the same.
    const QByteArray before = FileBytes(eventPath());
    EXPECT_TRUE(poll().isEmpty());
    EXPECT_EQ(FileBytes(eventPath()), before);
}

TEST_F(ResultsTest, ARowThatCannotBeDecodedIsMarkedTracedOnceAndPassedOver)
{
    received({{QStringLiteral("Contract"), "1S"}, {QStringLiteral("\"NS/EW\""), "N"}, {QStringLiteral("Result"), "="}});
    // Board is NULL, so this row, which gets ID 2, cannot become a result. It must not keep the
    // rows after it from being read.
    received({{QStringLiteral("Contract"), "2S"}, {QStringLiteral("Board"), QVariant()}});
    received({{QStringLiteral("Contract"), "3S"}, {QStringLiteral("\"NS/EW\""), "N"}, {QStringLiteral("Result"), "="}});
    // An ID beyond 32 bits, as another program may write it: marked all the same, so
    // the poll does not read it again forever.
    received({{QStringLiteral("ID"), QVariant(qint64(1) << 40)},
              {QStringLiteral("Contract"), "4S"},
              {QStringLiteral("\"NS/EW\""), "N"},
              {QStringLiteral("Result"), "="}});
    QStringList results;
    for (const ResultData& r : poll())
        results << r.Result();
    EXPECT_EQ(results, (QStringList{QStringLiteral("1SN="), QStringLiteral("3SN=")}));
    EXPECT_EQ(unreadMarks(), QStringList(4, QStringLiteral("-1")));
    // A second poll finds nothing, and the trace checked below still holds one line for row 2
    // after both polls.
    EXPECT_TRUE(poll().isEmpty());
    EXPECT_EQ(traceLines().filter(QStringLiteral("Received result 2 has no Board")).size(), 1)
        << traceLines().join(u'\n').toStdString();
}

TEST_F(ResultsTest, EachTickReadsTheRowsAsOtherProgramsLeftThemInOrder)
{
    for (int board = 1; board <= 4; ++board)
        received({{QStringLiteral("Board"), board},
                  {QStringLiteral("Contract"), QStringLiteral("%1S").arg(board)},
                  {QStringLiteral("\"NS/EW\""), "N"},
                  {QStringLiteral("Result"), "="}});
    // Polls and marks, so each call lists only what has become unread since the last one.
    const auto boards = [&] {
        QList<qint32> read;
        for (const ResultData& r : poll())
            read << r.BoardNo();
        return read;
    };
    // Read but not yet marked: another program removes one row, reads another and
    // adds a fifth before the marks are written.
    QList<qint64> passedOver;
    // The limit of 1 reads board 1 alone and leaves boards 2 to 4 for later.
    const QList<ResultData> first = object->UnreadResults(passedOver, 1);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first.front().BoardNo(), 1);
    Exec(eventPath(), {QStringLiteral("DELETE FROM ReceivedData WHERE Board = 2"),
                       QStringLiteral("UPDATE ReceivedData SET Processed1 = 1 WHERE Board = 3")});
    received({{QStringLiteral("Board"), 5}, {QStringLiteral("Contract"), "5S"}});
    // Marks go to the given ID only. Board 5, added between the read and the mark, stays unread,
    // board 2 is gone and board 3 was marked by the other program, so the next poll gives 4 and 5.
    object->MarkResultsRead({first.front().RowID()});
    EXPECT_EQ(boards(), (QList<qint32>{4, 5}));
    EXPECT_TRUE(boards().isEmpty());
    object->ReprocessAll();
    // ReprocessAll makes every remaining row unread. Writing board 1 again then replaces its row
    // with one that has a new ID, so it moves from the front to the end: 3, 4, 5, 1.
    object->SetResult(1, 1, 1, 1, 1, 2, 1, QStringLiteral("N"), QStringLiteral("7S"), QStringLiteral("="), {});
    EXPECT_EQ(boards(), (QList<qint32>{3, 4, 5, 1}));
}

TEST_F(ResultsTest, BoardResultsAndFindResultLeaveTheReadMarks)
{
    received({{QStringLiteral("Contract"), "4S"}, {QStringLiteral("\"NS/EW\""), "N"}, {QStringLiteral("Result"), "="}});
    received({{QStringLiteral("Contract"), "4H"},
              {QStringLiteral("\"NS/EW\""), "N"},
              {QStringLiteral("Result"), "="},
              {QStringLiteral("PairNS"), 3},
              {QStringLiteral("PairEW"), 4},
              {QStringLiteral("Erased"), -1}});
    received({{QStringLiteral("Contract"), "4D"}, {QStringLiteral("Board"), 2}});

    // GetBoardResults includes erased rows, unlike FindResult below. The third and fourth
    // arguments narrow it to a North-South or East-West pair, and 0 for a pair means any.
    const QList<ResultData> board = object->GetBoardResults(1, 1);
    ASSERT_EQ(board.size(), 2);
    EXPECT_EQ(board[0].Result(), QStringLiteral("4SN="));
    EXPECT_TRUE(board[1].IsDeleted());
    EXPECT_EQ(object->GetBoardResults(1, 1, 1).size(), 1);
    EXPECT_EQ(object->GetBoardResults(1, 1, 0, 4).size(), 1);

    ASSERT_TRUE(object->FindResult(1, 1, 1, 1, 2).has_value());
    EXPECT_FALSE(object->FindResult(1, 1, 1, 3, 4).has_value()) << "erased";
    EXPECT_EQ(unreadMarks(), (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    // None of the reads above touched the poll's marks, so all three rows are still there for it,
    // the erased one included.
    EXPECT_EQ(poll().size(), 3);
}

TEST_F(ResultsTest, TheSecondReaderAndReprocessingKeepTheirOwnMarks)
{
    received({{QStringLiteral("Contract"), "4S"}, {QStringLiteral("\"NS/EW\""), "N"}, {QStringLiteral("Result"), "="}});
    Exec(eventPath(), {QStringLiteral("INSERT INTO PlayerNumbers (Section, \"Table\", Direction, Number, Processed) "
                                      "VALUES (1, 1, 'N', '77', 1)")});
    // ResultsReceived keeps a mark of its own: its second call is empty, yet Processed1 is still 0
    // and the poll gets the same row afterwards.
    EXPECT_EQ(object->ResultsReceived().size(), 1);
    EXPECT_TRUE(object->ResultsReceived().isEmpty());
    EXPECT_EQ(unreadMarks(), QStringList{QStringLiteral("0")});
    ASSERT_EQ(poll().size(), 1);
    EXPECT_TRUE(poll().isEmpty());

    // Besides the poll's marks this clears Processed on the player numbers, so those are taken in
    // again too.
    object->ReprocessAll();
    EXPECT_EQ(poll().size(), 1);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT Processed FROM PlayerNumbers")).toInt(), 0);
    // Resets the mark that ResultsReceived goes by, so its row comes up once more.
    object->setAllResultsUnprocessed();
    EXPECT_EQ(object->ResultsReceived().size(), 1);
}

TEST_F(ResultsTest, RowsAnotherProgramNumberedZeroOrBelowAreReadAndMarkedOnce)
{
    // The ID only tells the rows apart: 0 and below serve as well as any other.
    for (const int id : {0, -3, 7})
        received({{QStringLiteral("ID"), id},
                  {QStringLiteral("Board"), id == 7 ? 1 : 2 - id},
                  {QStringLiteral("Contract"), "4S"},
                  {QStringLiteral("\"NS/EW\""), "N"},
                  {QStringLiteral("Result"), "="}});
    QList<qint64> passedOver;
    QList<qint64> ids;
    for (const ResultData& row : object->UnreadResults(passedOver))
        ids << row.RowID();
    // Rows were written as 0, -3, 7 and come back in ID order. A read that began above 0 would
    // leave out the first two.
    EXPECT_EQ(ids, (QList<qint64>{-3, 0, 7}));
    EXPECT_TRUE(passedOver.isEmpty());
    object->MarkResultsRead(ids);
    EXPECT_TRUE(object->UnreadResults(passedOver).isEmpty());
    EXPECT_EQ(unreadMarks(), (QStringList{QStringLiteral("-1"), QStringLiteral("-1"), QStringLiteral("-1")}));

    ids.clear();
    // The second reader must take the same IDs and mark them, or its next call would not be empty.
    for (const ResultData& row : object->ResultsReceived())
        ids << row.RowID();
    EXPECT_EQ(ids, (QList<qint64>{-3, 0, 7}));
    EXPECT_TRUE(object->ResultsReceived().isEmpty());
}

TEST_F(ResultsTest, ThePollsReadPassesOverARowNumberedBeyond32BitsByItsWholeID)
{
    // The row beyond 32 bits cannot be decoded: passed over by its whole ID, it is
    // marked with the rest instead of being read and traced again at every tick.
    const qint64 beyond = (qint64(1) << 32) + 5;
    for (const qint64 id : {qint64(5), beyond})
        received({{QStringLiteral("ID"), id},
                  {QStringLiteral("Contract"), "4S"},
                  {QStringLiteral("\"NS/EW\""), "N"},
                  {QStringLiteral("Result"), "="}});
    QList<qint64> marks;
    const QList<ResultData> rows = object->UnreadResults(marks);
    ASSERT_EQ(rows.size(), 1);
    // Only the row passed over is in marks at this point; the decoded one is left to the caller,
    // who adds it before marking.
    EXPECT_EQ(marks, QList<qint64>{beyond});
    marks << rows.front().RowID();
    object->MarkResultsRead(marks);
    EXPECT_EQ(unreadMarks(), QStringList(2, QStringLiteral("-1")));
    marks.clear();
    EXPECT_TRUE(object->UnreadResults(marks).isEmpty());
    EXPECT_TRUE(marks.isEmpty());
}

TEST_F(ResultsTest, AllBoardsJoinsTheMovementRanges)
{
    // Without movement rows the list is empty. The ranges 1 to 3 and 2 to 5 overlap, and boards 2
    // and 3 must appear once.
    EXPECT_EQ(object->GetAllBoards(), QString());
    roundRow(1, 1, 1, 2, 1, 3);
    roundRow(2, 1, 3, 4, 2, 5);
    EXPECT_EQ(object->GetAllBoards(), QStringLiteral("1&2&3&4&5"));
}

TEST_F(ResultsTest, ARoundZeroResultTakesItsRoundFromTheMovement)
{
    sessionRows({{1, 3}, {2, 3}});
    roundRow(1, 4, 7, 8, 1, 2);
    roundRow(1, 5, 9, 10, 3, 4);
    received({{QStringLiteral("Round"), 0},
              {QStringLiteral("Board"), 3},
              {QStringLiteral("Contract"), "2C"},
              {QStringLiteral("\"NS/EW\""), "E"},
              {QStringLiteral("Result"), "-1"}});
    // The row holds round 0 and the default pairs 1 and 2, so what is checked below cannot come
    // from the row itself.
    std::optional<ResultData> r = pollOne();
    ASSERT_TRUE(r.has_value());
    // Board 3 lies in the range 3 to 4 that table 1 plays in running round 5. That row supplies
    // pairs 9 and 10, and 5 - 3 gives round 2 of session 2. The contract text stays as it was. The
    // round is then no longer zero, so a second call raises.
    r->FixDirectReadBug(object->Database(), nullptr);
    EXPECT_EQ(r->Session(), 2);
    EXPECT_EQ(r->Round(), 2);
    EXPECT_EQ(r->NS(), 9);
    EXPECT_EQ(r->EW(), 10);
    EXPECT_EQ(r->Result(), QStringLiteral("2CE-1"));
    EXPECT_EQ(raised([&] { r->FixDirectReadBug(object->Database(), nullptr); }).description(),
              QStringLiteral("Round number is not zero"));
}

// ---------------------------------------------------------------- writing

TEST_F(ResultsTest, TheContractTextSelectsTheKindOfRow)
{
    struct Case {
        const char* contract;
        QVariantList expected;  // Contract, Declarer, NS/EW, Remarks, Erased, custom_bs_score
    };
    // Pass, TD, not played and erased rows are written with the North-South pair 5 as declarer and
    // seat N, whatever the call passes. An award leaves contract, declarer and seat NULL and puts
    // percentages in Remarks, with a bare A worth 50%. Other texts keep the declarer and seat
    // given. Texts that are no scorable contract, such as NT or X4S, score 0.
    const Case cases[] = {
        {"p", {"PASS", 5, "N", "", 0, QVariant()}},
        {"W", {"TD", 5, "N", "", 0, QVariant()}},
        {"X", {"", 5, "N", "Not played", 0, QVariant()}},
        {"E", {"E", 5, "N", "", -1, QVariant()}},
        {"AA+/A-", {QVariant(), QVariant(), QVariant(), "60%-40%", 0, QVariant()}},
        {"A60%/a", {QVariant(), QVariant(), QVariant(), "60%-50%", 0, QVariant()}},
        {"4S", {"4S", 6, "E", "", 0, -620}},  // board 7: both vulnerable
        {"", {"", 6, "E", "", 0, 0}},
        // The kinds are whole words: a contract is never read by its first letter.
        {" Pass ", {"PASS", 5, "N", "", 0, QVariant()}},
        {"n", {"", 5, "N", "Not played", 0, QVariant()}},
        {"NT", {"NT", 6, "E", "", 0, 0}},
        {"X4S", {"X4S", 6, "E", "", 0, 0}},
        {"P4S", {"P4S", 6, "E", "", 0, 0}},
        {"T4S", {"T4S", 6, "E", "", 0, 0}},
    };
    // Each case gets the next board, so 4S falls on board 7 and its score of -620 depends on that
    // board's vulnerability. A case put in before it would move it to another board and change the
    // score.
    qint16 board = 1;
    for (const Case& c : cases) {
        object->SetResult(1, 1, 3, board, 5, 6, 6, QStringLiteral("E"), QString::fromLatin1(c.contract),
                          QStringLiteral("="), QStringLiteral("  "));
        const QList<QVariantList> written =
            rows(QStringLiteral("Contract, Declarer, \"NS/EW\", Remarks, Erased, custom_bs_score"),
                 QStringLiteral("Board = %1").arg(board));
        ASSERT_EQ(written.size(), 1) << c.contract;
        for (int i = 0; i < c.expected.size(); ++i) {
            const QVariant& want = c.expected[i];
            const QVariant& got = written[0][i];
            // Nullness is compared first, because a NULL and an empty text both turn into an empty
            // string and would look equal below.
            EXPECT_EQ(got.isNull(), want.isNull()) << c.contract << " column " << i;
            if (!want.isNull())
                EXPECT_EQ(got.toString(), want.toString()) << c.contract << " column " << i;
        }
        ++board;
    }
    const qsizetype written = std::size(cases);
    EXPECT_EQ(column(QStringLiteral("LeadCard")).filter(QStringLiteral("null")).size(), written)
        << "a blank lead is not written";
    // Every kind of row carries the mark of having been written from outside the terminals.
    EXPECT_EQ(column(QStringLiteral("ExternalUpdate")), QStringList(written, QStringLiteral("-1")));
}

// An award is written only as a percentage each way, the remark the terminals and the
// reader of the row take; anything else raises and writes nothing.
TEST_F(ResultsTest, AnAwardWithoutAPercentageEachWayRaisesAndWritesNothing)
{
    // An ordinary result for the same round, table and board. The bad awards must raise before
    // they disturb it, which the last check shows.
    object->SetResult(1, 1, 3, 5, 5, 6, 5, QStringLiteral("N"), QStringLiteral("4S"), QStringLiteral("="), {});
    const struct {
        const char* contract;
        const char* message;
    } cases[] = {
        {"AA", "Illegal director award A"},
        {"AXYZ/A", "Illegal director award XYZ/A"},
        {"A130%/A", "Illegal director award 130%/A"},
        {"A6O%/4O%", "Illegal director award 6O%/4O%"},
    };
    for (const auto& k : cases) {
        const Error e = raised([&] {
            object->SetResult(1, 1, 3, 5, 5, 6, 5, QString(), QString::fromLatin1(k.contract), QString(), QString());
        });
        EXPECT_EQ(e.description(), QString::fromLatin1(k.message));
    }
    EXPECT_EQ(column(QStringLiteral("Contract")), QStringList{QStringLiteral("4S")});
}

TEST_F(ResultsTest, WrittenRowsAreStampedAndMarkedByTheirWriter)
{
    object->SetResult(1, 1, 1, 1, 1, 2, 1, QStringLiteral("N"), QStringLiteral("1NT"), QStringLiteral("="), "HK");
    // This writer marks the row as read in Processed, Processed1 and Processed3, so the poll at
    // the end passes it by and gives boards 1 and 3 only.
    object->SetProcessedResult(1, 1, 1, 2, 1, 2, 1, QStringLiteral("N"), QStringLiteral("1NT"), QStringLiteral("="),
                               {});
    // Changes how later rows are stamped. In the normal mode DateLog holds the day at midnight and
    // TimeLog the time on a fixed base day; in this mode both columns hold the full date and time.
    object->SetBridgepadCompatibilityMode(true);
    object->SetResult(1, 1, 1, 3, 1, 2, 1, QStringLiteral("N"), QStringLiteral("1NT"), QStringLiteral("="), {});
    const QList<QVariantList> written =
        rows(QStringLiteral("DateLog, TimeLog, Processed, Processed1, Processed3, LeadCard"));
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[0][0].toString(), QStringLiteral("2014-03-05 00:00:00"));
    EXPECT_EQ(written[0][1].toString(), QStringLiteral("1899-12-30 18:07:09"));
    EXPECT_EQ(written[0][5].toString(), QStringLiteral("HK"));
    EXPECT_EQ(written[0][3].toInt(), 0);
    EXPECT_EQ(written[1][2].toInt(), -1);
    EXPECT_EQ(written[1][3].toInt(), -1);
    EXPECT_EQ(written[1][4].toInt(), -1);
    EXPECT_EQ(written[2][0].toString(), QStringLiteral("2014-03-05 18:07:09"));
    EXPECT_EQ(written[2][1].toString(), QStringLiteral("2014-03-05 18:07:09"));

    // The unread ones come back through the poll, the processed one does not.
    QStringList polled;
    for (const ResultData& r : poll())
        polled << QString::number(r.BoardNo());
    EXPECT_EQ(polled, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
}

TEST_F(ResultsTest, WritingABoardAgainReplacesItOnlyWithinTheRoundsSession)
{
    sessionRows({{1, 7}, {2, 6}});
    // The arguments begin with section, running round, table and board. Round 2 is in session 1,
    // rounds 8 and 9 are in session 2.
    object->SetResult(1, 2, 3, 5, 1, 2, 1, QStringLiteral("N"), QStringLiteral("1S"), QStringLiteral("="), {});
    object->SetResult(1, 8, 3, 5, 1, 2, 1, QStringLiteral("N"), QStringLiteral("2S"), QStringLiteral("="), {});
    // Same table, board and session as the round 8 row, so it replaces that one although the round
    // differs. The round 2 row stays because it belongs to session 1, and the next call adds a row
    // because its table is another.
    object->SetResult(1, 9, 3, 5, 1, 2, 1, QStringLiteral("N"), QStringLiteral("3S"), QStringLiteral("="), {});
    object->SetResult(1, 9, 4, 5, 1, 2, 1, QStringLiteral("N"), QStringLiteral("4S"), QStringLiteral("="), {});
    EXPECT_EQ(column(QStringLiteral("Round || ':' || \"Table\" || ':' || Contract")),
              (QStringList{QStringLiteral("2:3:1S"), QStringLiteral("9:3:3S"), QStringLiteral("9:4:4S")}));

    // Takes session and round apart: session 2, round 1 is running round 7 + 1 = 8. It replaces
    // the row of round 9 at table 4, and its new row comes last in ID order.
    object->SetResultEx(1, 2, 1, 4, 5, 1, 2, 1, QStringLiteral("N"), QStringLiteral("5S"), QStringLiteral("="), {});
    EXPECT_EQ(column(QStringLiteral("Round || ':' || \"Table\" || ':' || Contract")),
              (QStringList{QStringLiteral("2:3:1S"), QStringLiteral("9:3:3S"), QStringLiteral("8:4:5S")}));
}

TEST_F(ResultsTest, TheGeneralWriterAddsOrUpdatesByPairs)
{
    object->WriteResultToDatabase(1, 2, 3, 4, 5, 6, QStringLiteral("3NT"), 5, QStringLiteral("S"), QStringLiteral("+1"),
                                  QStringLiteral("D2"), false, true);
    // The East-West pair changes from 6 to 7, yet the first row is updated and no second one is
    // added. The null lead leaves D2 in place, and the last argument, now false, makes the row
    // unread again.
    object->WriteResultToDatabase(1, 2, 3, 4, 5, 7, QStringLiteral("3NT"), 5, QStringLiteral("S"), QStringLiteral("="),
                                  QString(), true, false);
    const QList<QVariantList> written =
        rows(QStringLiteral("PairNS, PairEW, Result, LeadCard, Erased, Processed1, ExternalUpdate"));
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0], (QVariantList{5, 7, QStringLiteral("="), QStringLiteral("D2"), -1, 0, -1}));
}

TEST_F(ResultsTest, SampleResultsFollowTheNorthSouthPair)
{
    object->WriteSampleResult(1, 1, 1, 1, 7, 1);
    object->WriteSampleResult(1, 2, 1, 1, 8, 2);
    object->WriteSampleResult(1, 3, 1, 1, 9, 3);
    // The three sample rows cover one down, just made and one over. They are left unread, so the
    // poll delivers them, each as 3NT by North.
    EXPECT_EQ(column(QStringLiteral("Result")),
              (QStringList{QStringLiteral("-1"), QStringLiteral("="), QStringLiteral("+1")}));
    QStringList polled;
    for (const ResultData& r : poll())
        polled << r.Result();
    EXPECT_EQ(polled, (QStringList{QStringLiteral("3NTN-1"), QStringLiteral("3NTN="), QStringLiteral("3NTN+1")}));
}

TEST_F(ResultsTest, WrittenRowsReadBackAsThePollSeesThem)
{
    // Each kind is written and then read through the poll, so the two sides must agree on what the
    // stored row means.
    object->SetResult(1, 1, 1, 1, 1, 2, 1, QString(), QStringLiteral("P"), QString(), {});
    object->SetResult(1, 1, 1, 2, 1, 2, 1, QString(), QStringLiteral("N"), QString(), {});
    object->SetResult(1, 1, 1, 3, 1, 2, 1, QString(), QStringLiteral("AA+/A-"), QString(), {});
    object->SetResult(1, 1, 1, 4, 1, 2, 1, QString(), QStringLiteral("T"), QString(), {});
    object->SetResult(1, 1, 1, 5, 1, 2, 1, QString(), QStringLiteral("NT"), QString(), {});
    object->SetResult(1, 1, 1, 6, 1, 2, 1, QString(), QStringLiteral("X4S"), QString(), {});
    object->SetResult(1, 1, 1, 7, 1, 2, 1, QString(), QStringLiteral("A30%/70%"), QString(), {});
    QStringList polled;
    for (const ResultData& r : poll())
        polled << r.Result() + u'|' + r.AwardString();
    // Some texts come back in another form: T is stored as TD with seat N and reads TDN, and X in
    // X4S turns into the doubling star. A+/A- is stored as 60%-40% and gets its letters back,
    // while 30%/70% stays in percentages.
    EXPECT_EQ(polled,
              (QStringList{QStringLiteral("P|"), QStringLiteral("N|"), QStringLiteral("|A+/A-"), QStringLiteral("TDN|"),
                           QStringLiteral("NT|"), QStringLiteral("*4S|"), QStringLiteral("|30%/70%")}));
}

// ---------------------------------------------------------------- contract score

TEST(ContractScoreTest, ScoresFromNorthSouthsView)
{
    struct Case {
        qint16 board;
        const char* seat;
        const char* contract;
        const char* result;
        qint16 score;
    };
    // Scores are from North-South's side, so 3NT with an overtrick by East is 100 + 30 + 300 = 430
    // with the sign turned. Three down doubled and not vulnerable is 100 + 200 + 200 = 500. Board
    // 17 has the vulnerability of board 1. A seat, contract, result or board that cannot be scored
    // gives 0.
    const Case cases[] = {
        {1, "N", "4S", "=", 420},          {2, "N", "4S", "=", 620},     {1, "E", "3NT", "+1", -430},
        {3, "E", "3NT", "+1", -630},       {2, "S", "1NTX", "=", 180},   {1, "W", "3CX", "-3", 500},
        {1, "W", "3C", "-3", 150},         {4, "N", "6HXX", "-1", -400}, {1, "N", "7NT", "=", 1520},
        {17, "N", "4S", "=", 420},         {1, "X", "4S", "=", 0},       {1, "", "4S", "=", 0},
        {1, "N", "PASS", "", 0},           {1, "N", "4S", "", 0},        {0, "N", "4S", "=", 0},
        {1, " s ", " 4 s ", " + 1 ", 450}, {1, "N", "4SXX", "=", 880},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tabulink::ContractScore(c.board, QString::fromLatin1(c.seat), QString::fromLatin1(c.contract),
                                          QString::fromLatin1(c.result)),
                  c.score)
            << c.board << ' ' << c.seat << ' ' << c.contract << ' ' << c.result;
}

// Checks two separate scorers against each other: cContract gets the tricks taken, ContractScore
// gets the texts as a row holds them. Vulnerability repeats after 16 boards, so these loops cover
// every case of contract, doubling, seat and tricks.
TEST(ContractScoreTest, AgreesWithTheScoringProgramOnEveryContract)
{
    const char* const strains[] = {"C", "D", "H", "S", "NT"};
    const char* const doublings[] = {"", "X", "XX"};
    const char* const seats[] = {"N", "E", "S", "W"};
    for (int board = 1; board <= 16; ++board) {
        for (int level = 1; level <= 7; ++level) {
            for (int strain = 0; strain < 5; ++strain) {
                for (int doubling = 0; doubling < 3; ++doubling) {
                    for (const char* seat : seats) {
                        for (int taken = 0; taken <= 13; ++taken) {
                            cContract contract;
                            contract.SetDetails(static_cast<qint16>(level), QString::fromLatin1(strains[strain]),
                                                doubling == 1, doubling == 2, QString::fromLatin1(seat),
                                                static_cast<qint16>(taken));
                            // An ASSERT leaves the test at the first failure, which keeps one
                            // mistake from being reported for thousands of combinations.
                            ASSERT_TRUE(contract.ParsedOK()) << contract.LastError().toStdString();
                            // A contract needs its level plus six tricks: at level 4, 13 taken is
                            // +3 and 0 taken is -10. The plus sign has to be added to the text,
                            // while a negative number brings its own.
                            const int difference = taken - (level + 6);
                            const QString result =
                                difference == 0
                                    ? QStringLiteral("=")
                                    : (difference > 0 ? QStringLiteral("+%1") : QStringLiteral("%1")).arg(difference);
                            const QString text = QString::number(level) + QString::fromLatin1(strains[strain])
                                                 + QString::fromLatin1(doublings[doubling]);
                            ASSERT_EQ(Tabulink::ContractScore(static_cast<qint16>(board), QString::fromLatin1(seat),
                                                              text, result),
                                      contract.ScoreToNS(board))
                                << board << ' ' << seat << ' ' << text.toStdString() << ' ' << result.toStdString();
                        }
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------- completeness

TEST_F(ResultsTest, CompletenessCountsTheMovementsExpectedResults)
{
    // Nothing expected counts as everything received, both with no sections and with a section
    // that has no movement rows.
    EXPECT_TRUE(object->AllResultsReceived()) << "no sections";
    object->CreateSection(1, 2);
    // Two rounds a session, so running rounds 1 and 2 are session 1, and 3 and 4 are session 2.
    sessionRows({{1, 2}, {2, 2}});
    EXPECT_TRUE(object->AllResultsReceived()) << "no movement rows";

    roundRow(1, 1, 1, 2, 1, 2);
    roundRow(2, 1, 3, 0, 3, 4);  // a sit-out expects nothing
    // Table 1 in running round 3, session 2. The list 7 and 9 counts in place of the range, so
    // pairs 1 and 2 owe four results in all: boards 1 and 2 in session 1, boards 7 and 9 in
    // session 2.
    roundRow(1, 3, 1, 2, 0, 0, QStringLiteral("7&9"));
    // Takes the round before the table, the reverse of roundRow.
    const auto write = [&](int round, int table, int board, int ns, int ew, const char* contract = "1S") {
        object->SetResult(1, static_cast<qint16>(round), static_cast<qint16>(table), static_cast<qint16>(board),
                          static_cast<qint16>(ns), static_cast<qint16>(ew), static_cast<qint16>(ns),
                          QStringLiteral("N"), QString::fromLatin1(contract), QStringLiteral("="), {});
    };
    write(1, 1, 1, 1, 2);
    write(2, 2, 2, 1, 2);  // another table and round of the same session counts
    write(3, 1, 7, 1, 2);
    write(3, 1, 8, 1, 2);  // not one of the custom boards
    EXPECT_FALSE(object->AllResultsReceivedForSection(1)) << "board 9 missing";
    write(1, 1, 9, 1, 2);       // session 1, not session 2
    write(3, 3, 9, 2, 1);       // pairs swapped
    write(4, 2, 9, 1, 2, "E");  // erased
    // None of the three rows for board 9 fills the gap: completeness asks for the right session,
    // the pairs the right way round and a row that is not erased.
    EXPECT_FALSE(object->AllResultsReceivedForSection(1));
    EXPECT_FALSE(object->AllResultsReceived());
    EXPECT_FALSE(object->ResultReceivedFor(1, 2, 4, 9)) << "erased";
    // Replaces the erased row with a real one. The movement has pairs 1 and 2 at table 1 in round
    // 3, but a result from table 2 in round 4 still completes the section.
    write(4, 2, 9, 1, 2);
    EXPECT_TRUE(object->AllResultsReceivedForSection(1));
    EXPECT_TRUE(object->AllResultsReceived());
    // ResultReceivedFor takes section, table, running round and board and needs all of them to
    // match, which makes it stricter than the completeness check, where table and round may differ
    // within the session.
    EXPECT_TRUE(object->ResultReceivedFor(1, 2, 4, 9));
    EXPECT_FALSE(object->ResultReceivedFor(1, 1, 4, 9)) << "another table";
    EXPECT_FALSE(object->ResultReceivedFor(1, 2, 3, 9)) << "another round";
}

TEST_F(ResultsTest, CompletenessOfABoardRangeWiderThanTheResultsIsDecidedWithoutListingIt)
{
    object->CreateSection(1, 2);
    sessionRows({{1, 2}});
    roundRow(1, 1, 1, 2, 1, 2);
    // The bounds 5 and 4 still mean two boards, so each pairing expects exactly two results.
    roundRow(2, 1, 3, 4, 5, 4);  // a range written high to low
    object->SetResult(1, 1, 1, 1, 1, 2, 1, QStringLiteral("N"), QStringLiteral("1S"), QStringLiteral("="), {});
    object->SetResult(1, 1, 1, 2, 1, 2, 1, QStringLiteral("N"), QStringLiteral("2S"), QStringLiteral("="), {});
    object->SetResult(1, 1, 2, 4, 3, 4, 3, QStringLiteral("N"), QStringLiteral("3S"), QStringLiteral("="), {});
    // Three of the four expected results are in. The range of pairs 3 and 4 is wider than their
    // single result, and that alone settles the answer.
    EXPECT_FALSE(object->AllResultsReceivedForSection(1)) << "board 5 missing";
    object->SetResult(1, 1, 2, 5, 3, 4, 3, QStringLiteral("N"), QStringLiteral("4S"), QStringLiteral("="), {});
    EXPECT_TRUE(object->AllResultsReceivedForSection(1)) << "ranges exactly as wide as the results";

    // Another program's row naming every 32-bit board: it cannot be complete, and the
    // answer comes at once rather than after billions of boards.
    Exec(eventPath(), {QStringLiteral("UPDATE RoundData SET LowBoard = -2147483648, HighBoard = 2147483647 "
                                      "WHERE \"Table\" = 2")});
    // The range now spans 4294967296 boards against the four results on file. A width held in 32
    // bits would come to 0 and make the round look complete.
    EXPECT_FALSE(object->AllResultsReceivedForSection(1));
    EXPECT_FALSE(object->AllResultsReceived());
}

}  // namespace
}  // namespace qm
