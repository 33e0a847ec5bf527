/*
 * Asks which wireless systems are in use and sets six options shared by them, then passes control
 * to a second page when the choice calls for it. Initialise loads the systems box and the tick
 * boxes from type_, and OKClicked writes them back to it. The outcome is left in choice and
 * Cancelled, and the dialog is accepted when neither page was cancelled.
 */
#include "program/wireless/windows/BridgemateOptionsWindow.h"

#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/foundation/Trace.h"
#include "program/wireless/windows/Bm2OptionsWindow.h"
#include "program/wireless/windows/WirelessSystemBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

// Positions in options, which runs parallel to CommonWirelessOptions(): reordering that table
// means changing these numbers too.
enum BridgemateOptionBox { kShowPreviousBox = 0, kRepeatResultsBox = 1 };

}  // namespace

frmBridgemateOptions::frmBridgemateOptions(const WirelessDialogContext& context)
    : QDialog(context.parent), context_(context), type_(context.registry, context.type)
{
    setObjectName(QStringLiteral("frmBridgemateOptions"));
    setWindowTitle(QStringLiteral("Wireless Scoring Options"));
    systems = new WirelessSystemBox(QStringLiteral("Wireless system(s) in use"), this);
    auto* common = new QGroupBox(QStringLiteral("Options common to all wireless scoring systems"), this);
    auto* commonLayout = new QVBoxLayout(common);
    for (QCheckBox*& box : options) {
        box = new QCheckBox(common);
        commonLayout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] { ShowCaptions(); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(systems);
    layout->addWidget(common);
    AddWirelessDialogButtons(*this, *layout, OK, Cancel, Cancelled);
    connect(OK, &QPushButton::clicked, this, [this] { OKClicked(); });
    ShowCaptions();
}

std::optional<WirelessSystemChoice> frmBridgemateOptions::Choose(const WirelessDialogContext& context)
{
    return RunWirelessChoice<frmBridgemateOptions>(context);
}

void frmBridgemateOptions::Initialise()
{
    choice = systems->Load(type_);
    for (std::size_t i = 0; i < options.size(); ++i)
        options[i]->setChecked(type_.ExtendedOption(QString::fromLatin1(CommonWirelessOptions()[i].code)));
    Cancelled = true;
    ShowCaptions();
}

void frmBridgemateOptions::ShowCaptions()
{
    // Each box keeps the caption that says what ticking it does: a caption flipped to
    // its opposite while unticked reads as a double negative.
    for (std::size_t i = 0; i < options.size(); ++i)
        options[i]->setText(QString::fromLatin1(CommonWirelessOptions()[i].caption));
    // Hiding the repeat box does not untick it: OKClicked stores its state whether it is shown or
    // not.
    options[kRepeatResultsBox]->setVisible(options[kShowPreviousBox]->isChecked());
}

void frmBridgemateOptions::OKClicked()
{
    // A refused check returns before any option is set and leaves the dialog open.
    if (!systems->Check(context_.ui.prompter()))
        return;
    TraceLine(QStringLiteral("Bridgemate options selected"));
    const auto store = [this](std::size_t i) {
        type_.ExtendedOption(QString::fromLatin1(CommonWirelessOptions()[i].code), options[i]->isChecked());
    };
    // The first four are kept together with the two after them.
    type_.WriteThroughUpdates = false;
    TraceLine(QStringLiteral("Turned off write-through"));
    for (std::size_t i : {0u, 1u, 2u, 5u})
        store(i);
    // Switched back on before entries 3 and 4 are stored; entries 0, 1, 2 and 5 went in with it
    // off.
    type_.WriteThroughUpdates = true;
    for (std::size_t i : {3u, 4u})
        store(i);
    TraceLine(QStringLiteral("Extended options set"));
    choice = systems->Apply(type_, context_.trace);
    if (choice.UseBridgemate2 || choice.UseAndroidTrickpost) {
        TraceLine(QStringLiteral("Showing second options page"));
        // The options above have already been set when the second page opens. Cancelling there
        // makes this dialog reject too, but does not put the earlier values back.
        hide();
        Cancelled = !frmBm2Options::Edit(context_);
    } else
        Cancelled = false;
    if (Cancelled)
        reject();
    else
        accept();
}

void frmBridgemateOptions::TraceLine(const QString& text) const
{
    if (context_.trace)
        context_.trace->TraceLine(text);
}

}  // namespace qm
