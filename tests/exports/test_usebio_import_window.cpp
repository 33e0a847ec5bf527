// File > "Import P2P (USEBIO)" from the main window: the refusals, each leaving the
// event and the club's settings as they were; the unsaved-results question; a file
// built into a new competition with its checked lines, play records and anomalies.
#include "tests/exports/P2PFixture.h"
#include "tests/mainwindow/MainFixture.h"

#include "platform/ui/DialogRunner.h"
#include "program/exports/UsebioImport.h"
#include "program/foundation/Anomalies.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/windows/AnomaliesWindow.h"
#include "program/mainwindow/MainState.h"
#include "program/mainwindow/windows/MainWindow.h"

#include <QAction>

namespace qm {
namespace {

QByteArray ImportFile(const QString& event, const QString& boards)
{
    // Pairs 3, 7, 1 and 2 are the ones a board passed in can name, and only pair 3 has players.
    // Both club fields are filled, so a test can tell whether an import saved them.
    return (QStringLiteral("<?xml version=\"1.0\"?>\n<USEBIO Version=\"1.2\"><CLUB><CLUB_NAME> Anytown </CLUB_NAME>"
                           "<CLUB_ID_NUMBER>1234</CLUB_ID_NUMBER></CLUB><EVENT EVENT_TYPE=\"PAIRS\">")
            + event
            + QStringLiteral("<PARTICIPANTS><PAIR><PAIR_NUMBER>3</PAIR_NUMBER><PLAYER><PLAYER_NAME>Ann Lee"
                             "</PLAYER_NAME></PLAYER><PLAYER><PLAYER_NAME>Bob Day</PLAYER_NAME></PLAYER></PAIR>"
                             "<PAIR><PAIR_NUMBER>7</PAIR_NUMBER></PAIR><PAIR><PAIR_NUMBER>1</PAIR_NUMBER></PAIR>"
                             "<PAIR><PAIR_NUMBER>2</PAIR_NUMBER></PAIR></PARTICIPANTS>")
            + boards + QStringLiteral("</EVENT></USEBIO>"))
        .toUtf8();
}

// Board 5 between two pairs: four spades by North making ten tricks, or an award.
QString ImportLine(int ns, int ew, const QString& score, const QString& contract = QStringLiteral("4S"),
                   const QString& extra = QString())
{
    // The pair numbers are filled in first and the three texts last, in one call, so a percent
    // sign inside a text is not taken for a marker. The tricks are fixed at 10; a test that needs
    // another count replaces the element in the finished text.
    return QStringLiteral(
               "<TRAVELLER_LINE><NS_PAIR_NUMBER>%1</NS_PAIR_NUMBER><EW_PAIR_NUMBER>%2</EW_PAIR_NUMBER>"
               "<CONTRACT>%3</CONTRACT><PLAYED_BY>N</PLAYED_BY><TRICKS>10</TRICKS><LEAD>H2</LEAD>"
               "<SCORE>%4</SCORE>%5</TRAVELLER_LINE>")
        .arg(ns)
        .arg(ew)
        .arg(contract, score, extra);
}

// A main window on the fixture's program, with its file dialogs, prompts and anomalies window
// answered by the test. Since the import has run to its end when Import returns, a test queues its
// answers first, calls Import, and then reads the event and the registry.
class UsebioImportWindowTest : public P2PTest {
protected:
    UsebioImportWindowTest()
    {
        // Set before the window starts up. This is the competition date the last test expects when
        // the file gives none.
        t.clock.setNow(QDateTime(QDate(2012, 3, 5), QTime(9, 0)));
        EXPECT_TRUE(window.StartUp({}));
        // The import is refused outside database mode, so the tests start with it on.
        fakes.membership->SetDatabaseMode(true);
    }
    void Import()
    {
        // A user could not choose a disabled entry, so the test must not trigger one. On failure
        // this leaves only Import, and the test goes on to its own checks.
        ASSERT_TRUE(window.action(QStringLiteral("mnuImportP2P"))->isEnabled());
        window.action(QStringLiteral("mnuImportP2P"))->trigger();
    }
    QString File(const QByteArray& bytes)
    {
        const QString path = Path("Club_LIN.xml");
        WriteTextFile(path, bytes);
        return path;
    }
    QString Setting(const QString& key, const char* name) const
    {
        // The default is empty, so a setting never written and one written blank look the same
        // here.
        return program.registry.GetRegString(Hive::CurrentUser, key, QString::fromLatin1(name), QString());
    }
    // A line already on board 1, which a refused import keeps.
    void ExistingLine()
    {
        // The changed mark is cleared after the line is added; otherwise the import would first
        // ask about unsaved results.
        Add(1, 1, 2, 420);
        window.state().ResultsChangedSinceSave = false;
    }
    // The anomalies the import's closing window shows, once it has shown them.
    const QStringList& AnomaliesShown()
    {
        // The texts are copied while the window is being shown, and the returned Accepted stands
        // for the user closing it.
        t.dialogs.on<AnomaliesWindow>("AnomaliesWindow", [this](AnomaliesWindow&) {
            for (const AnomalyItem& item : program.anomalies.Items())
                anomaliesShown_ << item.text;
            return int(QDialog::Accepted);
        });
        // Still empty at this point: the list fills during Import. Callers must bind it by
        // reference, as a copy taken here would stay empty.
        return anomaliesShown_;
    }
    int LinesOn(int board, int box)
    {
        // Looks without creating, so 0 means either no such board or a board with no lines. The
        // box matters: the line stored by ExistingLine is counted in box 1, imported ones in box
        // 0.
        const BoardPtr found = Event().result.Board(board, box, 1, false);
        return found ? BoardOf(*found).ScoreLines() : 0;
    }

