// The program context's event and the competition date.

#include "MainFixture.h"

#include "platform/Error.h"
#include "program/foundation/CompetitionDate.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace qm {
namespace {

TEST(ProgramContextEvent, IsMadeWiredAndReplacedWhole)
{
    TestContext t;
    ProgramContext program(*t.app);
    EXPECT_FALSE(program.HasEvent());
    EXPECT_THROW(program.Event(), Error);

    MainState state(program);  // the new event's main-window hooks
    EventModel& first = program.NewEvent();
    first.competition.SetName("Club night");
    EXPECT_EQ(first.competition.Results(), &first.result);
    EXPECT_EQ(&first.result.competition(), &first.competition);
    // The competition's date is the main window's.
    first.competition.SetCompDate(QDateTime(QDate(2012, 3, 5), QTime(20, 15)));
    EXPECT_EQ(state.Date.Get(), QDate(2012, 3, 5));
    // Boards made by the container are real boards that reach the event.
    cBoard& board = BoardOf(*first.result.Board(7, 0, 1, true));
    EXPECT_EQ(board.boardNo, 7);
    // The event owns the adjustments list: it reaches the event's competitors and a
    // cleared event empties it.
    first.Adjustments()->AddOrUpdate(-1, adjustkind::kTotal, *first.result.MakeSureCompetitorExists(3, false), false, 0,
                                     1, 2, QString());
    EXPECT_EQ(first.Adjustments()->Reason(1), QStringLiteral("Pair 3 awarded 2 points."));
    first.result.Clear(true);
    EXPECT_EQ(first.adjustments.Count(), 0);

    auto read = std::make_unique<EventModel>(program.ServicesForEvent());
    read->competition.SetName("From the file");
    EventModel* readAddress = read.get();
    program.ReplaceEvent(std::move(read));
    EXPECT_EQ(&program.Event(), readAddress);
    EXPECT_EQ(program.Event().competition.Name(), "From the file");
    EXPECT_THROW(program.ReplaceEvent(nullptr), Error);
    EXPECT_EQ(&program.Event(), readAddress);
}

TEST(CompetitionDateText, IsEnglishWhateverTheLocaleAndDropsTheTime)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    CompetitionDate date;
    date.Set(QDateTime(QDate(2012, 3, 5), QTime(23, 59)));
    EXPECT_EQ(date.Get(), QDate(2012, 3, 5));
    EXPECT_EQ(date.Text(), "Mar 5, 2012");
    EXPECT_EQ(CompetitionDate::Format(QDate(2026, 12, 13)), "Dec 13, 2026");
    QLocale::setDefault(saved);
}

}  // namespace
}  // namespace qm
