#include "program/foundation/windows/DialogParts.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace qm {

namespace {

// Keeps a wrapped label at least as high as its text needs at the width it is given,
// so its layout makes room rather than laying the next control over its last lines.
class WrappedHeight : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            auto* label = static_cast<QLabel*>(watched);
            const int needed = label->heightForWidth(label->width());
            if (needed > 0 && needed != label->minimumHeight())
                label->setMinimumHeight(needed);
        }
        return false;
    }
};

}  // namespace

QPushButton* NamedButton(QWidget* parent, const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

QLabel* NamedLabel(QWidget* parent, const QString& objectName, const QString& text, bool wrap)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(wrap);
    label->setTextFormat(Qt::PlainText);
    if (wrap)
        KeepWrappedHeight(*label);
    return label;
}

void KeepWrappedHeight(QLabel& label)
{
    label.installEventFilter(new WrappedHeight(&label));
}

void EnableOrSayWhy(QWidget& control, const QString& whyNot)
{
    // The tip first: greying a control that has the focus moves the focus on, and a
    // window may enable the control again from there; its tip must then stay clear.
    control.setToolTip(whyNot);
    control.setEnabled(whyNot.isEmpty());
}

void EnableOrSayWhy(QAction& item, const QString& whyNot)
{
    // As rich text the tip breaks into lines rather than running off a narrow screen.
    item.setToolTip(whyNot.isEmpty() ? whyNot
                                     : QStringLiteral("<p>") + whyNot.toHtmlEscaped() + QStringLiteral("</p>"));
    item.setStatusTip(whyNot);
    item.setEnabled(whyNot.isEmpty());
}

void CountUpwards(QScrollBar& bar)
{
    // A scroll bar steps the other way, so each step is turned round before the
    // value changes.
    bar.setInvertedAppearance(true);
    bar.setInvertedControls(true);
    QObject::connect(&bar, &QAbstractSlider::actionTriggered, &bar, [&bar](int action) {
        int step = 0;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            step = -bar.singleStep();
            break;
        case QAbstractSlider::SliderSingleStepSub:
            step = bar.singleStep();
            break;
        case QAbstractSlider::SliderPageStepAdd:
            step = -bar.pageStep();
            break;
        case QAbstractSlider::SliderPageStepSub:
            step = bar.pageStep();
            break;
        default:
            return;
        }
        bar.setSliderPosition(bar.value() + step);
    });
}

}  // namespace qm
