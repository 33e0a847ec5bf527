// Teams' published figures over their span. Every teams output (Team Result Reports,
// the team cards a result page links, the return, the lists) is written with each
// session shown in turn and held to figures worked out here from the event's stored
// lines and its adjustments list (IMPs by the scale of tests/support/ImpScale.h,
// victory points from the event's scale): a document of the whole event is the same
// bytes whichever session is shown, a document of sessions 1 to s holds their figures
// alone, a list of part of the event is never headed as final, and writing any output
// changes neither the panes nor the next output.

#include "TeamsEventFixture.h"
#include "TwinHarness.h"

#include "program/competition/Team.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/mainwindow/FileCommands.h"
#include "program/scoring/Adjustments.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace qm {
namespace {

// A team's figures of one session, worked out from the lines and the adjustments.
struct SessionFigures {
    int imps = 0;  // net, over its matches, as the boards give them
    int vps = 0;   // a short threesome's on its IMPs doubled
    int wonOrDrawn = 0;
    int matches = 0;
    double adjustment = 0;  // the director's awards and fines of the session
};

// A match as a return writes it: the lower-numbered team, the other, their scores.
using ReturnMatch = std::tuple<int, int, QString, QString>;

QString Captured(const QString& text, const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(text).captured(1);
}

// A team card's two figures: the net of "Total for all matches", and the last row's
// IMPs and (with the VP column) victory points.
struct CardFigures {
    int totalNet = 0;
    QString finalImps;
    QString finalVps;
    QString title;  // "Final Score", "Score after 2 sessions"
    bool operator==(const CardFigures&) const = default;
};

std::ostream& operator<<(std::ostream& os, const CardFigures& f)
{
    return os << f.title.toStdString() << ' ' << f.totalNet << ' ' << f.finalImps.toStdString() << ' '
              << f.finalVps.toStdString();
}

CardFigures ReadCard(const QString& card)
{
    CardFigures figures;
    static const QRegularExpression total(
        QStringLiteral("Total for all matches:</b></td>(?:<td colspan=2><b>0</b></td>|<td align=\"right\"><b>(\\d+)</b>"
                       "</td><td align=\"right\"><b>(\\d+)</b></td>)"));
    const QRegularExpressionMatch t = total.match(card);
    figures.totalNet = t.captured(1).toInt() - t.captured(2).toInt();
    static const QRegularExpression last(
        QStringLiteral("<b>(Final Score|Score after \\d+ sessions?):</b></td><td colspan=2 align=\"center\"><b>"
                       "([-+]?\\d+)</b></td>(?:<td align=\"right\"><b>(-?\\d+)</b></td>)?</tr>"));
    const QRegularExpressionMatch f = last.match(card);
    figures.title = f.captured(1);
    figures.finalImps = f.captured(2);
    figures.finalVps = f.captured(3);
    return figures;
}

// The teams whose pages differ between two writings, with the first line of each
// that differs.
std::vector<std::string> DifferingPages(const std::map<int, QString>& one, const std::map<int, QString>& other)
{
    std::vector<std::string> found;
    for (const auto& [team, page] : one) {
        const auto theirs = other.find(team);
        if (theirs != other.end() && theirs->second == page)
            continue;
        const QStringList lines = page.split(u'\n');
        const QStringList otherLines = theirs == other.end() ? QStringList() : theirs->second.split(u'\n');
        qsizetype i = 0;
        while (i < lines.size() && i < otherLines.size() && lines[i] == otherLines[i])
            ++i;
        found.push_back(QStringLiteral("team %1: \"%2\" against \"%3\"")
                            .arg(team)
                            .arg(lines.value(i), otherLines.value(i))
                            .toStdString());
    }
    return found;
}

QString Signed(int value)
{
    return (value > 0 ? QStringLiteral("+") : QString()) + QString::number(value);
}

class TeamSpans : public TeamsEventFixture {
protected:
    CommandRegistry& Commands() { return window.state().Menus.commands; }

