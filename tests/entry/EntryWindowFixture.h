#pragma once
// The entry window over the event of EntryFixture, shown and active on the offscreen
// platform, with its own awards dialog run by the test context's scripted dialogs.

#include "EntryFixture.h"
#include "program/entry/windows/EnterResultsWindow.h"

#include <QTest>

#include <memory>

namespace qm {

class EntryWindowFixture : public EntryFixture {
protected:
    void OpenWithItsDialogs()
    {
        EntryServices s = Services();
        s.awards = nullptr;  // the window's own dialog
        window = std::make_unique<EnterResultsWindow>(s, t.prompter);
        window->SetDialogRunner(&t.dialogs);
        window->controller().Initialise(0);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::unique_ptr<EnterResultsWindow> window;
};

}  // namespace qm
