#pragma once
// The app's exchange as a wireless session runs it: the event's facts, with the
// session's own database object, its expected results and the main window's error
// window.

#include "program/wireless/EventTrickpostHost.h"

#include <memory>

namespace qm {

class EventModel;
class Tabulink;
class WirelessSession;
class WirelessHost;
struct WirelessServices;

class SessionTrickpostHost : public EventTrickpostHost {
public:
    SessionTrickpostHost(WirelessSession& session, WirelessHost& host, const WirelessServices& services,
                         EventModel& event);
    ~SessionTrickpostHost() override;

    void SetExchange(TrickpostInterface* trickpost) { trickpost_ = trickpost; }

    // The session's database object when it is on that database (or none is named);
    // else an object of its own on the database at the path.
    Tabulink& WirelessObject(const QString& databasePath) override;
    void ShowTrickpostError(const QString& text) override;
    int ResultsStillToCome() override;

protected:
    const ExpectedResults* Expected() const override;

private:
    WirelessSession& session_;
    WirelessHost& host_;
    const WirelessServices& services_;
    TrickpostInterface* trickpost_ = nullptr;
    std::unique_ptr<Tabulink> other_;
};

}  // namespace qm
