// The twin harness over sessions. An event of two sessions, each played from its own
// deal of results, gives with either session shown every output the command registry
// names as an event holding that session's data alone, played as its first session: an
// output that lists the sessions so far is cut at its session headings and each
// session's block held to that session's played alone, under its name in the event;
// the whole event's figures (the score cards' closing lines, the returns' totals and
// percentages, the printed standings) to the sums of the sessions played alone. Beside
// the twins, an adjustment of a later session changes no output of the session shown.

#include "TeamsEventFixture.h"
#include "TwinFixture.h"
#include "TwoSectionEvening.h"

#include "program/competition/Competitor.h"
#include "program/competition/Team.h"
#include "program/scoring/Adjustments.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace qm {
namespace {

// The adjustment of a session with this reason added to the end of the list when with,
// taken away again when not; the list otherwise as it was.
void SetAdjustment(cAdjustments& list, bool with, const cCompetitor& competitor, int session, double amount,
                   const QString& reason)
{
    int found = 0;
    for (int position = 1; position <= list.Count(); ++position) {
        CompetitorPtr who;
        bool partner = false;
        int board = 0, in = 0;
        double value = 0;
        QString text;
        if (list.GetAdjustmentDetails(position, who, partner, board, in, value, text) >= 0 && text == reason)
            found = position;
    }
    if (with && found == 0)
        list.AddOrUpdate(-1, adjustkind::kTotal, competitor, false, 0, session, amount, reason);
    else if (!with && found > 0)
        list.DeleteItem(found);
}

// How the second session is shown against the first.
struct SessionTwinCase {
    const char* name;
    int sections;
    bool tablesPlaying;  // the tables connected, playing the first session
    // Each session a Mitchell, ranked in two halves; else the last round arrow-switched,
    // so that every pair sits both ways and each session is ranked as one field.
    bool mitchell = false;
    quint64 seed = 132;
};

// A seven-table Mitchell of three boards a set whose last round is arrow-switched.
std::shared_ptr<cMovement> ArrowSwitchedMitchell(EventModel& event, const Registry& registry, MovementHost* host)
{
    auto m = std::make_shared<cMovement>(MovementContext{&event.competition, &registry, host, &event.env});
    MovementBuilder b(*m);
    for (int r = 1; r <= 7; ++r)
        for (int t = 1; t <= 7; ++t) {
            const int ew = 8 + ((t - r) % 7 + 7) % 7;
            b.Slot(t, {.set = 1 + (t + r - 2) % 7, .ns = r == 7 ? ew : t, .ew = r == 7 ? t : ew});
        }
    m->BuildBoardSetGroups(21);
    m->MakeBoardRangeTable();
    return m;
}

// The first session's name turned into the second's, in the lists and the returns.
QString SecondSession(const QString& text)
{
    return QString(text)
        .replace(QStringLiteral("1st Session"), QStringLiteral("2nd Session"))
        .replace(QStringLiteral("<SESSION SESSION_ID=\"1\">"), QStringLiteral("<SESSION SESSION_ID=\"2\">"));
}

// A line that heads a session's block in a list of the sessions so far (its name, or
// the return's element that holds it), or the standings of the sessions together.
const QRegularExpression& SessionHeading()
{
    static const QRegularExpression heading(
        QStringLiteral("\\b([1-9])(?:st|nd|rd|th) Session\\b|<SESSION SESSION_ID=\"([1-9])\">|\\b(Final) ranking\\b"));
    return heading;
}

// A part cut at its session headings: each session's blocks, joined, by session; what
// stands before the first heading and the final standings under 0.
std::map<int, QString> SessionBlocks(const QString& text)
{
    std::map<int, QStringList> blocks;
    int session = 0;
    static const QRegularExpression between(
        QStringLiteral("^(Results for (NS|EW) Pairs:|\\s*</SESSION>|\\s*</SECTION>|<p>|<br>)\r?$"));
    for (const QString& line : text.split(u'\n')) {
        // A Mitchell's halves head the ranking after them, a return's session (and its
        // sections) ends where the next begins, and a page's breaks part what stands around them: no
        // block's own lines.
        if (between.match(line).hasMatch())
            continue;
        const QRegularExpressionMatch m = SessionHeading().match(line);
        if (m.hasMatch())
            session = m.captured(3).isEmpty() ? (m.captured(1) + m.captured(2)).toInt() : 0;
        blocks[session] << line;
    }
    std::map<int, QString> joined;
    for (const auto& [number, lines] : blocks)
        joined[number] = lines.join(u'\n');
    return joined;
}

// One pair's figures over the span a score card covers.
struct SpanFigures {
    double score = 0;
    double percentage = 0;
    int boards = 0;
};

// The returns give each pair's boards over every session, and what it carries forward
// from the sessions before, in each session's block: the boards are held to the sums of
// the sessions, not to a session's own.
const QRegularExpression& BoardsPlayed()
{
    static const QRegularExpression line(
        QStringLiteral("^ *<(BOARDS_PLAYED|CARRY_FORWARD)>[-0-9.]+</(BOARDS_PLAYED|CARRY_FORWARD)>\r?\n"),
        QRegularExpression::MultilineOption);
    return line;
}

class TwinSessions : public TwinFixture {
protected:
    // The deal of a session's results in a section: each session its own.
    static quint64 Deal(quint64 seed, int session, int section)
    {
        return seed + static_cast<quint64>(section) + 7919 * static_cast<quint64>(session - 1);
    }

