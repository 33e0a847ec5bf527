/*
 * Splits a path into name, type and day, and joins these into a text key that orders by day first;
 * the one-argument overload reads the day from disk and then hands over to the other.
 */
#include "program/foundation/FileDetails.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/Paths.h"

#include <QFileInfo>

namespace qm {

void cFileDetails::SetFrom(const QString& path)
{
    filePath_ = path;
    filename_ = FileNameOf(path);
    const QFileInfo info(path);
    if (!info.exists())
        throw Error::Runtime(err::FileNotFound, QStringLiteral("cFileDetails"));
    SetFrom(path, info.lastModified().date());
}

void cFileDetails::SetFrom(const QString& path, const QDate& modified)
{
    filePath_ = path;
    filename_ = FileNameOf(path);
    fileDate_ = modified;
    fileType_ = ExtensionOf(filename_);
    // The type and name go in upper case, so files differing only in letter case share a key.
    key_ =
        DateText(fileDate_, QStringLiteral("yyyyMMdd")) + fileType_.toUpper() + QLatin1Char(' ') + filename_.toUpper();
}

}  // namespace qm
