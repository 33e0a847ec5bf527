#pragma once
// How windows show their modal dialogs: a dialog is prepared (its Initialise),
// handed to the runner, and read back through its public fields afterwards.
// The program places it over its owner (WindowPlacement.h) and runs it with exec();
// tests answer it with a script.

#include <QDialog>

namespace qm {

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows the dialog modally; returns QDialog::Accepted or QDialog::Rejected.
    virtual int run(QDialog& dialog) = 0;
};

class QtDialogRunner : public DialogRunner {
public:
    int run(QDialog& dialog) override;
};

// Runs a dialog modally (exec) and then gives the keys back: to the window typed in
// before, or to the window kept above it when it was that window's owner
// (WindowPlacement.h). Every modal dialog of the program closes through here.
int ExecGivingKeysBack(QDialog& dialog);

}  // namespace qm
