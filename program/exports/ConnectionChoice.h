#pragma once
// The connection a sending window sends over: "LAN" (the network is already there)
// or one of the dialler's dial-up connections, the dialling location, whether to hang
// up afterwards, and the dial step that starts each sending. The upload window and the
// results e-mail window each keep one. Every connection has its own settings key
// (ConnectionKey) under which the windows keep their server names and user names; the
// passwords kept under that key go to the CredentialStore only.

#include "program/exports/Dialler.h"
#include "program/foundation/TypeOptions.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

class CredentialStore;
class Prompter;
class Registry;

class ConnectionChoice {
public:
    // Fills the connection list from the dialler ("LAN" first).
    ConnectionChoice(Registry& registry, Dialler& dialler);

    // "LAN", then the dialler's connections.
    const QStringList& Connections() const { return connections_; }
    // "Don't Dial" (id 0), then the dialler's locations.
    const std::vector<DialLocation>& Locations() const { return locations_; }
    void FillLocations();

    // -1 when none is selected.
    int SelectedConnection() const { return connection_; }
    QString ConnectionName() const { return connection_ < 0 ? QString() : connections_.at(connection_); }
    bool IsDialUp() const { return connection_ >= 1; }
    // The settings key of the selected connection; "" when none is selected.
    QString ConnectionKey() const;
    // The secret kept under the connection's key; "" when none is selected, none is
    // kept or it cannot be read.
    QString StoredSecret(const CredentialStore& credentials, const QString& name) const;
    // Selects the connection named by "Last Used Connection" (exactly, case counted),
    // or none, and runs the connection-chosen steps.
    void ChooseLastUsed(CompType type);
    // The connection-chosen steps for the connection at index (-1: none): the
    // dialler's connection, the location list's state and the hang-up box. The
    // windows fill their own boxes from ConnectionKey.
    void SelectConnection(int index);

    int SelectedLocation() const { return location_; }
    bool LocationsEnabled() const { return locationsEnabled_; }
    // The location rule: "Don't Dial" unticks and hides the hang-up box.
    void SelectLocation(int index);

    bool HangUpAfterPosting() const { return hangUp_; }
    void setHangUpAfterPosting(bool on) { hangUp_ = on; }
    bool HangUpShown() const { return hangUpShown_; }
    bool HangUpEnabled() const { return locationsEnabled_; }

    // "Last Used Connection", and "Dial before posting" for a dial-up connection.
    void SaveChoice(CompType type);

    // The dial step: dials when a location is selected. Dial failures are asked about
    // (Abort, Retry, Ignore); false after Abort. status hears "Dialing" and the
    // dialler's progress.
    class Progress : public DiallerStatus {
    public:
        virtual void ShowDialling(const QString& activity) = 0;
    };
    bool DialStep(Prompter& prompter, Progress* progress);
    // True while this sending made the call.
    bool Dialled() const { return dialled_; }
    // Hangs up a call this sending made and forgets it.
    void HangUp();

    Dialler& dialler() { return dialler_; }

private:
    void SelectCurrentLocation();

    Registry& registry_;
    Dialler& dialler_;
    QStringList connections_;
    std::vector<DialLocation> locations_;
    int connection_ = -1;
    int location_ = 0;
    bool locationsEnabled_ = false;
    bool hangUp_ = false;
    bool hangUpShown_ = false;
    bool dialled_ = false;
};

}  // namespace qm
