#pragma once
// Per-user settings of the program: what the user has been told, and the type a
// new competition starts as.

#include <QtGlobal>

namespace qm {

class SettingsStore;

inline constexpr quint32 kKnowsProgramFilesWarning = 1;

// Per-user values under HKEY_CURRENT_USER\Software\Vantrow\Quillmark.
bool UserKnows(const SettingsStore& settings, quint32 bit);
void SetUserKnows(SettingsStore& settings, quint32 bit);

// The competition type a new competition starts as: "Startup Competition" is
// "Individual", "Mitchell" or anything else (pairs), compared without regard to
// case. Returns "Initial Options" (default 0).
qint32 GetStartupCompetition(const SettingsStore& settings, bool& individual, bool& mitchell);

}  // namespace qm
