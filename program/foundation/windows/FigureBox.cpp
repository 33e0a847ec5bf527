#include "program/foundation/windows/FigureBox.h"

#include "program/foundation/windows/DialogParts.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>

namespace qm {

namespace {

const QColor kRefusedPink(255, 192, 192);
constexpr char kRefusalProperty[] = "figureRefusal";

// Notes the type of the box's window each time the box takes the focus, when the
// window stands whole; a window being destroyed has fallen back to a base type.
class WindowWatch : public QObject {
public:
    explicit WindowWatch(QWidget& box) : QObject(&box) { box.installEventFilter(this); }
    bool WindowWhole(const QWidget& box) const { return !window_ || box.window()->metaObject() == window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            window_ = static_cast<QWidget*>(watched)->window()->metaObject();
        return false;
    }

private:
    const QMetaObject* window_ = nullptr;
};

}  // namespace

void SetFigureKind(QWidget& box, const char* kind)
{
    box.setProperty("figureKind", QString::fromLatin1(kind));
}

void ShowFigureReading(QWidget& box, const QString& reason)
{
    box.setProperty(kRefusalProperty, reason);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Base,
                     reason.isEmpty() ? QApplication::palette(&box).color(QPalette::Base) : kRefusedPink);
    box.setPalette(palette);
    box.setToolTip(reason);
}

QString FigureRefusal(const QWidget& box)
{
    return box.property(kRefusalProperty).toString();
}

void GreyWhileRefused(QWidget& ok, const QList<QWidget*>& boxes, const QString& otherwise)
{
    QString reason;
    for (const QWidget* box : boxes)
        if (reason.isEmpty())
            reason = FigureRefusal(*box);
    EnableOrSayWhy(ok, reason.isEmpty() ? otherwise : reason);
}

void OnFigureCommit(QLineEdit& box, QObject& owner, std::function<void()> commit)
{
    // While the owner or the box's window is being destroyed its type has fallen back
    // to a base class's: the focus it takes from the box then commits nothing.
    const QMetaObject* whole = owner.metaObject();
    const auto* watch = new WindowWatch(box);
    QObject::connect(&box, &QLineEdit::editingFinished, &owner,
                     [&box, &owner, whole, watch, commit = std::move(commit)] {
                         if (owner.metaObject() == whole && watch->WindowWhole(box))
                             commit();
                     });
}

void ReadOnCommit(QLineEdit& box, QObject& owner, const char* kind, std::function<QString(const QString&)> refusal,
                  std::function<void()> read)
{
    SetFigureKind(box, kind);
    OnFigureCommit(box, owner, [&box, refusal = std::move(refusal), read = std::move(read)] {
        ShowFigureReading(box, refusal(box.text()));
        if (read)
            read();
    });
}

}  // namespace qm
