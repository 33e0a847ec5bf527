#pragma once
// The results files (".prs" and ".pairs") as a desktop file type of their own that
// the program opens: whether the desktop knows it, and registering it.

#include "platform/XdgFileTypes.h"

#include <QString>

namespace qm {

class FolderMap;

inline const QString kResultsMimeType = QStringLiteral("application/x-quillmark-results");
inline const QString kQuillmarkDesktopFile = QStringLiteral("quillmark.desktop");

// The results files' type, opened by the program at programPath.
FileTypeDescription ResultsFileType(const QString& programPath);

class ResultsFileTypes {
public:
    virtual ~ResultsFileTypes() = default;
    // Both extensions lead to the program.
    virtual bool IsRegistered() const = 0;
    // Makes the program the handler of both; raises when it cannot.
    virtual void Register() = 0;
};

// The user's XDG data and config homes of the folder map; a package install counts.
// The program records the files it writes there with their checksums (in the data
// home) and replaces a file under their names only when it or an install into its
// prefix made those bytes: the user's own file stays, and the registration names it.
class XdgResultsFileTypes : public ResultsFileTypes {
public:
    XdgResultsFileTypes(const FolderMap& folders, const QString& programPath);
    bool IsRegistered() const override;
    void Register() override;

private:
    XdgFileTypes xdg_;
    FileTypeDescription type_;
    QString record_;
    QString uninstallFolder_;
};

}  // namespace qm
