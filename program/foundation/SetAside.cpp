/*
 * Turns the outcome of setting something aside into wording for messages, and wraps single gateway
 * operations for callers that hold a path instead of an open folder. Each wrapper opens a
 * SharedFolder for one call and splits the path into folder and name, so no state is kept between
 * calls.
 */
#include "program/foundation/SetAside.h"

#include "program/foundation/SharedFolder.h"

#include <cerrno>
#include <cstring>

namespace qm {

QString SetAsideErrorText(int error)
{
    if (error == EEXIST)
        return QStringLiteral("no free name to keep it under");
    return QString::fromLocal8Bit(std::strerror(error));
}

QString SetAsideResult::what() const
{
    return reason.isEmpty() ? QStringLiteral("it is a link or not a regular file") : reason;
}

QString SetAsideResult::errorText() const
{
    return done() ? QString() : SetAsideErrorText(error);
}

QString SetAsideResult::failureText() const
{
    return what() + QStringLiteral(", and it could not be set aside: ") + errorText();
}

QString RenameFailureText(int error, const SetAsideResult& kept)
{
    // SharedFolder::rename returns the set-aside's own error when that step stopped it, so equal
    // errors point to the set-aside. ENOENT is excluded because rename carries on after it, which
    // makes a later ENOENT the rename's own.
    if (!kept.done() && kept.error == error && error != ENOENT && error != 0)
        return kept.failureText();
    return QString::fromLocal8Bit(std::strerror(error));
}

SetAsideResult SetAside(const QString& path)
{
    return SetAsideAs(path, path);
}

SetAsideResult SetAsideAs(const QString& from, const QString& name)
{
    // Relative to the folder's descriptor, so that both names are looked up in the same
    // folder whatever happens to the path meanwhile.
    SharedFolder folder(SharedFolder::FolderOf(from));
    // Only the folder of from counts: from "/a/x" with name "/b/y" is kept as "/a/y.bad".
    return folder.setAside(SharedFolder::NameOf(from), SharedFolder::NameOf(name));
}

bool IsMissingOrSingleRegularFile(const QString& path)
{
    const SharedFolder::Kind kind = SharedFolder(SharedFolder::FolderOf(path)).kindOf(SharedFolder::NameOf(path));
    return kind == SharedFolder::Kind::kMissing || kind == SharedFolder::Kind::kFile;
}

}  // namespace qm
