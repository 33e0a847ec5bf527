/*
 * Builds the button row that wireless dialogs share; Cancel is wired here, while OK is left for
 * the caller to connect.
 */
#include "program/wireless/windows/WirelessDialogContext.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace qm {

void AddWirelessDialogButtons(QDialog& dialog, QBoxLayout& layout, QPushButton*& ok, QPushButton*& cancel,
                              bool& cancelled)
{
    ok = new QPushButton(QStringLiteral("OK"), &dialog);
    cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout.addLayout(buttons);
    // The lambda keeps a reference to cancelled, which must live as long as the dialog; the
    // connection ends with the dialog.
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog, &cancelled] {
        cancelled = true;
        dialog.reject();
    });
}

}  // namespace qm
