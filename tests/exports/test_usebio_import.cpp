// Reading a USEBIO file before the import builds anything: the refusals, the
// numbering check, master points, dates, names, the encodings, lines and awards.
#include "program/exports/UsebioImport.h"
#include "tests/support/CodePageNames.h"

#include "platform/Codec1252.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Xml.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// A one-session event: the event's own elements, then pairs and boards.
QByteArray UsebioFile(const QString& event, const QString& pairs, const QString& boards = QString())
{
    // The spaces round Anytown are there to be trimmed: the date and name test expects the club
    // name without them. The event text goes in before PARTICIPANTS and the boards after it, all
    // directly under EVENT, where the importer looks for them.
    return (QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE USEBIO SYSTEM \"usebio_v1_2.dtd\">\n"
                           "<USEBIO Version=\"1.2\"><CLUB><CLUB_NAME> Anytown </CLUB_NAME>"
                           "<CLUB_ID_NUMBER>1234</CLUB_ID_NUMBER></CLUB><EVENT EVENT_TYPE=\"PAIRS\">")
            + event + QStringLiteral("<PARTICIPANTS>") + pairs + QStringLiteral("</PARTICIPANTS>") + boards
            + QStringLiteral("</EVENT></USEBIO>"))
        .toUtf8();
}

// The number is a plain int, so a test can also write values the importer must turn away, such as
// 40000 or 0.
QString Pair(int number, const char* direction = "NS")
{
    return QStringLiteral("<PAIR><PAIR_NUMBER>%1</PAIR_NUMBER><DIRECTION>%2</DIRECTION></PAIR>")
        .arg(number)
        .arg(QString::fromLatin1(direction));
}

QString Line(const QString& score, const QString& extra = QString())
{
    // Each line is pair 3 against pair 7 in four spades by North making ten, whatever the score
    // says. Both texts go in with one arg call, so a percent sign in the score is not taken for
    // the second marker.
    return QStringLiteral(
               "<TRAVELLER_LINE><NS_PAIR_NUMBER>3</NS_PAIR_NUMBER><EW_PAIR_NUMBER>7</EW_PAIR_NUMBER>"
               "<CONTRACT>4S</CONTRACT><PLAYED_BY>N</PLAYED_BY><TRICKS>10</TRICKS><LEAD>H2</LEAD>"
               "<SCORE>%1</SCORE>%2</TRAVELLER_LINE>")
        .arg(score, extra);
}

// The refusal is filled in by the call. An empty title afterwards means the file was accepted,
// which is how the tests below tell the two outcomes apart.
UsebioEvent Read(const QByteArray& bytes, UsebioRefusal& refusal)
{
    return UsebioImport::Read(bytes, refusal);
}

