/*
 * Unpacks a zip archive in two passes over its entries. UnzipCheck first looks at the directory
 * data of every entry and either fills a list or gives the reason for refusing. Only with the
 * whole list in hand does UnzipInto make folders and write files. UnzipWriteFile holds each entry
 * to its declared size, because the limits were judged on declared sizes. An empty string stands
 * for success at each step.
 */
#include "installer/InstallUnzip.h"

#include "installer/PackageReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <zip.h>

#include <memory>
#include <vector>

namespace qm {

namespace {

// The archive is only read, so it is discarded rather than closed, which would try to write
// changes back.
struct UnzipArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct UnzipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using UnzipArchive = std::unique_ptr<zip_t, UnzipArchiveCloser>;
using UnzipFile = std::unique_ptr<zip_file_t, UnzipFileCloser>;

// One entry as checked: its name relative to the folder, and what it holds.
struct UnzipEntry {
    zip_uint64_t index = 0;
    QString name;
    bool folder = false;
    zip_uint64_t size = 0;
};

// A name that stays inside the folder: relative, no "..", no empty or "." step
// between others.
bool UnzipNameInside(const QString& name)
{
    // Backslashes are refused outright rather than read as separators, and a ":" in second place
    // catches drive letters such as "C:x".
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)) || (name.size() >= 2 && name[1] == QLatin1Char(':')))
        return false;
    // One ending "/" marks a folder entry and is dropped first, as it would leave an empty last
    // step: "a/b/" passes, "a//b" and "a/../b" do not.
    QString steps = name;
    if (steps.endsWith(QLatin1Char('/')))
        steps.chop(1);
    for (const QString& step : steps.split(QLatin1Char('/'))) {
        if (step.isEmpty() || step == QLatin1String(".") || step == QLatin1String(".."))
            return false;
    }
    return true;
}

// For entries made on Unix the upper 16 bits of the attributes hold the file mode: 0xA1FF0000
// gives 0xA1FF, whose type bits 0xA000 mean a symbolic link.
bool UnzipEntryIsLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Checks every entry; "" with the entries, else the reason for refusing.
QString UnzipCheck(zip_t* archive, const UnzipLimits& limits, std::vector<UnzipEntry>* entries)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::uint64_t total = 0;
    std::uint64_t packed = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_uint64_t index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, ZIP_FL_ENC_GUESS, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0)
            return QStringLiteral("Unreadable entry %1 in the zip file.").arg(i);
        const QString name = QString::fromUtf8(stat.name);
        if (!UnzipNameInside(name))
            return QStringLiteral("The zip file's entry %1 would be written outside the folder.").arg(name);
        if (UnzipEntryIsLink(archive, index))
            return QStringLiteral("The zip file's entry %1 is a link.").arg(name);
        UnzipEntry entry{index, name, name.endsWith(QLatin1Char('/')), stat.size};
        total += entry.size;
        packed += stat.comp_size;
        if (total > limits.maxTotal)
            return QStringLiteral("The zip file unpacks to more than %1 bytes.").arg(limits.maxTotal);
        entries->push_back(entry);
    }
    // Whole-number division drops the fraction, so 200.9 still passes a limit of 200. With the
    // default limits, 2,097,152 bytes from 10,000 packed ones give 209 and are refused, while a
    // total under 1 MiB is not judged. A packed size of 0 counts as 1 to keep the division
    // defined.
    if (total >= limits.ratioFrom && total / (packed == 0 ? 1 : packed) > limits.maxRatio)
        return QStringLiteral("The zip file unpacks to more than %1 times its size.").arg(limits.maxRatio);
    return QString();
}

// Copies one entry's bytes, never more than it declared.
QString UnzipWriteFile(zip_t* archive, const UnzipEntry& entry, const QString& path, TreeWriter& writer)
{
    UnzipFile in(zip_fopen_index(archive, entry.index, 0));
    if (!in)
        return QStringLiteral("Cannot read %1 from the zip file: %2")
            .arg(entry.name, QString::fromUtf8(zip_strerror(archive)));
    std::optional<TreeWriter::StagedFile> out = writer.Stage(path);
    if (!out)
        return writer.refused().isEmpty() ? QStringLiteral("Cannot create %1.").arg(path)
                                          : LinkRefusedText(writer.refused());
    char buffer[16384];
    zip_uint64_t written = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
        if (n < 0)
            return QStringLiteral("Cannot read %1 from the zip file.").arg(entry.name);
        if (n == 0)
            break;
        written += static_cast<zip_uint64_t>(n);
        // Tested before the write, so the piece that runs past the declared size does not reach
        // the file.
        if (written > entry.size)
            return QStringLiteral("The zip file's entry %1 is longer than it says.").arg(entry.name);
        if (out->device().write(buffer, n) != n)
            return QStringLiteral("Cannot write %1.").arg(path);
    }
    // Reached only after the entry was read to its end; each failure above returns without
    // committing.
    if (!out->Commit(0644))
        return writer.refused().isEmpty() ? QStringLiteral("Cannot write %1.").arg(path)
                                          : LinkRefusedText(writer.refused());
    // Recorded with its checksum like every file the install writes: a removal deletes it
    // only while it is as unpacked.
    writer.NoteOwn(path);
    return QString();
}

}  // namespace

QString UnzipInto(const QString& zipPath, const QString& folder, const UnzipLimits& limits, TreeWriter* writer)
{
    TreeWriter own;
    TreeWriter& tree = writer != nullptr ? *writer : own;
    int error = 0;
    UnzipArchive archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        // A failed open leaves no archive to ask, so the text is made from the bare error code. It
        // is copied into a QString before the zip_error_t that owns it is released.
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        const QString text = QStringLiteral("Cannot open the zip file %1: %2")
                                 .arg(zipPath, QString::fromUtf8(zip_error_strerror(&reason)));
        zip_error_fini(&reason);
        return text;
    }
    std::vector<UnzipEntry> entries;
    const QString refused = UnzipCheck(archive.get(), limits, &entries);
    if (!refused.isEmpty())
        return refused;
    const QDir root(folder);
    for (const UnzipEntry& entry : entries) {
        const QString path = root.filePath(entry.name);
        // An archive may list files without their folders, so a file's parent is made here too.
        // When a later entry fails, those already unpacked stay in place.
        if (!tree.MakeFolders(entry.folder ? path : QFileInfo(path).path()))
            return tree.refused().isEmpty() ? QStringLiteral("Cannot create the folder of %1.").arg(path)
                                            : LinkRefusedText(tree.refused());
        if (entry.folder)
            continue;
        const QString failed = UnzipWriteFile(archive.get(), entry, path, tree);
        if (!failed.isEmpty())
            return failed;
    }
    return QString();
}

}  // namespace qm
