/*
 * Fills the read-only list of the base window, replacing its whole text at each call, and lets the
 * OK button close the dialog.
 */
#include "program/foundation/windows/ErrorsWindow.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace qm {

frmErrors::frmErrors(QWidget* parent)
    : TextListWindow(QStringLiteral("Error list"), QStringLiteral("ErrorList"), parent)
{
    setObjectName(QStringLiteral("frmErrors"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void frmErrors::Initialise(const QString& text)
{
    list_->setPlainText(text);
}

}  // namespace qm
