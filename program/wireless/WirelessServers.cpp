// The session's side of the terminal server programs: their options written into the
// database, their launch, closing them and reading which file the running one has open.
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/files/EventModel.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"
#include "program/names/Membership.h"
#include "program/wireless/WirelessOptions.h"
#include "program/wireless/WirelessSession.h"
#include "wirelessdb/Tabulink.h"

#include <algorithm>

namespace qm {

namespace {

// The wording for one kind of server, so that CloseServer and LaunchWirelessServer can treat both
// kinds alike. The two constants below fill it by position, so a new field must be added at the
// same place in both.
struct ServerTexts {
    WirelessServerKind kind;
    const char* launching;
    const char* label;  // in the failure to start
    const char* alreadyTitle;
    const char* alreadyName;  // "Bridgemate Pro" or "Bridgepad"
    const char* stillTitle;
    const char* stillText;
};

const ServerTexts kBridgemateProTexts{WirelessServerKind::kBridgematePro,
                                      "Launching Bridgemate Pro",
                                      "Bridgemate Pro Control",
                                      "Bridgemate Pro Already Running",
                                      "Bridgemate Pro",
                                      "Bridgemate Pro Still Running",
                                      "Failed to stop Bridgemate Pro control program."};
const ServerTexts kBridgepadTexts{WirelessServerKind::kBridgepad,
                                  "Launching Bridgepad",
                                  "Bridgepad control",
                                  "Bridgepad Already Running",
                                  "Bridgepad",
                                  "Bridgepad UI Still Running",
                                  "Failed to stop Bridgepad control program."};

const ServerTexts& TextsOfServer(WirelessServerKind kind)
{
    return kind == WirelessServerKind::kBridgematePro ? kBridgemateProTexts : kBridgepadTexts;
}

// Runs one option write and drops an Error from it, so that a column the database will not take
// does not keep the remaining options from being written. Exceptions of other types still pass
// through.
void IgnoringOptionErrors(const std::function<void()>& write)
{
    try {
        write();
    } catch (const Error&) {
    }
}

}  // namespace

void WirelessSession::WriteTerminalOptions(Tabulink& bm, bool IncludesSession1)
{
    EventModel& event = host_.Event();
    // Looks an option up by its code, with the trailing blank passed on as part of it.
    auto on = [this](const char* code) { return ExtendedOption(QString::fromLatin1(code)); };
    const bool databaseMode = host_.Members().DatabaseMode();
    TraceLine(QStringLiteral("DB Mode: ") + (databaseMode ? QStringLiteral("True") : QStringLiteral("False"))
              + QStringLiteral(", Includes Session1: ")
              + (IncludesSession1 ? QStringLiteral("True") : QStringLiteral("False")));
    TraceLine(QStringLiteral("Setting boolean options"));
    auto setBool = [&bm](const char* column, bool value) {
        IgnoringOptionErrors([&] { bm.SetBooleanOption(QString::fromLatin1(column), value); });
    };
    // The value is narrowed to 16 bits, so a larger number would not arrive unchanged.
    auto setInt = [&bm](const char* column, int value) {
        IgnoringOptionErrors([&] { bm.SetIntegerOption(QString::fromLatin1(column), static_cast<qint16>(value)); });
    };
    setBool("ShowResults", on("BR "));
    setBool("RepeatResults", on("BA "));
    setBool("LeadCard", on("BL "));
    setBool("BM2ValidateLeadCard", on("BV "));
    // Percentages need two things: results shown at all, and match points as the basic scoring.
    setBool("ShowPercentage", on("BR ") && event.result.BasicScoringMethod() == BasicScoring::kMatchPoints);
    // Member numbers are asked for only when names come from a database and the first session is
    // among those written.
    setBool("MemberNumbers", databaseMode && IncludesSession1);
    // Stored the other way round: the option switched on writes 0. The remaining boards, next
    // seatings and automatic board number columns below are reversed in the same way.
    setInt("ScorePoints", on("BN ") ? 0 : 1);
    setBool("BM2ConfirmNP", on("2D "));
    setBool("BM2RemainingBoards", !on("2B "));
    setBool("BM2NextSeatings", !on("2S "));
    setBool("BM2ScoreRecap", on("2R "));
    setBool("BM2ScoreCorrection", on("2C "));
    setBool("BM2AutoBoardNumber", !on("2A "));
    setInt("BM2ShowPlayerNames", on("2N ") ? 1 : 0);
    setInt("BM2Ranking", on("2P ") ? 1 : 0);
    // Taken from the registry as a number, not from an on/off code; 0 applies when nothing is
    // stored.
    setInt("BM2ResultsOverview",
           services_.registry.GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("BM2 Overview"), 0));
    // Written outside the guard used for the options above, so an Error here reaches the caller.
    bm.SetStringOption(QStringLiteral("BM2PINcode"), DirectorPin());
}

