#pragma once
// A window that hosts one selector between two line edits, shown and active on
// the offscreen platform, so that focus moves and keys reach the selector as on
// a desk. English (United Kingdom) is the default locale while it lives.

#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>

namespace qm {

// 12 March 2014 as a selector's day number, the day the date tests start from.
constexpr double k12Mar2014 = 41710;

template <class Control>
class SelectorHost {
public:
    template <class... Args>
    explicit SelectorHost(Args&&... args) : locale_(QLocale())
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        window.resize(400, 400);
        before = new QLineEdit(&window);
        before->setGeometry(0, 0, 100, 20);
        control = new Control(&window, std::forward<Args>(args)...);
        control->move(0, 30);
        after = new QLineEdit(&window);
        after->setGeometry(0, 370, 100, 20);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~SelectorHost() { QLocale::setDefault(locale_); }

    // The widget that has the focus in the window.
    QWidget* focused() const { return window.focusWidget(); }
    // Moves the focus out of the selector, as a click elsewhere would.
    void leave() { after->setFocus(Qt::MouseFocusReason); }

    QWidget window;
    QLineEdit* before = nullptr;
    Control* control = nullptr;
    QLineEdit* after = nullptr;

private:
    QLocale locale_;
};

}  // namespace qm
