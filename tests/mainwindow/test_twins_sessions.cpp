// The twin harness over sessions. An event of two sessions, each played from its own
// deal of results, gives with either session shown every output the command registry
// names as an event holding that session's data alone, played as its first session: an
// output that lists the sessions so far is cut at its session headings and each
// session's block held to that session's played alone, under its name in the event;
// the whole event's figures (the score cards' closing lines, the returns' totals and
// percentages, the printed standings, every row of the final ranking) to the sums of
// the sessions played alone; every row of a score card and every traveller to the same
// board of its session alone. Beside the twins, an adjustment of a later session
// changes no output of the session shown.

#include "TeamsEventFixture.h"
#include "TwinFixture.h"
#include "TwoSectionEvening.h"

#include "program/competition/Competitor.h"
#include "program/competition/Standings.h"
#include "program/competition/Team.h"
#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptionBits.h"
#include "program/foundation/Text.h"
#include "program/reports/windows/ChooseTeamWindow.h"
#include "program/scoring/Adjustments.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <utility>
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
    QStringList only = {};  // the outputs compared; every one when empty
    int laterSections = 0;  // the second session's sections when not those of the first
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
        QStringLiteral("\\b([1-9])(?:st|nd|rd|th) Session\\b|<SESSION SESSION_ID=\"([1-9])\">|\\b(Final) "
                       "ranking\\b|^(Ranking) after \\d+ sessions?$"));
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
        // A score card's row naming the session of the boards below it is a row of the
        // card, which the card rows' comparison holds, not a list's block.
        static const QRegularExpression cardRow(
            QStringLiteral("^<tr><td colspan=\\d+><b>\\d+\\w\\w Session</b></td></tr>"));
        const QRegularExpressionMatch m =
            cardRow.match(line).hasMatch() ? QRegularExpressionMatch() : SessionHeading().match(line);
        if (m.hasMatch())
            session = (m.captured(1) + m.captured(2)).toInt();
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
    QString place;  // a return's, where it gives one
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
    // With laterSections, the second session has that many sections (a session split on
    // its own); the event holding its data alone plays them in its first.
    void BuildTwins(int sections, quint64 seed, bool mitchell = true, int only = 0, int laterSections = 0)
    {
        cCompetition& competition = Event().competition;
        competition.SetUniqueNumbersAcrossSections(false);
        const auto sectionsOf = [&](int session) {
            const int played = only == 0 ? session : only;
            return played == 2 && laterSections > 0 ? laterSections : sections;
        };
        for (const int session : {1, 2}) {
            competition.MakeSureSectionExists(session, sectionsOf(session));
            for (int section = 1; section <= sectionsOf(session); ++section)
                competition.SetMovement(section, session,
                                        mitchell ? SevenTableMitchell(Event(), program.registry, &state)
                                                 : ArrowSwitchedMitchell(Event(), program.registry, &state));
        }
        for (const int session : {1, 2})
            for (int section = 1; section <= sectionsOf(session) && (only == 0 || session == 1); ++section) {
                SeededRandomSource random(Deal(seed, only == 0 ? session : only, section));
                BoardLineStore store;
                TestResultsGenerator(Event(), store, random).CreateTestResults(session, section);
            }
        SeededRandomSource random(7);
        BoardLineStore store;
        TestResultsGenerator(Event(), store, random).NameCompetitors();
        Settle();
    }

    // Every output of the event build makes (or those of only), with each of the
    // sessions shown (a later one with the tables playing when told).
    std::map<int, std::map<QString, OutputParts>> OutputsOf(const std::function<void()>& build,
                                                            const std::vector<int>& shown, bool tablesPlaying,
                                                            const QStringList& only = {})
    {
        program.NewEvent();
        build();
        std::map<int, std::map<QString, OutputParts>> written;
        for (const int session : shown) {
            fakes.wireless->connected = session > 1 && tablesPlaying;
            state.mnuSessionSelect_Click(session);
            for (const QString& item : state.Menus.commands.ItemsWithOutput())
                if (!OutputsWithoutSessionTwins().contains(item) && (only.isEmpty() || only.contains(item)))
                    written[session][item] = WriteOutput(state.Menus.commands, item);
        }
        fakes.wireless->connected = false;
        pairs = PairsOfFirstSession();
        return written;
    }

    // Each pair of the event's first session, by its number: its score, percentage and
    // names there, as the lists of the event holding that session alone give them.
    struct PairSession {
        double score = 0;
        double percentage = 0;
        QString names;
    };
    std::map<QString, PairSession> PairsOfFirstSession()
    {
        std::map<QString, PairSession> found;
        for (const CompetitorPtr& c : Event().result.GetCompetitorSet(1, 0, 0, 1, false))
            found[c->IDString(0)] = {c->MainScore(1), c->Percentage(1, false), c->Name(false, false, false)};
        return found;
    }
    std::map<QString, PairSession> pairs;  // of the event OutputsOf last wrote

    // Where the rows of the standings of the sessions together (under "Final ranking",
    // or the print's "Ranking after 2 sessions") are not those the sessions alone add
    // up to: each row names its pair, and among its figures stands the sum of the
    // pair's scores, its percentage over both sessions where the row shows one (a
    // figure of two decimals besides the score), and beside them the pair's own names
    // where the row names anyone. A row goes on to the next line naming a pair (the
    // print has a line to a figure). Rows found are counted in rows.
    static QStringList FinalRankingDifferences(const OutputParts& event,
                                               const std::vector<std::map<QString, PairSession>>& alone, int& rows)
    {
        std::map<QString, PairSession> sums;
        for (const auto& [who, first] : alone.front()) {
            PairSession sum{0, 0, first.names};
            double possible = 0;
            bool everySession = true;
            for (const auto& session : alone) {
                const auto it = session.find(who);
                everySession = everySession && it != session.end() && it->second.percentage > 0;
                if (!everySession)
                    break;
                sum.score += it->second.score;
                possible += 100 * it->second.score / it->second.percentage;
            }
            if (everySession) {
                sum.percentage = 100 * sum.score / possible;
                sums[who] = sum;
            }
        }
        static const QRegularExpression pairId(QStringLiteral("(?<![A-Za-z0-9])(A\\d{1,3})\\b"));
        static const QRegularExpression number(QStringLiteral("(?<![A-Za-z0-9.])-?\\d+(\\.\\d+)?"));
        QStringList found;
        for (const auto& [name, text] : event) {
            std::vector<std::pair<QString, QString>> standings;  // (pair, row)
            bool final = false;
            for (const QString& line : text.split(u'\n')) {
                const QRegularExpressionMatch heading = SessionHeading().match(line);
                if (heading.hasMatch()) {
                    final = (heading.captured(1) + heading.captured(2)).isEmpty();
                    continue;
                }
                if (!final)
                    continue;
                const QRegularExpressionMatch who = pairId.match(line);
                if (who.hasMatch() && sums.contains(who.captured(1)))
                    standings.emplace_back(who.captured(1), line);
                else if (!standings.empty())
                    standings.back().second += u'\n' + line;
            }
            rows += static_cast<int>(standings.size());
            for (const auto& [who, row] : standings) {
                const PairSession& sum = sums.at(who);
                std::vector<std::pair<double, bool>> figures;  // value, two decimals
                for (QRegularExpressionMatchIterator it = number.globalMatch(QString(row).remove(pairId));
                     it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    figures.emplace_back(m.captured(0).toDouble(), m.captured(1).size() == 3);
                }
                const auto holds = [&figures](double value, double within) {
                    return std::any_of(figures.begin(), figures.end(),
                                       [&](const auto& f) { return std::abs(f.first - value) <= within; });
                };
                const bool percentShown = std::any_of(figures.begin(), figures.end(), [&](const auto& f) {
                    return f.second && std::abs(f.first - sum.score) > 0.015;
                });
                QStringList wrong;
                if (!holds(sum.score, 0.015))
                    wrong << QStringLiteral("no total of %1").arg(sum.score);
                if (percentShown && !holds(sum.percentage, 0.011))
                    wrong << QStringLiteral("no percentage of %1").arg(sum.percentage, 0, 'f', 2);
                if (!row.contains(sum.names))
                    for (const auto& [other, theirs] : sums)
                        if (other != who && row.contains(theirs.names)) {
                            wrong << QStringLiteral("the names of %1").arg(other);
                            break;
                        }
                if (!wrong.isEmpty())
                    found << QStringLiteral("%1: the final ranking's row of %2 has %3: \"%4\"")
                                 .arg(name, who, wrong.join(QStringLiteral(", ")),
                                      QString(row).replace(u'\n', u' ').simplified().left(300));
            }
        }
        return found;
    }

    // The rows of a score card, each a board (the card's headings and totals aside).
    static QStringList CardRows(const QString& card)
    {
        static const QRegularExpression row(QStringLiteral("<tr><td>[^<]*</td>[\\s\\S]*?</tr>"));
        QStringList rows;
        if (!card.contains(QStringLiteral("<tr><th>Board</th>")))
            return rows;
        for (QRegularExpressionMatchIterator it = row.globalMatch(card); it.hasNext();)
            rows << it.next().captured(0).simplified();
        return rows;
    }

    // The travellers of the board details, each a board: from its heading ("Board 5")
    // to the blank line or the table's end after it.
    static QStringList Travellers(const QString& text)
    {
        static const QRegularExpression heading(QStringLiteral("^(\\s*|<b>)Board \\S+(</b>)?\r?$"));
        QStringList travellers;
        bool in = false;
        for (const QString& line : text.split(u'\n')) {
            if (heading.match(line).hasMatch()) {
                travellers << line.simplified();
                in = true;
            } else if (in && (line.trimmed().isEmpty() || line.contains(QStringLiteral("</table>")))) {
                travellers.last() += u'\n' + line.simplified();
                in = false;
            } else if (in) {
                travellers.last() += u'\n' + line.simplified();
            }
        }
        travellers.removeIf([](const QString& t) { return !t.contains(QStringLiteral("Contract")); });
        return travellers;
    }

    // Where a part's travellers are not those of the same boards of the sessions alone,
    // in session order.
    static QStringList TravellerDifferences(const OutputParts& event, const OutputParts& first,
                                            const OutputParts& second)
    {
        return InSessionOrder(event, first, second, &Travellers, QStringLiteral("traveller"));
    }

    // Where a score card's rows are not those of the same pair's cards of the sessions
    // alone, in session order.
    static QStringList CardRowDifferences(const OutputParts& event, const OutputParts& first, const OutputParts& second)
    {
        return InSessionOrder(event, first, second, &CardRows, QStringLiteral("row"));
    }

    // Where the items (rows, travellers) of each part of the event are not those of the
    // same part of the sessions alone, in session order: the first session's, then (in a
    // part that goes on) the second's.
    static QStringList InSessionOrder(const OutputParts& event, const OutputParts& first, const OutputParts& second,
                                      QStringList (*itemsOf)(const QString&), const QString& what)
    {
        QStringList found;
        for (const auto& [name, text] : event) {
            const QStringList rows = itemsOf(text);
            if (rows.isEmpty())
                continue;
            QStringList expected = first.contains(name) ? itemsOf(first.at(name)) : QStringList();
            if (rows.size() > expected.size() && second.contains(name))
                expected << itemsOf(second.at(name));
            for (qsizetype i = 0; i < std::max(rows.size(), expected.size()); ++i)
                if (i >= rows.size() || i >= expected.size() || rows[i] != expected[i]) {
                    found << QStringLiteral("%1 %2 %3: expected \"%4\", the event has \"%5\"")
                                 .arg(name, what)
                                 .arg(i + 1)
                                 .arg(i < expected.size() ? expected[i].left(300) : QStringLiteral("<end>"),
                                      i < rows.size() ? rows[i].left(300) : QStringLiteral("<end>"));
                    break;
                }
        }
        return found;
    }

    // Where session's blocks of each part of the event's output differ from the first
    // session's of the event holding that session's data alone, under its name in the
    // event (the returns' boards aside). What ends both outputs alike (a page's footing)
    // is no block's; a part that lists no block of the session has none to compare.
    static QStringList BlockDifferences(const OutputParts& event, const OutputParts& alone, int session,
                                        bool everySession = true)
    {
        // A later session's own list heads its board counts "Off".
        const TwinMapping map = session == 1 ? Unchanged() : TwinMapping([](const QString& text) {
            return SecondSession(text)
                .replace(QStringLiteral("Score Played Percent"), QStringLiteral("Score Off Percent"))
                .replace(QStringLiteral("<th align=\"right\">Played</th>"),
                         QStringLiteral("<th align=\"right\">Off</th>"));
        });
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
        QStringList found;
        for (const auto& [name, text] : event) {
            QStringList ours = QString(text).remove(BoardsPlayed()).split(u'\n');
            const auto other = alone.find(name);
            if (other == alone.end()) {
                // A part of the event (a page of a pair of a later session's own section)
                // that holds no block of the session is none of its.
                if (!block(ours, session).isEmpty())
                    found << QStringLiteral("%1: not written by session %2 alone").arg(name).arg(session);
                continue;
            }
            QStringList theirs = QString(other->second).remove(BoardsPlayed()).split(u'\n');
            while (!ours.isEmpty() && !theirs.isEmpty() && ours.last() == theirs.last()) {
                ours.removeLast();
                theirs.removeLast();
            }
            const QString ourBlock = block(ours, session);
            // A part the session alone writes a block of holds that session's block: a
            // block missing whole is a difference, not a part to pass over.
            if (ourBlock.isEmpty()) {
                if (everySession && !block(theirs, 1).isEmpty())
                    found << QStringLiteral("%1: session %2's block is missing").arg(name).arg(session);
                continue;
            }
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
    // possible 504 off 42 boards.  Final percentage: 63.49%", or "Percentage after 1
    // session" for part of the event) by card; the printed
    // standings' rows by pair; the returns' figures by pair and session block.
    static std::map<QString, SpanFigures> Figures(const QString& name, const QString& text)
    {
        std::map<QString, SpanFigures> figures;
        static const QRegularExpression card(
            QStringLiteral("Scored ([-0-9.]+) of a possible [-0-9.]+ off (\\d+) boards(?:, all \\d+ sessions|, both "
                           "sessions| after \\d+ "
                           "sessions?)?\\.  (?:Final percentage|Percentage after \\d+ sessions?): ([-0-9.]+)%"));
        if (const QRegularExpressionMatch m = card.match(text); m.hasMatch())
            figures[name] = {m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toInt(), QString()};
        // A printed standings' row: the pair, its score, boards and percentage, a line each.
        static const QRegularExpression printed(QStringLiteral("^(A\\d+)\n([-0-9.]+)\n(\\d+)\n([-0-9.]+)%$"),
                                                QRegularExpression::MultilineOption);
        if (name == QStringLiteral("print"))
            for (QRegularExpressionMatchIterator it = printed.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                figures[QStringLiteral("printed ") + m.captured(1)] = {
                    m.captured(2).toDouble(), m.captured(4).toDouble(), m.captured(3).toInt(), QString()};
            }
        // A session's block holds the session's score and percentage; a return without
        // blocks (Swiss pairs) the whole event's.
        static const QRegularExpression pair(
            QStringLiteral("<PAIR_NUMBER>([^<]*)</PAIR_NUMBER>\\s*<BOARDS_PLAYED>(\\d+)</"
                           "BOARDS_PLAYED>[\\s\\S]*?<TOTAL_SCORE>([-0-9.]*)</"
                           "TOTAL_SCORE>\\s*<PERCENTAGE>([-0-9.]*)</PERCENTAGE>\\s*<PLACE>([^<]*)</PLACE>"));
        for (const auto& [session, block] : SessionBlocks(text))
            for (QRegularExpressionMatchIterator it = pair.globalMatch(block); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const bool whole = session == 0;
                figures[QStringLiteral("%1 %2 in session %3").arg(name, m.captured(1)).arg(session)] = {
                    whole ? m.captured(3).toDouble() : -1, whole ? m.captured(4).toDouble() : -1, m.captured(2).toInt(),
                    whole ? m.captured(5) : QString()};
            }
        return figures;
    }

    // Where the whole event's figures of an output differ from those summed from the
    // events of each session's data alone: the scores and boards added, the percentage
    // that of the scores added over the possible scores added (each session's worked
    // back from its own score and percentage). A figure not written (-1) is not summed.
    // With an earlier session shown, figures that are all the sums of the sessions up to
    // the one shown agree too: score, boards and percentage of one span. A return's
    // place is that of its percentage among the whole event's summed ones.
    static QStringList EventFigureDifferences(const OutputParts& event, const std::vector<OutputParts>& alone,
                                              int shown)
    {
        std::vector<std::map<QString, SpanFigures>> sessions(alone.size());
        for (size_t s = 0; s < alone.size(); ++s)
            for (const auto& [name, text] : alone[s])
                sessions[s].merge(Figures(name, text));
        // Each figure summed over the first `upTo` sessions alone; a pair a session does not
        // list (a section of a later session only) played none of it; none where no
        // session lists it.
        const auto summed = [&sessions](const QString& who, size_t upTo) -> std::optional<SpanFigures> {
            SpanFigures sum{0, -1, 0, QString()};
            double possible = 0;
            bool percentages = true;
            bool listed = false;
            for (size_t s = 0; s < upTo; ++s) {
                const auto it = sessions[s].find(who);
                if (it == sessions[s].end())
                    continue;
                listed = true;
                sum.score += it->second.score;
                sum.boards += it->second.boards;
                percentages = percentages && it->second.percentage > 0;
                if (percentages)
                    possible += 100 * it->second.score / it->second.percentage;
            }
            if (!listed)
                return std::nullopt;
            if (percentages)
                sum.percentage = 100 * sum.score / possible;
            return sum;
        };
        const auto differ = [](const SpanFigures& got, const SpanFigures& span) {
            const bool scored = got.score >= 0;
            return got.boards != span.boards || (scored && std::abs(got.score - span.score) > 0.005)
                   || (scored && span.percentage >= 0 && std::abs(got.percentage - span.percentage) > 0.011);
        };
        QStringList found;
        int compared = 0;
        for (const auto& [name, text] : event) {
            const std::map<QString, SpanFigures> figures = Figures(name, text);
            // The summed percentages of the pairs a return places, to place each among.
            std::vector<double> field;
            for (const auto& [who, got] : figures)
                if (const std::optional<SpanFigures> sum = summed(who, sessions.size()); sum && !got.place.isEmpty())
                    field.push_back(sum->percentage);
            for (const auto& [who, got] : figures) {
                const std::optional<SpanFigures> sum = summed(who, sessions.size());
                if (!sum) {
                    found << QStringLiteral("%1: not written by each session alone").arg(who);
                    continue;
                }
                ++compared;
                const std::optional<SpanFigures> toShown = summed(who, static_cast<size_t>(shown));
                if (differ(got, *sum) && (!toShown || differ(got, *toShown)))
                    found << QStringLiteral(
                                 "%1: %2 off %3 boards, %4%; the sessions alone add up to %5 off %6 "
                                 "boards, %7%")
                                 .arg(who)
                                 .arg(got.score)
                                 .arg(got.boards)
                                 .arg(got.percentage)
                                 .arg(sum->score)
                                 .arg(sum->boards)
                                 .arg(sum->percentage, 0, 'f', 2);
                if (!got.place.isEmpty())
                    found << PlaceDifference(who, got.place, sum->percentage, field);
            }
        }
        if (compared == 0)
            found << QStringLiteral("no whole-event figures found");
        return found;
    }

    // Where a place given is not that of the percentage among the field's (each summed
    // from figures rounded to two decimals, so that pairs within 0.02 of each other may
    // stand either way).
    static QStringList PlaceDifference(const QString& who, const QString& place, double percentage,
                                       const std::vector<double>& field)
    {
        const auto above = std::count_if(field.begin(), field.end(), [&](double p) { return p > percentage + 0.02; });
        const auto level = std::count_if(field.begin(), field.end(), [&](double p) { return p >= percentage - 0.02; });
        const int given = QString(place).remove(u'=').toInt();
        if (given >= above + 1 && given <= level)
            return {};
        return {QStringLiteral("%1: placed %2; its summed percentage %3% places it %4 to %5 of %6")
                    .arg(who, place)
                    .arg(percentage, 0, 'f', 2)
                    .arg(above + 1)
                    .arg(level)
                    .arg(field.size())};
    }

    // Where a return's boards differ from each session's played alone, in session order:
    // the part and the first board that differs.
    static QStringList BoardDifferences(const OutputParts& event, const std::vector<OutputParts>& alone)
    {
        static const QRegularExpression board(QStringLiteral("<BOARD>[\\s\\S]*?</BOARD>"));
        const auto boards = [](const QString& text) {
            QStringList found;
            for (QRegularExpressionMatchIterator it = board.globalMatch(text); it.hasNext();)
                found << it.next().captured(0).simplified();
            return found;
        };
        QStringList differences;
        for (const auto& [name, text] : event) {
            QStringList expected;
            for (const OutputParts& session : alone)
                if (const auto part = session.find(name); part != session.end())
                    expected << boards(part->second);
            const QStringList got = boards(text);
            if (got.isEmpty() && expected.isEmpty())
                continue;
            for (qsizetype i = 0; i < std::max(got.size(), expected.size()); ++i)
                if (i >= got.size() || i >= expected.size() || got[i] != expected[i]) {
                    differences << QStringLiteral("%1 board %2: expected \"%3\", the event has \"%4\"")
                                       .arg(name)
                                       .arg(i + 1)
                                       .arg(i < expected.size() ? expected[i].left(300) : QStringLiteral("<end>"),
                                            i < got.size() ? got[i].left(300) : QStringLiteral("<end>"));
                    break;
                }
        }
        return differences;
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
            return
                [this, &twin, only] { BuildTwins(twin.sections, twin.seed, twin.mitchell, only, twin.laterSections); };
        };
        const auto first = OutputsOf(build(1), {1}, twin.tablesPlaying, twin.only).at(1);
        const std::map<QString, PairSession> firstPairs = pairs;
        const auto second = OutputsOf(build(2), {1}, twin.tablesPlaying, twin.only).at(1);
        const std::vector<std::map<QString, PairSession>> alone{firstPairs, pairs};
        const auto event = OutputsOf(build(0), {1, 2}, twin.tablesPlaying, twin.only);
        int finalRows = 0;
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
                if (shown == 2 || IsReturn(item) || everyBoard) {
                    found << BlockDifferences(parts, first.at(item), 1, !OfTheSessionShown().contains(item));
                    if (shown == 2 && !twin.mitchell)
                        found << BlockDifferences(parts, second.at(item), 2);
                }
                // A Mitchell's pairs are numbered alike in both halves: a row does not
                // tell which pair it is.
                if (shown == 2 && !twin.mitchell)
                    found << FinalRankingDifferences(parts, alone, finalRows);
                if (IsReturn(item))
                    found << CarryForwardDifferences(parts, first.at(item));
                found << CardRowDifferences(parts, first.at(item), second.at(item));
                found << TravellerDifferences(parts, first.at(item), second.at(item));
                for (const QString& f : found)
                    differences[item] << QStringLiteral("session %1 shown: ").arg(shown) + f;
            }
        if (!twin.mitchell && finalRows == 0)
            differences[QStringLiteral("final ranking")] << QStringLiteral("no output lists the sessions together");
        return differences;
    }

    // Where a return's later session carries forward other than the earlier session's
    // score: each pair's CARRY_FORWARD in the second session's block (none for 0) is its
    // TOTAL_SCORE in the return of the first session's data alone.
    static QStringList CarryForwardDifferences(const OutputParts& event, const OutputParts& first)
    {
        static const QRegularExpression pair(QStringLiteral(
            "<PAIR_NUMBER>([^<]*)</PAIR_NUMBER>((?:(?!</PAIR>)[\\s\\S])*?)<TOTAL_SCORE>([-0-9.]*)</TOTAL_SCORE>"));
        static const QRegularExpression carried(QStringLiteral("<CARRY_FORWARD>([-0-9.]+)</CARRY_FORWARD>"));
        QStringList found;
        for (const auto& [name, text] : event) {
            const std::map<int, QString> blocks = SessionBlocks(text);
            const auto alone = first.find(name);
            if (!blocks.contains(2) || alone == first.end())
                continue;
            // The first session's block, where the event alone has a second without results.
            const std::map<int, QString> aloneBlocks = SessionBlocks(alone->second);
            const QString& firstBlock = aloneBlocks.contains(1) ? aloneBlocks.at(1) : alone->second;
            std::map<QString, double> totals;
            for (QRegularExpressionMatchIterator it = pair.globalMatch(firstBlock); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                totals[m.captured(1)] = m.captured(3).toDouble();
            }
            for (QRegularExpressionMatchIterator it = pair.globalMatch(blocks.at(2)); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                const QRegularExpressionMatch c = carried.match(m.captured(2));
                const double got = c.hasMatch() ? c.captured(1).toDouble() : 0;
                const auto total = totals.find(m.captured(1));
                const double expected = total == totals.end() ? 0 : total->second;
                if (std::abs(got - expected) > 0.005)
                    found << QStringLiteral("%1: pair %2 carries %3 into session 2; session 1 alone scores it %4")
                                 .arg(name, m.captured(1))
                                 .arg(got)
                                 .arg(expected);
            }
        }
        return found;
    }

    // The outputs that show the session shown alone, not a list of the sessions so far,
    // each with why: they hold no earlier session's block.
    static const std::map<QString, QString>& OfTheSessionShown()
    {
        static const std::map<QString, QString> kShownOnly{
            {QStringLiteral("mnuPrint"),
             QStringLiteral("prints the session shown's list and the standings after it (its own span line)")},
            {QStringLiteral("mnuViewGrid"), QStringLiteral("the grid pane shows the boards of the session shown")},
        };
        return kShownOnly;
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

    // A fault planted in an item's output: what it is and what it does.
    struct PlantCase {
        const char* item;
        const char* fault;
        Plant plant;
    };

    // Each plant, alone in its item's output, is found by the comparison of the
    // sessions with their data alone.
    template <size_t N>
    void ExpectPlantsFound(const PlantCase (&plants)[N])
    {
        CommandRegistry& commands = state.Menus.commands;
        for (const PlantCase& planted : plants) {
            SCOPED_TRACE(planted.fault);
            const QString item = QString::fromLatin1(planted.item);
            const CommandOutput original = *commands.Output(item);
            commands.RegisterOutput(item, PlantedOutput(original, planted.plant));
            const auto differences = CompareSessions({"tables playing", 1, true, false, 132, {item}});
            commands.RegisterOutput(item, original);
            EXPECT_TRUE(differences.contains(item)) << Describe(differences);
        }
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

// Each line of the standings of the sessions together changed by change, given the
// pair the line names (lines naming none are left).
QString EachFinalRow(const QString& text,
                     const std::function<QString(const QString& pair, const QString& line)>& change)
{
    static const QRegularExpression pairId(QStringLiteral("(?<![A-Za-z0-9])(A\\d{1,3})\\b"));
    QStringList lines = text.split(u'\n');
    bool final = false;
    for (QString& line : lines) {
        const QRegularExpressionMatch heading = SessionHeading().match(line);
        if (heading.hasMatch())
            final = (heading.captured(1) + heading.captured(2)).isEmpty();
        else if (const QRegularExpressionMatch who = pairId.match(line); final && who.hasMatch())
            line = change(who.captured(1), line);
    }
    return lines.join(u'\n');
}

// The line with its first figure within 0.015 of from written as to, with as many
// decimals.
QString ReplaceFigure(const QString& line, double from, double to)
{
    static const QRegularExpression number(QStringLiteral("(?<![A-Za-z0-9.])-?\\d+(\\.(\\d+))?"));
    for (QRegularExpressionMatchIterator it = number.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (std::abs(m.captured(0).toDouble() - from) <= 0.015)
            return QString(line).replace(m.capturedStart(), m.capturedLength(),
                                         QString::number(to, 'f', static_cast<int>(m.captured(2).size())));
    }
    return line;
}

// Faults a developer could make in the outputs of a later session, each planted in the
// output it belongs to (the registered output wrapped, nothing of the comparison
// touched) and each found by the comparison of the sessions with their data alone. A
// comparison a plant each: the long run (scripts/test -L long).
TEST_F(TwinSessions, DISABLED_FaultsPlantedInALaterSessionAreFound)
{
    const auto pairsOfEvent = [this] {
        std::map<QString, CompetitorPtr> found;
        for (const CompetitorPtr& c : Event().result.GetCompetitorSet(1, 0, 0, -1, false))
            found[c->IDString(0)] = c;
        return found;
    };
    const PlantCase plants[] = {
        {"mnuExportText", "the final ranking's totals leave out the last session",
         [this, pairsOfEvent](OutputParts& parts) {
             const int shown = Event().result.CurrentSession();
             const auto pairs = pairsOfEvent();
             for (auto& [name, text] : parts)
                 text = EachFinalRow(text, [&](const QString& pair, const QString& line) {
                     const cCompetitor& c = *pairs.at(pair);
                     const double total = MainScoreToSession(c, shown);
                     return ReplaceFigure(line, total, total - c.MainScore(shown));
                 });
         }},
        {"mnuPrint", "the printed ranking names the next pair's players with a later session shown",
         [this, pairsOfEvent](OutputParts& parts) {
             if (Event().result.CurrentSession() < 2)
                 return;
             QStringList names;
             for (const auto& [id, c] : pairsOfEvent())
                 names << c->Name(false, false, false);
             QStringList lines = parts[QStringLiteral("print")].split(u'\n');
             bool final = false;
             for (QString& line : lines) {
                 final = final || line.startsWith(QStringLiteral("Ranking after"));
                 if (const qsizetype at = names.indexOf(line); final && at >= 0)
                     line = names[(at + 1) % names.size()];
             }
             parts[QStringLiteral("print")] = lines.join(u'\n');
         }},
        {"mnuExportPersonalCards", "a later session's card rows carry the other side's points",
         [](OutputParts& parts) {
             static const QRegularExpression board(QStringLiteral("^<tr><td>(\\d+)</td>"));
             static const QRegularExpression points(
                 QStringLiteral("<td align=\"right\">(\\d+)(\\s*)</td><td align=\"center\">"));
             for (auto& [name, text] : parts) {
                 QStringList lines = text.split(u'\n');
                 int last = 0;
                 bool later = false;
                 for (QString& line : lines) {
                     if (const QRegularExpressionMatch b = board.match(line); b.hasMatch()) {
                         later = later || b.captured(1).toInt() < last;
                         last = b.captured(1).toInt();
                     }
                     // Seven tables: a top of 12.
                     if (later)
                         line = ReplaceEach(line, points, [](const QRegularExpressionMatch& m) {
                             return QStringLiteral("<td align=\"right\">%1%2</td><td align=\"center\">")
                                 .arg(12 - m.captured(1).toInt())
                                 .arg(m.captured(2));
                         });
                 }
                 text = lines.join(u'\n');
             }
         }},
        {"mnuExportFullText", "a later session's travellers carry the points of the other side",
         [](OutputParts& parts) {
             // A traveller's line: the pairs, the contract, the score and the two sides' points.
             static const QRegularExpression line(
                 QStringLiteral("^(.*\\S)(\\s+)(\\d+(?:\\.\\d+)?)(\\s+)(\\d+(?:\\.\\d+)?)\r?$"));
             static const QRegularExpression heading(QStringLiteral("^\\s*Board (\\d+)"));
             for (auto& [name, text] : parts) {
                 QStringList lines = text.split(u'\n');
                 int last = 0;
                 bool later = false;
                 for (QString& l : lines) {
                     if (const QRegularExpressionMatch b = heading.match(l); b.hasMatch()) {
                         later = later || b.captured(1).toInt() < last;
                         last = b.captured(1).toInt();
                     } else if (const QRegularExpressionMatch m = line.match(l);
                                later && m.hasMatch()
                                && l.contains(QRegularExpression(QStringLiteral("\\d[CDHSN][NSEW]\\d")))) {
                         l = m.captured(1) + m.captured(2) + m.captured(5) + m.captured(4) + m.captured(3);
                     }
                 }
                 text = lines.join(u'\n');
             }
         }},
    };
    ExpectPlantsFound(plants);
}

// The comparison holds what it passed over before: a return's carried scores, and an
// earlier session's whole block of a list. A fault planted in each is found.
TEST_F(TwinSessions, ACarriedScoreOrABlockLeftOutIsFound)
{
    const PlantCase plants[] = {
        {"mnuExportP2P", "the carried scores taken before the session shown",
         [this](OutputParts& parts) {
             // Before the first session nothing is carried.
             if (Event().result.CurrentSession() != 1)
                 return;
             static const QRegularExpression carried(QStringLiteral("^ *<CARRY_FORWARD>[^<]*</CARRY_FORWARD>\r?\n"),
                                                     QRegularExpression::MultilineOption);
             for (auto& [name, text] : parts)
                 text.remove(carried);
         }},
        {"mnuExportEmail", "the e-mail leaves out the first session's block with the second shown",
         [this](OutputParts& parts) {
             if (Event().result.CurrentSession() != 2)
                 return;
             for (auto& [name, text] : parts) {
                 QStringList kept;
                 int session = 0;
                 for (const QString& line : text.split(u'\n')) {
                     if (const QRegularExpressionMatch m = SessionHeading().match(line); m.hasMatch())
                         session = (m.captured(1) + m.captured(2)).toInt();
                     if (session != 1)
                         kept << line;
                 }
                 text = kept.join(u'\n');
             }
         }},
    };
    ExpectPlantsFound(plants);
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

// A second session split in two sections, the first played in one: each session's
// outputs as its data alone. The long run (scripts/test -L long).
TEST_F(TwinSessions, DISABLED_ALaterSessionSplitInTwo)
{
    ExpectTwinsAgree(
        {{.name = "a later session split in two", .sections = 1, .tablesPlaying = false, .laterSections = 2}});
}

// The second session split into two sections, section B's pairs seated only there:
// the movement cards of each session are those of the pairs its movements seat, a
// card a pair, and ask for no movement of a section the session does not have.
TEST_F(TwinSessions, MovementCardsAreThoseOfThePairsTheSessionShownSeats)
{
    BuildTwins(1, 132, true, 0, 2);
    for (const int shown : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "session " << shown << " shown");
        state.mnuSessionSelect_Click(shown);
        const OutputParts cards = WriteOutput(state.Menus.commands, QStringLiteral("mnuExportPersonalMovement"));
        EXPECT_EQ(cards.count(QStringLiteral("raised")), 0u) << cards.at(QStringLiteral("raised")).toStdString();
        const auto page = cards.find(QStringLiteral("Pair  Movements.htm"));
        ASSERT_NE(page, cards.end());
        // Seven tables of a Mitchell in each section: fourteen pairs a section.
        EXPECT_EQ(page->second.count(QStringLiteral("<h1")), shown == 1 ? 14 : 28);
    }
}

// Swiss pairs of six tables over three sessions, each played from its own deal: with
// each session shown, the whole event's figures of the score cards, the return and the
// document the results service gets are the sums of each session's data alone (total,
// boards and the percentage of the same span) and each pair's place is that of its
// summed percentage; the return's boards are each session's boards played alone, in
// session order. Every session is drawn from the same wizard settings, so a session
// played alone, as its event's first, is given the draw the event's session has.
TEST_F(TwinSessions, SwissPairsWholeEventFiguresAreTheSessionsSummed)
{
    constexpr int kSessions = 3;
    const auto build = [this](int only) {
        return [this, only] {
            for (int session = 1; session <= (only == 0 ? kSessions : 1); ++session)
                SwissPairsSession(Event(), program.registry, &state, session,
                                  200 + static_cast<quint64>(only == 0 ? session : only));
            Settle();
            // Each session scored as it was played: the last shown scores them all.
            outputs.panes.views.ScoreAndRefresh();
        };
    };
    const QStringList items{QStringLiteral("mnuExportPersonalCards"), QStringLiteral("mnuExportP2P"),
                            QStringLiteral("mnuExportBridgeWebs")};
    std::vector<std::map<QString, OutputParts>> alone;
    for (int session = 1; session <= kSessions; ++session)
        alone.push_back(OutputsOf(build(session), {1}, false, items).at(1));
    const auto event = OutputsOf(build(0), {1, 2, 3}, false, items);
    std::map<QString, QStringList> differences;
    for (const auto& [shown, written] : event)
        for (const QString& name : items) {
            std::vector<OutputParts> sessions;
            for (const auto& played : alone)
                sessions.push_back(played.at(name));
            QStringList found = EventFigureDifferences(written.at(name), sessions, shown);
            if (IsReturn(name))
                found << BoardDifferences(written.at(name), sessions);
            for (const QString& f : found)
                differences[name] << QStringLiteral("session %1 shown: ").arg(shown) + f;
        }
    EXPECT_TRUE(differences.empty()) << Describe(differences);
}

// The personal score cards cover every session whichever is shown: in an event of two
// sessions, each a Mitchell, every card is the same with either session shown, its
// columns those of the event's standings after the last session.
TEST_F(TwinSessions, TheScoreCardsAreTheSameWhicheverSessionIsShown)
{
    BuildTwins(1, 132);
    state.mnuSessionSelect_Click(2);  // both sessions scored, as they were played
    const auto differences =
        CompareTwinOutputs(state.Menus.commands, [this](bool twin) { state.mnuSessionSelect_Click(twin ? 2 : 1); },
                           Unchanged(), {}, {QStringLiteral("mnuExportPersonalCards")});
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

// The return writes a Swiss teams event as one unit: every match of every session, each
// once, and every team's totals of the whole event, whichever session is shown.
TEST_F(SwissSessions, TheReturnHoldsTheWholeEventWhicheverSessionIsShown)
{
    ASSERT_NO_FATAL_FAILURE(PlayThreeSessions());
    CommandRegistry& commands = window.state().Menus.commands;
    const auto written = [&commands] { return WriteOutput(commands, QStringLiteral("mnuExportP2P")); };
    Trigger(QStringLiteral("mnuSessionSelect3"));
    const OutputParts whole = written();
    // Eight teams meet four times a session.
    EXPECT_EQ(whole.at(QStringLiteral("Report.xml")).count(QStringLiteral("<MATCH>")), 12);
    for (const char* shown : {"mnuSessionSelect1", "mnuSessionSelect2"}) {
        SCOPED_TRACE(shown);
        Trigger(QString::fromLatin1(shown));
        const QStringList differences = TwinDifferences(whole, written(), Unchanged());
        EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    }
}

// Team Result Reports from the menu, the first of three sessions shown, every team
// chosen in the real chooser: each team's page covers the whole event (its match of each
// session), byte for byte what the registered output writes for the same teams.
TEST_F(SwissSessions, TeamResultReportsFromTheMenuAreTheWholeEventsAndTheOutputs)
{
    ASSERT_NO_FATAL_FAILURE(PlayThreeSessions());
    Trigger(QStringLiteral("mnuSessionSelect1"));
    const QString folder = t.root() + QStringLiteral("/chosen");
    ASSERT_TRUE(QDir().mkpath(folder));
    t.dialogs.on<frmChooseTeam>("frmChooseTeam", [&folder](frmChooseTeam& d) {
        d.DestFolder->setText(folder);
        d.SelectAll->click();
        d.OK->click();
        return d.result();
    });
    t.prompter.expect("Teams Report Completed", MsgAnswer::No);
    Trigger(QStringLiteral("mnuTeamResult"));
    t.prompter.verifyDone();
    OutputParts fromMenu;
    ReadFiles(folder, fromMenu);
    OutputChoices every;
    every.teams = std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8};
    OutputParts output = WriteOutputOf(*window.state().Menus.commands.Output(QStringLiteral("mnuTeamResult")), every);
    output.erase(QStringLiteral("text"));
    output.erase(QStringLiteral("print"));
    const QStringList differences = TwinDifferences(output, fromMenu, Unchanged());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    for (int team = 1; team <= 8; ++team) {
        const QString page = fromMenu[QStringLiteral("Team%1.htm").arg(team)];
        EXPECT_EQ(page.count(QStringLiteral("<b>Match Total</b>")), 3) << "team " << team;
        EXPECT_TRUE(page.contains(QStringLiteral("<b>Final Score:</b>"))) << "team " << team;
    }
}

// A text report of part of a Swiss event carries each session's own grid under its
// name; the grid of every session is the whole event's, in its report alone.
TEST_F(SwissSessions, AReportOfPartOfTheEventCarriesItsSessionsOwnGrids)
{
    ASSERT_NO_FATAL_FAILURE(PlayThreeSessions());
    CommandRegistry& commands = window.state().Menus.commands;
    for (const int shown : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "session " << shown << " shown");
        Trigger(QStringLiteral("mnuSessionSelect%1").arg(shown));
        const QStringList lines =
            WriteOutput(commands, QStringLiteral("mnuExportText"))[QStringLiteral("Report.txt")].split(u'\n');
        // A grid's heading: "     | 1st Session, Board:".
        const auto headed = [&lines](const QString& title) {
            return lines.filter(QRegularExpression(QStringLiteral("^\\s*\\| %1, Board:").arg(title))).size();
        };
        EXPECT_EQ(headed(QStringLiteral("All Sessions")), shown == 3 ? 1 : 0) << lines.join(u'\n').toStdString();
        for (int session = 1; session <= std::min(shown, 2); ++session)
            EXPECT_EQ(headed(SessionTitle(session, false)), 1) << session;
    }
}

// A round robin of four teams over two sessions: its return has a SESSION element a
// session, each with that session's teams and matches, whichever session is shown.
TEST_F(SwissSessions, ARoundRobinsReturnHoldsEverySessionWhicheverIsShown)
{
    ASSERT_NO_FATAL_FAILURE(PlayRoundRobinOfTwoSessions(4));
    CommandRegistry& commands = window.state().Menus.commands;
    const OutputParts whole = WriteOutput(commands, QStringLiteral("mnuExportP2P"));
    const QString& file = whole.at(QStringLiteral("Report.xml"));
    EXPECT_EQ(file.count(QStringLiteral("<SESSION SESSION_ID=")), 2);
    const std::map<int, QString> blocks = SessionBlocks(file);
    for (const int session : {1, 2})
        EXPECT_TRUE(blocks.contains(session) && blocks.at(session).contains(QStringLiteral("<MATCH>"))
                    && blocks.at(session).contains(QStringLiteral("<TOTAL_SCORE>")))
            << "session " << session << "\n"
            << file.toStdString();
    Trigger(QStringLiteral("mnuSessionSelect1"));
    const QStringList differences =
        TwinDifferences(whole, WriteOutput(commands, QStringLiteral("mnuExportP2P")), Unchanged());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
}

// A team's IMPs won and lost, and the difference, in a list.
struct TeamImps {
    int plus = 0;
    int minus = 0;
    int net = 0;
};

// Each team's IMPs of each session's list of the positions pane ("Session ranking
// 3rd Session": position, team, name, won/drawn, +IMPs, -IMPs, difference), by the
// team's name and session.
std::map<QString, std::map<int, TeamImps>> SessionImps(const QString& pane)
{
    static const QRegularExpression row(
        QStringLiteral("^\\s*\\d+=?\\s+\\d+ (.+?)\\s+\\d+/\\d+\\s+\\+(\\d+) -(\\d+)\\s+(-?\\d+)\\s*$"));
    std::map<QString, std::map<int, TeamImps>> found;
    for (const auto& [session, block] : SessionBlocks(pane))
        for (const QString& line : block.split(u'\n'))
            if (const QRegularExpressionMatch m = row.match(line); session > 0 && m.hasMatch())
                found[m.captured(1)][session] = {m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()};
    return found;
}

// Each row of the standings of the sessions together in text (under "Final ranking",
// or the print's "Ranking after 3 sessions"), by the team it names: the lines after
// the row before, up to the line naming the team (the print has a line to a figure).
std::map<QString, QString> FinalTeamRows(const QString& text, const QStringList& teams)
{
    std::map<QString, QString> rows;
    bool final = false;
    QString row;
    QString named;  // the team of a row of a page's table, whose figures follow its name
    for (const QString& line : text.split(u'\n')) {
        const QRegularExpressionMatch heading = SessionHeading().match(line);
        if (heading.hasMatch()) {
            final = (heading.captured(1) + heading.captured(2)).isEmpty();
            row.clear();
            named.clear();
            continue;
        }
        if (!final)
            continue;
        row += line + u'\n';
        for (const QString& team : teams)
            if (named.isEmpty() && line.contains(team))
                named = team;
        if (named.isEmpty() || (row.contains(QStringLiteral("<tr>")) && !line.contains(QStringLiteral("</tr>"))))
            continue;
        rows[named] = row;
        row.clear();
        named.clear();
    }
    return rows;
}

// Where a row of the final ranking of an output is not the sum of the team's sessions:
// its difference of IMPs, and the IMPs won and lost where the row shows them ("+396").
QStringList FinalImpDifferences(const OutputParts& parts, const std::map<QString, std::map<int, TeamImps>>& sessions,
                                int& rows)
{
    QStringList teams;
    for (const auto& [team, imps] : sessions)
        teams << team;
    static const QRegularExpression number(QStringLiteral("(?<![A-Za-z0-9.])[-+]?\\d+"));
    QStringList found;
    for (const auto& [name, text] : parts)
        for (const auto& [team, row] : FinalTeamRows(text, teams)) {
            ++rows;
            TeamImps sum;
            for (const auto& [session, imps] : sessions.at(team)) {
                sum.plus += imps.plus;
                sum.minus += imps.minus;
                sum.net += imps.net;
            }
            QStringList figures;
            for (QRegularExpressionMatchIterator it = number.globalMatch(row); it.hasNext();)
                figures << it.next().captured(0);
            const bool split =
                std::any_of(figures.begin(), figures.end(), [](const QString& f) { return f.startsWith(u'+'); });
            const bool held = figures.contains(QString::number(sum.net))
                              && (!split
                                  || (figures.contains(QStringLiteral("+%1").arg(sum.plus))
                                      && figures.contains(QStringLiteral("-%1").arg(sum.minus))));
            if (!held)
                found << QStringLiteral("%1: the final ranking's row of %2 is not its sessions' +%3 -%4 %5: \"%6\"")
                             .arg(name, team)
                             .arg(sum.plus)
                             .arg(sum.minus)
                             .arg(sum.net)
                             .arg(QString(row).replace(u'\n', u' ').simplified().left(300));
        }
    return found;
}

// With the last of three Swiss teams sessions shown, every list's final ranking gives
// each team the IMPs its sessions' lists add up to; the same lists with the final
// ranking's IMPs planted to leave out the last session are found. Three sessions drawn
// in the wizard and every output written: the long run (scripts/test -L long).
TEST_F(SwissSessions, DISABLED_TheFinalRankingIsTheSessionsSummed)
{
    ASSERT_NO_FATAL_FAILURE(PlayThreeSessions());
    Trigger(QStringLiteral("mnuSessionSelect3"));
    CommandRegistry& commands = window.state().Menus.commands;
    const auto sessions =
        SessionImps(WriteOutput(commands, QStringLiteral("mnuViewPositions"))[QStringLiteral("text")]);
    ASSERT_EQ(sessions.size(), 8u);
    const auto compare = [&](int& rows, const QStringList& items) {
        std::map<QString, QStringList> differences;
        for (const QString& item : items)
            if (!OutputsWithoutSessionTwins().contains(item))
                if (const QStringList found = FinalImpDifferences(WriteOutput(commands, item), sessions, rows);
                    !found.isEmpty())
                    differences[item] = found;
        return differences;
    };
    int rows = 0;
    const auto differences = compare(rows, commands.ItemsWithOutput());
    EXPECT_TRUE(differences.empty()) << DescribeTwinDifferences(differences);
    EXPECT_GE(rows, 8 * 5) << "the pane, the text, the page, the clipboard and the print each list the teams";

    // The planted fault: the text report's final IMPs without the last session's.
    const QString item = QStringLiteral("mnuExportText");
    const CommandOutput original = *commands.Output(item);
    commands.RegisterOutput(item, PlantedOutput(original, [&sessions](OutputParts& parts) {
                                for (auto& [name, text] : parts) {
                                    QStringList teams;
                                    for (const auto& [team, imps] : sessions)
                                        teams << team;
                                    for (const auto& [team, row] : FinalTeamRows(text, teams)) {
                                        const TeamImps& last = sessions.at(team).rbegin()->second;
                                        QString planted = row;
                                        planted.replace(QRegularExpression(QStringLiteral("(-?\\d+)\\s*\\n$")),
                                                        QStringLiteral("\\1#\n"));
                                        const QRegularExpression net(QStringLiteral("(-?\\d+)#"));
                                        const int total = net.match(planted).captured(1).toInt();
                                        planted.replace(net, QString::number(total - last.net) + u'\n');
                                        text.replace(row, planted.chopped(1) + u'\n');
                                    }
                                }
                            }));
    int plantedRows = 0;
    const auto planted = compare(plantedRows, {item});
    commands.RegisterOutput(item, original);
    EXPECT_TRUE(planted.contains(item));
}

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

// A match of two teams, then a session that Add turns into a round robin of three,
// each session dealt its own results: each session's list, on screen, in text and in
// HTML, is the list of that session played alone, as its event's first (a match of
// two; three teams drawn as the wizard draws them); neither has a match scored as a
// short threesome, so no list stars a team's IMPs or says they were doubled.
class TeamsSessionTwins : public TeamsEventFixture {
protected:
    // The session's results dealt from seed, every pair named by its team (a name drawn
    // at random would follow the deals before it, and a team's pairs are numbered by
    // the teams of the event).
    void Deal(int session, quint64 seed)
    {
        SeededRandomSource random(seed);
        BoardLineStore store;
        TestResultsGenerator(program.Event(), store, random).CreateTestResults(session, 1);
        for (const CompetitorPtr& pair : program.Event().result.GetCompetitorSet(0, 0, 0, -1, false)) {
            const int team = TeamOf(pair->SectionAndNumber);
            pair->Player1Name = QStringLiteral("North %1").arg(team);
            pair->Player2Name = QStringLiteral("South %1").arg(team);
            pair->SetDefaultNames();
        }
        Score();
    }

    // The session's block of a list of the sessions so far (the whole list where it
    // names none), without the line that names the session, which only an event of
    // several sessions has.
    static QString SessionList(const QString& list, int session)
    {
        const std::map<int, QString> blocks = SessionBlocks(list);
        const auto block = blocks.find(session);
        static const QRegularExpression heading(
            QStringLiteral("^(<table>)?(<tr><th colspan=\\d+>Session ranking</th>.*</tr>|Session ranking .*)\r?\n"),
            QRegularExpression::MultilineOption);
        return QString(block == blocks.end() ? blocks.at(0) : block->second)
            .replace(heading, QStringLiteral("\\1"))
            .trimmed();
    }

    // The session's own list in the pane (the session shown), as text and as HTML.
    std::map<QString, QString> Lists(int session)
    {
        const QString screen = QString::fromStdString(Positions(session));
        PositionsProducer& positions = window.panes().positions;
        StringHtmlSink html;
        positions.DoGetPositions(&html, 3, session, false, false, "", false, 0);
        return {{QStringLiteral("screen"), screen},
                {QStringLiteral("text"), positions.DoGetPositions(nullptr, 3, session, false, false, "", false, 0)},
                {QStringLiteral("html"), html.text}};
    }
};

// The team cards a result page links with the session shown, each file's text.
OutputParts LinkedTeamCards(CommandRegistry& commands, Registry& registry, const cResult& result)
{
    SetTypeOptions(registry, result.CurrentCompType(), kHtmlScoreCards, kHtmlScoreCards);
    OutputParts cards;
    for (const auto& [name, text] : WriteOutput(commands, QStringLiteral("mnuExportHTML")))
        if (text.contains(QRegularExpression(QStringLiteral("(Final Score|Score after \\d+ sessions?):")))
            || text.contains(QStringLiteral("Total for all matches")))
            cards[name] = text;
    return cards;
}

TEST_F(TeamsSessionTwins, EachSessionsListIsItsSessionPlayedAlone)
{
    constexpr quint64 kDeals[] = {20121215, 20121216};
    NewTeams(TeamSize::kFour, 2);
    ASSERT_NO_FATAL_FAILURE(Deal(1, kDeals[0]));
    NewSession([](frmTeamWizard& wizard) {
        TeamListCommand(wizard, 2, &frmTeamWizard::mnuAddTeam);
        QTest::mouseClick(wizard.OK, Qt::LeftButton);
    });
    ASSERT_EQ(Competition().NumberOfSessions(), 2);
    ASSERT_EQ(Competition().AllTeams.size(), 3u);
    ASSERT_NO_FATAL_FAILURE(Deal(2, kDeals[1]));
    const std::map<QString, QString> event[] = {Lists(1), Lists(2)};
    // The cards the page of session 1 links cover session 1, as the first session's
    // cards played alone.
    Trigger(QStringLiteral("mnuSessionSelect1"));
    const OutputParts firstCards =
        LinkedTeamCards(window.state().Menus.commands, program.registry, program.Event().result);
    // Part of the event is not final: each card says its span.
    for (const auto& [name, card] : firstCards) {
        EXPECT_TRUE(card.contains(QStringLiteral("<b>Score after 1 session:</b>"))) << name.toStdString();
        EXPECT_FALSE(card.contains(QStringLiteral("Final"))) << name.toStdString();
    }

    for (const int session : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "session " << session);
        t.prompter.expect({"Quillmark: New Result",
                           "Results have been entered since last save.\nDo you want to save them before clearing "
                           "them out?",
                           MsgAnswer::No});
        t.prompter.expect(
            {"Keep competitor names?", "Do you want to preserve existing competitor names?", MsgAnswer::No});
        if (session == 2)  // three teams play no match play: the wizard offers to save their card
            t.files.answer(QString());
        NewTeams(TeamSize::kFour, session == 1 ? 2 : 3);
        ASSERT_NO_FATAL_FAILURE(Deal(1, kDeals[session - 1]));
        const std::map<QString, QString> alone = Lists(1);
        if (session == 1) {
            const OutputParts cards =
                LinkedTeamCards(window.state().Menus.commands, program.registry, program.Event().result);
            EXPECT_EQ(cards.size(), 2u);
            // The third team, which joins in session 2, is left aside: it played none of session 1.
            OutputParts ofTheTwo = firstCards;
            std::erase_if(ofTheTwo, [&cards](const auto& card) { return !cards.contains(card.first); });
            // The event of that session alone is whole: its cards are final.
            const TwinMapping span = [](const QString& text) {
                return QString(text).replace(QStringLiteral("Final Score:"), QStringLiteral("Score after 1 session:"));
            };
            const QStringList differences = TwinDifferences(cards, ofTheTwo, span);
            EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
        }
        const std::map<QString, QString>& ours = event[session - 1];
        for (const auto& [name, list] : ours) {
            EXPECT_FALSE(list.contains(QLatin1Char('*')) || list.contains(QStringLiteral("short 3s doubled")))
                << name.toStdString() << " marks doubled IMPs:\n"
                << list.toStdString();
            EXPECT_EQ(SessionList(list, session).toStdString(), SessionList(alone.at(name), 1).toStdString())
                << name.toStdString();
        }
    }
}

}  // namespace
}  // namespace qm
