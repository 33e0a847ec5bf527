#pragma once
// The command guard: every command a window runs (a menu item, a button, any Qt
// slot) goes through RunGuarded, so no exception ever leaves a slot. A failure is
// shown to the director in a message box titled with the command's name, with the
// exclamation icon and an OK button, and the command is abandoned; one the director
// gave up at an earlier box (kCancelledError) ends without a box.

#include "platform/Error.h"
#include "platform/Interaction.h"

#include <QString>

#include <exception>
#include <utility>

namespace qm {

// The text a guarded command shows for its failure: an Error's description
// (its standard description when it has none), an exception's what(), or
// "Unexpected error".
QString GuardedFailureText(const Error& error);
QString GuardedFailureText(const std::exception& error);
QString GuardedFailureText();

// Where every guarded failure is written down besides its box (the prompter's
// failureLog): the program's trace, so that a failure the director reports can be
// found there afterwards.
class GuardedFailureLog {
public:
    virtual ~GuardedFailureLog() = default;
    virtual void NoteFailure(const QString& commandTitle, const QString& text) = 0;
};

// Notes the failure in the prompter's log and shows it; never throws.
void ReportGuardedFailure(Prompter& prompter, const QString& commandTitle, const QString& text) noexcept;

// Runs f; true when it finished, false when it failed (after the message box).
template <class F>
bool RunGuarded(Prompter& prompter, const QString& commandTitle, F&& f) noexcept
{
    QString text;
    try {
        std::forward<F>(f)();
        return true;
    } catch (const Error& e) {
        if (e.number() == kCancelledError)
            return false;
        text = GuardedFailureText(e);
    } catch (const std::exception& e) {
        text = GuardedFailureText(e);
    } catch (...) {
        text = GuardedFailureText();
    }
    ReportGuardedFailure(prompter, commandTitle, text);
    return false;
}

}  // namespace qm
