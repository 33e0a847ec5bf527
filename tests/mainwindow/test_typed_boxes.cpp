// Every box a director types into, in every window the program opens (ProgramWindows),
// over a pairs, a teams and an individual event and a forced Mitchell: line edits, spin
// boxes, editable combo boxes, text boxes and item views whose cells can be edited.
// Each must name the kind of text it takes (its "figureKind" property: a figure's kind
// of FigureReaders.h, or "text" for names, titles, paths and comments), so that a new
// box says which reader reads it. The boxes still being given their kinds are listed
// in Pending; the list only shrinks.

#include "WindowWalk.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qm {
namespace {

// The boxes that take typed text and do not yet name their kind, as Where names them.
const QSet<QString>& Pending()
{
    static const QSet<QString> pending;
    return pending;
}

bool NamesItsKind(const QWidget& box)
{
    return !KindOf(box).isEmpty();
}

using TypedBoxesTest = WindowWalkTest;

TEST_F(TypedBoxesTest, EveryBoxInEveryWindowNamesTheKindOfTextItTakes)
{
    QStringList unnamed;
    QSet<QString> stillPending;
    for (const EventKind& kind : kEventKinds) {
        SCOPED_TRACE(kind.name);
        NewEventOf(kind);
        for (const ProgramWindow& entry : ProgramWindows()) {
            OpenAndLook(entry, [&](QWidget& window) {
                for (QWidget* box : TypedBoxes(window)) {
                    const QString where = Where(entry.name, *box);
                    if (Pending().contains(where)) {
                        if (!NamesItsKind(*box))
                            stillPending << where;
                    } else if (!NamesItsKind(*box) && !unnamed.contains(where)) {
                        unnamed << where;
                    }
                }
            });
        }
    }
    EXPECT_TRUE(unnamed.isEmpty()) << "boxes that do not name the kind of text they take (SetFigureKind):\n  "
                                   << unnamed.join(QStringLiteral("\n  ")).toStdString();
    QStringList named;
    for (const QString& where : Pending())
        if (!stillPending.contains(where))
            named << where;
    named.sort();
    EXPECT_TRUE(named.isEmpty()) << "listed as pending but found naming its kind, or no longer found; take it "
                                    "off the pending list:\n  "
                                 << named.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace
}  // namespace qm
