/*
 * Builds the argument list for a mail tool, runs the tool and turns each way it can fail into a
 * sentence for the user. compose() rejects unsuitable addresses, takes its list from Arguments(),
 * then waits for the start and for the end separately, so it blocks the calling thread until the
 * tool exits or a wait runs out.
 */
#include "platform/ui/XdgEmailComposer.h"

#include <QFileInfo>
#include <QProcess>

namespace qm {

XdgEmailComposer::XdgEmailComposer(QString program, int waitMs) : program_(std::move(program)), waitMs_(waitMs) {}

QStringList XdgEmailComposer::Arguments(const QString& subject, const QString& body, const QStringList& to,
                                        const QStringList& bcc, const QStringList& attachments)
{
    QStringList arguments{QStringLiteral("--utf8")};
    for (const QString& address : bcc)
        arguments << QStringLiteral("--bcc") << address;
    // xdg-email writes each line break of the body as CR LF itself: a body that already
    // ends its lines with CR LF would reach the mail program with every line doubled.
    QString lines = body;
    // The pair must go first: replacing a lone CR earlier would turn each CR LF into two line
    // feeds.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    arguments << QStringLiteral("--subject") << subject << QStringLiteral("--body") << lines;
    // An absolute path begins with "/", so no file name can read as an option.
    for (const QString& file : attachments)
        arguments << QStringLiteral("--attach") << QFileInfo(file).absoluteFilePath();
    arguments << to;
    return arguments;
}

QString XdgEmailComposer::compose(const QString& subject, const QString& body, const QStringList& to,
                                  const QStringList& bcc, const QStringList& attachments)
{
    for (const QStringList* list : {&to, &bcc}) {
        for (const QString& address : *list) {
            if (!IsPassableMailAddress(address))
                return QStringLiteral("The address \"%1\" cannot be handed to the mail program.").arg(address);
        }
    }

    QProcess process;
    process.setProgram(program_);
    process.setArguments(Arguments(subject, body, to, bcc, attachments));
    // With the null device as its input, a tool that reads it gets end of file instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(waitMs_))
        return QStringLiteral("The mail program could not be started (%1): %2").arg(program_, process.errorString());
    if (!process.waitForFinished(waitMs_)) {
        process.kill();
        // kill() returns at once, so the process gets up to a second to end before QProcess is
        // destroyed.
        process.waitForFinished(1000);
        // Rounded up to whole seconds: 30000 gives 30, and 1500 gives (1500 + 999) / 1000 = 2.
        return QStringLiteral("The mail program (%1) did not finish within %2 seconds.")
            .arg(program_)
            .arg((waitMs_ + 999) / 1000);
    }
    // The exit code is meaningful only after a normal exit, so this test comes first.
    if (process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("The mail program (%1) stopped unexpectedly.").arg(program_);
    if (process.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed().section(u'\n', 0, 0);
        QString text =
            QStringLiteral("The mail program (%1) failed with exit code %2.").arg(program_).arg(process.exitCode());
        if (!said.isEmpty())
            text += u' ' + said;
        return text;
    }
    // An empty result means success; each failure above returns text.
    return QString();
}

}  // namespace qm
