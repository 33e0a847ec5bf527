/*
 * Translates install script command codes to names and back through one table whose index is the
 * code. An entry's place is therefore its meaning: a new name goes at the position of its code,
 * with kLastDrtCommand raised to match. Code 27 has no command, and its empty string keeps the
 * later names in place.
 */
#include "installer/DrtCommands.h"

#include <cstring>

namespace qm::drt {

namespace {

const char* const kDrtCommandNames[kLastDrtCommand + 1] = {
    "DRT_END",
    "DRT_TEMP",
    "DRT_FILE",
    "DRT_RUNATEND",
    "DRT_RUNNOW",
    "DRT_TITLE",
    "DRT_REGISTER",
    "DRT_LINK",
    "DRT_LINKTITLE",
    "DRT_UPDATE",
    "DRT_ALWAYS",
    "DRT_WINDOWS",
    "DRT_FOLDER",
    "DRT_GROUP",
    "DRT_STARTIN",
    "DRT_MAKEDIR",
    "DRT_URL",
    "DRT_DESIRABLE",
    "DRT_NEEDED",
    "DRT_DELETE",
    "DRT_MSGBOX",
    "DRT_LOGNAME",
    "DRT_RUNURL",
    "DRT_ASK",
    "DRT_UNZIP",
    "DRT_REGSTRING",
    "DRT_REGDWORD",
    "",
    "DRT_DEL_IF_EMPTY",
    "DRT_UNREGISTER",
    "DRT_DEL_SHARED",
    "DRT_UNREG_SHARED",
    "DRT_DEL_REG_SECTION",
    "DRT_DEL_REG_VALUE",
    "DRT_PROVIDER",
    "DRT_SETVAR",
    "DRT_START_SERVICE",
    "DRT_STOP_SERVICE",
    "DRT_DEL_LINK",
    "DRT_IF",
    "DRT_ELSE",
    "DRT_ENDIF",
    "DRT_DEREGISTER",
    "DRT_ALT_DEST",
    "DRT_PLANT_UI",
    "DRT_DELETE_UI",
    "DRT_DEL_ON_REBOOT",
};

}  // namespace

const char* DrtCommandName(int command)
{
    // -1 shares its name with 0, so it does not survive a round trip: the name "DRT_END" gives
    // back 0.
    if (command == -1)
        return "DRT_END";
    if (command < 0 || command > kLastDrtCommand)
        return "";
    return kDrtCommandNames[command];
}

int DrtCommandCode(const char* name)
{
    // Without this test an empty name would match the empty entry and return 27.
    if (!name || !*name)
        return -2;
    for (int code = 0; code <= kLastDrtCommand; ++code) {
        if (std::strcmp(kDrtCommandNames[code], name) == 0)
            return code;
    }
    return -2;
}

}  // namespace qm::drt
