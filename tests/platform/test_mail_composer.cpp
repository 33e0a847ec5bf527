// The mail program reached through xdg-email: a fake xdg-email first on PATH records
// the arguments it was given and ends with the code the test asks for.

#include "platform/ui/XdgEmailComposer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace qm {
namespace {

// GoogleTest builds a new fixture object for each test, so folder_ starts empty and an args file
// left by one test can't be mistaken for another's.
class FakeXdgEmail : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        const QString script = folder_.filePath(QStringLiteral("xdg-email"));
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One argument a line; the exit code comes from the file "exit" when there is one.
        file.write(
            "#!/bin/sh\n"
            "here=$(dirname \"$0\")\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$here/args\"\n"
            "[ -f \"$here/exit\" ] && exit \"$(cat \"$here/exit\")\"\n"
            "exit 0\n");
        // The script has to be closed before it is run: its text may still be buffered, and Linux
        // refuses to execute a file that is open for writing.
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        // The fake's folder goes in front so that it is found before an installed xdg-email. The
        // rest of PATH stays because the script itself calls dirname and cat.
        qputenv("PATH", (folder_.path() + u':' + qEnvironmentVariable("PATH")).toLocal8Bit());
    }

    // Call this before compose. The script writes its arguments first and looks for this file
    // afterwards, so a failing run still leaves a record of what it was given.
    void exitWith(int code)
    {
        QFile file(folder_.filePath(QStringLiteral("exit")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(code));
    }

    // What the fake was given, or nothing when it never ran.
    QStringList arguments() const
    {
        QFile file(folder_.filePath(QStringLiteral("args")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The script ends each argument with a line feed, so the split yields one empty piece too
        // many, which is dropped. An argument that itself holds line feeds comes back as several
        // entries.
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        lines.removeLast();
        return lines;
    }

    QString attachment(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
};

TEST_F(FakeXdgEmail, PassesSubjectBodyAttachmentsInOrderAndTheAddressLast)
{
    XdgEmailComposer composer;
    // The names are out of alphabetical order, so a composer that sorted them would fail. The
    // files are not created; just their paths are compared.
    const QStringList files{attachment("c.txt"), attachment("p.txt"), attachment("r.txt"), attachment("e.txt")};
    EXPECT_EQ(composer.compose("Bridge Results", "Bridge Results Attached", {"sims@example.org"}, {}, files), "");
    EXPECT_EQ(arguments(), (QStringList{"--utf8", "--subject", "Bridge Results", "--body", "Bridge Results Attached",
                                        "--attach", files[0], "--attach", files[1], "--attach", files[2], "--attach",
                                        files[3], "sims@example.org"}));
}

TEST_F(FakeXdgEmail, EachHiddenAddressGetsItsOwnBcc)
{
    XdgEmailComposer composer;
    EXPECT_EQ(
        composer.compose("Results", "See the pages", {"td@example.org"}, {"ann@example.org", "bob@example.org"}, {}),
        "");
    EXPECT_EQ(arguments(), (QStringList{"--utf8", "--bcc", "ann@example.org", "--bcc", "bob@example.org", "--subject",
                                        "Results", "--body", "See the pages", "td@example.org"}));
}

// The report's lines end in CR LF; xdg-email makes each line break CR LF on its own,
// so the body must reach it with bare line feeds or every line comes out doubled.
TEST_F(FakeXdgEmail, TheBodysLinesReachTheProgramEndedByLineFeedsAlone)
{
    XdgEmailComposer composer;
    // The body mixes CR LF with one lone CR before "End", and both count as a line break. The
    // doubled CR LF after "Tonight" must survive as one empty line, seen below as the "" entry.
    EXPECT_EQ(
        composer.compose("Bridge Results", "Tonight\r\n\r\n Pair|  1\r\n    1|  0\rEnd", {"td@example.org"}, {}, {}),
        "");
    EXPECT_EQ(arguments(), (QStringList{"--utf8", "--subject", "Bridge Results", "--body", "Tonight", "", " Pair|  1",
                                        "    1|  0", "End", "td@example.org"}));
}

TEST_F(FakeXdgEmail, AnAddressThatCouldReadAsAnOptionNeverReachesTheProgram)
{
    XdgEmailComposer composer;
    // One bad address, whether in the visible or the hidden list, refuses the whole message, even
    // next to a good one. The last row hides a second address behind a line feed.
    for (const auto& [to, bcc] : {std::pair<QStringList, QStringList>{{"-x@y"}, {}},
                                  {{"td@example.org"}, {"-x@y"}},
                                  {{"td@example.org"}, {"ann@example.org\nbob@example.org"}}}) {
        EXPECT_NE(composer.compose("Bridge Results", "Bridge Results Attached", to, bcc, {}), "");
        EXPECT_TRUE(arguments().isEmpty()) << to.join(u',').toStdString();
    }
}

TEST_F(FakeXdgEmail, ANonZeroExitIsAnError)
{
    exitWith(4);
    XdgEmailComposer composer;
    const QString error = composer.compose("Bridge Results", "Bridge Results Attached", {"sims@example.org"}, {}, {});
    EXPECT_TRUE(error.contains("exit code 4")) << error.toStdString();
    // The record shows that the program did start, so the error comes from its exit code and not
    // from a failed launch.
    EXPECT_FALSE(arguments().isEmpty());
}

TEST(XdgEmailComposer, AProgramThatCannotStartIsAnError)
{
    XdgEmailComposer composer(QStringLiteral("/nonexistent/xdg-email"));
    EXPECT_NE(composer.compose("Bridge Results", "Bridge Results Attached", {"sims@example.org"}, {}, {}), "");
}

TEST(XdgEmailComposer, AProgramThatDoesNotFinishInTimeIsStoppedAndAnError)
{
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("hangs"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // With exec the shell is replaced by sleep, so the process that the composer stops is the
    // sleep itself and no child is left running.
    file.write("#!/bin/sh\nexec sleep 30\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    XdgEmailComposer composer(script, 200);
    const QString error = composer.compose("Bridge Results", "Bridge Results Attached", {"sims@example.org"}, {}, {});
    EXPECT_TRUE(error.contains("did not finish")) << error.toStdString();
}

}  // namespace
}  // namespace qm
