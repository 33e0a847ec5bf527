// Sections and their tables: creating, sizing, describing and removing them.
#include "platform/Error.h"
#include "tests/wirelessdb/WirelessFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qm {
namespace {

// Drives a Tabulink object through section operations and checks the outcome in two ways: through
// its own getters, and through SQL run by path against the same event database. The fixture's
// helpers count rows, list a section's tables and seats, seed dependent tables and flatten a
// section into comparable text. Tests usually create sections first, then call the method in
// question and read the tables back. Much of what is pinned down is what must stay as it was:
// other sections, results, existing tables, and a section's stored count.
class SectionsTest : public WirelessTest {
protected:
    // Runs before every test, so no test sees the object another one used.
    void SetUp() override { object = primed(eventPath()); }

    // The table name is pasted in because SQL can't bind an identifier, while the section is
    // bound. It fits tables with a Section column; the Section table itself is keyed by ID and
    // needs its own query.
    int count(const QString& table, int section)
    {
        return Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM %1 WHERE Section = ?").arg(table), {section})
            .toInt();
    }
    QList<QVariantList> tables(int section)
    {
        return Rows(eventPath(),
                    QStringLiteral("SELECT \"Table\", ComputerID, UpdateFromRound FROM Tables WHERE Section = ? "
                                   "ORDER BY \"Table\""),
                    {section});
    }
    // The seats of a table in the order they were written.
    QStringList seats(int section, int table)
    {
        // Ordering by rowid rather than by Direction is what lets a caller check the writing order
        // N, S, E, W; sorting by name would hide a change in it.
        QStringList directions;
        for (const QVariantList& row :
             Rows(eventPath(),
                  QStringLiteral(
                      "SELECT Direction FROM PlayerNumbers WHERE Section = ? AND \"Table\" = ? ORDER BY rowid"),
                  {section, table}))
            directions << row.front().toString();
        return directions;
    }
    // One row in each table tied to a section.
    void fillSection(int section)
    {
        // Section, Tables and PlayerNumbers are left out because CreateSection fills those. The
        // session is 1 for whatever section is passed, so filling three sections leaves three
        // ZelSession rows with the same Session.
        const QString s = QString::number(section);
        Exec(eventPath(),
             {QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round) VALUES (%1, 1, 1)").arg(s),
              QStringLiteral("INSERT INTO ReceivedData (Section, \"Table\", Round, Board) VALUES (%1, 1, 1, 1)").arg(s),
              QStringLiteral("INSERT INTO IntermediateData (Section, \"Table\", Round, Board) VALUES (%1, 1, 1, 1)")
                  .arg(s),
              QStringLiteral("INSERT INTO ZelMovementInfo (Section, Session) VALUES (%1, 1)").arg(s),
              QStringLiteral("INSERT INTO ZelMovementInstructions (Section, Session) VALUES (%1, 1)").arg(s),
              QStringLiteral("INSERT INTO ZelSession (Session, Section, NumberOfRounds) VALUES (1, %1, 7)").arg(s)});
    }
    // Flattens a section's rows in nine tables to one line per row, so that a single string
    // comparison before and after a call shows any change in value, row order or row count. A NULL
    // and an empty string both come out as empty text, so a change between those two would not
    // show.
    QString snapshot(int section)
    {
        QStringList parts;
        for (const char* table : {"Section", "Tables", "RoundData", "ReceivedData", "IntermediateData", "PlayerNumbers",
                                  "ZelMovementInfo", "ZelMovementInstructions", "ZelSession"}) {
            // The Section table holds the number in ID, the other eight in Section.
            const QString column =
                QLatin1String(table) == QLatin1String("Section") ? QStringLiteral("ID") : QStringLiteral("Section");
            for (const QVariantList& row :
                 Rows(eventPath(),
                      QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid").arg(QLatin1String(table), column),
                      {section})) {
                QStringList values;
                for (const QVariant& v : row)
                    values << v.toString();
                parts << QLatin1String(table) + u':' + values.join(u',');
            }
        }
        return parts.join(u'\n');
    }

    std::unique_ptr<Tabulink> object;
};

