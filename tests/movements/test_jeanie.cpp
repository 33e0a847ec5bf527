// The outside wizard's movement file: read whole, its short lines and stray
// characters refused in a message box leaving the movement empty, and its
// Mitchell flag.
#include "tests/movements/MovementFixture.h"
#include "tests/support/Scripted.h"

#include "program/movements/JeanieMovement.h"
#include "platform/Files.h"

#include <QDir>
#include <QTemporaryDir>

namespace qm {
namespace {

// Puts small movement files through cMovement::ReadFromJeanieFile and checks the card read or the
// message box shown. The table count, round count, Mitchell flag and name come from a fixed source
// object, so a test sets those fields first and then gives Read bytes to match. Each Read makes a
// new movement through the fixture, after which the fixture's movement and competition show the
// result. A box must be scripted on the prompter before the read that raises it, and is verified
// afterwards.
class FixedJeanieMovement : public JeanieMovement {
public:
    int tables = 3;
    int rounds = 2;
    int mitchell = 0;
    QString name = QStringLiteral("Outside");
    int Tables() const override { return tables; }
    int Rounds() const override { return rounds; }
    int MitchellFlag() const override { return mitchell; }
    QString Name() const override { return name; }
    // Empty because the tests write the file themselves and pass its path to the reader.
    void WriteToFile(const QString&) const override {}
};

class JeanieFileTest : public MovementTest {
protected:
    ScriptedPrompter prompter;
    QTemporaryDir folder;
    FixedJeanieMovement source;

    // Reads the bytes from a file; false when the read was refused.
    bool Read(const QByteArray& bytes)
    {
        const QString path = folder.filePath(QStringLiteral("jeanie.txt"));
        WriteFileAtomically(path, bytes);
        return Make().ReadFromJeanieFile(path, source, prompter);
    }
};

TEST_F(JeanieFileTest, ReadsEveryTableOfEveryRound)
{
    const QString path = QDir(QStringLiteral(QM_MOVEMENT_SAMPLES)).filePath(QStringLiteral("jeanie_3x2.txt"));
    cMovement& m = Make();
    // An earlier name shows that a successful read replaces it.
    m.SetMovementName(QStringLiteral("Old"));
    ASSERT_TRUE(m.ReadFromJeanieFile(path, source, prompter));
    EXPECT_EQ(m.MovementName(), QStringLiteral("Outside"));
    EXPECT_EQ(m.RoundsOnCard(), 2);
    EXPECT_EQ(Ints(m.Table(1).NS), (std::vector<int>{1, 1}));
    EXPECT_EQ(Ints(m.Table(1).EW), (std::vector<int>{4, 6}));
    EXPECT_EQ(Ints(m.Table(3).BoardSet), (std::vector<int>{3, 1}));
    EXPECT_EQ(Ints(m.Table(2).EW), (std::vector<int>{5, 4}));
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(m.Table(t).BoxNo, 0);
        EXPECT_TRUE(m.Table(t).NSInstructions.isEmpty() && m.Table(t).BoardInstructions.isEmpty());
    }
    EXPECT_FALSE(m.ForcedMitchell());
    EXPECT_TRUE(prompter.asked().empty());

    // A blank before a digit reads as 0; any Mitchell flag but 0 numbers the pairs apart.
    source.tables = 2;
    source.rounds = 1;
    source.mitchell = -1;
    ASSERT_TRUE(Read(" 1 5 1 2 6 2\r\n"));
    EXPECT_TRUE(movement->ForcedMitchell());
    EXPECT_TRUE(competition.ForcedMitchell());
    // The second two-character field of the line, " 5", is table 1's EW pair.
    EXPECT_EQ(movement->Table(1).EW.at(1), 5);
}

TEST_F(JeanieFileTest, RefusalsShowTheirBoxAndLeaveNothing)
{
    // A line is one round, with three two-character numbers per table: NS, EW and board set. " 1 4
    // 1" seats 1 against 4 on set 1, so three tables need 18 characters; the first case's second
    // line has 16.
    struct Case {
        int tables;
        int rounds;
        QByteArray file;
        QString message;
    } cases[] = {
        {3, 2, " 1 4 1 2 5 2 3 6 3\r\n 1 6 2 2 4 3 3 5\r\n", "Line too short in Jeanie file"},
        {3, 2, " 1 4 1 2 5 2 3 6 3\r\n 1 6 2 2 4 3 3 5 x\r\n", "Jeanie file line contains non digits."},
        {3, 2, " 1 4 1 2 5 2 3 6 3\r\n", "The Jeanie file ends before round 2."},
        {1, 1, " 1 2 1\r\n", "The movement has 1 tables; a movement needs 2 to 100."},
        {2, 0, "", "The movement has 0 rounds."},
    };
    for (const Case& c : cases) {
        source.tables = c.tables;
        source.rounds = c.rounds;
        // Set on the source so that a failed read which still passed the flag on would show in the
        // ForcedMitchell check below.
        source.mitchell = 1;
        prompter.expect(QStringLiteral("Read fail on temporary file"), c.message, MsgAnswer::OK);
        EXPECT_FALSE(Read(c.file)) << c.message.toStdString();
        prompter.verifyDone();
        EXPECT_EQ(movement->MaxTableNo(), 0);
        EXPECT_FALSE(movement->ValidMovement());
        EXPECT_FALSE(competition.ForcedMitchell());
        EXPECT_EQ(prompter.last().icon, MsgIcon::Exclamation);
    }
    prompter.expect(QStringLiteral("Failed to open temporary file"), QStringLiteral("File not found"), MsgAnswer::OK);
    EXPECT_FALSE(Make().ReadFromJeanieFile(folder.filePath(QStringLiteral("none.txt")), source, prompter));
    prompter.verifyDone();
}

}  // namespace
}  // namespace qm
