/*
 * Asks one question with three buttons and keeps the reply in Answer. Each button goes through
 * Choose, which ends the dialog as accepted, so the caller must read Answer and not the dialog's
 * result. Answer is not reset between showings; a dialog shown twice and then closed by its frame
 * still holds the earlier reply.
 */
#include "program/mainwindow/windows/AskAboutRegistrationWindow.h"

#include "program/foundation/windows/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

frmAskAboutRegistration::frmAskAboutRegistration(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAskAboutRegistration"));
    setWindowTitle(QStringLiteral("Register Application?"));
    QLabel* label = NamedLabel(this, QStringLiteral("Label1"),
                               QStringLiteral("No application is currently registered as the handler for .prs and "
                                              ".pairs files.  Would you like to register Quillmark?"),
                               true);
    RegisterMe = NamedButton(this, QStringLiteral("RegisterMe"), QStringLiteral("Yes"));
    SkipRegistration = NamedButton(this, QStringLiteral("SkipRegistration"), QStringLiteral("Not Now"));
    NeverRegister = NamedButton(this, QStringLiteral("NeverRegister"), QStringLiteral("Never"));
    // Enter answers "Yes" unless the focus has moved to another button.
    RegisterMe->setDefault(true);
    connect(RegisterMe, &QPushButton::clicked, this, [this] { Choose(RegistrationAnswer::kYes); });
    connect(SkipRegistration, &QPushButton::clicked, this, [this] { Choose(RegistrationAnswer::kNotNow); });
    connect(NeverRegister, &QPushButton::clicked, this, [this] { Choose(RegistrationAnswer::kNever); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {RegisterMe, SkipRegistration, NeverRegister})
        buttons->addWidget(button);
    auto* column = new QVBoxLayout(this);
    column->addWidget(label);
    column->addLayout(buttons);
}

void frmAskAboutRegistration::Choose(RegistrationAnswer answer)
{
    // Stored before accept(), which ends a modal run and lets the caller read it. "Not Now" and
    // "Never" are accepted too.
    Answer = answer;
    accept();
}

}  // namespace qm
