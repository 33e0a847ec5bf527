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
