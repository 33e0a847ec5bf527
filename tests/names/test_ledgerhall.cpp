// The club database manager: the import window on the offscreen platform and the
// headless import.
#include "tests/names/MembersFixture.h"

#include "program/names/windows/ImportMembersWindow.h"
#include "tools/ledgerhall/Ledgerhall.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace qm {
namespace {

const QByteArray kList =
    "national number,first name,surname,club\n"
    "1001,Ann,Lee,Hill\n"
    "1002,Bob,Ray,Hill\n"
    ",Cy,Fox,Hill\n";

class LedgerhallTest : public MembersTest {
protected:
    QString ListFile()
    {
        const QString path = t.root() + QStringLiteral("/members.csv");
        WriteFileAtomically(path, kList);
        return path;
    }
};

TEST_F(LedgerhallTest, TheWindowImportsTheChosenList)
{
    auto members = Start(false, ClubDataFolder(t.app->folders()));
    ImportMembersWindow window(*members, members->Store(), t.files, t.prompter);
    t.files.answer(ListFile());
    window.importButton()->click();
    EXPECT_EQ(members->FindMember(QStringLiteral("Ann Lee"), true), members->EnteredNumberToClubNumber(1001));
    EXPECT_GE(members->EnteredNumberToClubNumber(1002), 0);
    EXPECT_TRUE(window.report()->toPlainText().startsWith(QStringLiteral("2 members added, 0 updated.")));
    EXPECT_TRUE(window.report()->toPlainText().contains(QStringLiteral("Line 4: no national number")));

    t.files.answer(QString());  // cancelled
    window.importButton()->click();
    EXPECT_EQ(members->AllMembers(7).size(), 2u);

    const QString notAList = t.root() + QStringLiteral("/notes.txt");
    WriteFileAtomically(notAList, "hello\n");
    t.files.answer(notAList);
    t.prompter.expect(QStringLiteral("Import Member List"), QStringLiteral("This is not a member list"), MsgAnswer::OK);
    window.importButton()->click();
    EXPECT_EQ(members->AllMembers(7).size(), 2u);
}

TEST_F(LedgerhallTest, ImportWithoutAWindowFillsTheProgramsDatabase)
{
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    EXPECT_EQ(
        RunLedgerhallImport({QStringLiteral("--import"), ListFile()}, t.app->folders(), t.settings, t.clock, out, err),
        0)
        << errText.toStdString();
    out.flush();
    EXPECT_TRUE(outText.startsWith(QStringLiteral("2 members added, 0 updated.")));
    auto members = Start(false, ClubDataFolder(t.app->folders()));
    EXPECT_GE(members->EnteredNumberToClubNumber(1001), 0);

    EXPECT_EQ(RunLedgerhallImport({QStringLiteral("--import"), t.root() + QStringLiteral("/missing.csv")},
                                  t.app->folders(), t.settings, t.clock, out, err),
              1);
    EXPECT_EQ(RunLedgerhallImport({QStringLiteral("--bogus")}, t.app->folders(), t.settings, t.clock, out, err), 2);
}

}  // namespace
}  // namespace qm
