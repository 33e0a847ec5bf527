#pragma once
// Hands a message to the user's mail program through xdg-email, which opens the
// program's compose window with everything filled in; the user sends it from there.

#include "platform/Interaction.h"

namespace qm {

class XdgEmailComposer : public MailComposer {
public:
    static constexpr int kXdgEmailWaitMs = 30000;

    // program: the tool to run, found on PATH when it names no folder.
    explicit XdgEmailComposer(QString program = QStringLiteral("xdg-email"), int waitMs = kXdgEmailWaitMs);

    // Runs the tool with an argument list (no shell): "--utf8", a "--bcc" pair for each
    // hidden address, the subject, the body, an "--attach" pair for each file (its
    // absolute path) and the addresses. Every address is checked before anything runs.
    QString compose(const QString& subject, const QString& body, const QStringList& to, const QStringList& bcc,
                    const QStringList& attachments) override;

    // The argument list compose() passes.
    static QStringList Arguments(const QString& subject, const QString& body, const QStringList& to,
                                 const QStringList& bcc, const QStringList& attachments);

private:
    QString program_;
    int waitMs_;
};

}  // namespace qm
