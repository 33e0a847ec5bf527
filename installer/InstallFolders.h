#pragma once
// The folders an install script names: designations resolved under the install prefix
// or the user's folders, the three special folders, and the path helpers.

#include "platform/Folders.h"
#include "stringlib/ZelString.h"

#include <QString>

#include <cstddef>

namespace qm {

class InstallFolders {
public:
    InstallFolders(const FolderMap& folders, const QString& prefix, const QString& home);

    const QString& prefix() const { return prefix_; }
    const FolderMap& map() const { return folders_; }
    const QString& home() const { return home_; }
    void setPrefix(const QString& prefix) { prefix_ = prefix; }

    // The full path of a folder designation ("C:\Apps", "My Documents\Bridge"); with
    // keepDriveC, "C:" stands for the root of the file system. False with the reason
    // when the designation is refused (Windows folders, other drives, "..").
    bool ResolveFolder(const ZelString& designation, bool keepDriveC, ZelString* path, ZelString* error) const;
    // 38 the prefix, 46 the shared documents, any other number the documents folder.
    ZelString SpecialFolder(int number) const;

private:
    void ResolveSpecialFolders() const;

    FolderMap folders_;
    QString prefix_;
    QString home_;
    mutable ZelString documents_;
    mutable ZelString shared_;
    mutable ZelString programFiles_;
};

// The first folder named name at or below root, depth first, skipping folders whose
// name begins with "."; empty when there is none.
ZelString FindFolder(const ZelString& root, const ZelString& name);
// Creates every missing folder along the path; failures are passed over.
void CreateFolderPath(const ZelString& path);
// folder + "/" + name, without doubling a separator that ends the folder.
ZelString JoinPath(const ZelString& folder, const ZelString& name);
// Splits at the last "\", "/" or ":" (never the first character); a ":" stays with the folder.
void SplitPath(const ZelString& path, ZelString* folder, ZelString* name);
bool FileExists(const ZelString& path);
// Where the extension of the path's last part begins (at its "." withDot), or the
// length when there is none.
std::size_t ExtensionPosition(const ZelString& path, bool withDot);
ZelString Extension(const ZelString& path);
ZelString SetExtension(const ZelString& path, const char* extension);
// The text before the first "\" or "/".
ZelString FirstPathPart(const ZelString& path);

}  // namespace qm
