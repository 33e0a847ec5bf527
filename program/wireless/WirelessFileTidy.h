#pragma once
// The tidy-up of the wireless folder: the database files (".bws") and the simulated
// terminals' movement files (".skinf") and old results files (".skres"), listed oldest
// first, and deleted up to and including a cut-off day. The empty template database is
// never listed, nor (while a session is connected) the files it is using.

#include "program/foundation/FileDetails.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <vector>

namespace qm {

// Deletes files; tests put in one that fails where they choose.
class FileRemover {
public:
    virtual ~FileRemover() = default;
    // True when the file is gone.
    virtual bool Remove(const QString& path) = 0;
};

class DiskFileRemover : public FileRemover {
public:
    bool Remove(const QString& path) override;
};

class WirelessFileTidy {
public:
    // Lists the regular files of folder (no dot files) whose extension is "bws",
    // "skinf" or "skres" (letter case ignored), ordered by day, extension and name.
    // A file in protectedPaths is left out; so is a file that cannot be read.
    void Find(const QString& folder, const QSet<QString>& protectedPaths = {});

    const std::vector<cFileDetails>& Files() const { return files_; }
    bool HasFiles() const { return !files_.empty(); }

    // Deletes every listed file dated on or before cutoff, going on past a failure,
    // and returns the report: "3 files deleted." and, after failures, a blank line and
    // "Failed to delete file.  Failures could be ...".
    QString DeleteUpTo(const QDate& cutoff, FileRemover& remover) const;

private:
    std::vector<cFileDetails> files_;
};

}  // namespace qm
