#include "platform/ui/WidgetsApplication.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>

namespace qm {

namespace {

// An icon of the style made the first time it is drawn or measured. Loading a picture
// the first time starts every image format plug-in on the machine (Qt asks each whether
// it reads the picture's kind before it falls back on its own reader); the icon of a
// menu bar's overflow button, made with every menu bar and shown only when the menus do
// not fit, would otherwise load them all before the main window's first paint.
class IconOnFirstUse : public QIconEngine {
public:
    IconOnFirstUse(QStyle& style, QStyle::StandardPixmap which) : style_(&style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    bool isNull() override { return Icon().isNull(); }
    QString key() const override { return QStringLiteral("IconOnFirstUse"); }
    QIconEngine* clone() const override { return new IconOnFirstUse(*this); }

private:
    const QIcon& Icon()
    {
        // A style gone (the application ending) makes no icon.
        if (!made_ && style_) {
            icon_ = style_->standardIcon(which_);
            made_ = true;
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool made_ = false;
};

// The application's style as Qt chose it, but for the overflow buttons' icons, which it
// makes on first use.
class OverflowIconsOnFirstUse : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            if (QStyle* base = baseStyle())
                return QIcon(new IconOnFirstUse(*base, which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

WidgetsApplication::WidgetsApplication(int& argc, char** argv) : QApplication(argc, argv), settled_(*this)
{
    // The style Qt chose (the desktop's, or the one the command line or environment names).
    if (QStyle* chosen = QStyleFactory::create(style()->name()))
        setStyle(new OverflowIconsOnFirstUse(chosen));
}

}  // namespace qm