    // Two sessions of seven-table Mitchells in each section, each session played from
    // its own deal of results. With only, the event holds that session's data alone,
    // played as its first session: the second has its movement and no results.
    void BuildTwins(int sections, quint64 seed, bool mitchell = true, int only = 0)
    {
        cCompetition& competition = Event().competition;
        competition.SetUniqueNumbersAcrossSections(false);
        for (const int session : {1, 2}) {
            competition.MakeSureSectionExists(session, sections);
            for (int section = 1; section <= sections; ++section)
                competition.SetMovement(section, session,
                                        mitchell ? SevenTableMitchell(Event(), program.registry, &state)
                                                 : ArrowSwitchedMitchell(Event(), program.registry, &state));
        }
        for (const int session : {1, 2})
            for (int section = 1; section <= sections && (only == 0 || session == 1); ++section) {
                SeededRandomSource random(Deal(seed, only == 0 ? session : only, section));
                BoardLineStore store;
                TestResultsGenerator(Event(), store, random).CreateTestResults(session, section);
            }
        SeededRandomSource random(7);
        BoardLineStore store;
        TestResultsGenerator(Event(), store, random).NameCompetitors();
        Settle();
    }

    // Every output of the event build makes, with each of the sessions shown (a later
    // one with the tables playing when told).
    std::map<int, std::map<QString, OutputParts>> OutputsOf(const std::function<void()>& build,
                                                            const std::vector<int>& shown, bool tablesPlaying)
    {
        program.NewEvent();
        build();
        std::map<int, std::map<QString, OutputParts>> written;
        for (const int session : shown) {
            fakes.wireless->connected = session > 1 && tablesPlaying;
            state.mnuSessionSelect_Click(session);
            for (const QString& item : state.Menus.commands.ItemsWithOutput())
                if (!OutputsWithoutSessionTwins().contains(item))
                    written[session][item] = WriteOutput(state.Menus.commands, item);
        }
        fakes.wireless->connected = false;
        return written;
    }

