#pragma once
// The wireless session's options as the options dialogs edit them: which systems are in
// use (kept as the extended option codes "BX ", "B2 " and "AU " of the competition
// type), the options common to every system and those of the newer terminals and the
// app (more codes), and three per-user values: the director's PIN, the board-out-of-
// order warning and the results overview.

#include <QString>
#include <QtGlobal>

#include <array>

namespace qm {

class cCompTypeRegSettings;
class CredentialStore;
class Registry;
class Trace;

enum class WirelessSystem { kNone, kBridgemate1, kBridgemate2 };

// The systems chosen for a session.
struct WirelessSystemChoice {
    bool UseBridgemate = false;
    bool UseBridgemate2 = false;
    bool UseAndroidTrickpost = false;
    // 0 none, 1 Bridgemate 1, 2 Bridgemate 2.
    qint16 SelectedBridgemateVersion = 0;

    // As the codes stand: Bridgemate unless "BX ", Bridgemate 2 when also "B2 ", the app
    // with "AU ". The version follows the system.
    static WirelessSystemChoice Read(const cCompTypeRegSettings& type);
    WirelessSystem System() const;
    // The choice made: stores the codes and traces which system was chosen.
    static WirelessSystemChoice Apply(cCompTypeRegSettings& type, WirelessSystem system, bool trickpost,
                                      const Trace* trace);
};

// A check box that stands for one code; inverted boxes are ticked when the code is not set.
struct WirelessOptionCode {
    const char* code;
    const char* caption;     // ticked
    const char* offCaption;  // not ticked; null when the caption does not change
    bool inverted;
};

// The six common options, shown in the first dialog.
const std::array<WirelessOptionCode, 6>& CommonWirelessOptions();
// The nine options of the second dialog ("Validate lead card" aside).
const std::array<WirelessOptionCode, 9>& Bm2WirelessOptions();

// The per-user values of the second dialog.
struct Bm2UserValues {
    QString tdPin;
    qint32 booWarning = 2;  // 1 always, 0 never, 2 unless sharing boards
    qint32 overview = 0;    // 0 to 5

    static Bm2UserValues Read(const Registry& registry, const CredentialStore& credentials);
    void Store(const Registry& registry, CredentialStore& credentials) const;
};

// What the PIN boxes say: the message ("" when they agree on four characters) and
// which box is marked.
struct TdPinCheck {
    QString message;
    bool pinMarked = false;
    bool checkMarked = false;
    bool ok() const { return message.isEmpty(); }

    static TdPinCheck Of(const QString& pin, const QString& again);
};

}  // namespace qm
