#pragma once
// A box a director types a figure into, tied to its kind's reader (FigureReaders.h):
// the box keeps every key, and its whole text is read when it is committed (Enter,
// leaving the box). A text that does not read is refused where it stands: the box
// turns pink with the reason on its tip, and the value is not taken.

#include <QString>

#include <functional>

class QLineEdit;
class QObject;
class QWidget;

namespace qm {

// Names the kind of figure a box takes (figurekind::), as its "figureKind" property.
void SetFigureKind(QWidget& box, const char* kind);
// Shows how the box's text read: pink with the reason on its tip when reason is not
// empty, else the box's own colours and no tip.
void ShowFigureReading(QWidget& box, const QString& reason);
// The reason the box's text was last refused; empty when it read.
QString FigureRefusal(const QWidget& box);
// Calls commit whenever the box's text is committed (Enter, leaving the box) while its
// owner and the box's window stand whole: a box losing the focus as either is destroyed
// commits nothing. Call it from the owner's own constructor.
void OnFigureCommit(QLineEdit& box, QObject& owner, std::function<void()> commit);

}  // namespace qm
