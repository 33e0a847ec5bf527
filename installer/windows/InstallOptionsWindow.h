#pragma once
// "Install Options": where the start menu link and the desktop shortcut go, and
// whether the run reports every step.

#include "installer/SetupSession.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;

namespace qm {

class InstallOptionsWindow : public QDialog {
    Q_OBJECT
public:
    explicit InstallOptionsWindow(QWidget* parent = nullptr);

    void Initialise(const InstallOptions& options);
    InstallOptions options() const;

private:
    QButtonGroup* startMenu_;
    QButtonGroup* desktop_;
    QCheckBox* verbose_;
};

}  // namespace qm
