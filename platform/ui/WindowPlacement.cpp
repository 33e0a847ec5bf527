#include "platform/ui/WindowPlacement.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace qm {

namespace {

constexpr const char* kKeptAboveOwner = "qmKeptAboveOwner";

// Every widget's size asked afresh, before a window not showing is measured or shown
// (see WindowSizesSettled).
void RefreshCachedSizes(QWidget& window)
{
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->isWindow())
            child->updateGeometry();
    }
}

// The room the window's contents need: its layout's minimum, or, for controls placed
// by hand, the rectangle that holds them all with the margin they keep on the left and top.
QSize ContentsSize(QWidget& window)
{
    if (QLayout* layout = window.layout()) {
        layout->activate();
        return layout->totalMinimumSize();
    }
    const QRect children = window.childrenRect();
    if (children.isEmpty())
        return QSize();
    return QSize(children.right() + 1 + std::max(children.left(), 0),
                 children.bottom() + 1 + std::max(children.top(), 0));
}

}  // namespace

void PlaceWindow(QWidget& window, const QWidget* owner)
{
    if (!owner && window.parentWidget())
        owner = window.parentWidget()->window();
    window.ensurePolished();
    if (!window.isVisible())
        RefreshCachedSizes(window);

    QScreen* screen = owner ? owner->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();

    QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    size = size.expandedTo(ContentsSize(window)).expandedTo(window.minimumSize());
    size.setWidth(std::max(size.width(), TitleBarWidth(window)));
    // Wrapped texts need more height the narrower the window is.
    if (QLayout* layout = window.layout(); layout && layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    size = size.boundedTo(window.maximumSize());
    if (available.isValid())
        size = size.boundedTo(available.size());
    window.resize(size);

    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : available;
    if (!over.isValid())
        return;
    // The frame is centred, title bar included; a window not shown yet is taken to get
    // the frame its owner has.
    const QWidget& framed = window.testAttribute(Qt::WA_WState_Created) || !owner ? window : *owner;
    const QSize frame = size + (framed.frameGeometry().size() - framed.geometry().size());
    QPoint topLeft(over.x() + (over.width() - frame.width()) / 2, over.y() + (over.height() - frame.height()) / 2);
    if (available.isValid()) {
        topLeft.setX(std::clamp(topLeft.x(), available.left(),
                                std::max(available.left(), available.right() + 1 - frame.width())));
        topLeft.setY(std::clamp(topLeft.y(), available.top(),
                                std::max(available.top(), available.bottom() + 1 - frame.height())));
    }
    window.move(topLeft);
}

int TitleBarWidth(const QWidget& window)
{
    // The icon and the three buttons of a title bar, with the gaps beside them, about
    // this much at the default size.
    constexpr int kTitleBarFurniture = 120;
    // Window managers draw the title in a bold face, wider than the window's own text.
    QFont bold = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    bold.setBold(true);
    QFont ownBold = window.font();
    ownBold.setBold(true);
    const QString& title = window.windowTitle();
    const int text =
        std::max(QFontMetrics(bold).horizontalAdvance(title), QFontMetrics(ownBold).horizontalAdvance(title));
    return text + kTitleBarFurniture;
}

void OpenMainWindow(QWidget& window)
{
    RefreshCachedSizes(window);
    window.showMaximized();
}

WindowSizesSettled::WindowSizesSettled(QCoreApplication& application)
{
    application.installEventFilter(this);
}

bool WindowSizesSettled::eventFilter(QObject* watched, QEvent* event)
{
    // A window's show event comes after its children have shown and before it maps; one
    // from the desktop (a window brought back from an icon) comes once it is up. Popups
    // and tips are sized and placed by their owners as they open, and left to them.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowType type = window->windowType();
        if (window->isWindow() && type != Qt::Popup && type != Qt::ToolTip) {
            RefreshCachedSizes(*window);
            if (QLayout* layout = window->layout())
                layout->activate();
        }
    }
    return QObject::eventFilter(watched, event);
}

void ShowWindow(QWidget& window)
{
    if (!window.isVisible())
        PlaceWindow(window);
    window.show();
    window.raise();
    window.activateWindow();
}

void KeepAboveOwner(QWidget& window)
{
    // Only a window of a dialog's kind is given its owner's name as it is mapped; a plain
    // window's owner stays the program's own business, unseen by the window manager.
    window.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint);
    window.setProperty(kKeptAboveOwner, true);
}

QWidget* KeptAboveWindow(const QWidget& owner)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &owner && w->isVisible() && w->property(kKeptAboveOwner).toBool() && w->parentWidget()
            && w->parentWidget()->window() == &owner)
            return w;
    }
    return nullptr;
}

}  // namespace qm