    // Where session's blocks of each part of the event's output differ from the first
    // session's of the event holding that session's data alone, under its name in the
    // event (the returns' boards aside). What ends both outputs alike (a page's footing)
    // is no block's; a part that lists no block of the session has none to compare.
    static QStringList BlockDifferences(const OutputParts& event, const OutputParts& alone, int session)
    {
        // A later session's own list heads its board counts "Off".
        const TwinMapping map = session == 1 ? Unchanged() : TwinMapping([](const QString& text) {
            return SecondSession(text)
                .replace(QStringLiteral("Score Played Percent"), QStringLiteral("Score Off Percent"))
                .replace(QStringLiteral("<th align=\"right\">Played</th>"),
                         QStringLiteral("<th align=\"right\">Off</th>"));
        });
        QStringList found;
        for (const auto& [name, text] : event) {
            const auto other = alone.find(name);
            if (other == alone.end()) {
                found << QStringLiteral("%1: not written by session %2 alone").arg(name).arg(session);
                continue;
            }
            QStringList ours = QString(text).remove(BoardsPlayed()).split(u'\n');
            QStringList theirs = QString(other->second).remove(BoardsPlayed()).split(u'\n');
            while (!ours.isEmpty() && !theirs.isEmpty() && ours.last() == theirs.last()) {
                ours.removeLast();
                theirs.removeLast();
            }
            // Columns are aligned to the widest entry of a list, and a session's name is
            // padded to its own width: each line is compared with its blanks run together,
            // and blank lines, which only part the lists, are left out.
            const auto block = [](const QStringList& lines, int number) {
                const std::map<int, QString> blocks = SessionBlocks(lines.join(u'\n'));
                if (!blocks.contains(number))
                    return QString();
                QStringList simplified;
                for (const QString& line : blocks.at(number).split(u'\n'))
                    if (!line.simplified().isEmpty())
                        simplified << line.simplified();
                return simplified.join(u'\n').remove(TrailingBlankLines());
            };
            const QString ourBlock = block(ours, session);
            if (ourBlock.isEmpty())
                continue;
            for (const QString& d : TwinDifferences({{name, block(theirs, 1)}}, {{name, ourBlock}}, map))
                found << QStringLiteral("session %1's block, ").arg(session) + d;
        }
        return found;
    }

    static const QRegularExpression& TrailingBlankLines()
    {
        static const QRegularExpression blanks(QStringLiteral("\\s+\\z"));
        return blanks;
    }

    // Each pair's figures of a part: the score card's closing line ("Scored 320 of a
    // possible 504 off 42 boards.  Final percentage: 63.49%") by card; the printed
    // standings' rows by pair; the returns' figures by pair and session block.
    static std::map<QString, SpanFigures> Figures(const QString& name, const QString& text)
    {
        std::map<QString, SpanFigures> figures;
        static const QRegularExpression card(QStringLiteral(
            "Scored ([-0-9.]+) of a possible [-0-9.]+ off (\\d+) boards\\.  Final percentage: ([-0-9.]+)%"));
        if (const QRegularExpressionMatch m = card.match(text); m.hasMatch())
            figures[name] = {m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toInt()};
        // A printed standings' row: the pair, its score, boards and percentage, a line each.
        static const QRegularExpression printed(QStringLiteral("^(A\\d+)\n([-0-9.]+)\n(\\d+)\n([-0-9.]+)%$"),
                                                QRegularExpression::MultilineOption);
        if (name == QStringLiteral("print"))
            for (QRegularExpressionMatchIterator it = printed.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                figures[QStringLiteral("printed ") + m.captured(1)] = {m.captured(2).toDouble(),
                                                                       m.captured(4).toDouble(), m.captured(3).toInt()};
            }
        // A session's block holds the session's score and percentage; a return without
        // blocks (Swiss pairs) the whole event's.
        static const QRegularExpression pair(
            QStringLiteral("<PAIR_NUMBER>([^<]*)</PAIR_NUMBER>\\s*<BOARDS_PLAYED>(\\d+)</"
                           "BOARDS_PLAYED>[\\s\\S]*?<TOTAL_SCORE>([-0-9.]*)</"
                           "TOTAL_SCORE>\\s*<PERCENTAGE>([-0-9.]*)</PERCENTAGE>"));
        for (const auto& [session, block] : SessionBlocks(text))
            for (QRegularExpressionMatchIterator it = pair.globalMatch(block); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const bool whole = session == 0;
                figures[QStringLiteral("%1 %2 in session %3").arg(name, m.captured(1)).arg(session)] = {
                    whole ? m.captured(3).toDouble() : -1, whole ? m.captured(4).toDouble() : -1,
                    m.captured(2).toInt()};
            }
        return figures;
    }

