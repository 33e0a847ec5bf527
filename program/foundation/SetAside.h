#pragma once
// What stands under a name of a folder others may write into (a link, a FIFO, a file
// with other names) is put out of the program's way for the director to look at:
// renamed "<name>.bad", or, when that name is taken, "<name>.bad.1", "<name>.bad.2" and
// so on. Nothing already set aside is ever replaced, and a link is renamed as itself,
// never followed. Both go through the folder's gateway (SharedFolder).

#include <QString>

namespace qm {

struct SetAsideResult {
    QString keptAs;  // where it now is; empty when it could not be moved
    int error = 0;   // the system's error when it could not

    bool done() const { return !keptAs.isEmpty(); }
    // The system's description of the failure; empty when it was set aside.
    QString errorText() const;
};

// The most "<name>.bad.<n>" names tried after "<name>.bad".
inline constexpr int kSetAsideNumberedNames = 99;

SetAsideResult SetAside(const QString& path);
// The same for what stands under from, kept under the set-aside names of name (a file
// claimed under another name goes back beside its own).
SetAsideResult SetAsideAs(const QString& from, const QString& name);

// True when the name is a regular file with no other name (a link is not followed),
// or when nothing stands under it; false for anything else, or when it
// cannot be looked at.
bool IsMissingOrSingleRegularFile(const QString& path);

}  // namespace qm