    // Members are built in this order and destroyed in reverse, so the fakes are in the program
    // before the window is made from it and outlive it.
    MainFakes fakes{program};
    QStringList anomaliesShown_;
    MainWindow window{t.ui, program};
};

TEST_F(UsebioImportWindowTest, ARefusedImportChangesNothing)
{
    struct Case {
        const char* name;
        bool connected;
        bool database;
        QByteArray bytes;  // empty: no file dialog
        QString title;
        QString text;
    };
    // The file names club 99 although it is refused, so the settings checks below would catch an
    // import that saved the club before it had accepted the event.
    const QByteArray nested =
        "<USEBIO><CLUB><CLUB_ID_NUMBER>99</CLUB_ID_NUMBER></CLUB><EVENT><SESSION><PARTICIPANTS>"
        "</PARTICIPANTS></SESSION></EVENT></USEBIO>";
    // The first two cases are refused before any file is chosen and so have no bytes. The file
    // over the limit is one byte too long and all spaces: its message must speak of the size, not
    // of broken XML.
    for (const Case& c :
         {Case{
              "connected", true, true, {}, "Cannot Import", "Import not permitted while connected to Wireless Scoring"},
          Case{"text mode",
               false,
               false,
               {},
               "Requires database mode",
               "Import function only available in database mode"},
          Case{"nested participants", false, true, nested, "Invalid USEBIO xml",
               "No PARTICIPANTS tag found in xml file"},
          Case{"two sessions", false, true, ImportFile("<SESSION_COUNT>2</SESSION_COUNT>", QString()),
               "Invalid USEBIO xml", "Currently only support singe section and single session events in USEBIO"},
          Case{"over 20 MB", false, true, QByteArray(kUsebioImportFileLimit + 1, ' '), "Error in USEBIO xml",
               "larger than 20 MB"},
          Case{"broken", false, true, "<USEBIO><CLUB><CLUB_ID_NUMBER>99</CLUB_ID_NUMBER></CLUB><EVENT>",
               "Error in USEBIO xml", ""}}) {
        SCOPED_TRACE(c.name);
        ExistingLine();
        // Both modes are set for each case, so the connection turned on by the first does not
        // refuse the later ones.
        fakes.wireless->connected = c.connected;
        fakes.membership->SetDatabaseMode(c.database);
        // An answer is queued only where the file dialog should open.
        if (!c.bytes.isEmpty())
            t.files.answer(File(c.bytes));
        t.prompter.expect(c.title, c.text, MsgAnswer::OK);
        Import();
        t.prompter.verifyDone();
        // ExistingLine has run once per case by now, yet the board must still hold a single line.
        EXPECT_EQ(LinesOn(1, 1), 1);
        EXPECT_EQ(Setting(P2PRegistryKey(), "Club ID"), "");
        EXPECT_EQ(Setting(P2PRegistryKey(), "Club Name"), "");
        EXPECT_EQ(Setting(kProgramKey, "Bridgeweb Club"), "");
    }
}

TEST_F(UsebioImportWindowTest, UnsavedResultsAreAskedAboutFirst)
{
    ExistingLine();
    // This has to follow ExistingLine, which clears the mark.
    window.state().ResultsChangedSinceSave = true;
    t.prompter.expect(QStringLiteral("Overwrite results"),
                      QStringLiteral("You have unsaved results. Load from P2P starts a new competition and erases all "
                                     "previous results.Are you sure you wish to do this?"),
                      MsgAnswer::Cancel);
    Import();
    // Cancel ends the import before the file dialog, so no file was asked for.
    EXPECT_TRUE(t.files.requests().empty());
    EXPECT_EQ(LinesOn(1, 1), 1);
}

TEST_F(UsebioImportWindowTest, AFileBecomesANewCompetitionWithItsCheckedLines)
{
    ExistingLine();
    // On board 5 North-South are vulnerable, so four spades making ten is 4 x 30 + 500 = 620. The
    // first line agrees; the second says 450 and is reported with both figures. The third bids
    // eight, above the highest level of seven, and is reported as illegal. The fourth is an award.
    const QString boards =
        QStringLiteral("<BOARD><BOARD_NUMBER>5</BOARD_NUMBER>")
        + ImportLine(3, 7, QStringLiteral("620"), QStringLiteral("4S"), QStringLiteral("<LIN_DATA>pn|a|</LIN_DATA>"))
        + ImportLine(1, 2, QStringLiteral("450")) + ImportLine(2, 1, QStringLiteral("620"), QStringLiteral("8S"))
        + ImportLine(1, 2, QStringLiteral("A5040")) + QStringLiteral("</BOARD>");
    const QString file = File(ImportFile(QStringLiteral("<MPS_AWARDED_FLAG> y</MPS_AWARDED_FLAG>"
                                                        "<MASTER_POINT_SCALE>county</MASTER_POINT_SCALE>"
                                                        "<DATE>05\\03\\2009</DATE>"
                                                        "<EVENT_DESCRIPTION>Spring Pairs</EVENT_DESCRIPTION>"),
                                         boards));
    t.files.answer(file);
    // Has to come before Import, which shows the anomalies window as it closes.
    const QStringList& shown = AnomaliesShown();
    Import();

    EXPECT_EQ(t.files.requests().at(0).title, "Select xml file");
    EXPECT_EQ(LinesOn(1, 1), 0);
    EXPECT_EQ(LinesOn(5, 0), 2);
    // Only the first two anomalies are compared; any after them are left open.
    EXPECT_EQ(shown.mid(0, 2), (QStringList{"Board 5 1 v. 2: score in file (450) <> calculated (620)",
                                            "Board 5: illegal result: 8S by N making 10"}))
        << shown.join('\n').toStdString();
    EXPECT_EQ(program.playRecords.GetLinData(1, 0, 5, 3), "pn|a|");
    EXPECT_EQ(Event().result.MasterPointsLevel, 3);
    EXPECT_EQ(Event().competition.Name(), "Spring Pairs");
    EXPECT_EQ(window.state().GetCompetitionDate(), QDate(2009, 3, 5));
    const CompetitorPtr three = Event().result.GetCompetitor(3, false);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->Player1Name, "Ann Lee");
    EXPECT_EQ(Setting(P2PRegistryKey(), "Club ID"), "1234");
    EXPECT_EQ(Setting(P2PRegistryKey(), "Club Name"), "Anytown");
    // The club number goes to two places, the import's own key and the program's, and a refused
    // import must leave both alone.
    EXPECT_EQ(Setting(kProgramKey, "Bridgeweb Club"), "1234");
}

// The import asks nothing: a line that would give a pair a second result on its board
// (pairs 1 and 2 mistyped on a line of their own) is not stored, and the anomalies shown
// at the end name the board, the pairs and every line it clashes with.
TEST_F(UsebioImportWindowTest, ALineThatWouldGiveAPairTwoResultsIsNotStoredAndIsNamed)
{
    // The third line clashes twice: pair 1 already has its result against 7, and pair 2 has its
    // own against 3. Each line is right in itself, with the correct score for board 5, so only the
    // clash can keep it out.
    const QString boards = QStringLiteral("<BOARD><BOARD_NUMBER>5</BOARD_NUMBER>")
                           + ImportLine(1, 7, QStringLiteral("620")) + ImportLine(3, 2, QStringLiteral("620"))
                           + ImportLine(1, 2, QStringLiteral("620")) + QStringLiteral("</BOARD>");
    t.files.answer(File(ImportFile(QString(), boards)));
    const QStringList& shown = AnomaliesShown();
    Import();
    t.prompter.verifyDone();
    const BoardPtr board = Event().result.Board(5, 0, 1, false);
    ASSERT_TRUE(board);
    const cBoard& held = BoardOf(*board);
    ASSERT_EQ(held.ScoreLines(), 2);
    EXPECT_EQ((std::pair<int, int>{held.NSPair(1), held.EWPair(1)}), (std::pair<int, int>{1, 7}));
    EXPECT_EQ((std::pair<int, int>{held.NSPair(2), held.EWPair(2)}), (std::pair<int, int>{3, 2}));
    EXPECT_TRUE(
        shown.contains(QStringLiteral("Result of 1 v. 2 on board 5 clashes with the results of 1 v. 7 and 3 "
                                      "v. 2 and has not been stored")))
        << shown.join('\n').toStdString();
}

// The same two pairs twice on one board (the second time turned round too): the first
// line is kept, and the anomalies name each later one, as for a clash.
TEST_F(UsebioImportWindowTest, ALineOfTheSamePairsAgainKeepsTheFirstAndIsNamed)
{
    // Nobody is vulnerable on board 1, so four spades making ten is 120 + 300 = 420, and one down
    // is -50. The tricks are changed along with the score so that the two agree and no score
    // anomaly arises.
    QString down = ImportLine(2, 7, QStringLiteral("-50"));
    down.replace(QStringLiteral("<TRICKS>10<"), QStringLiteral("<TRICKS>9<"));
    const QString boards = QStringLiteral("<BOARD><BOARD_NUMBER>1</BOARD_NUMBER>")
                           + ImportLine(2, 7, QStringLiteral("420")) + down + ImportLine(7, 2, QStringLiteral("420"))
                           + ImportLine(1, 3, QStringLiteral("420")) + QStringLiteral("</BOARD>");
    t.files.answer(File(ImportFile(QString(), boards)));
    const QStringList& shown = AnomaliesShown();
    Import();
    t.prompter.verifyDone();
    const BoardPtr board = Event().result.Board(1, 0, 1, false);
    ASSERT_TRUE(board);
    const cBoard& held = BoardOf(*board);
    // Four lines come in and two stay: 2 v. 7 for 420, and 1 v. 3, which shows that the import
    // carries on after a repeat.
    ASSERT_EQ(held.ScoreLines(), 2);
    const ScoreLinePtr first = held.FindScoreObject(2, 7, 0, 0);
    EXPECT_GE(held.FindScoreObjectIndex(first.get()), 1);
    // 420 and not -50: the later line did not overwrite the first.
    EXPECT_EQ(first->NSScore(), 420);
    EXPECT_GE(held.FindScoreObjectIndex(held.FindScoreObject(1, 3, 0, 0).get()), 1);
    // Each message gives the refused line's pairs as the file had them, so the turned one reads 7
    // v. 2, while the kept result is named 2 v. 7 in both.
    for (const char* line : {"Result of 2 v. 7 on board 1 (-50) repeats the board's result of 2 v. 7 and has not "
                             "been stored: the first is kept",
                             "Result of 7 v. 2 on board 1 (420) repeats the board's result of 2 v. 7 and has not "
                             "been stored: the first is kept"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(line))) << shown.join('\n').toStdString();
}

TEST_F(UsebioImportWindowTest, TwoWinnersNumberedFromOneOnBothSidesStartAMitchell)
{
    // Both pairs are numbered 1 and only the direction parts them. There is no club, date or
    // board, so this also shows that an import can do without them.
    t.files.answer(
        File("<USEBIO><EVENT><WINNER_TYPE>2</WINNER_TYPE><PARTICIPANTS>"
             "<PAIR><PAIR_NUMBER>1</PAIR_NUMBER><DIRECTION>NS</DIRECTION></PAIR>"
             "<PAIR><PAIR_NUMBER>1</PAIR_NUMBER><DIRECTION>EW</DIRECTION></PAIR>"
             "</PARTICIPANTS></EVENT></USEBIO>"));
    Import();
    EXPECT_TRUE(Event().competition.ForcedMitchell());
    EXPECT_NE(Event().result.GetCompetitor(1, true), nullptr);
    // With no date in the file, the competition takes the day the fixture's clock was set to.
    EXPECT_EQ(window.state().GetCompetitionDate(), QDate(2012, 3, 5));
}

}  // namespace
}  // namespace qm
