#pragma once
// The batch overwrite question, asked in "File Already Exists" (frmYesNoYesall).
// Closing the window without a button answers No for that file.

#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/windows/YesNoYesallWindow.h"

namespace qm {

class DialogRunner;

// The batch overwrite question shown in that window.
class OverwriteQuestion : public OverwriteBatchQuestion {
public:
    OverwriteQuestion(DialogRunner& runner, QWidget* parent = nullptr);
    void ask(const QString& path) override;
    frmYesNoYesall& window() { return window_; }

private:
    DialogRunner& runner_;
    frmYesNoYesall window_;
};

}  // namespace qm