    // An award (or fine) of the team's total in a session, on the event's list, named
    // by its first pair as the adjustments window names it.
    void Award(int team, int session, double amount, const QString& reason)
    {
        const std::vector<CompetitorPtr> members = Competition().Team(team)->GetAllMembers();
        ASSERT_FALSE(members.empty());
        program.Event().Adjustments()->AddOrUpdate(-1, adjustkind::kTotal, *members.front(), false, 0, session, amount,
                                                   reason);
        awards_[{session, team}] += amount;
    }

    // Every line of the team's pairs in the session typed as not played: the team
    // withdrawn for that session.
    void Withdraw(int team, int session)
    {
        static constexpr std::array<qint16, 4> kNotPlayed{award::kDidNotPlay, award::kDidNotPlay, award::kDidNotPlay,
                                                          award::kDidNotPlay};
        ForEachBoard(session, [&](cBoard* board) {
            for (int i = 1; i <= board->ScoreLines(); ++i) {
                const ScoreLinePtr line = board->ScoreLine(i);
                if (TeamOf(line->PlayerInSeat(1)) != team && TeamOf(line->PlayerInSeat(2)) != team)
                    continue;
                ASSERT_EQ(board->ReplaceScoreLineNo(i, line->NS(), line->EW, nsscore::kNotPlayed,
                                                    QStringLiteral("Not Played"), kNotPlayed, line->SouthPlayer,
                                                    line->WestPlayer, QString()),
                          boardcode::kStored);
            }
        });
    }

    bool OnVps() { return program.Event().result.BasicScoringMethod() == BasicScoring::kTeamsVps; }

    // A team meeting two teams in a session of match play plays a threesome, short
    // unless the movement is set to play it long: the IMPs of a short one count double.
    int ImpFactor(int session, int matchesPlayed)
    {
        const MovementPtr movement = Competition().GetMovement(1, session);
        const bool shortThreesome =
            matchesPlayed == 2 && movement && movement->MatchPlay() && !movement->PlaysLongThreesomes();
        return shortThreesome ? 2 : 1;
    }

    // Each team's figures of each session to sessions, from the lines (by session, by team).
    std::vector<std::map<int, SessionFigures>> Expected(int sessions)
    {
        StandardVictoryPoints& scale = *program.Event().result.services().victoryPoints;
        std::vector<std::map<int, SessionFigures>> figures(static_cast<size_t>(sessions) + 1);
        for (int s = 1; s <= sessions; ++s) {
            std::map<int, SessionFigures>& of = figures[static_cast<size_t>(s)];
            for (const TeamPtr& team : Competition().AllTeams)
                if (Competition().TeamPlaysInSession(team->TeamNo(), s)
                    || Competition().TeamWithdrawnBy(team->TeamNo(), s))
                    of[team->TeamNo()];
            const auto matches = ExpectedMatches(s);
            std::map<int, int> played = MatchesPlayed(matches);
            ForEachSide(matches, [&](int team, int imps, const Match& match) {
                SessionFigures& f = of[team];
                f.imps += imps;
                f.vps += scale.GetVPScore(imps * ImpFactor(s, played[team]), match.boards, played[team] == 2, false);
                f.wonOrDrawn += imps >= 0 ? 1 : 0;
                ++f.matches;
            });
            for (const auto& [key, amount] : awards_)
                if (key.first == s)
                    of[key.second].adjustment += amount;
        }
        return figures;
    }

    // The return's match elements as worked out: each match once, under the
    // lower-numbered team, with its score of the match and its opponent's.
    std::multiset<ReturnMatch> ExpectedReturnMatches(int session)
    {
        StandardVictoryPoints& scale = *program.Event().result.services().victoryPoints;
        const auto matches = ExpectedMatches(session);
        std::map<int, int> played = MatchesPlayed(matches);
        std::multiset<ReturnMatch> found;
        for (const auto& [teams, match] : matches) {
            const int boards = match.boards;
            const auto score = [&](int team, int imps) {
                const int counted = imps * ImpFactor(session, played[team]);
                return QString::number(OnVps() ? scale.GetVPScore(counted, boards, played[team] == 2, false) : counted);
            };
            found.insert({teams.first, teams.second, score(teams.first, match.imps), score(teams.second, -match.imps)});
        }
        return found;
    }

