#pragma once
// The app's exchange as a wireless session runs it: the session's own database object,
// its expected results, the main window's error window, and the event the session
// scores with the session's membership lists.

#include "program/wireless/TrickpostHost.h"

#include <memory>

namespace qm {

class TrickpostInterface;
class WirelessSession;
class WirelessHost;
struct WirelessServices;

class SessionTrickpostHost : public TrickpostHost {
public:
    SessionTrickpostHost(WirelessSession& session, WirelessHost& host, const WirelessServices& services);
    ~SessionTrickpostHost() override;

    void SetExchange(TrickpostInterface* trickpost) { trickpost_ = trickpost; }

    // The session's database object when it is on that database (or none is named);
    // else an object of its own on the database at the path.
    Tabulink& WirelessObject(const QString& databasePath) override;
    void ShowTrickpostError(const QString& text) override;
    const ExpectedResults& Expected() const override;
    // The program's current event.
    EventModel& Event() override;
    Membership* MembershipList() override;
    // The last session the session put into its database.
    int PlayedSession() override;

private:
    WirelessSession& session_;
    WirelessHost& host_;
    const WirelessServices& services_;
    TrickpostInterface* trickpost_ = nullptr;
    std::unique_ptr<Tabulink> other_;
};

}  // namespace qm
