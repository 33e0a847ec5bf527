// The command line.

#include "program/mainwindow/CommandLine.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Table-driven checks of how the command line is split into the switch that rules out the
// membership database, a results file name and messages about unknown switches. Each row gives one
// argument list with the three results it must produce, and the suite calls ParseCommandLine() on
// it without any program state. The last test goes through ReadCommandLine() instead, which also
// shows the messages through the scripted prompter and sets the flag in the application context.
struct CommandLineCase {
    const char* name;
    QStringList arguments;
    bool noDatabase;
    QString file;
    QStringList messages;
};

void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLines : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLines, Parse)
{
    const CommandLine line = ParseCommandLine(GetParam().arguments);
    EXPECT_EQ(line.noMembershipDatabase, GetParam().noDatabase);
    EXPECT_EQ(line.resultsFile, GetParam().file);
    EXPECT_EQ(line.messages, GetParam().messages);
}

const QString kUnknown = "Unrecognised command line setting: ";

// A slash followed by one letter is a switch, while a longer argument starting with a slash is a
// path. Once a file name has begun, the later arguments are joined to it with blanks, so
// "club.pairs", "-N" gives the file "club.pairs -N" and leaves the database on.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLines,
    testing::Values(
        CommandLineCase{"Empty", {}, false, "", {}}, CommandLineCase{"DashUpper", {"-N"}, true, "", {}},
        CommandLineCase{"DashLower", {"-n"}, true, "", {}}, CommandLineCase{"SlashTwoChars", {"/n"}, true, "", {}},
        CommandLineCase{"SlashPathIsAFile", {"/home/td/Club Night.pairs"}, false, "/home/td/Club Night.pairs", {}},
        CommandLineCase{"SwitchThenQuotedFileWithBlanks",
                        {"-N", "\"/home/td/Club Night.pairs\""},
                        true,
                        "/home/td/Club Night.pairs",
                        {}},
        CommandLineCase{"SwitchThenFileWithBlanksUnquoted",
                        {"/N", "/home/td/Club", "Night.pairs"},
                        true,
                        "/home/td/Club Night.pairs",
                        {}},
        CommandLineCase{"UnknownLetterAsTyped", {"-x", "club.pairs"}, false, "club.pairs", {kUnknown + "x"}},
        CommandLineCase{"SeveralSwitches", {"-q", "/N", "-z"}, true, "", {kUnknown + "q", kUnknown + "z"}},
        CommandLineCase{"LoneMarkHasNoLetter", {"-"}, false, "", {kUnknown}},
        CommandLineCase{"SwitchesInOneArgument", {"-N-x"}, true, "", {kUnknown + "x"}},
        CommandLineCase{"FileRightAfterLetter", {"-Nclub.pairs"}, true, "club.pairs", {}},
        CommandLineCase{"SwitchAfterFileIsPartOfIt", {"club.pairs", "-N"}, false, "club.pairs -N", {}}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

TEST(CommandLine, ReadShowsEachUnknownSwitchAndSetsTheContext)
{
    TestContext t;
    // Two boxes are scripted in the order of the arguments. The known switch -n between them adds
    // none, hence the count of 2 below.
    t.prompter.expect("", kUnknown + "x", MsgAnswer::OK).expect("", kUnknown + "y", MsgAnswer::OK);
    EXPECT_EQ(ReadCommandLine({"-x", "-n", "-y", "\"week 12.pairs\""}, *t.app), "week 12.pairs");
    EXPECT_TRUE(t.app->noMembershipDatabase);
    ASSERT_EQ(t.prompter.asked().size(), 2u);
    EXPECT_EQ(t.prompter.asked()[0].title, "");
    EXPECT_EQ(t.prompter.asked()[0].text, kUnknown + "x");
    EXPECT_EQ(t.prompter.asked()[0].icon, MsgIcon::None);
}

}  // namespace
}  // namespace qm
