#pragma once
// cFileDetails: one file found on disk, with a key that sorts by day, type and name.

#include <QDate>
#include <QString>

namespace qm {

class cFileDetails {
public:
    // Fills every field from the path and the file. A missing file raises the
    // file-not-found error with FilePath and Filename already set.
    void SetFrom(const QString& path);
    // The same for a file whose day of last change was read already (by the gateway of
    // a folder others can write into, which never follows a link).
    void SetFrom(const QString& path, const QDate& modified);

    const QString& FilePath() const { return filePath_; }
    const QString& Filename() const { return filename_; }
    const QDate& FileDate() const { return fileDate_; }
    const QString& FileType() const { return fileType_; }
    const QString& Key() const { return key_; }

private:
    QString filePath_;
    QString filename_;
    QDate fileDate_;
    QString fileType_;
    QString key_;
};

}  // namespace qm