TEST(UsebioImportTest, RefusalsNameTheirReason)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString title;
        QString text;
    };
    // The pair itself is valid; only its place is wrong. PARTICIPANTS sits under SESSION and
    // SECTION here, not directly under EVENT, and is reported as not found.
    const QByteArray nested =
        "<USEBIO><EVENT><SESSION><SECTION><PARTICIPANTS>" + Pair(1).toUtf8() + "</PARTICIPANTS></SECTION></SESSION>"
        "</EVENT></USEBIO>";
    // The last case is well-formed XML, yet it shares its title with the broken file: 40000 is
    // above 32767, the largest signed 16-bit number, and refuses the whole file instead of leaving
    // an anomaly.
    for (const Case& c :
         {Case{"nested participants", nested, "Invalid USEBIO xml", "No PARTICIPANTS tag found in xml file"},
          Case{"two sessions", UsebioFile("<SESSION_COUNT>2</SESSION_COUNT>", Pair(1)), "Invalid USEBIO xml",
               "Currently only support singe section and single session events in USEBIO"},
          Case{"two sections", UsebioFile("<SECTION_COUNT>2</SECTION_COUNT>", Pair(1)), "Invalid USEBIO xml",
               "Currently only support singe section and single session events in USEBIO"},
          Case{"no event", "<USEBIO><CLUB/></USEBIO>", "Invalid USEBIO xml", "No EVENT tag found in xml file"},
          Case{"broken", "<USEBIO><EVENT><PARTICIPANTS>", "Error in USEBIO xml", ""},
          Case{"pair number beyond 16 bits", UsebioFile("", Pair(40000)), "Error in USEBIO xml", ""}}) {
        SCOPED_TRACE(c.name);
        // A new refusal for each case, so that a title left by the case before cannot pass for
        // this one's.
        UsebioRefusal refusal;
        const UsebioEvent event = Read(c.bytes, refusal);
        EXPECT_EQ(refusal.title, c.title);
        // An empty text in the table means that the wording is left open: the refusal must still
        // say something, but the test does not fix what.
        if (!c.text.isEmpty())
            EXPECT_EQ(refusal.text, c.text);
        else
            EXPECT_FALSE(refusal.text.isEmpty());
        // The two-session and two-section files hold a good pair 1, so this also checks that a
        // refused read hands back no part of the file.
        EXPECT_TRUE(event.pairs.empty());
    }
    UsebioRefusal refusal;
    Read(UsebioFile("", Pair(1)), refusal);  // both counts missing
    EXPECT_TRUE(refusal.title.isEmpty());
}

TEST(UsebioImportTest, TwoWinnersNumberedFromOneOnBothSidesAreAMitchell)
{
    struct Case {
        const char* winners;
        QString pairs;
        bool mitchell;
    };
    // The first case has pairs 1 and 2 on both sides, with one direction in small letters, which
    // must read the same. The second runs on from 2 to 3 and 4 across the sides, so no number
    // comes twice. The third repeats the numbers but has one winner: it is neither a Mitchell nor
    // refused.
    for (const Case& c : {Case{"2", Pair(1) + Pair(2) + Pair(1, "EW") + Pair(2, "ew"), true},
                          Case{"2", Pair(1) + Pair(2) + Pair(3, "EW") + Pair(4, "EW"), false},
                          Case{"1", Pair(1) + Pair(2) + Pair(1, "EW") + Pair(2, "EW"), false}}) {
        UsebioRefusal refusal;
        const UsebioEvent event = Read(
            UsebioFile(QStringLiteral("<WINNER_TYPE>%1</WINNER_TYPE>").arg(QString::fromLatin1(c.winners)), c.pairs),
            refusal);
        ASSERT_TRUE(refusal.title.isEmpty()) << refusal.text.toStdString();
        EXPECT_EQ(event.mitchell, c.mitchell) << c.winners << " " << c.pairs.toStdString();
        // The last pair is East-West in every case, but it is marked so only where the file has
        // two winners. The second case therefore expects true here although it is no Mitchell.
        EXPECT_EQ(event.pairs.back().eastWest, c.winners[0] == '2');
    }
}