    // Where the whole event's figures of an output differ from those summed from the
    // events of each session's data alone: the scores and boards added, the percentage
    // that of the scores added over the possible scores added (each session's worked
    // back from its own score and percentage). A figure not written (-1) is not summed.
    // With the first session shown, figures that are all the first session's alone (the
    // sessions up to the one shown) agree too: score, boards and percentage of one span.
    static QStringList EventFigureDifferences(const OutputParts& event, const OutputParts (&alone)[2], int shown)
    {
        QStringList found;
        std::map<QString, SpanFigures> sessions[2];
        for (int s = 0; s < 2; ++s)
            for (const auto& [name, text] : alone[s])
                sessions[s].merge(Figures(name, text));
        const auto differ = [](const SpanFigures& got, const SpanFigures& span) {
            const bool scored = got.score >= 0;
            return got.boards != span.boards || (scored && std::abs(got.score - span.score) > 0.005)
                   || (scored && span.percentage >= 0 && std::abs(got.percentage - span.percentage) > 0.011);
        };
        int compared = 0;
        for (const auto& [name, text] : event)
            for (const auto& [who, got] : Figures(name, text)) {
                const auto first = sessions[0].find(who);
                const auto second = sessions[1].find(who);
                if (first == sessions[0].end() || second == sessions[1].end()) {
                    found << QStringLiteral("%1: not written by each session alone").arg(who);
                    continue;
                }
                ++compared;
                const SpanFigures& a = first->second;
                const SpanFigures& b = second->second;
                SpanFigures sum{a.score + b.score, -1, a.boards + b.boards};
                if (a.percentage > 0 && b.percentage > 0)
                    sum.percentage = 100 * sum.score / (100 * a.score / a.percentage + 100 * b.score / b.percentage);
                if (differ(got, sum) && (shown != 1 || differ(got, a)))
                    found << QStringLiteral(
                                 "%1: %2 off %3 boards, %4%; the sessions alone add up to %5 off %6 "
                                 "boards, %7%")
                                 .arg(who)
                                 .arg(got.score)
                                 .arg(got.boards)
                                 .arg(got.percentage)
                                 .arg(sum.score)
                                 .arg(sum.boards)
                                 .arg(sum.percentage, 0, 'f', 2);
            }
        if (compared == 0)
            found << QStringLiteral("no whole-event figures found");
        return found;
    }

    // Every output of the two-session event held to the events holding one session's
    // data alone, played as their first session. With the first session shown, every
    // output is the first session's alone. With the second shown, each session's block
    // of a list of the sessions so far is that session's alone, under its name; the
    // standings before and after the blocks are the sessions' together, which neither
    // holds. The score cards' closing lines, the returns' boards and the printed
    // standings (after the session shown) are held to the sums of the sessions alone. A
    // Mitchell's later session is ranked as one field, its first in two halves: there
    // the second session's blocks are not compared.
    std::map<QString, QStringList> CompareSessions(const SessionTwinCase& twin)
    {
        const auto build = [this, &twin](int only) {
            return [this, &twin, only] { BuildTwins(twin.sections, twin.seed, twin.mitchell, only); };
        };
        const auto first = OutputsOf(build(1), {1}, twin.tablesPlaying).at(1);
        const auto second = OutputsOf(build(2), {1}, twin.tablesPlaying).at(1);
        const auto event = OutputsOf(build(0), {1, 2}, twin.tablesPlaying);
        std::map<QString, QStringList> differences;
        for (const auto& [shown, written] : event)
            for (const auto& [item, parts] : written) {
                QStringList found = WrittenWhole(item, parts);
                // The printed results are the standings after the session shown.
                const bool printed = item == QStringLiteral("mnuPrint");
                const bool wholeEvent = item == QStringLiteral("mnuExportPersonalCards") || IsReturn(item);
                if (wholeEvent || (printed && shown == 2))
                    found << EventFigureDifferences(parts, {first.at(item), second.at(item)}, shown);
                // The full details list every board of the event whichever session is
                // shown: there only the sessions' blocks are compared.
                const bool everyBoard = item == QStringLiteral("mnuExportFullText");
                if (shown == 1 && !wholeEvent && !everyBoard)
                    found << TwinDifferences(first.at(item), parts, Unchanged());
                if ((shown == 2 && !printed) || IsReturn(item) || everyBoard) {
                    found << BlockDifferences(parts, first.at(item), 1);
                    if (shown == 2 && !twin.mitchell)
                        found << BlockDifferences(parts, second.at(item), 2);
                }
                for (const QString& f : found)
                    differences[item] << QStringLiteral("session %1 shown: ").arg(shown) + f;
            }
        return differences;
    }

