#pragma once
// The results e-mail through the desktop's mail program: the subject, the text put
// before the report, the report, and every recipient as a blind copy; the mail
// program shows the message for the director to check and send. Addresses that
// could reach the mail program as something else than an address are left out and
// listed; a failure shows "Failed to send email".

#include <QString>
#include <QStringList>

namespace qm {

class MailComposer;
class Prompter;

// The largest message body handed to the mail program, in bytes of UTF-8: the body
// travels as one argument.
inline constexpr qsizetype kMailProgramBodyLimit = 100000;

// mailer may be null (no mail program): the failure box says so.
void SendWithMailProgram(MailComposer* mailer, Prompter& prompter, const QString& subjectBox, const QString& intro,
                         const QString& report, const QStringList& addresses);

}  // namespace qm
