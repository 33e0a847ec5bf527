#pragma once
// "Register Application?": asked at start-up when the results files do not open
// with the program. "Yes" registers, "Not Now" asks again at the next start,
// "Never" stops the question; closing the window counts as "Not Now".

#include "program/mainwindow/ToolsCommands.h"

#include <QDialog>

class QPushButton;

namespace qm {

class frmAskAboutRegistration : public QDialog {
    Q_OBJECT
public:
    explicit frmAskAboutRegistration(QWidget* parent = nullptr);

    RegistrationAnswer Answer = RegistrationAnswer::kNotNow;

    QPushButton* RegisterMe;
    QPushButton* SkipRegistration;
    QPushButton* NeverRegister;

private:
    void Choose(RegistrationAnswer answer);
};

}  // namespace qm
