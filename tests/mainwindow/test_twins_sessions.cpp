// The twin harness over sessions. An event whose second session copies the first (the
// same movement, the same deal of results, the same names) gives, with the second
// session shown, every output the command registry names as the first's with the
// session's name turned into the second's; the first session's own lists, shown from
// the second, are as they are with the first shown. Beside the twins, an adjustment of
// a later session changes no output of the session shown.

#include "TeamsEventFixture.h"
#include "TwinFixture.h"
#include "TwoSectionEvening.h"

#include "program/competition/Competitor.h"
#include "program/competition/Team.h"
#include "program/scoring/Adjustments.h"

#include <gtest/gtest.h>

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

// The first session's name turned into the second's.
QString SecondSession(const QString& text)
{
    return QString(text).replace(QStringLiteral("1st Session"), QStringLiteral("2nd Session"));
}

class TwinSessions : public TwinFixture {
protected:
    // Two sessions of seven-table Mitchells in each section, the second session's
    // results dealt as the first's.
    void BuildTwins(int sections, quint64 seed, bool mitchell = true)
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
            for (int section = 1; section <= sections; ++section) {
                SeededRandomSource random(seed + static_cast<quint64>(section));
                BoardLineStore store;
                TestResultsGenerator(Event(), store, random).CreateTestResults(session, section);
            }
        SeededRandomSource random(7);
        BoardLineStore store;
        TestResultsGenerator(Event(), store, random).NameCompetitors();
        Settle();
    }

    // Every output written with the first session shown, the event scored from there,
    // and again with the second shown. An output of the shown session alone is the
    // first's turned into the second's; one that lists the sessions before it too holds
    // the first's as it was (a later session's own list heads its board counts "Off",
    // so its lines are not the first's renamed). A Mitchell's later session is ranked
    // as one field, its first in two halves, and the whole event's cards and returns
    // follow the session shown: there only the first session's lists, as they were,
    // are compared.
    std::map<QString, QStringList> CompareSessions(bool tablesPlaying, bool mitchell)
    {
        std::map<QString, QStringList> differences;
        for (const QString& item : state.Menus.commands.ItemsWithOutput()) {
            // The printed results rank the standings after the session shown, without
            // the sessions' own lists: no line of the second's is the first's.
            if (item == QStringLiteral("mnuPrint") || OutputsWithoutSessionTwins().contains(item))
                continue;
            fakes.wireless->connected = false;
            state.mnuSessionSelect_Click(1);
            const OutputParts first = WriteOutput(state.Menus.commands, item);
            fakes.wireless->connected = tablesPlaying;
            state.mnuSessionSelect_Click(2);
            const OutputParts second = WriteOutput(state.Menus.commands, item);
            const bool listsTheFirst = std::any_of(second.begin(), second.end(), [](const auto& part) {
                return part.second.contains(QStringLiteral("1st Session"));
            });
            QStringList found;
            if (listsTheFirst)
                found = NotHeldByTwin(first, second, Unchanged());
            else if (!mitchell)
                found = TwinDifferences(first, second, SecondSession);
            if (first.contains(QStringLiteral("raised")))
                found << QStringLiteral("raised: ") + first.at(QStringLiteral("raised"));
            const bool wrote =
                std::any_of(first.begin(), first.end(), [](const auto& part) { return !part.second.isEmpty(); });
            if (!wrote && item != QStringLiteral("mnuTeamResult"))  // a pairs event has no team pages
                found << QStringLiteral("wrote nothing");
            if (!found.isEmpty())
                differences[item] = found;
        }
        fakes.wireless->connected = false;
        return differences;
    }

    void ExpectTwinsAgree(const std::vector<SessionTwinCase>& cases)
    {
        for (const SessionTwinCase& twin : cases) {
            SCOPED_TRACE(testing::Message() << twin.name << " seed " << twin.seed);
            program.NewEvent();
            BuildTwins(twin.sections, twin.seed, twin.mitchell);
            const auto differences = CompareSessions(twin.tablesPlaying, twin.mitchell);
            EXPECT_TRUE(differences.empty()) << Describe(differences);
        }
    }
};

// The second session, a copy of the first, shown while the tables play the first;
// and, of Mitchells, the first session's lists shown from the second.
TEST_F(TwinSessions, ASecondSessionGivesEveryOutputAsTheFirst)
{
    ExpectTwinsAgree({{"tables playing", 1, true}, {"Mitchell", 1, false, true}});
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
