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

}  // namespace qm
