#include "platform/Folders.h"
// Placeholder until the folder map lands.
namespace qm {
FolderMap FolderMap::FromEnvironment() { return FromEnvironment(QProcessEnvironment::systemEnvironment()); }
FolderMap FolderMap::FromEnvironment(const QProcessEnvironment&) { return FolderMap(); }
FolderMap FolderMap::UnderRoot(const QString&) { return FolderMap(); }
QString FolderMap::path(Folder f) const { return paths_[static_cast<int>(f)]; }
QString FolderMap::specialFolder(int, bool) const { return QString(); }
void FolderMap::set(Folder f, const QString& p) { paths_[static_cast<int>(f)] = p; }
}
