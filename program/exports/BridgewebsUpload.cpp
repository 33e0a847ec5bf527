/*
 * Takes one posting of results from the stored settings to the message the director sees.
 * Initialise fills the public fields, OkEnabled tests them as they stand, and Ok stores the
 * settings and runs Post, which builds the request, traces it and hands it to the transport. The
 * address and club are kept in the registry, the password in the credential store. busy_ is true
 * for the length of Ok, because the transport keeps handling events while it waits and OK must
 * stay disabled.
 */
#include "program/exports/BridgewebsUpload.h"

#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/foundation/Credentials.h"
#include "program/foundation/Registry.h"
#include "program/foundation/Trace.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

namespace qm {

namespace {

const QString kBridgewebsClubValue = QStringLiteral("Bridgeweb Club");
const QString kBridgewebsServiceValue = QStringLiteral("Bridgeweb Service");
const QString& kBridgewebsPasswordValue = kBridgewebsPasswordSecret;

}  // namespace

void BridgewebsUpload::Initialise(const QString& reportFile, const QString& sessionHandsFile,
                                  const QString& lastImportedFile)
{
    busy_ = false;
    club = sources_.registry->GetRegString(Hive::CurrentUser, kProgramKey, kBridgewebsClubValue, QString());
    serviceUrl = sources_.registry->GetRegString(Hive::CurrentUser, kProgramKey, kBridgewebsServiceValue, QString());
    password.clear();
    // An Error from the store leaves the password empty and Initialise goes on; OkEnabled then
    // stays false until one is given.
    try {
        if (sources_.credentials)
            password = sources_.credentials->GetCredential(kProgramKey, kBridgewebsPasswordValue);
    } catch (const Error& e) {
        if (sources_.trace)
            sources_.trace->TraceLine(QStringLiteral("Bridgewebs password not read: ") + e.description());
    }
    resultsFile = reportFile;
    // The guess may be empty too, and Body then leaves the hand-record parts out.
    handsFile = sessionHandsFile.isEmpty() ? BridgewebsPost::GuessHandsFile(lastImportedFile) : sessionHandsFile;
}

bool BridgewebsUpload::OkEnabled() const
{
    return !busy_ && !AddressNeeded() && !club.isEmpty() && !password.isEmpty() && QFileInfo(resultsFile).isFile();
}

BridgewebsOutcome BridgewebsUpload::Post()
{
    const QUrl url = BridgewebsPost::ServiceUrl(serviceUrl);
    if (url.isEmpty())
        return {QStringLiteral("Invalid host."), QString()};
    const bool encrypted = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const QByteArray request =
        BridgewebsPost::Request(url.host(), url.path(), BridgewebsPost::Body(club, password, resultsFile, handsFile));
    // Traced before sending, so the request is on record even when the post fails.
    if (sources_.trace)
        sources_.trace->TraceLine(BridgewebsPost::TraceText(request));
    // A port in the address wins; the scheme's usual one is only the default.
    return transport.Send(url.host(), static_cast<quint16>(url.port(encrypted ? 443 : 80)), request, encrypted);
}

bool BridgewebsUpload::Ok()
{
    busy_ = true;
    // Runs after the prompts below, so a post still counts as busy while its outcome is being
    // told.
    const auto idle = qScopeGuard([this] { busy_ = false; });
    Prompter& prompter = *sources_.prompter;
    // Stored before posting, so a failed post does not lose what was entered.
    sources_.registry->SetRegString(Hive::CurrentUser, kProgramKey, kBridgewebsServiceValue, serviceUrl.trimmed());
    sources_.registry->SetRegString(Hive::CurrentUser, kProgramKey, kBridgewebsClubValue, club);
    BridgewebsOutcome outcome;
    try {
        // An Error while storing the password ends in "Upload Failed" with nothing sent.
        if (sources_.credentials)
            sources_.credentials->SetCredential(kProgramKey, kBridgewebsPasswordValue, password);
        outcome = Post();
    } catch (const Error& e) {
        prompter.warn(QStringLiteral("Upload Failed"), e.description());
        return false;
    }
    // Tested first, because a cancelled outcome carries its text in error and would otherwise be
    // told as a failed post.
    if (outcome.cancelled) {
        prompter.ask(QStringLiteral("Post cancelled"), outcome.error, MsgIcon::Information, MsgButtons::OK);
        return false;
    }
    if (!outcome.socketError.isEmpty()) {
        prompter.warn(QStringLiteral("File Upload Error"), outcome.socketError);
        return false;
    }
    if (!outcome.error.isEmpty()) {
        prompter.warn(QStringLiteral("Posting of results failed"), outcome.error);
        return false;
    }
    prompter.ask(QStringLiteral("Results Posted"), QStringLiteral("Results posted to Bridgewebs"), MsgIcon::Information,
                 MsgButtons::OK);
    return true;
}

}  // namespace qm
