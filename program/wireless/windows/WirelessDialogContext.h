#pragma once
// What the wireless options dialogs read and write: the settings of the current
// competition type, the per-user values with the PIN's keeper, the trace and the window
// that owns them; and what the wireless dialogs share: their OK and Cancel buttons and
// the run of a dialog that chooses the systems.

#include "platform/ui/DialogRunner.h"
#include "platform/ui/UiContext.h"
#include "program/foundation/TypeOptions.h"
#include "program/wireless/WirelessOptions.h"

#include <optional>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace qm {

class CredentialStore;
class Registry;
class Trace;
struct UiContext;

struct WirelessDialogContext {
    const UiContext& ui;
    Registry& registry;
    CompType type;
    CredentialStore& credentials;
    const Trace* trace = nullptr;
    QWidget* parent = nullptr;
    // Lead cards input at the tables, as the window that opens the dialog shows it
    // (Competition > Options before its OK); none: as stored.
    std::optional<bool> leadInput;
};

// The OK and Cancel buttons of a wireless dialog, made and put at the bottom right of its
// layout; Cancel closes the dialog with cancelled set.
void AddWirelessDialogButtons(QDialog& dialog, QBoxLayout& layout, QPushButton*& ok, QPushButton*& cancel,
                              bool& cancelled);

// Shows a dialog that chooses the systems (Initialise, Cancelled and choice); the choice,
// or none when it was cancelled.
template <class ChoiceDialog>
std::optional<WirelessSystemChoice> RunWirelessChoice(const WirelessDialogContext& context)
{
    ChoiceDialog dialog(context);
    dialog.Initialise();
    context.ui.dialogs.run(dialog);
    if (dialog.Cancelled)
        return std::nullopt;
    return dialog.choice;
}

}  // namespace qm
