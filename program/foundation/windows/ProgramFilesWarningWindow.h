#pragma once
// The warning shown when data folders are found under the install prefix, and the
// owner's side of the data-folder check: the window is shown through the dialog
// runner and the hourglass is the application's override cursor.

#include "program/foundation/DataFolders.h"

#include <QDialog>

class QPushButton;

namespace qm {

class DialogRunner;

class frmProgramFilesWarning : public QDialog {
    Q_OBJECT
public:
    explicit frmProgramFilesWarning(ProgramFilesWarning& warning, QWidget* parent = nullptr);

    QPushButton* CopyToMy;
    QPushButton* CopyToShared;
    QPushButton* DontCopy;
    QPushButton* DontAsk;
    QPushButton* Help;  // hidden: there is no help topic to open

private:
    ProgramFilesWarning& warning_;
};

class ProgramFilesWarningPrompt : public ProgramFilesWarningView {
public:
    ProgramFilesWarningPrompt(DialogRunner& runner, QWidget* owner = nullptr) : runner_(runner), owner_(owner) {}
    ~ProgramFilesWarningPrompt() override;
    void ShowWarning(ProgramFilesWarning& warning) override;
    void SetBusy(bool busy) override;

private:
    DialogRunner& runner_;
    QWidget* owner_;
    bool busy_ = false;
};

}  // namespace qm
