#pragma once
// What every window receives: the program's context and the UI-only services
// that the model-side AppContext must not know about.

#include "platform/AppContext.h"
#include "platform/ui/DialogRunner.h"

namespace qm {

struct UiContext {
    AppContext& app;
    DialogRunner& dialogs;

    Prompter& prompter() const { return app.prompter(); }
    Services& services() const { return app.services(); }
};

}  // namespace qm