TEST(UsebioImportTest, MasterPointsDateAndName)
{
    struct Case {
        QString event;
        int level;
        std::optional<QDate> date;
        QString name;
        bool dateAnomaly;
    };
    // Dates are day first, with either slash. A day past the month's end runs on: February 2009
    // has 28 days, so the 31st becomes 3 March, with no anomaly. The scale counts only when the
    // flag is Y in either case: COUNTY under N gives level 0, and Y with an empty scale gives 1.
    // In the last case the child elements win over the text March, giving 7 April.
    for (const Case& c :
         {Case{"<MPS_AWARDED_FLAG> y</MPS_AWARDED_FLAG><MASTER_POINT_SCALE>county</MASTER_POINT_SCALE>"
               "<DATE>05\\03\\2009</DATE><EVENT_DESCRIPTION>Pairs</EVENT_DESCRIPTION>",
               3, QDate(2009, 3, 5), "Pairs", false},
          Case{"<MPS_AWARDED_FLAG>Y</MPS_AWARDED_FLAG><MASTER_POINT_SCALE></MASTER_POINT_SCALE>"
               "<DATE>31/02/2009</DATE><EVENT_DESCRIPTION>Placeholder x</EVENT_DESCRIPTION>",
               1, QDate(2009, 3, 3), "", false},
          Case{"<MPS_AWARDED_FLAG>N</MPS_AWARDED_FLAG><MASTER_POINT_SCALE>COUNTY</MASTER_POINT_SCALE>"
               "<DATE>x/03/2009</DATE>",
               0, std::nullopt, "", true},
          // A short year is read in a hundred-year window, not as the first century.
          Case{"<DATE>05/03/09</DATE>", 0, QDate(2009, 3, 5), "", false},
          Case{"<DATE>1/7/95</DATE>", 0, QDate(1995, 7, 1), "", false},
          Case{"<DATE>1/-2147483648/2000</DATE>", 0, std::nullopt, "", true},
          Case{"<DATE>2147483647/1/2000</DATE>", 0, std::nullopt, "", true},
          Case{"<DATE>March<DATE_DAY>7</DATE_DAY><DATE_MONTH>4</DATE_MONTH><DATE_YEAR>2010</DATE_YEAR></DATE>", 0,
               QDate(2010, 4, 7), "", false}}) {
        SCOPED_TRACE(c.event.toStdString());
        UsebioRefusal refusal;
        const UsebioEvent event = Read(UsebioFile(c.event, Pair(1)), refusal);
        ASSERT_TRUE(refusal.title.isEmpty()) << refusal.text.toStdString();
        EXPECT_EQ(event.masterPointsLevel, c.level);
        EXPECT_EQ(event.date, c.date);
        EXPECT_EQ(event.name, c.name);
        EXPECT_EQ(event.clubName, "Anytown");
        EXPECT_EQ(event.clubId, "1234");
        // This must stop the test on failure, since the next check reads the first anomaly.
        ASSERT_EQ(event.anomalies.size(), c.dateAnomaly ? 1u : 0u);
        if (c.dateAnomaly)
            EXPECT_EQ(event.anomalies[0].text, "Invalid competition date in file");
    }
}

TEST(UsebioImportTest, TheDeclaredEncodingElseUtf8ElseWindows1252)
{
    // Byte EB is e with two dots in Windows-1252. In UTF-8 it would open a three-byte character,
    // and the "<" after it cannot continue one, so the file that declares nothing fails as UTF-8
    // and falls back to the code page.
    const QByteArray name =
        "<PAIR><PAIR_NUMBER>1</PAIR_NUMBER><PLAYER><PLAYER_NAME>Zo\xEB</PLAYER_NAME></PLAYER></PAIR>";
    for (const QByteArray& declaration :
         {QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"), QByteArray("<?xml version=\"1.0\"?>")}) {
        const QString text = UsebioImport::Decode(declaration + "<USEBIO><EVENT><PARTICIPANTS>" + name
                                                  + "</PARTICIPANTS></EVENT></USEBIO>");
        EXPECT_TRUE(text.contains(QStringLiteral("Zo\u00EB")));
    }
    // The same letter as two valid UTF-8 bytes. Were the code page tried first, they would come
    // out as two characters.
    EXPECT_TRUE(UsebioImport::Decode(QByteArray("<A>Zo\xC3\xAB</A>")).contains(QStringLiteral("Zo\u00EB")));
}

// A file declared Windows-1252, and one that is not UTF-8, read every character the code
// page holds in bytes 80 to 9F as that character.
TEST(UsebioImportTest, TheCodePagesOwnCharactersAreReadAsThemselves)
{
    const QByteArray body = "<USEBIO><PLAYER_NAME>" + codepage::DifferingNameBytes() + "</PLAYER_NAME></USEBIO>";
    for (const QByteArray& declaration :
         {QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"), QByteArray("<?xml version=\"1.0\"?>")})
        EXPECT_TRUE(UsebioImport::Decode(declaration + body).contains(codepage::DifferingName())) << declaration.data();
}