TEST_F(SectionsTest, NumberOfSectionsIsTheHighestPresent)
{
    EXPECT_EQ(object->NumberOfSections(), 0);
    object->CreateSection(1, 2);
    object->CreateSection(3, 2);
    // Sections 1 and 3 give 3, not 2: the highest number counts, gaps included.
    EXPECT_EQ(object->NumberOfSections(), 3);
    // Asking about a section that doesn't exist gives 0 or an empty string rather than an error.
    EXPECT_EQ(object->NumberOfTables(9), 0);
    EXPECT_EQ(object->SectionDescription(9), QString());
    EXPECT_EQ(object->Database().OpenCount(), 0);
}

TEST_F(SectionsTest, CreateSectionChecksTheNumberFirst)
{
    // 27 and 0 are the nearest values outside the valid range 1 to 26, one section per letter A to
    // Z.
    for (qint16 bad : {qint16(27), qint16(0), qint16(-1)}) {
        try {
            object->CreateSection(bad, 4);
            // Reached only when the call returns normally; without it a missing exception would
            // let the test pass.
            ADD_FAILURE() << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), -2147221504);
            EXPECT_EQ(e.source(), QStringLiteral("BridgeMate Interface"));
            EXPECT_EQ(e.description(), QStringLiteral("Illegal section number"));
        }
    }
    // Both tables still being empty shows that a refused number leaves no partial section behind.
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Section")).toInt(), 0);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Tables")).toInt(), 0);

    object->CreateSection(26, 2, QStringLiteral("Last"));
    object->CreateSection(1, 3);
    EXPECT_EQ(Rows(eventPath(), QStringLiteral("SELECT ID, Letter, Tables, Description, MissingPair FROM Section "
                                               "ORDER BY ID")),
              (QList<QVariantList>{{1, QStringLiteral("A"), 3, QString(), 0},
                                   {26, QStringLiteral("Z"), 2, QStringLiteral("Last"), 0}}));
    EXPECT_EQ(Tabulink::SectionLetter(2), QStringLiteral("B"));
}

TEST_F(SectionsTest, ResetNumberOfTablesOnlyAdds)
{
    object->CreateSection(1, 3);
    // The clock is set after CreateSection, so this time in TimeLog can come only from the rows
    // ResetNumberOfTables writes for tables 4 and 5.
    clock.setNow(QDateTime(QDate(2024, 6, 1), QTime(20, 15, 30)));
    object->ResetNumberOfTables(1, 5);
    EXPECT_EQ(tables(1), (QList<QVariantList>{{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}}));
    for (int t : {4, 5}) {
        EXPECT_EQ(seats(1, t), (QStringList{"N", "S", "E", "W"})) << t;
        EXPECT_EQ(
            Rows(eventPath(), QStringLiteral("SELECT DISTINCT TimeLog FROM PlayerNumbers WHERE \"Table\" = ?"), {t}),
            (QList<QVariantList>{{QStringLiteral("2024-06-01 20:15:30")}}));
    }
    // Five tables with four seats each.
    EXPECT_EQ(count(QStringLiteral("PlayerNumbers"), 1), 20);

    object->ResetNumberOfTables(1, 2);
    EXPECT_EQ(tables(1).size(), 5);
    EXPECT_EQ(count(QStringLiteral("PlayerNumbers"), 1), 20);
    EXPECT_EQ(object->NumberOfTables(1), 3);  // the section's own count is not touched here

    // The largest table number another program may write adds nothing and counts no
    // further than it.
    Exec(eventPath(), {QStringLiteral("UPDATE Tables SET \"Table\" = 2147483647 WHERE Section = 1 AND \"Table\" = 5")});
    // Five rows exist and six are asked for, yet nothing is added: numbering goes on from the
    // highest table number, not from the row count, and that is already the largest 32-bit value,
    // so adding one to it would overflow.
    object->ResetNumberOfTables(1, 6);
    EXPECT_EQ(tables(1).size(), 5);
    EXPECT_EQ(count(QStringLiteral("PlayerNumbers"), 1), 20);

    // A number below 1 counts as none: tables 1 and 2 are added, not every number from it.
    Exec(eventPath(), {QStringLiteral("DELETE FROM Tables WHERE Section = 1"),
                       QStringLiteral("DELETE FROM PlayerNumbers WHERE Section = 1"),
                       QStringLiteral("INSERT INTO Tables (Section, \"Table\") VALUES (1, -3)")});
    object->ResetNumberOfTables(1, 2);
    // The row for table -3 stays, and 1 and 2 join it. Counting up from -3 would have added -2,
    // -1, 0, 1 and 2, giving six rows. Only the two new tables get seats, hence 8 below.
    EXPECT_EQ(tables(1).size(), 3);
    EXPECT_EQ(count(QStringLiteral("PlayerNumbers"), 1), 8);
}

