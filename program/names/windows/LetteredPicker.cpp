/*
 * Builds an alphabet tab bar and a name picker under one parent and links them both ways: a
 * clicked tab moves the picker's selection, and the picker's scroll bar signal shows or hides the
 * tabs. The returned pointers don't own the widgets, and placing them in a layout is left to the
 * caller.
 */
#include "program/names/windows/LetteredPicker.h"

#include "components/namepicker/NamePicker.h"

#include <QTabBar>

namespace qm {

LetteredPicker MakeLetteredPicker(QWidget* parent, const QString& pickerName, QSize minimumSize)
{
    LetteredPicker made;
    made.letters = new QTabBar(parent);
    made.letters->setObjectName(QStringLiteral("Letter"));
    made.letters->setExpanding(false);
    // The picker sets the width: tabs that do not fit scroll.
    made.letters->setUsesScrollButtons(true);
    // Ignored lets a layout make the bar narrower than its 26 tabs need.
    made.letters->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    for (char c = 'A'; c <= 'Z'; ++c)
        made.letters->addTab(QString(QChar::fromLatin1(c)));
    made.picker = new NamePicker(parent);
    made.picker->setObjectName(pickerName);
    made.picker->setMinimumSize(minimumSize);
    QTabBar* letters = made.letters;
    NamePicker* picker = made.picker;
    // tabBarClicked also fires for the tab that is already current, so the same letter can be
    // picked twice running; its index is -1 when the click misses the tabs.
    QObject::connect(letters, &QTabBar::tabBarClicked, picker, [letters, picker](int index) {
        if (index >= 0)
            picker->SelectFirstStarting(letters->tabText(index));
    });
    QObject::connect(picker, &NamePicker::ScrollbarChange, letters,
                     [letters](short visible) { letters->setVisible(visible != 0); });
    return made;
}

}  // namespace qm
