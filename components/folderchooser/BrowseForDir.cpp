/*
 * Asks the user for a folder through a chooser; Browse resets the last outcome, finds a chooser,
 * picks a starting folder and returns the path, or an empty string with the reason in
 * ErrorMessage.
 */
#include "components/folderchooser/BrowseForDir.h"

#include <QFileInfo>

namespace qm {

BrowseForDir::BrowseForDir(QObject* parent) : QObject(parent) {}

BrowseForDir::~BrowseForDir() = default;

QString BrowseForDir::Browse(qint64 hWndOwner)
{
    errorMessage_.clear();
    cancelled_ = false;

    // Owns a chooser from the maker until Browse returns; one set by setChooser is used first and
    // stays the caller's.
    std::unique_ptr<FolderChooser> made;
    FolderChooser* chooser = chooser_;
    if (!chooser && maker_) {
        made = maker_(hWndOwner);
        chooser = made.get();
    }
    if (!chooser) {
        errorMessage_ = QStringLiteral("Internal Error: Unable to get pointer to shell iMalloc.");
        return QString();
    }

    QString start = initialFolder_;
    if (start.isEmpty() && !rootFolder_.isEmpty() && QFileInfo(rootFolder_).isDir())
        start = rootFolder_;
    QString path = chooser->chooseFolder(title_, start);
    if (path.isEmpty()) {
        errorMessage_ = QStringLiteral("Cancelled by user");
        cancelled_ = true;
    }
    return path;
}

}  // namespace qm
