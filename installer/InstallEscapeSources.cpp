/*
 * Answers the install script's escapes by passing registry lookups to the settings store and
 * folder letters to InstallFolders.
 */
#include "installer/InstallEscapeSources.h"

namespace qm {

ZelString InstallEscapeSources::RegistryText(char section, const ZelString& key, const ZelString& valueName,
                                             const ZelString& defaultText)
{
    ZelString value;
    value.ReadRegistry(settings_, section == 'L' ? Hive::LocalMachine : Hive::CurrentUser, key.ToQString(),
                       valueName.ToQString(), defaultText.Text());
    return value;
}

ZelString InstallEscapeSources::SpecialFolder(char letter)
{
    // The numbers are those InstallFolders::SpecialFolder takes; a letter other than P or S gives
    // the documents folder.
    return folders_.SpecialFolder(letter == 'P' ? 38 : letter == 'S' ? 46 : 5);
}

}  // namespace qm
