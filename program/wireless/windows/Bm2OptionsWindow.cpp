/*
 * Lets the director view and change stored wireless options together with a PIN typed twice. Edit
 * is the way in: it builds the dialog, has Initialise copy the settings into the boxes, runs it
 * and reports whether OK was pressed. While it is open, a change to either PIN box runs CheckPin,
 * which decides whether OK can be clicked. The settings are not written until OKClicked copies the
 * boxes back.
 */
#include "program/wireless/windows/Bm2OptionsWindow.h"

#include "platform/StoredValues.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

frmBm2Options::frmBm2Options(const WirelessDialogContext& context)
    : QDialog(context.parent), context_(context), type_(context.registry, context.type)
{
    setObjectName(QStringLiteral("frmBm2Options"));
    setWindowTitle(QStringLiteral("Bridgemate 2 and Android Trickpost Options"));
    tdPin = new QLineEdit(this);
    PinCheck = new QLineEdit(this);
    // Every key stays: the PIN check reads the whole text as four digits or refuses it.
    for (QLineEdit* box : {tdPin, PinCheck}) {
        SetFigureKind(*box, figurekind::kPin);
        connect(box, &QLineEdit::textChanged, this, [this] { CheckPin(); });
    }
    ErrPrompt = new QLabel(this);
    ErrPrompt->setStyleSheet(QStringLiteral("color: red"));
    OverviewType = new QComboBox(this);
    const char* overviews[] = {"Frequency: 6 lines 1 score",  "Frequency: 6 lines 2 scores",
                               "Frequency: 4 lines 1 score",  "Traveller: 6 lines 1 score",
                               "Traveller: 6 lines 2 scores", "Traveller: 4 lines 1 score"};
    for (int i = 0; i < 6; ++i)
        OverviewType->addItem(QString::fromLatin1(overviews[i]), i);
    BooWarning = new QComboBox(this);
    // The rows are not in the order of their stored values, so reading and storing go through the
    // item data, not the row. A stored 0 is found at row 1, "Never", and choosing that row stores
    // 0 again.
    BooWarning->addItem(QStringLiteral("Always"), 1);
    BooWarning->addItem(QStringLiteral("Never"), 0);
    BooWarning->addItem(QStringLiteral("Unless sharing boards"), 2);
    // Box i takes its caption here, and its code in Initialise and OKClicked, from entry i of the
    // same table, so the table needs an entry for each of the nine boxes.
    for (std::size_t i = 0; i < options.size(); ++i)
        options[i] = new QCheckBox(QString::fromLatin1(Bm2WirelessOptions()[i].caption), this);
    oValidateLead = new QCheckBox(QStringLiteral("Validate lead card"), this);

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("TD Pin"), tdPin);
    form->addRow(QStringLiteral("Repeat TD Pin"), PinCheck);
    form->addRow(QStringLiteral("Results overview"), OverviewType);
    form->addRow(QStringLiteral("Board out of order warning"), BooWarning);
    layout->addLayout(form);
    layout->addWidget(ErrPrompt);
    for (QCheckBox* box : options)
        layout->addWidget(box);
    layout->addWidget(oValidateLead);
    AddWirelessDialogButtons(*this, *layout, OK, Cancel, Cancelled);

    connect(OK, &QPushButton::clicked, this, [this] { OKClicked(); });
}

bool frmBm2Options::Edit(const WirelessDialogContext& context)
{
    frmBm2Options dialog(context);
    dialog.Initialise();
    context.ui.dialogs.run(dialog);
    return !dialog.Cancelled;
}

void frmBm2Options::Initialise()
{
    // Stays true unless OKClicked runs, so closing the window by its frame counts as cancelling.
    Cancelled = true;
    // The setText calls below fire textChanged one after the other; without this flag the first
    // would check a new PIN against a repeat box not yet filled.
    loaded_ = false;
    type_.RefreshExtendedOptions();
    const Bm2UserValues values = Bm2UserValues::Read(context_.registry, context_.credentials);
    tdPin->setText(values.tdPin);
    PinCheck->setText(values.tdPin);
    const int overview = OverviewType->findData(values.overview);
    OverviewType->setCurrentIndex(overview < 0 ? 0 : overview);
    const int warning = BooWarning->findData(values.booWarning);
    // findData gives -1 for a value not in the list; row 2, "Unless sharing boards", is then
    // shown.
    BooWarning->setCurrentIndex(warning < 0 ? 2 : warning);
    for (std::size_t i = 0; i < options.size(); ++i) {
        const WirelessOptionCode& code = Bm2WirelessOptions()[i];
        // An inverted option is ticked when its setting is off: stored true with inverted true
        // gives true != true, so unticked. OKClicked runs the same test the other way: unticked
        // gives false != true, and true is stored again.
        options[i]->setChecked(type_.ExtendedOption(QString::fromLatin1(code.code)) != code.inverted);
    }
    oValidateLead->setChecked(type_.ExtendedOption(QStringLiteral("BV ")));
    // Only a lead that is input can be validated: the box says so while it is not.
    const bool leadInput = context_.leadInput.value_or(type_.ExtendedOption(QStringLiteral("BL ")));
    EnableOrSayWhy(*oValidateLead,
                   leadInput ? QString()
                             : QStringLiteral("Lead cards are validated only when they are input at the tables: "
                                              "choose \"Input lead card\" first."));
    loaded_ = true;
    CheckPin();
}

// Judges both boxes together. One message serves the red prompt, the marked boxes and the reason
// OK gives for being disabled.
void frmBm2Options::CheckPin()
{
    if (!loaded_)
        return;
    const TdPinCheck check = TdPinCheck::Of(tdPin->text(), PinCheck->text());
    ErrPrompt->setText(check.message);
    ErrPrompt->setVisible(!check.ok());
    ShowFigureReading(*tdPin, check.pinMarked ? check.message : QString());
    ShowFigureReading(*PinCheck, check.checkMarked ? check.message : QString());
    EnableOrSayWhy(*OK, check.message);
}

void frmBm2Options::OKClicked()
{
    Cancelled = false;
    Bm2UserValues values;
    values.tdPin = tdPin->text().trimmed();
    values.booWarning = StoredInt(BooWarning->currentData());
    values.overview = StoredInt(OverviewType->currentData());
    try {
        for (std::size_t i = 0; i < options.size(); ++i) {
            const WirelessOptionCode& code = Bm2WirelessOptions()[i];
            type_.ExtendedOption(QString::fromLatin1(code.code), options[i]->isChecked() != code.inverted);
        }
        // A disabled box leaves the stored "BV " as it was, so the earlier choice is still there
        // when lead cards are input again.
        if (oValidateLead->isEnabled())
            type_.ExtendedOption(QStringLiteral("BV "), oValidateLead->isChecked());
        values.Store(context_.registry, context_.credentials);
    } catch (const std::exception&) {
        // Stored as far as it went; the options stay usable.
    }
    accept();
}

}  // namespace qm
