/*
 * Turns the stored option codes of a competition type into the choice of wireless system and back,
 * lists the codes behind the dialogs' check boxes, and loads, stores and checks the per-user
 * values. Apply writes the same three codes that Read looks at, so a choice survives the round
 * trip. The director's PIN goes through the credential store and the other two values through the
 * current user's registry.
 */
#include "program/wireless/WirelessOptions.h"

#include "program/foundation/Credentials.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "program/foundation/TypeOptions.h"

namespace qm {

namespace {

const QString kWirelessNone = QStringLiteral("BX ");
const QString kWirelessBm2 = QStringLiteral("B2 ");
const QString kWirelessApp = QStringLiteral("AU ");
const QString& kTdPinValue = kTdPinSecret;
const QString kBooWarningValue = QStringLiteral("BooWarning");
const QString kOverviewValue = QStringLiteral("BM2 Overview");

}  // namespace

WirelessSystemChoice WirelessSystemChoice::Read(const cCompTypeRegSettings& type)
{
    WirelessSystemChoice choice;
    // "BX " is a negative code: a type with none of the three codes reads as Bridgemate 1. With
    // "BX " and "B2 " both set, "BX " wins: both flags are false and the version is 0. The app's
    // code is independent of them.
    choice.UseBridgemate = !type.ExtendedOption(kWirelessNone);
    choice.UseBridgemate2 = type.ExtendedOption(kWirelessBm2) && choice.UseBridgemate;
    choice.UseAndroidTrickpost = type.ExtendedOption(kWirelessApp);
    choice.SelectedBridgemateVersion = choice.UseBridgemate2 ? 2 : choice.UseBridgemate ? 1 : 0;
    return choice;
}

WirelessSystem WirelessSystemChoice::System() const
{
    // Tested first, because UseBridgemate is also true for Bridgemate 2.
    if (UseBridgemate2)
        return WirelessSystem::kBridgemate2;
    return UseBridgemate ? WirelessSystem::kBridgemate1 : WirelessSystem::kNone;
}

WirelessSystemChoice WirelessSystemChoice::Apply(cCompTypeRegSettings& type, WirelessSystem system, bool trickpost,
                                                 const Trace* trace)
{
    WirelessSystemChoice choice;
    QString traced;
    switch (system) {
    case WirelessSystem::kBridgemate1:
        traced = QStringLiteral("Bridgemate 1 chosen");
        choice.SelectedBridgemateVersion = 1;
        choice.UseBridgemate = true;
        break;
    case WirelessSystem::kBridgemate2:
        traced = QStringLiteral("Bridgemate 2 chosen");
        choice.SelectedBridgemateVersion = 2;
        choice.UseBridgemate = true;
        choice.UseBridgemate2 = true;
        break;
    case WirelessSystem::kNone:
        traced = QStringLiteral("No bridgemate selected");
        break;
    }
    if (trace)
        trace->TraceLine(traced);
    // Both codes are written for every system, so that one left by an earlier choice is turned
    // off. Choosing Bridgemate 1 after 2 clears "B2 " and leaves "BX " off.
    type.ExtendedOption(kWirelessBm2, choice.UseBridgemate2);
    type.ExtendedOption(kWirelessNone, !choice.UseBridgemate);
    choice.UseAndroidTrickpost = trickpost;
    type.ExtendedOption(kWirelessApp, trickpost);
    return choice;
}

const std::array<WirelessOptionCode, 6>& CommonWirelessOptions()
{
    static const std::array<WirelessOptionCode, 6> options{{
        {"BR ", "Show previous results", "Hide previous results", false},
        {"BA ", "Repeat results", "Don't repeat results", false},
        {"BN ", "Results from NS perspective", "Results from declarer perspective", false},
        {"BL ", "Input lead card", "Don't input lead card", false},
        {"BH", "Hide board list at end of session", "Retain board list at end of session", false},
        {"BP ", "Show progress window", "Don't show progress window", false},
    }};
    return options;
}

const std::array<WirelessOptionCode, 9>& Bm2WirelessOptions()
{
    // The boxes for "2B ", "2S " and "2A " are inverted, so they stand ticked while the code is
    // absent. No entry here has a caption for the unticked state, so offCaption has to be tested
    // for null before use.
    static const std::array<WirelessOptionCode, 9> options{{
        {"2D ", "TD must confirm No Plays", nullptr, false},
        {"2B ", "Show remaining boards after each entry", nullptr, true},
        {"2S ", "Show seating for next round", nullptr, true},
        {"2R ", "Allow players to retrieve scores they entered", nullptr, false},
        {"2C ", "Allow players to alter scores they entered", nullptr, false},
        {"2A ", "Automatically display expected board number", nullptr, true},
        {"2N ", "Show players' names", nullptr, false},
        {"2P ", "Show current rankings", nullptr, false},
        {"AE ", "Export EBU membership list", nullptr, false},
    }};
    return options;
}

Bm2UserValues Bm2UserValues::Read(const Registry& registry, const CredentialStore& credentials)
{
    Bm2UserValues values;
    // With no PIN stored a built-in one is returned but not saved; it reaches the credential store
    // only when Store is called on these values.
    values.tdPin = credentials.GetCredential(kProgramKey, kTdPinValue);
    if (values.tdPin.isEmpty())
        values.tdPin = QStringLiteral("9153");
    values.booWarning = registry.GetRegLong(Hive::CurrentUser, kProgramKey, kBooWarningValue, 2);
    values.overview = registry.GetRegLong(Hive::CurrentUser, kProgramKey, kOverviewValue, 0);
    return values;
}

void Bm2UserValues::Store(const Registry& registry, CredentialStore& credentials) const
{
    credentials.SetCredential(kProgramKey, kTdPinValue, tdPin);
    registry.SetRegLong(Hive::CurrentUser, kProgramKey, kBooWarningValue, booWarning);
    registry.SetRegLong(Hive::CurrentUser, kProgramKey, kOverviewValue, overview);
}

TdPinCheck TdPinCheck::Of(const QString& pin, const QString& again)
{
    TdPinCheck check;
    // The form is checked first, so at most one box is marked and a mismatch is reported only for
    // a well-formed PIN. Spaces round the entries are ignored in the comparison: "1234 " and
    // "1234" match.
    if (!ReadPin(pin, 4)) {
        check.message = QStringLiteral("TD Pin must be four digits");
        check.pinMarked = true;
    } else if (again.trimmed() != pin.trimmed()) {
        check.message = QStringLiteral("TD Pin does not match");
        check.checkMarked = true;
    }
    return check;
}

}  // namespace qm
