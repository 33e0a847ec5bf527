#include "program/names/windows/CompNameWindow.h"

#include "program/competition/Competition.h"
#include "program/foundation/windows/DialogParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

frmCompName::frmCompName(cCompetition& competition, QWidget* parent) : QDialog(parent), competition_(competition)
{
    setObjectName(QStringLiteral("frmCompName"));
    setWindowTitle(QStringLiteral("Competition Name"));
    CompName = new QLineEdit(this);
    CompName->setObjectName(QStringLiteral("CompName"));
    CompName->setMinimumWidth(320);
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Competition name:"), CompName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(NamedLabel(this, QStringLiteral("lDate"),
                                 QStringLiteral("You do not need to include a date in the competition name as this "
                                                "will be appended automatically."),
                                 true));
    layout->addWidget(NamedLabel(this, QStringLiteral("lHelp"),
                                 QStringLiteral("Click on the Help button for the full ramifications of changing the "
                                                "competition name."),
                                 true));
    layout->addLayout(buttons);
    connect(OK, &QPushButton::clicked, this, [this] {
        competition_.SetName(CompName->text());
        accept();
    });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmCompName::Initialise()
{
    CompName->setText(competition_.Name());
}

}  // namespace qm
