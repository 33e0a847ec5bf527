// The self-closing error window of the Trickpost exchange, offscreen.
#include "program/wireless/windows/tpErrorWindow.h"
#include "tests/support/Scripted.h"
#include "tests/wireless/TrickpostFixture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace qm {
namespace {

class TrickpostWindowTest : public TrickpostTest {
protected:
    // Runs after the members are constructed, so the window already exists when the interface
    // starts.
    void SetUp() override { trickpost.StartInterface(eventPath(), folder(), false, false); }
    // Records the paths it is asked to open. It is declared before the window, which is
    // constructed with it.
    RecordingOpener opener;
    frmtpError window{trickpost, opener};
};

TEST_F(TrickpostWindowTest, TheWindowClosesOnTheSecondTickAfterTheLastMessage)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Android Trickpost Error"));
    EXPECT_EQ(window.Timer1()->interval(), 4000);
    window.SetTimerInterval(20);
    EXPECT_EQ(window.Timer1()->interval(), 20);

    window.SetMessage(QStringLiteral("first"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.Timer1()->isActive());
    // Ticks are called by hand here. No events are processed in this part, so the real timer
    // cannot add one of its own.
    window.Timer1_Timer();
    window.SetMessage(QStringLiteral("second"));  // the count starts again
    EXPECT_EQ(window.errorBox()->text(), QStringLiteral("second"));
    // The first tick since "second". Had the count not started again, this would be the second
    // tick and the window would be hidden.
    window.Timer1_Timer();
    EXPECT_TRUE(window.isVisible());
    window.Timer1_Timer();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Timer1()->isActive());

    // Driven by its own timer at a short interval: hidden at the second tick.
    int ticks = 0;
    bool visibleAtFirst = false;
    QObject::connect(window.Timer1(), &QTimer::timeout, &window, [&] {
        if (++ticks == 1)
            visibleAtFirst = window.isVisible();
    });
    window.SetMessage(QStringLiteral("third"));
    QElapsedTimer waited;
    waited.start();
    // The timer fires only while events are processed. The limit of 5000 ms ends the loop if the
    // window never hides.
    while (window.isVisible() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(visibleAtFirst);
    // Exactly 2 also shows that the timer did not tick on before the loop ended.
    EXPECT_EQ(ticks, 2);
}

TEST_F(TrickpostWindowTest, ShowLogOpensTheDaysLogAndOKHides)
{
    window.SetMessage(QStringLiteral("x"));
    window.bOK()->click();
    EXPECT_FALSE(window.isVisible());
    // OK has hidden the window, so a new message brings it back for the other button.
    window.SetMessage(QStringLiteral("y"));
    EXPECT_EQ(window.bShow()->text(), QStringLiteral("ShowLog"));
    window.bShow()->click();
    EXPECT_FALSE(window.isVisible());
    // Comparing the whole list shows that the log was opened once, and that OK opened nothing.
    EXPECT_EQ(opener.opened(), QStringList{dir.filePath(QStringLiteral("tpLog01022025.txt"))});
}

}  // namespace
}  // namespace qm