    // A team card's figures over sessions 1 to last as worked out.
    CardFigures ExpectedCard(const std::vector<std::map<int, SessionFigures>>& figures, int team, int last)
    {
        int imps = 0, vps = 0;
        double adjustment = 0;
        for (int s = 1; s <= last; ++s) {
            const auto it = figures[static_cast<size_t>(s)].find(team);
            if (it == figures[static_cast<size_t>(s)].end())
                continue;
            imps += it->second.imps;
            vps += it->second.vps;
            adjustment += it->second.adjustment;
        }
        const int sessions = Competition().NumberOfSessions();
        CardFigures card;
        card.totalNet = imps;
        card.title = last == sessions ? QStringLiteral("Final Score")
                                      : QStringLiteral("Score after %1 session%2").arg(last).arg(last == 1 ? "" : "s");
        card.finalImps = Signed(imps + (OnVps() ? 0 : static_cast<int>(adjustment)));
        if (OnVps())
            card.finalVps = QString::number(vps + static_cast<int>(adjustment));
        return card;
    }

    // Team Result Reports for every team, written now: each team's page by its number.
    std::map<int, QString> TeamPages()
    {
        OutputChoices every;
        std::vector<int> teams;
        for (const TeamPtr& team : Competition().AllTeams)
            teams.push_back(team->TeamNo());
        every.teams = teams;
        OutputParts parts = WriteOutputOf(*Commands().Output(QStringLiteral("mnuTeamResult")), every);
        EXPECT_FALSE(parts.contains(QStringLiteral("raised"))) << parts[QStringLiteral("raised")].toStdString();
        std::map<int, QString> pages;
        for (const int team : teams)
            pages[team] = parts[QStringLiteral("Team%1.htm").arg(team)];
        return pages;
    }

    // The team cards the result page links with the session shown, by team.
    std::map<int, QString> LinkedCards()
    {
        SetTypeOptions(program.registry, program.Event().result.CurrentCompType(), kHtmlScoreCards, kHtmlScoreCards);
        std::map<int, QString> cards;
        static const QRegularExpression heading(QStringLiteral("<th colspan=\\d+>Team (\\d+)"));
        for (const auto& [name, text] : WriteOutput(Commands(), QStringLiteral("mnuExportHTML")))
            if (text.contains(QStringLiteral("Total for all matches")))
                cards[heading.match(text).captured(1).toInt()] = text;
        return cards;
    }

    // Every team card held to the figures of sessions 1 to last.
    void ExpectCards(const std::map<int, QString>& cards, const std::vector<std::map<int, SessionFigures>>& figures,
                     int last, const char* what)
    {
        EXPECT_FALSE(cards.empty()) << what;
        for (const auto& [team, card] : cards)
            EXPECT_EQ(ReadCard(card), ExpectedCard(figures, team, last))
                << what << ", team " << team << ", sessions 1 to " << last << "\n"
                << card.toStdString();
    }

    QString Return()
    {
        OutputParts parts = WriteOutput(Commands(), QStringLiteral("mnuExportP2P"));
        EXPECT_TRUE(parts.contains(QStringLiteral("Report.xml"))) << parts[QStringLiteral("raised")].toStdString();
        return parts[QStringLiteral("Report.xml")];
    }

