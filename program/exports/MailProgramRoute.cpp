/*
 * Sorts the recipients into passable and refused ones, checks the body's size and hands the
 * message to the desktop's mail program. Refused addresses are listed first, and the message still
 * goes ahead with the rest.
 */
#include "program/exports/MailProgramRoute.h"

#include "platform/Interaction.h"

namespace qm {

void SendWithMailProgram(MailComposer* mailer, Prompter& prompter, const QString& subjectBox, const QString& intro,
                         const QString& report, const QStringList& addresses)
{
    const QString failed = QStringLiteral("Failed to send email");
    QString subject = subjectBox.trimmed();
    if (subject.isEmpty())
        subject = QStringLiteral("Bridge Results");
    const QString body = intro + QStringLiteral("\r\n\r\n") + report;
    QStringList bcc, refused;
    for (const QString& address : addresses)
        (IsPassableMailAddress(address) ? bcc : refused) << address;
    if (!refused.isEmpty())
        prompter.warn(QStringLiteral("Invalid email addresses"), refused.join(QStringLiteral("\r\n")));
    if (!mailer) {
        prompter.warn(failed, QStringLiteral("No desktop email program is available."));
        return;
    }
    // The size is counted in bytes, not characters: an accented letter takes two. A body of
    // exactly 100000 bytes still passes.
    if (body.toUtf8().size() > kMailProgramBodyLimit) {
        prompter.warn(failed, QStringLiteral("The report is too long to hand to the email program (more than ")
                                  + QString::number(kMailProgramBodyLimit) + QStringLiteral(" bytes)."));
        return;
    }
    // An empty answer means success; otherwise it holds the text to show.
    const QString error = mailer->compose(subject, body, {}, bcc, {});
    if (!error.isEmpty())
        prompter.warn(failed, error);
}

}  // namespace qm
