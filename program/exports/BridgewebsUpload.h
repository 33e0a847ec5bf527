#pragma once
// "Post to BridgeWebs": the service's address (a setting the director enters; none is
// shipped), the club code, the password (kept only in the credential store), the
// pay-to-play report just written and, when there is one, the session's hand-record
// file, posted to the club results service in one request, over TLS for an https
// address.

#include "program/exports/BridgewebsPost.h"

#include <QString>

namespace qm {

class CredentialStore;
class Prompter;
class Registry;
class Trace;

struct BridgewebsSources {
    const Registry* registry = nullptr;
    CredentialStore* credentials = nullptr;
    Prompter* prompter = nullptr;
    const Trace* trace = nullptr;
};

class BridgewebsUpload {
public:
    explicit BridgewebsUpload(const BridgewebsSources& sources) : sources_(sources) {}

    // Fills the values: the stored club and password, the report, and the hand-record
    // file: the dealing machine's file of the session when one was found, else one
    // guessed from the last imported report.
    void Initialise(const QString& reportFile, const QString& sessionHandsFile, const QString& lastImportedFile);
    // OK may be pressed: nothing is being posted, the service's address, the club and
    // password are given and the report file is there.
    bool OkEnabled() const;
    bool AddressNeeded() const { return serviceUrl.trimmed().isEmpty(); }
    // Stores the address, the club and password, posts and tells the director the
    // outcome; true when the service took the results.
    bool Ok();
    // Ends a post that is waiting for the service.
    void Cancel() { transport.Cancel(); }

    QString club;
    QString password;
    QString resultsFile;
    QString handsFile;
    // Where the post goes: the service's host, with "http://" (the default) or
    // "https://" before it and a port after it when needed; the service's path is
    // added unless another is given.
    QString serviceUrl;
    BridgewebsTransport transport;

private:
    // What the post came to; a missing or unreadable file raises.
    BridgewebsOutcome Post();

    BridgewebsSources sources_;
    bool busy_ = false;
};

}  // namespace qm
