#pragma once
// A box a director types a figure into, tied to its kind's reader (FigureReaders.h):
// the box keeps every key, and its whole text is read when it is committed (Enter,
// leaving the box). A text that does not read is refused where it stands: the box
// turns pink with the reason on its tip, and the value is not taken.

#include <QList>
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
// Greys ok, with the reason on its tip, while one of the boxes holds a refused text,
// else while otherwise gives a reason; call it each time a box's text has been read.
void GreyWhileRefused(QWidget& ok, const QList<QWidget*>& boxes, const QString& otherwise = QString());
// Calls commit whenever the box's text is committed (Enter, leaving the box) while its
// owner and the box's window stand whole: a box losing the focus as either is destroyed
// commits nothing. Call it from the owner's own constructor.
void OnFigureCommit(QLineEdit& box, QObject& owner, std::function<void()> commit);
// Ties the box to a reader of its kind: names the kind, and at each commit shows how the
// box's text reads (refusal gives the reason a text is refused, empty when it reads),
// then calls read. Call it from the owner's own constructor.
void ReadOnCommit(QLineEdit& box, QObject& owner, const char* kind, std::function<QString(const QString&)> refusal,
                  std::function<void()> read);

}  // namespace qm
