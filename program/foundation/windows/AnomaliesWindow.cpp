#include "program/foundation/windows/AnomaliesWindow.h"

#include "platform/ui/DialogRunner.h"
#include "program/foundation/windows/ControlSizing.h"

#include <QColor>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qm {

namespace {

// A Windows colour value (red in the low byte) as a Qt colour.
QColor WindowsColour(quint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace

AnomaliesWindow::AnomaliesWindow(Anomalies& anomalies, QWidget* parent)
    : TextListWindow(QStringLiteral("Anomalies noted during scoring."), QStringLiteral("AnomalyList"), parent),
      anomalies_(anomalies), cancel_(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("Anomalies"));
    cancel_->setObjectName(QStringLiteral("Cancel"));
    cancel_->setGeometry(304, 264, 80, 28);
    cancel_->setVisible(anomalies_.CancelVisible);
    // Cancel stays beside OK, clear of the growing list.
    MonitorWidget(monitors_, cancel_, this, kFollowCorner);
    connect(ok_, &QPushButton::clicked, this, [this] {
        anomalies_.Cancelled = false;
        accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &AnomaliesWindow::reject);
    anomalies_.SetClearedHandler([this] {
        MakeDisplayList();
        cancel_->setVisible(anomalies_.CancelVisible);
    });
}

AnomaliesWindow::~AnomaliesWindow()
{
    anomalies_.SetClearedHandler({});
}

void AnomaliesWindow::MakeDisplayList()
{
    // An empty list takes the plain colours again (white, black, not bold).
    list_->setPlainText(anomalies_.DisplayText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const AnomalyListStyle style = anomalies_.DisplayStyle();
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Text, WindowsColour(style.textColour));
    palette.setColor(QPalette::Base, WindowsColour(style.backColour));
    list_->setPalette(palette);
    QFont font = list_->font();
    font.setBold(style.bold);
    list_->setFont(font);
}

void AnomaliesWindow::reject()
{
    // A director who closes the window where only OK is offered has read the list; one
    // who closes it beside Cancel has not agreed to go on.
    if (cancel_->isHidden()) {
        anomalies_.Cancelled = false;
        accept();
        return;
    }
    anomalies_.Cancelled = true;
    TextListWindow::reject();
}

int AnomaliesWindow::ShowModal(DialogRunner& runner)
{
    cancel_->setVisible(anomalies_.CancelVisible);
    return runner.run(*this);
}

}  // namespace qm
