/*
 * Creates an unparented OK and Cancel button and their row; all three belong to the caller until
 * it adds the row to a window's layout.
 */
#include "program/exports/windows/OkCancelButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qm {

QHBoxLayout* OkCancelButtons(QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

}  // namespace qm
