/*
 * Supplies the shared button row, writing the new buttons into the caller's pointers.
 */
#include "program/movements/windows/OkCancelRow.h"

#include "program/foundation/windows/DialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace qm {

// The row has no parent yet, so the caller must add it to a layout. Both handlers keep a reference
// to cancelled; Escape bypasses them, so the dialog must preset the flag.
QHBoxLayout* OkCancelRow(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel, bool& cancelled)
{
    ok = NamedButton(&dialog, QStringLiteral("OK"), QStringLiteral("OK"));
    ok->setDefault(true);
    cancel = NamedButton(&dialog, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, &cancelled] {
        cancelled = false;
        dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog, &cancelled] {
        cancelled = true;
        dialog.reject();
    });
    return row;
}

}  // namespace qm
