#pragma once
// A dialog widened and then maximised as a director does: its button row keeps the
// distance to the right edge it had, each time (a row placed both by a layout and by
// the size monitor moved twice the growth, off the edge).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

namespace qm {

// The distance from the button's right side to the window's right edge.
inline int RightMargin(const QWidget& window, const QWidget& button)
{
    return window.width() - (button.mapTo(&window, QPoint(0, 0)).x() + button.width());
}

inline void ExpectButtonKeepsToTheRightEdge(QWidget& window, const QWidget& button)
{
    window.show();
    QCoreApplication::processEvents();
    const int margin = RightMargin(window, button);
    EXPECT_GE(margin, 0);
    for (const int growth : {300, 600}) {
        window.resize(window.width() + growth, window.height() + growth / 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(RightMargin(window, button), margin) << "widened by " << growth;
    }
}

}  // namespace qm