TEST_F(SectionsTest, SetMinimumTableCountNeverLowers)
{
    object->CreateSection(1, 3, QStringLiteral("Heat"));
    object->SetMinimumTableCount(1, 2);
    EXPECT_EQ(object->NumberOfTables(1), 3);
    EXPECT_EQ(tables(1).size(), 3);
    object->SetMinimumTableCount(1, 4);
    // Unlike ResetNumberOfTables, this raises the section's stored count along with the table
    // rows, so both are checked.
    EXPECT_EQ(object->NumberOfTables(1), 4);
    EXPECT_EQ(tables(1).size(), 4);
    EXPECT_EQ(seats(1, 4), (QStringList{"N", "S", "E", "W"}));
    EXPECT_EQ(object->SectionDescription(1), QStringLiteral("Heat"));

    object->SetMinimumTableCount(2, 2);  // a missing section is created
    EXPECT_EQ(object->NumberOfTables(2), 2);
    EXPECT_EQ(object->SectionDescription(2), QString());
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT Letter FROM Section WHERE ID = 2")).toString(),
              QStringLiteral("B"));
}

TEST_F(SectionsTest, CreatingAgainRebuildsTablesAndKeepsResults)
{
    object->CreateSection(1, 3);
    fillSection(1);
    // Going from 3 tables to 2 shows a rebuild, since merely adding tables would leave 3. Seats
    // drop to 2 x 4 = 8 and the RoundData row goes, while the received result and movement row
    // stay. The Section row is replaced or updated, not doubled.
    object->CreateSection(1, 2, QStringLiteral("Smaller"));
    EXPECT_EQ(object->NumberOfTables(1), 2);
    EXPECT_EQ(object->SectionDescription(1), QStringLiteral("Smaller"));
    EXPECT_EQ(tables(1), (QList<QVariantList>{{1, 1, 0}, {2, 1, 0}}));
    EXPECT_EQ(count(QStringLiteral("PlayerNumbers"), 1), 8);
    EXPECT_EQ(count(QStringLiteral("RoundData"), 1), 0);
    EXPECT_EQ(count(QStringLiteral("ReceivedData"), 1), 1);
    EXPECT_EQ(count(QStringLiteral("ZelMovementInfo"), 1), 1);
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM Section")).toInt(), 1);
}

TEST_F(SectionsTest, DeleteSectionsFromLeavesTheEarlierOnes)
{
    for (qint16 s : {qint16(1), qint16(2), qint16(3)}) {
        object->CreateSection(s, 2);
        fillSection(s);
    }
    const QString first = snapshot(1);
    // The bound is inclusive: sections 2 and 3 go, and 1 must match its earlier snapshot exactly.
    object->DeleteSectionsFrom(2);
    EXPECT_EQ(snapshot(1), first);
    EXPECT_EQ(object->NumberOfSections(), 1);
    for (const char* table : {"Tables", "RoundData", "ReceivedData", "IntermediateData", "PlayerNumbers",
                              "ZelMovementInfo", "ZelMovementInstructions"})
        EXPECT_EQ(
            Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM %1 WHERE Section >= 2").arg(QLatin1String(table)))
                .toInt(),
            0)
            << table;
    // ZelSession rows outlive their sections, which is why that table is missing from the loop
    // above: all three seeded rows remain.
    EXPECT_EQ(Scalar(eventPath(), QStringLiteral("SELECT count(*) FROM ZelSession")).toInt(), 3);
}

TEST_F(SectionsTest, MovementsGoFromASectionOnInOneSession)
{
    Exec(eventPath(), {QStringLiteral("INSERT INTO ZelMovementInfo (Section, Session) VALUES (1, 1), (2, 1), (3, 1), "
                                      "(2, 2), (3, 2)")});
    // The session comes first, then the section. Of session 1, sections 2 and 3 go; session 2
    // keeps its rows. With the arguments swapped, session 2 would be emptied instead, so the
    // expected rows catch a mix-up.
    object->DeleteMovementsFrom(1, 2);
    EXPECT_EQ(
        Rows(eventPath(), QStringLiteral("SELECT Section, Session FROM ZelMovementInfo ORDER BY Session, Section")),
        (QList<QVariantList>{{1, 1}, {2, 2}, {3, 2}}));
}

