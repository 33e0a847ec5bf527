/*
 * Builds the box dialog's widgets once, then refills them for a question in Initialise. Each list
 * entry carries its box number as item data, and OK turns the current entry's data into boxNo,
 * clears Cancelled and accepts. Cancel only rejects, so the values Initialise reset still stand. A
 * caller runs Initialise, then the dialog, then tests Cancelled before it reads boxNo and the
 * tick.
 */
#include "program/entry/windows/ChooseBoxWindow.h"

#include "platform/StoredValues.h"
#include "program/foundation/windows/DialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

frmChooseBox::frmChooseBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChooseBox"));
    setWindowTitle(QStringLiteral("Select box number"));
    Prompt = new QLabel(QStringLiteral("Board box for "), this);
    cbBox = new QComboBox(this);
    cbApplyToAll = new QCheckBox(QStringLiteral("Apply selected box number to all subsequent score lines"), this);
    lbUnavailable = new QLabel(
        QStringLiteral("The following option is only available when entering results in order of play:"), this);
    lbUnavailable->setWordWrap(true);
    Label1 = new QLabel(QStringLiteral("This feature allows you to split a board into subfields using \"emergency\" "
                                       "box letters. Your emergency box letter should be different from any standard "
                                       "box letters used in the movement."),
                        this);
    Label1->setWordWrap(true);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto* choice = new QHBoxLayout;
    choice->addWidget(Prompt);
    choice->addWidget(cbBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(Label1);
    layout->addWidget(lbUnavailable);
    layout->addWidget(cbApplyToAll);
    layout->addLayout(buttons);

    connect(OK, &QPushButton::clicked, this, [this] {
        // Both results are written before accept(), which ends the dialog's run and hands control
        // back to the caller that reads them.
        Cancelled = false;
        boxNo = static_cast<qint16>(StoredInt(cbBox->currentData()));
        accept();
    });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmChooseBox::Initialise(const BoxChoiceRequest& request)
{
    cbBox->clear();
    // Items and boxes run in parallel: entry i of one names box i of the other, so boxes must be
    // at least as long as items.
    for (qsizetype i = 0; i < request.items.size(); ++i)
        cbBox->addItem(request.items.at(i), request.boxes.at(static_cast<size_t>(i)));
    cbBox->setCurrentIndex(request.selected);
    Prompt->setText(request.prompt);
    cbApplyToAll->setChecked(false);
    EnableOrSayWhy(*cbApplyToAll, request.applyToAll ? QString() : lbUnavailable->text());
    lbUnavailable->setVisible(!request.applyToAll);
    // Zero is also the default box's number, so Cancelled, not boxNo, tells a refusal from that
    // choice.
    boxNo = 0;
    Cancelled = true;
}

}  // namespace qm
