// Every printed ranking list beside the HTML list of the same event and session:
// three-session pairs events under match points, cross-IMPs, IMPs against a datum
// and aggregate, and Swiss teams ranked on IMPs and on victory points, made from the
// main window. Each figure printed on a row (read from the recording surface) equals
// the HTML list's figure of that row; the printed list's own IMP columns agree with
// the figures it shares with the HTML. And a teams list's long name and doubled IMPs.

#include "tests/mainwindow/TeamsEventFixture.h"
#include "tests/reports/PrintFixture.h"
#include "tests/support/TypedEvent.h"

#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/foundation/Keys.h"
#include "program/reports/OutputSink.h"
#include "program/reports/PrintedResults.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace qm {
namespace {

// A list's rows, each by its competitor's (or team's) number: the cells by heading.
using ListRows = std::map<QString, std::map<QString, QString>>;

const QRegularExpression kOrdinal(QStringLiteral("^(\\d+)(st|nd|rd|th)(=?)$"));

bool IsBracePiece(const QString& text)
{
    return text.size() == 1 && text[0].unicode() >= 0x23A7 && text[0].unicode() <= 0x23AA;
}

// The printed lists read back: under each heading row (bold, beginning "Position"),
// the texts of each line in order across, the position carried down a tie.
ListRows PrintedRows(const RecordingPrintSurface& surface, const QString& key)
{
    ListRows rows;
    std::vector<RecordingPrintSurface::Op> headings;
    std::map<std::pair<int, double>, std::vector<RecordingPrintSurface::Op>> lines;
    QString position;
    const auto flush = [&] {
        for (auto& [at, ops] : lines) {
            std::sort(ops.begin(), ops.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
            if (const QRegularExpressionMatch m = kOrdinal.match(ops.front().text); m.hasMatch()) {
                position = m.captured(1) + m.captured(3);  // "1st=": first, tied
                ops.erase(ops.begin());
            }
            if (ops.size() + 1 != headings.size())
                continue;  // a note under the list
            std::map<QString, QString> cells{{QStringLiteral("Position"), position}};
            for (size_t i = 0; i < ops.size(); ++i)
                cells[headings[i + 1].text] = ops[i].text;
            rows[cells[key]] = cells;
        }
        lines.clear();
    };
    bool inList = false;
    for (const auto& op : surface.Texts()) {
        if (!headings.empty() && op.page == headings.front().page && op.y == headings.front().y)
            continue;  // the rest of the heading row
        if (op.bold && op.text == QStringLiteral("Position")) {
            flush();
            headings.clear();
            for (const auto& h : surface.Texts(op.page))
                if (h.bold && h.y == op.y)
                    headings.push_back(h);
            std::sort(headings.begin(), headings.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
            inList = true;
        } else if (op.bold) {
            flush();
            inList = false;  // "Notes:" or the next list's title
        } else if (inList && !IsBracePiece(op.text)) {
            lines[{op.page, op.y}].push_back(op);
        }
    }
    flush();
    return rows;
}

QString CellText(QString html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return html.remove(tag).replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")).simplified();
}

// The HTML lists read back: each data row's cells under the headings of its table
// (a heading met twice names its last column).
ListRows HtmlRows(const QString& html, const QString& key)
{
    static const QRegularExpression cell(QStringLiteral("<t([hd])([^>]*)>(.*?)</t[hd]>"));
    ListRows rows;
    QStringList headings;
    for (const QString& row : html.split(QStringLiteral("<tr>"))) {
        QStringList texts;
        bool heading = false;
        bool grouped = false;
        for (const QRegularExpressionMatch& m : cell.globalMatch(row)) {
            heading = m.captured(1) == QStringLiteral("h");
            grouped = grouped || m.captured(2).contains(QStringLiteral("colspan"));
            texts << CellText(m.captured(3));
        }
        if (texts.isEmpty() || grouped)
            continue;
        if (heading) {
            headings = texts;
            continue;
        }
        std::map<QString, QString> cells;
        for (qsizetype i = 0; i < std::min(headings.size(), texts.size()); ++i)
            if (!headings[i].isEmpty())
                cells[headings[i]] = texts[i];
        rows[cells[key]] = cells;
    }
    return rows;
}

double Figure(QString text)
{
    text.remove(u'%').remove(u'*').remove(u'=');
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    EXPECT_TRUE(ok) << "not a figure: " << text.toStdString();
    return value;
}

// How far apart two texts of one figure may be when one shows fewer decimals: half a
// unit of its last place.
double Coarser(const QString& a, const QString& b)
{
    const auto places = [](QString text) {
        text.remove(u'%').remove(u'*');
        const qsizetype point = text.indexOf(u'.');
        return point < 0 ? 0 : static_cast<int>(text.trimmed().size() - point - 1);
    };
    return 0.5 * std::pow(10, -std::min(places(a), places(b))) + 1e-9;
}

// A printed heading and the HTML headings that may stand for the same figure.
struct SameFigure {
    QString printed;
    QStringList html;
    bool text = false;  // compared as text, blanks run together; else as numbers
};

struct ListCase {
    const char* what;
    std::function<void()> build;
    QString key;  // the column naming the competitor
    std::vector<SameFigure> cumulative;
    std::vector<SameFigure> session;  // none: no session list is printed
};

class PrintedListsTest : public TeamsEventFixture {
protected:
    EventModel& Event() { return program.Event(); }

    // Three sessions of six pairs at three tables, each pair sitting both ways; each
    // session's scores turned a table on, pair 1 fined half a point in session 1.
    void PairsEvent(ScoringMethod scoring, int impMethod)
    {
        program.NewEvent();
        SeatSessions(Event(), 3);
        for (int s = 1; s <= 3; ++s)
            for (int b = 1; b <= 3; ++b)
                for (int table = 1; table <= 3; ++table) {
                    const auto score = [&](int k) { return kThreeBoardScores[size_t(b - 1)][size_t((k + s) % 3)]; };
                    Type(Event(), b, table, table + 3, score(table - 1), s);
                    Type(Event(), b + 3, table + 3, table, score(table), s);
                }
        for (int pair = 1; pair <= 6; ++pair)
            NamePair(Event(), pair, QStringLiteral("Pair %1").arg(pair));
        Event().Adjustments()->AddOrUpdate(-1, adjustkind::kTotal, *Event().result.GetCompetitor(1, false), false, 0, 1,
                                           -0.5, "fined");
        Event().result.SetScoring(scoring);
        if (impMethod)
            Event().result.SetIMPCalculationMethod(impMethod);
        Event().result.SetCurrentSession(3);
        ASSERT_TRUE(window.panes().scoring.ScoreUp());
    }

    // Eight Swiss teams of four over three sessions of test results.
    void SwissTeams(bool onVictoryPoints)
    {
        program.NewEvent();
        NewTeams(TeamSize::kFour, 8);
        ASSERT_TRUE(Competition().IsSwissTeams());
        if (onVictoryPoints)
            RankOnVictoryPoints();
        for (int s = 1; s <= 3; ++s) {
            if (s > 1) {
                t.dialogs.on<frmTeamWizard>("frmTeamWizard", [](frmTeamWizard& wizard) {
                    wizard.show();
                    QTest::mouseClick(wizard.OK, Qt::LeftButton);
                    return wizard.result();
                });
                Trigger(QStringLiteral("mnuNewSession"));
            }
            CreateTestResults(20121214 + static_cast<quint64>(s));
            Score();
        }
        ASSERT_EQ(Competition().NumberOfSessions(), 3);
        ASSERT_EQ(Event().result.BasicScoringMethod() == BasicScoring::kTeamsVps, onVictoryPoints);
    }

    // The ranking lists printed on the surface with the session in view.
    void PrintLists(RecordingPrintSurface& surface, int session, bool overall)
    {
        NoPrintMasterPoints none;
        PrintLists(surface, session, overall, none);
    }
    void PrintLists(RecordingPrintSurface& surface, int session, bool overall, const PrintMasterPoints& masterPoints)
    {
        cResult& result = Event().result;
        const int kept = result.CurrentSession();
        result.SetCurrentSession(session);
        PrintSettings settings;
        settings.measurements = DefaultMeasurements();
        PrintCode code(surface, settings);
        ReportBoardReportMaker boardReports(result, Event().competition);
        ResultWeightedScores weighted(result);
        const PrintSources sources{result, Event().env, Event().Adjustments(), masterPoints, boardReports, weighted};
        PrintedResults printed(code, sources, PrintChoices{}, QStringLiteral("Arial"));
        printed.Measure();
        printed.PrintRankingList(1036, overall, 3);
        result.SetCurrentSession(kept);
    }
    ListRows Printed(int session, bool overall, const QString& key)
    {
        RecordingPrintSurface surface;
        PrintLists(surface, session, overall);
        return PrintedRows(surface, key);
    }

    ListRows Html(int session, bool cumulative, const QString& key)
    {
        StringHtmlSink html;
        window.panes().positions.DoGetPositions(&html, 3, session, cumulative, false, "", false, 0);
        return HtmlRows(html.text, key);
    }
};

// The printed IMP columns the HTML lists do not have: the net points difference, the
// average IMPs and the average score.
const QStringList kPrintedOnly{QStringLiteral("Net +/-"), QStringLiteral("Av. IMP"), QStringLiteral("Av. Score")};

TEST_F(PrintedListsTest, EveryPrintedFigureEqualsTheHtmlListsFigureOfTheSameRow)
{
    const SameFigure position{"Position", {"Position"}};
    const SameFigure names{"Names", {"Names"}, true};
    const SameFigure teamName{"Name", {"Name"}, true};
    const SameFigure boards{"Boards", {"Played", "Off"}};
    const SameFigure over{"Over", {"Played", "Off"}};
    const SameFigure equivalent{"24brd Equivalent", {"24brd Equivalent"}, true};
    const SameFigure imps{"IMP", {"IMP"}};
    const ListCase cases[] = {
        {"Swiss teams on IMPs", [&] { SwissTeams(false); }, "Team", {position, teamName, imps}, {}},
        {"Swiss teams on victory points",
         [&] { SwissTeams(true); },
         "Team",
         {position, teamName, imps, {"VP", {"VP"}}},
         {}},
        {"match points",
         [&] { PairsEvent(ScoringMethod::kMatchPoints, 0); },
         "Pair",
         {position, names, {"Score", {"Total"}}, boards, {"Percentage", {"Overall"}}},
         {position, names, {"Score", {"Score"}}, boards, {"Percentage", {"Percent"}}}},
        {"cross-IMPs",
         [&] { PairsEvent(ScoringMethod::kImps, 1); },
         "Pair",
         {position, names, imps, over, equivalent},
         {position, names, imps, over, equivalent}},
        {"IMPs against a datum",
         [&] { PairsEvent(ScoringMethod::kImps, 2); },
         "Pair",
         {position, names, imps, over, equivalent},
         {position, names, imps, over, equivalent}},
        {"aggregate",
         [&] { PairsEvent(ScoringMethod::kAggregate, 0); },
         "Pair",
         {position, names, {"Score", {"Tot+/-"}}},
         {position, names, {"Score", {"Net+/-"}}}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.build();
        if (HasFatalFailure())
            return;
        const int decimals = Event().competition.RoundingDecimals();
        std::map<QString, double> netToSession;  // the session lists' net differences added up
        const auto compare = [&](const ListRows& printed, const ListRows& html, const std::vector<SameFigure>& same) {
            ASSERT_FALSE(printed.empty());
            EXPECT_EQ(printed.size(), html.size());
            for (const auto& [who, row] : printed) {
                SCOPED_TRACE(who.toStdString());
                ASSERT_TRUE(html.contains(who));
                const std::map<QString, QString>& theirs = html.at(who);
                for (const auto& cell : row) {
                    const QString& heading = cell.first;
                    const QString& text = cell.second;
                    if (heading == c.key || kPrintedOnly.contains(heading))
                        continue;
                    const auto figure = std::find_if(same.begin(), same.end(),
                                                     [&](const SameFigure& f) { return f.printed == heading; });
                    ASSERT_NE(figure, same.end()) << "a printed column no list compares: " << heading.toStdString();
                    QString their;
                    for (const QString& h : figure->html)
                        if (theirs.contains(h))
                            their = theirs.at(h);
                    ASSERT_FALSE(their.isEmpty()) << heading.toStdString();
                    if (figure->text)
                        EXPECT_EQ(text.simplified(), their) << heading.toStdString();
                    else
                        EXPECT_NEAR(Figure(text), Figure(their), Coarser(text, their))
                            << heading.toStdString() << ": " << text.toStdString() << " / " << their.toStdString();
                }
                // The printed IMP columns of their own follow from the ones compared.
                if (row.contains(QStringLiteral("Av. IMP"))) {
                    const double average = Figure(row.at("IMP")) / Figure(row.at("Over"));
                    EXPECT_NEAR(Figure(row.at("Av. IMP")), average, 0.5 * std::pow(10, -decimals) + 1e-9);
                }
            }
        };
        for (int s = 1; s <= 3; ++s) {
            SCOPED_TRACE(testing::Message() << "session " << s);
            if (!c.session.empty()) {
                const ListRows own = Printed(s, false, c.key);
                compare(own, Html(s, false, c.key), c.session);
                for (const auto& [who, row] : own)
                    if (row.contains(QStringLiteral("Net +/-")))
                        netToSession[who] += Figure(row.at("Net +/-"));
            }
            const ListRows overall = Printed(s, true, c.key);
            compare(overall, Html(s, true, c.key), c.cumulative);
            for (const auto& [who, row] : overall)
                if (row.contains(QStringLiteral("Net +/-"))) {
                    EXPECT_EQ(Figure(row.at("Net +/-")), netToSession[who]) << who.toStdString();
                }
        }
    }
}

// Five Swiss teams play a short threesome, whose IMPs are doubled; team 1 has a name
// too long for the paper. The printed list marks the doubled totals with "*" where
// the HTML list does, says why under the list, and cuts the long name at the
// paper's edge.
TEST_F(PrintedListsTest, ATeamListCutsALongNameAndMarksDoubledImpsAsTheHtmlListDoes)
{
    program.NewEvent();
    NewTeams(TeamSize::kFour, 5, BoardsUpTo(36));
    ASSERT_TRUE(Competition().IsSwissTeams());
    const QString longName = QStringLiteral("\u00C9quipe \u017Di\u017Eek \u0141\u00F3d\u017A ").repeated(6)
                             + QStringLiteral("\U00010400\U00010401 and partners from far away");
    ASSERT_GT(longName.size(), 100);
    Competition().Team(1)->SetName(longName);
    CreateTestResults(20121215);
    Score();

    RecordingPrintSurface surface;
    PrintLists(surface, 1, true);

    const QString note = QStringLiteral("* IMP scores for teams playing short 3s doubled for comparison purposes");
    StringHtmlSink html;
    window.panes().positions.DoGetPositions(&html, 3, 1, true, false, "", false, 0);
    ASSERT_TRUE(html.text.contains(note)) << "no short threesome in the HTML list";
    std::set<QString> marked;  // the names of the teams whose IMPs the HTML marks
    for (const auto& [team, cells] : HtmlRows(html.text, QStringLiteral("Team")))
        if (cells.contains(QStringLiteral("IMP")) && cells.at(QStringLiteral("IMP")).endsWith(u'*'))
            marked.insert(cells.at(QStringLiteral("Name")));
    ASSERT_FALSE(marked.empty());

    const auto* heading = surface.Find(QStringLiteral("Name"));
    ASSERT_NE(heading, nullptr);
    std::set<QString> starred;
    QString cut;
    for (const auto& star : surface.All(QStringLiteral("*")))
        for (const auto& op : surface.Texts(star.page))
            if (op.y == star.y && op.x >= heading->x) {
                QString name = op.text;
                if (name.endsWith(QChar(0x2026)))
                    name = longName;  // checked below
                starred.insert(name);
            }
    for (const auto& op : surface.Texts())
        if (op.x >= heading->x && op.text.endsWith(QChar(0x2026)))
            cut = op.text;
    EXPECT_EQ(starred, marked);
    ASSERT_FALSE(cut.isEmpty()) << "the long name is printed whole";
    EXPECT_TRUE(longName.startsWith(cut.chopped(1).trimmed()));
    EXPECT_FALSE(cut.chopped(1).back().isHighSurrogate());
    EXPECT_EQ(surface.All(note).size(), 1u);
    const auto* noteOp = surface.Find(note);
    ASSERT_NE(noteOp, nullptr);
    for (const auto& op : surface.Texts())
        if (op.text != note && op.page == noteOp->page) {
            EXPECT_LT(op.y, noteOp->y) << op.text.toStdString();
        }
    EXPECT_EQ(surface.OverlappingTexts().join(u'\n').toStdString(), "");
    EXPECT_EQ(surface.TextsOutside().join(u'\n').toStdString(), "");
}

// Six Swiss teams of test results, the first three placed given master points: the
// printed list shows each team's points as the HTML list does, and without awards
// it has no such column.
TEST_F(PrintedListsTest, ATeamListShowsTheTeamsMasterPointsAsTheHtmlListDoes)
{
    struct ShownMasterPoints : PrintMasterPoints {
        QString MasterPointLevelDescription() const override { return QStringLiteral("Club Level"); }
        bool ShowMasterPoints() const override { return true; }
    } shown;
    program.NewEvent();
    NewTeams(TeamSize::kFour, 6);
    CreateTestResults(20121216);
    Score();
    cResult& result = Event().result;
    Competition().SetValidMasterPointsIn(1, 0, true);
    Competition().SetValidMasterPointsIn(1, 1, true);
    result.MasterPointsLevel = 1;
    result.DefaultMasterPointsColour = 0;
    RecordingPrintSurface without;
    PrintLists(without, 1, true, shown);
    EXPECT_EQ(without.Find(QStringLiteral("Master Pts")), nullptr) << "no team has an award";

    const std::shared_ptr<RankingPool> order = result.RankingList(1, true, false, true);
    ASSERT_TRUE(order && order->size() >= 3);
    const double points[] = {12, 8, 4};
    for (size_t place = 0; place < 3; ++place) {
        const TeamPtr team = Competition().FindTeamContaining((*order)[place]->SectionAndNumber);
        ASSERT_TRUE(team);
        for (const CompetitorPtr& member : team->GetAllMembers()) {
            auto award = std::make_shared<cMasterPointAward>();
            award->Points = points[place];
            award->Colour = 0;
            award->SessionNo = 0;
            member->MasterPointAwards.add(NumberKey(0, 0), award);
        }
    }
    const ListRows printed = [&] {
        RecordingPrintSurface surface;
        PrintLists(surface, 1, true, shown);
        return PrintedRows(surface, QStringLiteral("Team"));
    }();
    const ListRows html = Html(1, true, QStringLiteral("Team"));
    int awarded = 0;
    for (const auto& [team, row] : html) {
        SCOPED_TRACE(team.toStdString());
        ASSERT_TRUE(row.count(QStringLiteral("Master Pts")));
        const QString award = QString(row.at(QStringLiteral("Master Pts"))).remove(QStringLiteral("&amp;nbsp;"));
        const auto ours = printed.find(team);
        if (award.isEmpty()) {
            // A team without points leaves its cell empty (and so is not read back whole).
            EXPECT_TRUE(ours == printed.end() || !ours->second.count(QStringLiteral("Master Pts")));
            continue;
        }
        ++awarded;
        ASSERT_NE(ours, printed.end());
        EXPECT_EQ(ours->second.count(QStringLiteral("Master Pts")) ? ours->second.at(QStringLiteral("Master Pts")) : "",
                  award);
    }
    EXPECT_EQ(awarded, 3);
}

}  // namespace
}  // namespace qm
