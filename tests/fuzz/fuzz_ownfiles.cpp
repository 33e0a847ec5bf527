// The record of a run's own files and their checksums, as an uninstall entry and the
// program's record of its desktop files keep it, in a folder the user can write. Every
// file read has a SHA-256 in hex and a clean path, and the record written again from
// what was read reads back the same.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/TreeWriter.h"

#include <QDir>
#include <QRegularExpression>

namespace qm::fuzz {

int FuzzOwnFiles(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        const QHash<QString, QByteArray> files = OwnFilesIn(Bytes(data, size));
        static const QRegularExpression kSha256(QStringLiteral("^[0-9a-f]{64}$"));
        bool newline = false;
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            Require(kSha256.match(QString::fromLatin1(it.value())).hasMatch(), "a checksum read in another form");
            Require(QDir::cleanPath(it.key()) == it.key(), "a path read unclean");
            newline = newline || it.key().contains(u'\n') || it.key().contains(u'\r');
        }
        if (!newline)
            Require(OwnFilesIn(OwnFileLines(files).toUtf8()) == files, "the record written again reads otherwise");
    });
}

}  // namespace qm::fuzz