QString WirelessSession::DirectorPin() const
{
    // The options dialog keeps the PIN with the program's other secrets.
    if (const CredentialStore* credentials = host_.Credentials())
        return Bm2UserValues::Read(services_.registry, *credentials).tdPin;
    // Used only without a credential store. The registry holds the PIN scrambled, so a stored
    // value is unscrambled, while an empty one gives the built-in default directly.
    const QString pin =
        services_.registry.GetRegString(Hive::CurrentUser, kProgramKey, QStringLiteral("TD Pin"), QString());
    return pin.isEmpty() ? QStringLiteral("9153") : UnscrambleCredential(pin);
}

bool WirelessSession::WaitForClose(WirelessServerKind kind)
{
    // Looked for often, so that the program goes on as soon as the server has gone;
    // given five checks' time in all before the director is asked.
    const int step = std::max(closeCheckMs / 20, 1);
    for (int waited = 0;; waited += step) {
        if (!servers_->Find(kind))
            return true;
        // Tested after the look above, so a server that goes during the last wait still counts as
        // closed. With closeCheckMs at 1000 it gives up when waited reaches 5000, after 100 waits.
        if (waited >= 5 * closeCheckMs)
            return false;
        host_.Windows().Wait(step);
    }
}

bool WirelessSession::CloseServer(WirelessServerKind kind, bool askFirst, bool abortRetryIgnore)
{
    // True lets the caller go on; it does not prove that the server is gone, because the director
    // may choose to ignore one that will not close. False means the director refused or aborted,
    // and launchDeclined_ is then set.
    const ServerTexts& texts = TextsOfServer(kind);
    if (!servers_->Find(kind))
        return true;
    if (askFirst) {
        const QString name = QString::fromLatin1(texts.alreadyName);
        const MsgAnswer answer = services_.prompter.ask(
            QString::fromLatin1(texts.alreadyTitle),
            QStringLiteral("The ") + name + QStringLiteral(" control program is already running.  The ")
                + QStringLiteral("current instance must be shut down before you can restart the ")
                + QStringLiteral("wireless system.") + QStringLiteral("\r\n\r\n")
                + QStringLiteral("Is it OK to shut down the existing instance of the ") + name
                + QStringLiteral(" control program?"),
            MsgIcon::Question, MsgButtons::OKCancel);
        if (answer != MsgAnswer::OK) {
            launchDeclined_ = true;
            return false;
        }
    }
    // Retry comes back here: the server is looked for again and, if still there, asked once more
    // to close.
    while (servers_->Find(kind)) {
        servers_->Close(kind);
        if (WaitForClose(kind))
            break;
        // With a lone OK button there is no choice to make: the message is shown once and the loop
        // ends below.
        const MsgAnswer answer = services_.prompter.ask(
            QString::fromLatin1(texts.stillTitle), QString::fromLatin1(texts.stillText), MsgIcon::Exclamation,
            abortRetryIgnore ? MsgButtons::AbortRetryIgnore : MsgButtons::OK);
        if (answer == MsgAnswer::Abort) {
            launchDeclined_ = true;
            return false;
        }
        // Leaves the loop with the server perhaps still running, and the result is true all the
        // same.
        if (answer == MsgAnswer::Ignore || !abortRetryIgnore)
            break;
    }
    return true;
}

bool WirelessSession::StopWirelessServer()
{
    // A server that will not close is left running at the director's word, never
    // waited on for ever.
    bool stopped = true;
    // Both kinds are tried even when the first could not be stopped, and one failure is enough to
    // make the result false.
    for (const WirelessServerKind kind : {WirelessServerKind::kBridgematePro, WirelessServerKind::kBridgepad}) {
        if (!servers_->Find(kind))
            continue;
        // Looked for again because CloseServer also returns true when the director ignored a
        // server that stayed open.
        if (!CloseServer(kind, false, true) || servers_->Find(kind))
            stopped = false;
    }
    return stopped;
}

void WirelessSession::OfferToStopServerAtExit()
{
    // The server this event is connected to counts whoever started it: after a restart
    // and Reconnect it was started by the run before, and after a recovery the event
    // still names the session's database while it is not reconnected.
    if ((!serverStarted_ && !connected_ && CurrentWirelessDatabase.isEmpty()) || !servers_)
        return;
    // The question is put only when there is something to stop; no running server means a silent
    // exit.
    if (!servers_->Find(WirelessServerKind::kBridgematePro) && !servers_->Find(WirelessServerKind::kBridgepad))
        return;
    const MsgAnswer answer = services_.prompter.ask(
        QStringLiteral("Wireless Scoring Control is Running"),
        QStringLiteral("The wireless scoring control program is still running. Would you like to stop it now?"),
        MsgIcon::Question, MsgButtons::YesNo);
    // The outcome is not used: a server that would not close does not hold up the exit.
    if (answer == MsgAnswer::Yes)
        StopWirelessServer();
}

