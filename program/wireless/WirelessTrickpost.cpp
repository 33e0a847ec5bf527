// The session's side of the Android app: the shared-folder exchange started on the
// session's database with the event's options, kept up to date by the rescore and the
// boards, and stopped when the session ends.
#include "platform/Error.h"
#include "program/competition/Competition.h"
#include "program/files/EventModel.h"
#include "program/foundation/Registry.h"
#include "program/foundation/SharedFolder.h"
#include "program/foundation/Trace.h"
#include "program/names/Membership.h"
#include "program/wireless/SessionTrickpostHost.h"
#include "program/wireless/TrickpostFolder.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/WirelessSession.h"
#include "wirelessdb/Tabulink.h"

namespace qm {

// ---- The host of the session's exchange

SessionTrickpostHost::SessionTrickpostHost(WirelessSession& session, WirelessHost& host,
                                           const WirelessServices& services)
    : session_(session), host_(host), services_(services)
{}

SessionTrickpostHost::~SessionTrickpostHost() = default;

Tabulink& SessionTrickpostHost::WirelessObject(const QString& databasePath)
{
    Tabulink& own = session_.Link();
    if (databasePath.isEmpty() || SharedFolder::SameFile(databasePath, own.DatabaseFullPath()))
        return own;
    if (!other_ || !SharedFolder::SameFile(other_->DatabaseFullPath(), databasePath)) {
        other_ = std::make_unique<Tabulink>(TabulinkEnvironment{services_.settings, services_.clock, &services_.trace});
        other_->SetDatabaseFullPath(databasePath);
    }
    return *other_;
}

void SessionTrickpostHost::ShowTrickpostError(const QString& text)
{
    if (trickpost_)
        host_.Windows().ShowTrickpostError(*trickpost_, text);
}

const ExpectedResults& SessionTrickpostHost::Expected() const
{
    return session_.Expected();
}

EventModel& SessionTrickpostHost::Event()
{
    return host_.Event();
}

Membership* SessionTrickpostHost::MembershipList()
{
    return &host_.Members();
}

int SessionTrickpostHost::PlayedSession()
{
    return session_.PlayedSession();
}

// ---- Start and stop

void WirelessSession::SetTrickpostFolder(std::unique_ptr<TrickpostFolder> folder)
{
    trickpostFolder_ = std::move(folder);
}

TrickpostFiles* WirelessSession::TrickpostExchange()
{
    return trickpost_ && trickpost_->TrickpostMode() ? trickpost_.get() : nullptr;
}

TrickpostEventOptions WirelessSession::TrickpostOptions() const
{
    TrickpostEventOptions options;
    options.showResults = ExtendedOption(QStringLiteral("BR "));
    options.inputLead = ExtendedOption(QStringLiteral("BL "));
    options.showRankings = ExtendedOption(QStringLiteral("2P "));
    options.noNotPlayed = ExtendedOption(QStringLiteral("2D "));
    options.directorKey = DirectorPin();
    options.xForStar = false;
    const qint32 warning =
        services_.registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("BooWarning"), 2);
    options.booWarning = warning == 0 || warning == 1 ? warning : 2;
    options.validateLead = options.inputLead && ExtendedOption(QStringLiteral("BV "));
    return options;
}

void WirelessSession::MakeTrickpostExchange()
{
    // A new start gets a new exchange over the event as it is now.
    StopTrickpostExchange();
    if (trickpost_)
        host_.Windows().CloseTrickpostError();
    trickpost_.reset();
    trickpostHost_.reset();
    if (!trickpostFolder_)
        trickpostFolder_ = std::make_unique<DiskTrickpostFolder>();
    // The folder as it is now: one removed and made anew since the last start is not
    // written into through the old one's descriptor.
    trickpostFolder_->reopen();
    trickpostHost_ = std::make_unique<SessionTrickpostHost>(*this, host_, services_);
    trickpost_ = std::make_unique<TrickpostInterface>(
        TrickpostServices{&services_.clock, trickpostFolder_.get(), trickpostHost_.get()});
    trickpostHost_->SetExchange(trickpost_.get());
    trickpost_->Initialise(version_);
}

void WirelessSession::StartExchangeOn(TrickpostInterface& app, const QString& path, const QString& folder)
{
    EventModel& event = host_.Event();
    app.StartInterface(path, folder, false, false);
    app.SetCompetitionID(event.competition.compDate(), event.competition.Name());
    app.SetEventOptions(TrickpostOptions());
    // The session's own exchange: boards now tell it of every line added or taken away.
    if (&app == trickpost_.get())
        event.env.trickpost = trickpost_.get();
}

bool WirelessSession::StartTrickpostExchange()
{
    MakeTrickpostExchange();
    try {
        StartExchangeOn(*trickpost_, CurrentWirelessDatabase, Link().DatabaseFolder());
        trickpost_->WriteSessionStartFiles(ExtendedOption(QStringLiteral("AE ")));
    } catch (const Error& e) {
        StopTrickpostExchange();
        ReportDatabaseError(e);
        return false;
    }
    return true;
}

void WirelessSession::WriteTrickpostInfoFile()
{
    if (trickpost_ && trickpost_->TrickpostMode() && trickpostHost_)
        trickpost_->WriteEventInfoFile();
}

void WirelessSession::StopTrickpostExchange()
{
    if (!trickpost_ || !trickpost_->TrickpostMode())
        return;
    trickpost_->StopInterface();
    EventModel& event = host_.Event();
    if (event.env.trickpost == trickpost_.get())
        event.env.trickpost = nullptr;
}

}  // namespace qm