TEST(UsebioImportTest, LinesScoresAwardsAndSkippedOnes)
{
    // Board 5 has five lines: a played 620, the award A5040, two awards of the wrong form (A504
    // and A7040) and a line whose North-South pair is 0. The next board has no number, and board 6
    // holds a doubled contract. None of these faults refuses the file.
    const QString boards = QStringLiteral("<BOARD><BOARD_NUMBER>5</BOARD_NUMBER>")
                           + Line("620", "<LIN_DATA>B5S1B0N3</LIN_DATA>") + Line("A5040") + Line("A504") + Line("A7040")
                           + QStringLiteral(
                               "<TRAVELLER_LINE><NS_PAIR_NUMBER>0</NS_PAIR_NUMBER><EW_PAIR_NUMBER>7</EW_PAIR_NUMBER>"
                               "<SCORE>100</SCORE></TRAVELLER_LINE></BOARD>"
                               "<BOARD>")
                           + Line("100")
                           + QStringLiteral(
                               "</BOARD>"
                               "<BOARD><BOARD_NUMBER>6</BOARD_NUMBER><TRAVELLER_LINE><NS_PAIR_NUMBER>3</NS_PAIR_NUMBER>"
                               "<EW_PAIR_NUMBER>7</EW_PAIR_NUMBER><CONTRACT>3NTX</CONTRACT><PLAYED_BY>S</PLAYED_BY>"
                               "<TRICKS>8</TRICKS><SCORE>-100</SCORE></TRAVELLER_LINE></BOARD>");
    UsebioRefusal refusal;
    const UsebioEvent event = Read(UsebioFile("", Pair(3) + Pair(7) + Pair(0), boards), refusal);
    ASSERT_TRUE(refusal.title.isEmpty()) << refusal.text.toStdString();
    ASSERT_EQ(event.boards.size(), 2u) << "a board without a number is skipped";
    const UsebioBoard& five = event.boards[0];
    EXPECT_EQ(five.number, 5);
    // Only the 620 and A5040 lines are kept; the other three each leave an anomaly instead.
    ASSERT_EQ(five.lines.size(), 2u);
    EXPECT_TRUE(five.lines[0].played);
    EXPECT_EQ(five.lines[0].score, 620);
    EXPECT_EQ(five.lines[0].contract, "4SN10");
    EXPECT_EQ(five.lines[0].lead, "H2");
    EXPECT_EQ(five.lines[0].linData, "B5S1B0N3");
    EXPECT_FALSE(five.lines[1].played);
    EXPECT_EQ(five.lines[1].score, nsscore::kAwarded);
    // The award line also carries 4S by North making 10, but the award takes its place: the
    // contract reads A and the line counts as not played.
    EXPECT_EQ(five.lines[1].contract, "A");
    EXPECT_EQ(five.lines[1].awards, (std::array<qint16, 4>{10151, 10150, 10151, 10151}));
    // Contract, declarer and tricks are run together, and the file's X for doubled becomes a star:
    // 3NTX by S making 8 gives 3NT*S8.
    EXPECT_EQ(event.boards[1].lines[0].contract, "3NT*S8");
    QStringList anomalies;
    for (const UsebioAnomaly& a : event.anomalies)
        anomalies << a.text;
    // The whole list is compared, so its order matters: pairs are read before boards, which puts
    // pair 0 first. The board without a number leaves no entry.
    EXPECT_EQ(anomalies, (QStringList{"Invalid pair number 0", "Board 5 3 v. 7: unrecognised award",
                                      "Board 5 3 v. 7: unrecognised award",
                                      "Board 5: bad or missing competitor number in score line"}));
    ASSERT_EQ(event.pairs.size(), 2u) << "pair 0 is skipped after its anomaly";
    EXPECT_EQ(event.pairs[1].number, 7);
}

}  // namespace
}  // namespace qm