QString WirelessSession::GetCurrentBridgemateFile()
{
    // Without a path to Bridgemate Pro its server is not looked for, and the empty answer reads
    // the same to ResumeServer as no server running.
    if (host_.BridgemateProPath().isEmpty())
        return QString();
    const std::optional<QString> caption = servers_->Find(WirelessServerKind::kBridgematePro);
    if (!caption) {
        TraceLine(QStringLiteral("GetCurrentBridgemateFile: No server app detected"));
        return QString();
    }
    TraceLine(QStringLiteral("GetCurrentBridgemateFile: Server app is running."));
    const qsizetype dash = caption->indexOf(QLatin1Char('-'));
    // A server runs but its caption names no file. The mark is not empty, so ResumeServer does not
    // take it for no server.
    if (dash < 0)
        return QStringLiteral("?");
    // The file is what follows the first dash: "Bridgemate® Control Software - /data/club.bws"
    // gives "/data/club.bws" once trimmed.
    const QString file = caption->mid(dash + 1);
    TraceLine(QStringLiteral("GetCurrentBridgemateFile: accessing file ") + file);
    return file.trimmed();
}

bool WirelessSession::LaunchWirelessServer(const QString& DatabasePath, bool UseBridgemate, bool Reconnecting,
                                           bool SkipBridgematePro)
{
    const QString bmProPath = host_.BridgemateProPath();
    const QString padPath = host_.BridgepadPath();
    // A server is started only when its path is set and terminals are wanted. SkipBridgematePro
    // holds back this one alone, for when it already has the right file open; Bridgepad is still
    // started.
    const bool startBmPro = !bmProPath.isEmpty() && UseBridgemate && !SkipBridgematePro;
    const bool startPad = !padPath.isEmpty() && UseBridgemate;
    // Cleared for each launch, so that a refusal seen afterwards belongs to this one. CloseServer
    // sets it.
    launchDeclined_ = false;
    // The path goes on the servers' command line between brackets.
    if ((startBmPro || startPad) && !CheckServerDatabasePath(DatabasePath))
        return false;
    // The list stays empty when this server is not to be started, and the start step below relies
    // on that.
    QStringList bmProArgs;
    if (startBmPro) {
        Log(QString::fromLatin1(kBridgemateProTexts.launching));
        bmProArgs = {QStringLiteral("/f:[") + DatabasePath + QStringLiteral("]"), QStringLiteral("/s"),
                     QStringLiteral("/r")};
        // The old instance has to go before a new one opens the database. When reconnecting, the
        // first question is left out, but a server that will not close still brings up the abort,
        // retry or ignore choice.
        if (!CloseServer(WirelessServerKind::kBridgematePro, !Reconnecting, true))
            return false;
    }
    QStringList padArgs;
    if (startPad) {
        Log(QString::fromLatin1(kBridgepadTexts.launching));
        padArgs = {QStringLiteral("/f:[\"") + DatabasePath + QStringLiteral("\"]"), QStringLiteral("/s"),
                   QStringLiteral("/r")};
        // Also ahead of any start, so a refusal here means neither program is launched.
        if (!CloseServer(WirelessServerKind::kBridgepad, !Reconnecting, true))
            return false;
    }
    TraceLine(QStringLiteral("Command lines set"));
    const cCompetition& c = host_.Event().competition;
    if (startBmPro && ExtendedOption(QStringLiteral("BV "))) {
        QStringList sections;
        const int session = host_.Event().result.CurrentSession();
        // At least section 1 is listed, even when the session has none. Three sections give
        // "/h:[1,2,3]".
        for (int s = 1; s <= std::max<int>(c.NumberOfSections(static_cast<qint16>(session)), 1); ++s)
            sections << QString::number(s);
        bmProArgs << QStringLiteral("/h:[") + sections.join(QLatin1Char(',')) + QStringLiteral("]");
    }
    // An empty argument list means the server is not wanted and counts as success, so the other
    // one can still be started.
    auto start = [this](const ServerTexts& texts, const QString& program, const QStringList& args) {
        if (args.isEmpty())
            return true;
        // The joined text is only for the trace and the failure message; the program itself gets
        // its arguments as a list.
        const QString command = QLatin1Char('"') + program + QStringLiteral("\" ") + args.join(QLatin1Char(' '));
        if (texts.kind == WirelessServerKind::kBridgematePro)
            TraceLine(QStringLiteral("bmPro command: ") + command);
        if (servers_->Start(program, args)) {
            // Remembered for the exit, where OfferToStopServerAtExit uses it to decide whether to
            // look for a running server.
            serverStarted_ = true;
            return true;
        }
        services_.prompter.warn(QStringLiteral("Failed to start wireless scoring"),
                                QStringLiteral("Failed to start ") + QString::fromLatin1(texts.label)
                                    + QStringLiteral(": the program could not be started")
                                    + QStringLiteral("\r\n\r\n\r\nCommand line was: \r\n\r\n") + command);
        return false;
    };
    // Bridgepad is tried only if the first start succeeded or was not needed, so a failure brings
    // up one warning, not two.
    return start(kBridgemateProTexts, bmProPath, bmProArgs) && start(kBridgepadTexts, padPath, padArgs);
}

}  // namespace qm
