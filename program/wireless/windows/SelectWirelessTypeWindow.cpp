/*
 * Asks which wireless systems a resumed session is to use. Choose hands the dialog to
 * RunWirelessChoice, which calls Initialise, runs it and then reads Cancelled and choice. The
 * system box does the loading, checking and storing through type_, the settings of the context's
 * competition type.
 */
#include "program/wireless/windows/SelectWirelessTypeWindow.h"

#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/wireless/windows/WirelessSystemBox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

frmSelectWirelessType::frmSelectWirelessType(const WirelessDialogContext& context)
    : QDialog(context.parent), context_(context), type_(context.registry, context.type)
{
    setObjectName(QStringLiteral("frmSelectWirelessType"));
    setWindowTitle(QStringLiteral("Select Wireless System"));
    systems = new WirelessSystemBox(QStringLiteral("Using"), this);
    // Shown when a session is resumed, after Open or a recovery too: it says what OK does.
    auto* purpose = new QLabel(
        QStringLiteral("OK reconnects these results to their wireless scoring session, with the systems chosen "
                       "below. Cancel leaves the session disconnected; Scoring > Wireless scoring > Reconnect to "
                       "Wireless connects it later."),
        this);
    purpose->setObjectName(QStringLiteral("Purpose"));
    purpose->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(purpose);
    layout->addWidget(systems);
    AddWirelessDialogButtons(*this, *layout, OK, Cancel, Cancelled);
    connect(OK, &QPushButton::clicked, this, [this] { OKClicked(); });
}

std::optional<WirelessSystemChoice> frmSelectWirelessType::Choose(const WirelessDialogContext& context)
{
    return RunWirelessChoice<frmSelectWirelessType>(context);
}

// Cancelled starts as true, so closing the window without either button also counts as cancelling.
void frmSelectWirelessType::Initialise()
{
    choice = systems->Load(type_);
    Cancelled = true;
}

// With nothing selected the dialog stays open and nothing is stored. Otherwise choice and
// Cancelled are set before accept, because the caller reads them once the run ends.
void frmSelectWirelessType::OKClicked()
{
    if (!systems->Check(context_.ui.prompter()))
        return;
    choice = systems->Apply(type_, context_.trace);
    Cancelled = false;
    accept();
}

}  // namespace qm
