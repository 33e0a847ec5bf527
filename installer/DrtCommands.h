#pragma once
// The command codes of the install script's records, as the package stores them.

namespace qm::drt {

inline constexpr int DRT_END = 0;
inline constexpr int DRT_TEMP = 1;
inline constexpr int DRT_FILE = 2;
inline constexpr int DRT_RUNATEND = 3;
inline constexpr int DRT_RUNNOW = 4;
inline constexpr int DRT_TITLE = 5;
inline constexpr int DRT_REGISTER = 6;
inline constexpr int DRT_LINK = 7;
inline constexpr int DRT_LINKTITLE = 8;
inline constexpr int DRT_UPDATE = 9;
inline constexpr int DRT_ALWAYS = 10;
inline constexpr int DRT_WINDOWS = 11;
inline constexpr int DRT_FOLDER = 12;
inline constexpr int DRT_GROUP = 13;
inline constexpr int DRT_STARTIN = 14;
inline constexpr int DRT_MAKEDIR = 15;
inline constexpr int DRT_URL = 16;
inline constexpr int DRT_DESIRABLE = 17;
inline constexpr int DRT_NEEDED = 18;
inline constexpr int DRT_DELETE = 19;
inline constexpr int DRT_MSGBOX = 20;
inline constexpr int DRT_LOGNAME = 21;
inline constexpr int DRT_RUNURL = 22;
inline constexpr int DRT_ASK = 23;
inline constexpr int DRT_UNZIP = 24;
inline constexpr int DRT_REGSTRING = 25;
inline constexpr int DRT_REGDWORD = 26;
inline constexpr int DRT_DEL_IF_EMPTY = 28;
inline constexpr int DRT_UNREGISTER = 29;
inline constexpr int DRT_DEL_SHARED = 30;
inline constexpr int DRT_UNREG_SHARED = 31;
inline constexpr int DRT_DEL_REG_SECTION = 32;
inline constexpr int DRT_DEL_REG_VALUE = 33;
inline constexpr int DRT_PROVIDER = 34;
inline constexpr int DRT_SETVAR = 35;
inline constexpr int DRT_START_SERVICE = 36;
inline constexpr int DRT_STOP_SERVICE = 37;
inline constexpr int DRT_DEL_LINK = 38;
inline constexpr int DRT_IF = 39;
inline constexpr int DRT_ELSE = 40;
inline constexpr int DRT_ENDIF = 41;
inline constexpr int DRT_DEREGISTER = 42;
inline constexpr int DRT_ALT_DEST = 43;
inline constexpr int DRT_PLANT_UI = 44;
inline constexpr int DRT_DELETE_UI = 45;
inline constexpr int DRT_DEL_ON_REBOOT = 46;
inline constexpr int kLastDrtCommand = 46;

// The five commands whose record carries a packaged file.
inline constexpr bool CarriesFile(int command)
{
    return command == DRT_FILE || command == DRT_RUNATEND || command == DRT_RUNNOW || command == DRT_REGISTER
           || command == DRT_UNZIP;
}

// The command's name ("DRT_FILE"); −1 is named "DRT_END"; an unknown code gives "".
const char* DrtCommandName(int command);
// The code of a command's name, −2 when the name is not one.
int DrtCommandCode(const char* name);

// Bytes of the package's framing.
inline constexpr char kAppendixMarker[] = "Zel Exe Appendix";  // with its zero: 17 bytes
inline constexpr int kAppendixMarkerSize = 17;
inline constexpr int kPackageHeaderSize = 24;
inline constexpr int kRecordHeaderSize = 24;
inline constexpr unsigned kPackageSignature = 0xFFFFFFFFu;
inline constexpr unsigned kPackageVersion = 7;  // the newest format version read

}  // namespace qm::drt
