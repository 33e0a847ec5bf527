#include "platform/Guard.h"

#include <QtDebug>

namespace qm {

QString GuardedFailureText(const Error& error)
{
    return error.description().isEmpty() ? StandardDescription(error.number()) : error.description();
}

QString GuardedFailureText(const std::exception& error)
{
    const QString text = QString::fromUtf8(error.what());
    return text.isEmpty() ? GuardedFailureText() : text;
}

QString GuardedFailureText()
{
    return QStringLiteral("Unexpected error");
}

void ReportGuardedFailure(Prompter& prompter, const QString& commandTitle, const QString& text) noexcept
{
    try {
        if (prompter.failureLog)
            prompter.failureLog->NoteFailure(commandTitle, text);
    } catch (...) {
        // The log is a help, never a reason for the box not to show.
    }
    try {
        prompter.warn(commandTitle, text);
    } catch (...) {
        // The message box itself failed (out of memory, say): the command is still
        // abandoned, and the failure is left in the log instead.
        try {
            qWarning().noquote() << commandTitle << ":" << text;
        } catch (...) {
        }
    }
}

}  // namespace qm