    // The returns write each session's block whichever session is shown.
    static bool IsReturn(const QString& item)
    {
        return item == QStringLiteral("mnuExportP2P") || item == QStringLiteral("mnuExportBridgeWebs");
    }

    // An output that raised or wrote nothing is a difference: it agrees with any twin.
    static QStringList WrittenWhole(const QString& item, const OutputParts& parts)
    {
        QStringList found;
        if (parts.contains(QStringLiteral("raised")))
            found << QStringLiteral("raised: ") + parts.at(QStringLiteral("raised"));
        const bool wrote =
            std::any_of(parts.begin(), parts.end(), [](const auto& part) { return !part.second.isEmpty(); });
        if (!wrote && item != QStringLiteral("mnuTeamResult"))  // a pairs event has no team pages
            found << QStringLiteral("wrote nothing");
        return found;
    }

    void ExpectTwinsAgree(const std::vector<SessionTwinCase>& cases)
    {
        for (const SessionTwinCase& twin : cases) {
            SCOPED_TRACE(testing::Message() << twin.name << " seed " << twin.seed);
            const auto differences = CompareSessions(twin);
            EXPECT_TRUE(differences.empty()) << Describe(differences);
        }
    }
};

// Two sessions, each with its own deal: the second shown while the tables play, in a
// field that sits both ways. Mitchells ranked in two halves are in the long run.
TEST_F(TwinSessions, EachSessionGivesEveryOutputAsItsDataAlone)
{
    ExpectTwinsAgree({{"tables playing", 1, true}});
}

// The same in one section and two, the tables playing or not, over many deals of
// results: the long run (scripts/test -L long).
TEST_F(TwinSessions, DISABLED_EveryDealOfResults)
{
    std::vector<SessionTwinCase> cases;
    for (quint64 seed = 1; seed <= 12; ++seed) {
        cases.push_back({"one section", 1, false, false, seed});
        cases.push_back({"two sections", 2, false, false, seed});
        cases.push_back({"one section, tables playing", 1, true, false, seed});
        cases.push_back({"Mitchell", 1, false, true, seed});
        cases.push_back({"Mitchells in two sections", 2, true, true, seed});
    }
    ExpectTwinsAgree(cases);
}

// Swiss pairs over two sessions, each played from its own deal: with the second
// session shown, the whole event's figures of the score cards and the returns are the
// sums of each session's data alone; with the first shown, those sums or the first
// session's alone, every figure of one span. The second session's data alone keeps the draw the
// two-session event made (a Swiss draw follows the standings before it): the event is
// played whole and the first session's results are then taken away.
TEST_F(TwinSessions, SwissPairsWholeEventFiguresAreTheSessionsSummed)
{
    const auto build = [this](int only) {
        return [this, only] {
            SwissPairsTwoSessions(Event(), program.registry, &state, only != 1);
            if (only == 2)
                for (int pair = 1; pair <= 12; ++pair)
                    Event().result.DeleteAllResultsFor(pair, false, 1);
            Settle();
        };
    };
    const auto first = OutputsOf(build(1), {1}, false).at(1);
    const auto second = OutputsOf(build(2), {2}, false).at(2);
    const auto event = OutputsOf(build(0), {1, 2}, false);
    std::map<QString, QStringList> differences;
    for (const auto& [shown, written] : event)
        for (const char* item : {"mnuExportPersonalCards", "mnuExportP2P", "mnuExportBridgeWebs"}) {
            const QString name = QString::fromLatin1(item);
            for (const QString& f : EventFigureDifferences(written.at(name), {first.at(name), second.at(name)}, shown))
                differences[name] << QStringLiteral("session %1 shown: ").arg(shown) + f;
        }
    EXPECT_TRUE(differences.empty()) << Describe(differences);
}

// Every output but those that cover every session, whichever is shown: the personal
// score cards and the returns of the whole event.
QStringList OutputsOfTheSessionShown(const CommandRegistry& commands)
{
    QStringList items = commands.ItemsWithOutput();
    for (const auto& [item, why] : OutputsWithoutSessionTwins())
        items.removeAll(item);
    for (const char* wholeEvent : {"mnuExportPersonalCards", "mnuExportP2P", "mnuExportBridgeWebs"})
        items.removeAll(QString::fromLatin1(wholeEvent));
    return items;
}

// In a pairs event of two sessions, a fine or an award of the second session leaves
// every output of the first as it was.
TEST_F(TwinSessions, AnAdjustmentOfALaterSessionChangesNoOutputOfTheShownSession)
{
    BuildTwins(1, 132);
    state.mnuSessionSelect_Click(1);
    const CompetitorPtr pair = Event().result.MakeSureCompetitorExists(3, false);
    for (const double amount : {-2.0, 1.5}) {
        SCOPED_TRACE(testing::Message() << "adjusted by " << amount);
        const auto differences = CompareTwinOutputs(
            state.Menus.commands,
            [&](bool with) {
                SetAdjustment(*Event().Adjustments(), with, *pair, 2, amount, QStringLiteral("of session 2"));
                outputs.panes.views.ScoreAndRefresh();
            },
            Unchanged(), {QStringLiteral("mnuTeamResult")}, OutputsOfTheSessionShown(state.Menus.commands));
        EXPECT_TRUE(differences.empty()) << Describe(differences);
    }
}

// Eight Swiss teams over three sessions, drawn in the teams wizard as a director
// draws them.
class SwissSessions : public TeamsEventFixture {
protected:
    void PlayThreeSessions()
    {
        TeamsEventFixture::NewTeams(TeamSize::kFour, 8);
        ASSERT_TRUE(Competition().IsSwissTeams());
        for (int session = 1; session <= 3; ++session) {
            if (session > 1)
                NewSession([](frmTeamWizard& wizard) { QTest::mouseClick(wizard.OK, Qt::LeftButton); });
            ASSERT_EQ(Competition().NumberOfSessions(), session);
            CreateTestResults(20121214 + static_cast<quint64>(session));
            Score();
        }
    }
};

// A fine of session 2 and an award of session 3: with session 2 shown the award
// changes no output, nor with session 1 shown the fine. Three sessions drawn in the
// wizard take a while: the long run (scripts/test -L long).
TEST_F(SwissSessions, DISABLED_AnAdjustmentOfALaterSessionChangesNoOutputOfTheShownSession)
{
    ASSERT_NO_FATAL_FAILURE(PlayThreeSessions());
    MainState& state = window.state();
    cAdjustments& adjustments = *program.Event().Adjustments();
    const CompetitorPtr fined = Competition().Team(7)->ScoringMember(2);
    const CompetitorPtr awarded = Competition().Team(5)->ScoringMember(3);
    ASSERT_TRUE(fined && awarded);
    const auto fine = [&](bool with) {
        SetAdjustment(adjustments, with, *fined, 2, -1, QStringLiteral("fine of session 2"));
    };
    const auto award = [&](bool with) {
        SetAdjustment(adjustments, with, *awarded, 3, 2, QStringLiteral("award of session 3"));
    };
    const struct {
        int shown;
        std::function<void(bool)> kept;     // there throughout
        std::function<void(bool)> toggled;  // added and taken away
    } cases[] = {{2, fine, award}, {1, award, fine}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "session " << c.shown << " shown");
        fine(false);
        award(false);
        c.kept(true);
        Trigger(QStringLiteral("mnuSessionSelect%1").arg(c.shown));
        const auto differences = CompareTwinOutputs(
            state.Menus.commands,
            [&](bool with) {
                c.toggled(with);
                Score();
            },
            Unchanged(), {}, OutputsOfTheSessionShown(state.Menus.commands));
        EXPECT_TRUE(differences.empty()) << DescribeTwinDifferences(differences);
    }
}

}  // namespace
}  // namespace qm
