#pragma once
// What stands under a name of a folder others may write into (a link, a FIFO, a file
// with other names) is put out of the program's way for the director to look at:
// renamed "<name>.bad", or, when that name is taken, "<name>.bad.1", "<name>.bad.2" and
// so on; once those are all taken, "<name>.bad.<n>" with n drawn at random, so that no
// number of names planted beforehand can leave it without a name. Nothing already set
// aside is ever replaced, and a link is renamed as itself, never followed. Both go
// through the folder's gateway (SharedFolder).

#include <QString>

namespace qm {

struct SetAsideResult {
    QString keptAs;  // where it now is; empty when it could not be moved
    int error = 0;   // the system's error when it could not (EEXIST: no free name)
    QString reason;  // what stood there, as a refusal says it ("it is a FIFO")

    bool done() const { return !keptAs.isEmpty(); }
    // The system's description of the failure; empty when it was set aside.
    QString errorText() const;
    // What stood there, as a refusal says it: the reason, or when it could not be looked
    // at, "it is a link or not a regular file".
    QString what() const;
    // What stood there and why it could not be moved ("it is a FIFO, and it could not be
    // set aside: no free name to keep it under").
    QString failureText() const;
};

// The "<name>.bad.<n>" names tried in turn after "<name>.bad".
inline constexpr int kSetAsideNumberedNames = 99;
// The random names tried after those; only a file system that refuses every new name
// (or a planter who guesses 64-bit numbers) exhausts them.
inline constexpr int kSetAsideRandomNames = 16;

// Why what stood under a name could not be set aside, for an error (the system's
// description, or that every name it could be kept under is taken).
QString SetAsideErrorText(int error);

// Why a rename failed with error after what stood under its target was to be set aside
// (kept): that it could not be, when that was the failure, else the system's description.
QString RenameFailureText(int error, const SetAsideResult& kept);

SetAsideResult SetAside(const QString& path);
// The same for what stands under from, kept under the set-aside names of name (a file
// claimed under another name goes back beside its own).
SetAsideResult SetAsideAs(const QString& from, const QString& name);

// True when the name is a regular file with no other name (a link is not followed),
// or when nothing stands under it; false for anything else, or when it
// cannot be looked at.
bool IsMissingOrSingleRegularFile(const QString& path);

}  // namespace qm
