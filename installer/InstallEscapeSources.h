#pragma once
// The escapes' answers on this machine: the settings store, no services, and the
// install folders.

#include "installer/InstallFolders.h"
#include "installer/ScriptTexts.h"
#include "platform/Settings.h"

namespace qm {

class InstallEscapeSources : public EscapeSources {
public:
    InstallEscapeSources(const SettingsStore& settings, const InstallFolders& folders)
        : settings_(settings), folders_(folders)
    {}

    ZelString RegistryText(char section, const ZelString& key, const ZelString& valueName,
                           const ZelString& defaultText) override;
    // This system runs no services.
    ZelString ServiceState(const ZelString&) override { return ZelString("0"); }
    ZelString SpecialFolder(char letter) override;

private:
    const SettingsStore& settings_;
    const InstallFolders& folders_;
};

}  // namespace qm
