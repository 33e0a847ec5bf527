#pragma once
// The tidy-up of the wireless folder: the database files (".bws") and the simulated
// terminals' movement files (".skinf") and old results files (".skres"), listed oldest
// first, and deleted up to and including a cut-off day. The empty template database is
// never listed, nor (while a session is connected) the files it is using. The folder is
// reached only through its gateway, by names in it.

#include "program/foundation/FileDetails.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace qm {

class SharedFolder;
class WirelessControl;

// Deletes files of the folder by name; tests put in one that fails where they choose.
class FileRemover {
public:
    virtual ~FileRemover() = default;
    // True when the file is gone.
    virtual bool Remove(SharedFolder& folder, const QString& name) = 0;
};

class DiskFileRemover : public FileRemover {
public:
    bool Remove(SharedFolder& folder, const QString& name) override;
};

// The folder the tidy-up works in, opened: the wireless folder (FolderText: the one
// set, else chosen, else the default; made when missing), else the program's own
// "Bridgemate" folder when that one cannot be used.
std::unique_ptr<SharedFolder> OpenTidyFolder(const WirelessControl& wireless);
// The names in the session's folder a session still uses: while connected its database
// and the terminals' movement file of the day (dateText, as the header shows the date);
// and the database a terminal server left running has open, which a reconnection takes
// up again.
QSet<QString> NamesInUse(WirelessControl& wireless, const QString& dateText);

class WirelessFileTidy {
public:
    // Lists the regular files of folder (no dot files) whose extension is "bws",
    // "skinf" or "skres" (letter case ignored), ordered by day, extension and name.
    // A file named in protectedNames is left out; so is a file that cannot be read.
    // Each file's path is its name in the folder; the folder is kept for the deletion and
    // outlives the tidy-up.
    void Find(SharedFolder& folder, const QSet<QString>& protectedNames = {});

    const std::vector<cFileDetails>& Files() const { return files_; }
    bool HasFiles() const { return !files_.empty(); }

    // Deletes every listed file dated on or before cutoff, going on past a failure,
    // and returns the report: "3 files deleted." and, after failures, a blank line and
    // "Failed to delete file.  Failures could be ...".
    QString DeleteUpTo(const QDate& cutoff, FileRemover& remover) const;

private:
    SharedFolder* folder_ = nullptr;
    std::vector<cFileDetails> files_;
};

}  // namespace qm
