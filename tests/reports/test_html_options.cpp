// The HTML page options: defaults by competition type, the ticks that switch the
// pagination set, the number boxes, reading the hand-record file on OK, and what
// OK and Cancel store.

#include "ReportFixture.h"

#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/hands/HandSet.h"

namespace qm {
namespace {

// Exercises the options object directly, without a dialog: the test sets its fields or calls the
// methods that take a tick or a typed text, then calls Ok() or Cancel() and looks at the fields
// and the registry. ResetTexts() loads the texts from the registry and falls back to defaults, so
// a test calls it again to see what was really stored. The options, registry and prompter used
// here come from the ReportTest fixture.
const CompType kTeams{BasicScoring::kTeamsImps, false};

// The defaulted comparison lets one EXPECT_EQ check the three texts together.
struct Pagination {
    QString perLine, rows, page1;
    bool operator==(const Pagination&) const = default;
};
Pagination Shown(const HtmlReportOptions& o)
{
    return {o.ResultsPerLineText, o.RowsPerPageText, o.RowsPage1Text};
}

TEST_F(ReportTest, DefaultsFollowTheCompetitionTypeAndFallBackToPairs)
{
    HtmlReportOptions teams(registry, kTeams);
    teams.ResetTexts(QString(), QString());
    EXPECT_EQ(teams.PageTitle, "Bridge Club Teams");
    EXPECT_EQ(teams.PageHeading, "Teams Result");
    EXPECT_EQ(teams.BackColour, "#FFDEAD");
    EXPECT_EQ(teams.FullResultSuffix, "_b");

    // Stored for the default type, not for teams. Teams have no colour of their own stored, so
    // this value is found before the built-in #FFDEAD.
    SetTypeSettingString(registry, CompType{}, "HTML Background Colour", "#FFFFFF");
    teams.ResetTexts(QString(), QString());
    EXPECT_EQ(teams.BackColour, "#FFFFFF");
}

TEST_F(ReportTest, TheHandsTickSwapsThePaginationSetAndGatesOk)
{
    EXPECT_EQ(Shown(options), (Pagination{"3", "4", "4"}));
    options.SetIncludeHands(true);
    EXPECT_TRUE(options.AllDetails);
    EXPECT_EQ(Shown(options), (Pagination{"2", "2", "2"}));
    EXPECT_FALSE(options.OkEnabled()) << "hands without a file";
    // The name alone enables OK: this test writes no such file, and reading is left to Ok().
    options.HMFileName = Path("deals.pbn");
    EXPECT_TRUE(options.OkEnabled());
    options.SetIncludeHands(false);
    EXPECT_EQ(Shown(options), (Pagination{"3", "4", "4"}));

    // Rows per page is copied to the first page; the first page alone is its own. A
    // text that is no count is kept as typed and copies nothing.
    EXPECT_EQ(options.RowsPerPageTyped("5x"), "5x");
    EXPECT_EQ(options.RowsPage1Text, "4");
    EXPECT_EQ(options.RowsPerPageTyped("5"), "5");
    EXPECT_EQ(options.RowsPage1Text, "5");
    // The copy goes one way: 7 on the first page leaves the 5 of the other pages alone.
    options.RowsPage1Typed("7");
    EXPECT_EQ(options.RowsPerPageText, "5");
    EXPECT_EQ(options.RowsPage1Text, "7");
    EXPECT_TRUE(options.PaginationEnabled() == (options.AllDetails && !options.Auto));
}

TEST_F(ReportTest, HandsThatCannotBeReadKeepTheDealsReadBefore)
{
    // A complete deal of four hands with 13 cards each; North's spades, AKQJ, are what the damage
    // below looks for.
    WriteFileAtomically(Path("good.pbn"),
                        "[Board \"1\"]\n[Dealer \"N\"]\n[Vulnerable \"None\"]\n"
                        "[Deal \"N:AKQJ.AKQ.AKQ.AKQ T98.JT9.JT9.JT98 765.876.876.7654 "
                        "432.5432.5432.32\"]\n\n");
    WriteFileAtomically(Path("bad.pbn"), "[Deal \"N:AKQ\"]\n");
    options.SetIncludeHands(true);
    options.HMFileName = Path("good.pbn");
    ASSERT_TRUE(options.Ok(t.prompter));
    // Keeps the pointer itself, so the comparison below shows that a failed read leaves the same
    // object in place and not an equal copy.
    const std::shared_ptr<cHandSet> good = options.Hands;
    ASSERT_TRUE(good);

    // The program's own files with a card damaged: their readers take any card text,
    // so the short deal is told as a fault of the file.
    good->SaveAsXML(Path("damaged.xml"));
    good->Archive(Path("damaged"));
    for (const char* file : {"damaged.xml", "damaged"}) {
        QByteArray bytes = ReadWholeFile(Path(file));
        ASSERT_TRUE(bytes.contains("AKQJ"));
        // Z is no card rank, so North's 13 cards count as 12, which is the figure in the expected
        // message.
        WriteFileAtomically(Path(file), bytes.replace("AKQJ", "ZKQJ"));
    }

    struct Case {
        QString file, title, text;
    };
    const QString shortNorth = "Board 1: North only has 12 cards.";
    for (const Case& c :
         {Case{"deals.htm", "Invalid file type", {}}, Case{"bad.pbn", "Failed to load hands", {}},
          Case{"missing.pbn", "Failed to load hands", {}}, Case{"damaged.xml", "Failed to load hands", shortNorth},
          Case{"damaged", "Failed to load hands", shortNorth}}) {
        SCOPED_TRACE(c.file.toStdString());
        // The successful Ok() above cleared this flag. It is set again so that a failed Ok() that
        // cleared it would show.
        options.Cancelled = true;
        options.HMFileName = Path(c.file);
        t.prompter.expect(c.title, c.text, MsgAnswer::OK);
        EXPECT_FALSE(options.Ok(t.prompter));
        EXPECT_EQ(options.Hands, good);
        EXPECT_TRUE(options.Cancelled);
        // The setting still names the file of the last successful OK, so a refused name is not
        // stored.
        EXPECT_EQ(GetTypeSettingString(registry, CompType{}, "Hands file", "", "", "", "", ""), Path("good.pbn"));
        t.prompter.verifyDone();
    }
}

TEST_F(ReportTest, OkStoresTheTicksUnderTheirMaskAndCancelStoresNothing)
{
    SetTypeOptions(registry, CompType{}, -1, 0x10004 | 0xFF00);
    options.ResetTexts(QString(), QString());
    // The one tick left on, which matches the single bit 0x100 expected of the 0xFF00 group after
    // OK.
    options.GridFirst = true;
    options.AppendDate = options.AllDetails = options.SavePrsFile = options.IncludeHands = false;
    options.IncludeMovementName = options.ScoreCards = options.SuitSymbolsTick = false;
    options.FullResultSuffix.clear();
    options.PageTitle = "Club";
    // A count of 0 is accepted as typed, but OK turns it into 1 row a page.
    options.RowsPerPageTyped("0");

    // A second options object on the same registry. Club has not been stored yet, so its Cancel()
    // must bring back the default title.
    HtmlReportOptions cancelled(registry, CompType{});
    cancelled.ResetTexts(QString(), QString());
    cancelled.PageTitle = "Never";
    cancelled.Cancel(QString(), QString());
    EXPECT_TRUE(cancelled.Cancelled);
    EXPECT_EQ(cancelled.PageTitle, "Bridge Club Pairs");

    // Gives the cleared suffix a stored value to delete. If OK only skipped an empty text, _x
    // would show below in place of _b.
    registry.SetRegString(Hive::CurrentUser, kProgramKey, "HTML Full Result Suffix", "_x");
    ASSERT_TRUE(options.Ok(t.prompter));
    EXPECT_FALSE(options.Cancelled);
    EXPECT_EQ(GetTypeOptions(registry, CompType{}), 0x10004 | 0x100);
    EXPECT_EQ(options.RowsPerPage, 1);
    EXPECT_EQ(options.Hands, nullptr);

    // The cleared suffix is deleted: the default shows again.
    options.ResetTexts(QString(), QString());
    EXPECT_EQ(options.FullResultSuffix, "_b");
    EXPECT_EQ(options.PageTitle, "Club");
}

TEST_F(ReportTest, TheSampleIsWrittenInItsColour)
{
    // The quote in the colour would end the bgcolor attribute early, so it must come out as
    // &quot;. The heading puts quotes of its own round the colour, hence two in a row at its end.
    options.BackColour = "#FFF\"";
    const QString path = options.WriteSample(t.root());
    EXPECT_EQ(path, Path("Sample.htm"));
    EXPECT_TRUE(
        QString::fromLatin1(Bytes(path))
            .contains("<body bgcolor=\"#FFF&quot;\">\r\n<h1>Sample output, bgcolor=&quot;#FFF&quot;&quot;</h1>"));
}

}  // namespace
}  // namespace qm