    // The return's matches (of one SESSION element, or of the whole file).
    static std::multiset<ReturnMatch> ReturnMatches(const QString& xml)
    {
        static const QRegularExpression match(QStringLiteral("<MATCH>(.*?)</MATCH>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        std::multiset<ReturnMatch> found;
        for (const QRegularExpressionMatch& m : match.globalMatch(xml)) {
            const QString e = m.captured(1);
            found.insert({Captured(e, QStringLiteral("<TEAM>(\\d+)</TEAM>")).toInt(),
                          Captured(e, QStringLiteral("<OPPOSING_TEAM>(\\d+)</OPPOSING_TEAM>")).toInt(),
                          Captured(e, QStringLiteral("<TEAM_SCORE>(-?\\d+)</TEAM_SCORE>")),
                          Captured(e, QStringLiteral("<OPPOSING_TEAM_SCORE>(-?\\d+)</OPPOSING_TEAM_SCORE>"))});
        }
        return found;
    }

    // A round robin's return: each session's TEAM elements held to the figures of that
    // session (its score, what it carries from the sessions before, its wins and draws,
    // its place after the session) and its MATCH elements to the session's matches.
    void ExpectRoundRobinReturn(const QString& xml, const std::vector<std::map<int, SessionFigures>>& figures)
    {
        static const QRegularExpression sessionElement(QStringLiteral("<SESSION SESSION_ID=\"(\\d+)\">(.*?)</SESSION>"),
                                                       QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression teamElement(QStringLiteral("<TEAM TEAM_ID=\"(\\d+)\"[^>]*>(.*?)</TEAM>"),
                                                    QRegularExpression::DotMatchesEverythingOption);
        std::map<int, double> toDate;   // what the standings rank on
        std::map<int, double> carried;  // the IMPs of the team's pair, which the totals give
        int sessionsSeen = 0;
        for (const QRegularExpressionMatch& block : sessionElement.globalMatch(xml)) {
            const int s = block.captured(1).toInt();
            ++sessionsSeen;
            SCOPED_TRACE(testing::Message() << "session " << s);
            const std::map<int, SessionFigures>& of = figures.at(static_cast<size_t>(s));
            std::map<int, double> before = carried;
            for (const auto& [team, f] : of) {
                toDate[team] += (OnVps() ? f.vps : f.imps) + f.adjustment;
                carried[team] += f.imps;
            }
            std::set<int> teamsSeen;
            for (const QRegularExpressionMatch& t : teamElement.globalMatch(block.captured(2))) {
                const int team = t.captured(1).toInt();
                const QString e = t.captured(2);
                teamsSeen.insert(team);
                ASSERT_TRUE(of.contains(team)) << team;
                const SessionFigures& f = of.at(team);
                EXPECT_EQ(Captured(e, QStringLiteral("<TOTAL_SCORE>([-0-9.]+)</TOTAL_SCORE>")), QString::number(f.imps))
                    << "team " << team << "\n"
                    << e.toStdString();
                EXPECT_EQ(Captured(e, QStringLiteral("<CARRY_FORWARD>([-0-9.]+)</CARRY_FORWARD>")),
                          before[team] == 0 ? QString() : QString::number(before[team]))
                    << "team " << team << "\n"
                    << e.toStdString();
                EXPECT_EQ(Captured(e, QStringLiteral("<WINS_OR_DRAWS>(\\d+)</WINS_OR_DRAWS>")),
                          QString::number(f.wonOrDrawn))
                    << "team " << team;
                int above = 0, level = 0;
                for (const auto& [other, theirs] : toDate) {
                    above += theirs > toDate[team] ? 1 : 0;
                    level += theirs == toDate[team] ? 1 : 0;
                }
                const int place = Captured(e, QStringLiteral("<PLACE>(\\d+)=?</PLACE>")).toInt();
                EXPECT_TRUE(place > above && place <= above + level)
                    << "team " << team << " placed " << place << ", " << above << " above, " << level << " level";
                EXPECT_EQ(e.count(QStringLiteral("<PAIR>")),
                          static_cast<int>(Competition().Team(team)->GetAllMembers().size()))
                    << "team " << team;
            }
            std::set<int> teamsWanted;
            for (const auto& [team, f] : of)
                teamsWanted.insert(team);
            EXPECT_EQ(teamsSeen, teamsWanted);
            EXPECT_EQ(ReturnMatches(block.captured(2)), ExpectedReturnMatches(s));
        }
        EXPECT_EQ(sessionsSeen, Competition().NumberOfSessions());
    }

    // The standings of the sessions together in a list: headed as final only for the
    // whole event.
    void ExpectListHeadings(int shown, const char* item)
    {
        const OutputParts parts = WriteOutput(Commands(), QString::fromLatin1(item));
        const bool whole = shown == Competition().NumberOfSessions();
        for (const auto& [name, text] : parts) {
            if (!text.contains(QStringLiteral("Session ranking")))
                continue;  // no list of the sessions
            EXPECT_EQ(text.contains(QStringLiteral("Final ranking")), whole)
                << item << " " << name.toStdString() << ", session " << shown << " shown";
            if (!whole && shown > 1)
                EXPECT_TRUE(text.contains(QStringLiteral("Cumulative ranking")))
                    << item << " " << name.toStdString() << ", session " << shown << " shown";
        }
    }

    std::map<std::pair<int, int>, double> awards_;  // (session, team) -> amount
};

// Eight Swiss teams over three sessions, 3 IMPs awarded to team 5 in session 1. With
// each session shown: every team's page of Team Result Reports is the whole event's,
// the same bytes, its totals and final score its matches and the award; the cards the
// result page links cover sessions 1 to the one shown; the return is the same bytes and
// its matches those played; the lists of part of the event are not headed as final.
TEST_F(TeamSpans, SwissTeamsCardsReturnAndListsHoldTheirSpanWhicheverSessionIsShown)
{
    NewTeams(TeamSize::kFour, 8);
    ASSERT_TRUE(Competition().IsSwissTeams());
    for (int session = 1; session <= 3; ++session) {
        if (session > 1)
            NewSession([](frmTeamWizard& wizard) { QTest::mouseClick(wizard.OK, Qt::LeftButton); });
        CreateTestResults(20121214 + static_cast<quint64>(session));
        Score();
    }
    ASSERT_NO_FATAL_FAILURE(Award(5, 1, 3, QStringLiteral("slow play by opponents")));
    Score();
    const auto figures = Expected(3);
    ASSERT_FALSE(OnVps());

    std::map<int, QString> wholePages;
    QString wholeReturn;
    for (const int shown : {3, 2, 1}) {
        SCOPED_TRACE(testing::Message() << "session " << shown << " shown");
        Trigger(QStringLiteral("mnuSessionSelect%1").arg(shown));
        const std::map<int, QString> pages = TeamPages();
        ExpectCards(pages, figures, 3, "Team Result Reports");
        EXPECT_TRUE(pages.at(5).contains(QStringLiteral("awarded 3 IMP in 1st Session: slow play by opponents.")))
            << pages.at(5).toStdString();
        const QString xml = Return();
        std::multiset<ReturnMatch> matches;
        for (int s = 1; s <= 3; ++s)
            matches.merge(ExpectedReturnMatches(s));
        EXPECT_EQ(ReturnMatches(xml), matches);
        if (shown == 3) {
            wholePages = pages;
            wholeReturn = xml;
        } else {
            EXPECT_EQ(DifferingPages(pages, wholePages), std::vector<std::string>{});
            EXPECT_EQ(xml.toStdString(), wholeReturn.toStdString());
        }
        const std::map<int, QString> cards = LinkedCards();
        ExpectCards(cards, figures, shown, "the result page's cards");
        EXPECT_TRUE(cards.contains(5) && cards.at(5).contains(QStringLiteral("slow play by opponents")));
        for (const char* item : {"mnuExportHTML", "mnuExportText", "mnuExportClipboard", "mnuViewPositions"})
            ExpectListHeadings(shown, item);
    }
}

// A round robin of five teams over two sessions, team 5 withdrawn for the second (its
// lines typed as not played), 2 IMPs awarded to team 2 in the first: the return holds
// every team of each session whole, held to its figures, whichever session is shown,
// and again after the saved file is opened; every team's page too. Every teams output
// written with either session shown leaves the panes and the next output as they were.
TEST_F(TeamSpans, ARoundRobinsReturnHoldsAWithdrawnTeamWhicheverSessionIsShown)
{
    ASSERT_NO_FATAL_FAILURE(PlayRoundRobinOfTwoSessions(5, [this] {
        Withdraw(5, 2);
        Award(2, 1, 2, QStringLiteral("late arrival of opponents"));
    }));
    const auto figures = Expected(2);

    const QString whole = Return();
    ASSERT_NO_FATAL_FAILURE(ExpectRoundRobinReturn(whole, figures));
    const std::map<int, QString> pages = TeamPages();
    ExpectCards(pages, figures, 2, "Team Result Reports");
    Trigger(QStringLiteral("mnuSessionSelect1"));
    EXPECT_EQ(Return().toStdString(), whole.toStdString());
    EXPECT_EQ(DifferingPages(TeamPages(), pages), std::vector<std::string>{});
    ExpectCards(LinkedCards(), figures, 1, "the result page's cards, session 1 shown");

    // Saved, and opened again.
    const QString path = t.root() + QStringLiteral("/withdrawn.prs");
    SaveResultsFile(path, program.Event(), 38, window.state().Commands().Services());
    if (window.state().ResultsChangedSinceSave)
        t.prompter.expect("Results already exist", MsgAnswer::Yes);
    ASSERT_TRUE(window.state().Commands().OpenResultsFile(path));
    Trigger(QStringLiteral("mnuSessionSelect1"));
    // The players' rateable mark is the report information's, which is not the span's.
    const auto unmarked = [](QString xml) {
        return xml.replace(QStringLiteral("RATEABLE=\"N\""), QStringLiteral("RATEABLE=\"Y\""));
    };
    EXPECT_EQ(unmarked(Return()).toStdString(), unmarked(whole).toStdString());

    // Every output with either session shown: the panes and the next output unchanged.
    for (const int shown : {1, 2}) {
        Trigger(QStringLiteral("mnuSessionSelect%1").arg(shown));
        const auto panes = [this] {
            return std::pair{WriteOutput(Commands(), QStringLiteral("mnuViewPositions")),
                             WriteOutput(Commands(), QStringLiteral("mnuViewGrid"))};
        };
        for (const QString& item : Commands().ItemsWithOutput()) {
            if (OutputsWithoutSessionTwins().contains(item))
                continue;
            SCOPED_TRACE(testing::Message() << item.toStdString() << ", session " << shown << " shown");
            const auto before = panes();
            const OutputParts first = WriteOutput(Commands(), item);
            EXPECT_TRUE(panes() == before);
            const OutputParts second = WriteOutput(Commands(), item);
            const QStringList differences = TwinDifferences(first, second, Unchanged());
            EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
        }
    }
}

// Seven Swiss teams over two sessions ranked on victory points, so a three-team round:
// every team's page and the return are the same bytes whichever session is shown, the
// pages' figures and the return's matches those the lines give on the threesome's scale.
TEST_F(TeamSpans, AThreesomesPagesAndReturnHoldTheWholeEvent)
{
    NewTeams(TeamSize::kFour, 7, BoardsUpTo(36));
    RankOnVictoryPoints();
    for (int session = 1; session <= 2; ++session) {
        if (session > 1)
            NewSession([](frmTeamWizard& wizard) { QTest::mouseClick(wizard.OK, Qt::LeftButton); });
        CreateTestResults(20121217 + static_cast<quint64>(session));
        Score();
    }
    ASSERT_NO_FATAL_FAILURE(Award(3, 1, -1, QStringLiteral("mobile telephone")));
    Score();
    const auto figures = Expected(2);
    const auto inThreesome = [](const auto& team) { return team.second.matches == 2; };
    ASSERT_TRUE(std::any_of(figures[1].begin(), figures[1].end(), inThreesome)
                || std::any_of(figures[2].begin(), figures[2].end(), inThreesome));
    const std::map<int, QString> pages = TeamPages();
    ExpectCards(pages, figures, 2, "Team Result Reports");
    const QString xml = Return();
    std::multiset<ReturnMatch> matches = ExpectedReturnMatches(1);
    matches.merge(ExpectedReturnMatches(2));
    EXPECT_EQ(ReturnMatches(xml), matches);
    Trigger(QStringLiteral("mnuSessionSelect1"));
    EXPECT_EQ(DifferingPages(TeamPages(), pages), std::vector<std::string>{});
    EXPECT_EQ(Return().toStdString(), xml.toStdString());
    ExpectCards(LinkedCards(), figures, 1, "the result page's cards, session 1 shown");
}

}  // namespace
}  // namespace qm