TEST_F(SectionsTest, DescriptionsKeepApostrophes)
{
    object->CreateSection(1, 2, QStringLiteral("O'Neill's heat"));
    EXPECT_EQ(object->SectionDescription(1), QStringLiteral("O'Neill's heat"));
    // If this text were pasted into the statement, its quote would end the literal. Getting it
    // back unchanged, with the section still there, shows it is handled as plain data.
    object->SetSectionDescription(1, QStringLiteral("'; DELETE FROM Section; --"));
    EXPECT_EQ(object->SectionDescription(1), QStringLiteral("'; DELETE FROM Section; --"));
    EXPECT_EQ(object->NumberOfSections(), 1);
}

TEST_F(SectionsTest, DistinctSeatNumbers)
{
    Exec(eventPath(), {QStringLiteral("INSERT INTO RoundData (Section, NSPair, EWPair) VALUES (1, 5, 0), (1, 2, 9), "
                                      "(1, 5, 9), (1, NULL, 3), (2, 7, 7)")});
    // Section 1 holds 5, 2, 5 and NULL here: the duplicate and the NULL drop out and the rest is
    // sorted. For EWPair, 0, 9, 9 and 3 become 3&9, so 0 counts as no pair. The 7 of section 2
    // appears in neither.
    EXPECT_EQ(object->DistinctRoundDataValues(1, QStringLiteral("NSPair")), QStringLiteral("2&5"));
    EXPECT_EQ(object->DistinctRoundDataValues(1, QStringLiteral("EWPair")), QStringLiteral("3&9"));
    EXPECT_EQ(object->DistinctRoundDataValues(4, QStringLiteral("NSPair")), QString());
    // A column name can't be bound as a value, so text that isn't one has to be refused with an
    // Error.
    EXPECT_THROW(object->DistinctRoundDataValues(1, QStringLiteral("Section; DROP TABLE RoundData")), Error);
}

// The rows as text: a section's rows only when one is asked for, sections by their
// letter whether held as a number or a letter, a round's boards with their box.
TEST_F(SectionsTest, RowsAsTextNameSectionsByLetterAndBoardsWithTheirBox)
{
    object->CreateSection(1, 2);
    object->CreateSection(2, 2);
    // The two rows differ only in Section and BoxNo, so differences in their board text come from
    // the box: 0 gives "Board 1", 1 gives "Board A:1".
    Exec(eventPath(), {QStringLiteral("INSERT INTO RoundData (Section, \"Table\", Round, NSPair, EWPair, LowBoard, "
                                      "HighBoard, BoxNo) VALUES (1, 1, 1, 1, 3, 1, 2, 0), (2, 1, 1, 1, 3, 1, 2, 1)")});
    const QStringList all = object->RowsAsText();
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    const QStringList second = object->RowsAsText(2);
    EXPECT_TRUE(second.filter(QStringLiteral("Section A")).isEmpty()) << second.join(u'\n').toStdString();
    EXPECT_EQ(second.filter(QStringLiteral("Tables: Section = Section B")).size(), 2);
    EXPECT_EQ(second.filter(QStringLiteral("Section: ID = Section B; Letter = Section B; Tables = 2")).size(), 1);
    const QStringList rounds = second.filter(QStringLiteral("RoundData: "));
    // Must be an ASSERT: it ends the test before front() is called on an empty list.
    ASSERT_EQ(rounds.size(), 1);
    EXPECT_TRUE(rounds.front().contains(QStringLiteral("LowBoard = Board A:1; HighBoard = Board A:2")))
        << rounds.front().toStdString();
    // The box is already part of the board names, so it isn't listed as a column of its own.
    EXPECT_FALSE(rounds.front().contains(QStringLiteral("BoxNo")));
    EXPECT_TRUE(all.filter(QStringLiteral("RoundData: Section = Section A"))
                    .front()
                    .contains(QStringLiteral("LowBoard = Board 1;")));
    // Rows of no section (the settings) are in every section's text.
    EXPECT_EQ(second.filter(QStringLiteral("Settings: ")).size(), all.filter(QStringLiteral("Settings: ")).size());
}

}  // namespace
}  // namespace qm
