#pragma once
// PackageBuilder: writes the installer's appended package (marker, header, script
// records) from records given one by one, or from a script text and a folder of the
// files it names. Tests use it to craft any bytes, odd lengths included.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace qm {

struct PackageRecord {
    int command = 0;
    QByteArray text;
    std::uint64_t fileDate = 0;  // a FILETIME
    QByteArray data;
    // The lengths written into the header when they must differ from the bytes that follow.
    std::optional<std::uint32_t> textLength;
    std::optional<std::uint64_t> dataLength;
};

class PackageBuilder {
public:
    void setVersion(std::uint32_t version) { version_ = version; }
    void setSignature(std::uint32_t signature) { signature_ = signature; }

    PackageRecord& add(PackageRecord record);
    PackageRecord& addText(int command, const QByteArray& text);
    PackageRecord& addTitle(const QByteArray& title, std::uint32_t flags);
    PackageRecord& addFile(int command, const QByteArray& name, const QByteArray& bytes, std::uint64_t fileDate = 0);
    PackageRecord& addSetVar(int number, const QByteArray& value);
    PackageRecord& addEnd();

    const std::vector<PackageRecord>& records() const { return records_; }

    // Marker, header and every record, in order (no DRT_END is added).
    QByteArray appendix() const;
    // The same bytes written to out; false when a write falls short.
    bool writeAppendix(QIODevice& out) const;
    // The appendix behind the given program image.
    QByteArray appendTo(const QByteArray& image) const { return image + appendix(); }

    // Parses a script text, one record a line by its DRT_ name; the file commands take
    // their bytes from the folder. DRT_END is added when the text does not end with it.
    // False with the line's fault in *error.
    bool addScript(const QString& script, const QString& folder, QString* error);

private:
    std::uint32_t version_ = 7;
    std::uint32_t signature_ = 0xFFFFFFFFu;
    std::vector<PackageRecord> records_;
};

// The record header's 24 bytes.
QByteArray PackageRecordHeader(const PackageRecord& record);
// A script text's escapes: "%%" a per cent sign, "%n" a line feed, "%xHH" any byte.
// False on a malformed escape.
bool UnescapePackageText(const QString& text, QByteArray* out);
// The last-write time of a file as a FILETIME (100 ns since 1601).
std::uint64_t PackageFileTime(const QString& path);

// The command line tool's work: mkpackage [--installer FILE] --folder DIR --script FILE
// --output FILE. Returns the exit status; messages go to *message.
int RunMkPackage(const QStringList& arguments, QString* message);

}  // namespace qm
