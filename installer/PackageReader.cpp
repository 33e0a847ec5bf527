/*
 * Finds the install data in a package, walks its records and restores the files they carry.
 * OpenPackage locates the marker, OpenScript checks the header behind it and leaves the file at
 * the first record, and ReadRecord then takes one record at a time. A record's data must be read
 * or skipped before the next ReadRecord, which starts at the current file position. dataLength_
 * holds what is left of that data, or kConsumed once it is used up. The marker search, the copying
 * and the checksum share buffer_, so its content does not outlast a call.
 */
#include "installer/PackageReader.h"

#include "installer/DrtCommands.h"

#include <QCryptographicHash>
#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace qm {

namespace {

// Bounds the memory a section or program table can take, whatever sizes the header claims.
constexpr std::uint64_t kMaxElfTable = 4 * 1024 * 1024;

// Reads a little-endian number from its last byte down: the bytes 34 12 00 00 give 0x1234. More
// than 8 bytes would push the upper ones out of the result.
std::uint64_t PackageLe(const unsigned char* p, int width)
{
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

// Offsets and sizes from the file can be any 64-bit value. A sum that would wrap round to a small
// number stays at the maximum instead, so a comparison with the file size still catches it.
std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b)
{
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// The test for zero comes first to keep the division defined.
std::uint64_t SaturatingMul(std::uint64_t a, std::uint64_t b)
{
    return b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b ? std::numeric_limits<std::uint64_t>::max()
                                                                       : a * b;
}

// Where an ELF file's tables lie, read from its header.
struct ElfLayout {
    bool wide = false;
    std::uint64_t headerSize = 0;
    std::uint64_t programOffset = 0, programEntry = 0, programCount = 0;
    std::uint64_t sectionOffset = 0, sectionEntry = 0, sectionCount = 0;
};

// The header's field offsets of a 32-bit and a 64-bit image.
struct ElfHeaderFields {
    std::uint64_t size;
    int programOffset, sectionOffset, tableEntries, width;
};
// The third offset is that of the first of four 16-bit fields; in a 64-bit header they lie at
// 0x36, 0x38, 0x3A and 0x3C.
constexpr ElfHeaderFields kElf32Fields{52, 0x1C, 0x20, 0x2A, 4};
constexpr ElfHeaderFields kElf64Fields{64, 0x20, 0x28, 0x36, 8};

// The header must be complete for its class, 64 bytes for a 64-bit image and 52 otherwise, which
// searchStart makes sure of. Byte 4 is the class, where 2 means 64-bit. The values are taken as
// they stand; elfSearchStart compares them with the file size.
ElfLayout ReadElfLayout(const unsigned char* h)
{
    ElfLayout layout;
    layout.wide = h[4] == 2;
    const ElfHeaderFields& f = layout.wide ? kElf64Fields : kElf32Fields;
    layout.headerSize = f.size;
    layout.programOffset = PackageLe(h + f.programOffset, f.width);
    layout.sectionOffset = PackageLe(h + f.sectionOffset, f.width);
    // Four 16-bit fields in a row: program entry size and count, section entry size and count.
    layout.programEntry = PackageLe(h + f.tableEntries, 2);
    layout.programCount = PackageLe(h + f.tableEntries + 2, 2);
    layout.sectionEntry = PackageLe(h + f.tableEntries + 4, 2);
    layout.sectionCount = PackageLe(h + f.tableEntries + 6, 2);
    return layout;
}

}  // namespace

// Refuses ".." anywhere, even within a step, so "notes..txt" fails as well as "../x". A backslash
// further in is allowed, since OutputPath turns it into "/". An empty name passes.
bool IsSafePackageName(const ZelString& name)
{
    const char* s = name.Text();
    if (s[0] == '/' || s[0] == '\\')
        return false;
    // The first character is tested before the second is read, because an empty name has only its
    // terminator.
    if (s[0] != '\0' && s[1] == ':')
        return false;
    for (const char* c = s; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return std::strstr(s, "..") == nullptr;
}

namespace {

// The commands whose text names a file under the output folder.
bool NamesAFile(int command)
{
    // The listed commands are accepted on top of those drt::CarriesFile knows, so CheckRecords
    // looks at their names too.
    switch (command) {
    case drt::DRT_DELETE:
    case drt::DRT_DEL_SHARED:
    case drt::DRT_DEL_ON_REBOOT:
    case drt::DRT_UNREGISTER:
    case drt::DRT_UNREG_SHARED:
    case drt::DRT_LOGNAME:
        return true;
    default:
        return drt::CarriesFile(command);
    }
}

}  // namespace

// Control characters are shown as escapes, which keeps the message on one line: a byte of 7
// appears as \x07. Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable.
ZelString IllegalFileNameMessage(const ZelString& name)
{
    std::string shown;
    for (const char* c = name.Text(); *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\r') {
            shown += "\\r";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Room for the backslash, the "x", two digits and the terminator.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            shown += code;
        } else {
            shown += *c;
        }
    }
    ZelString message("Illegal file name in install file: ");
    message.Append(shown.c_str());
    return message;
}

// The first bytes decide, not the name, so a script without a suffix is still made executable.
// Four bytes are enough, which is as many as copyData collects; an empty file gets 0644.
mode_t InstalledFileMode(const QByteArray& head)
{
    // The literal is split because "E" is a hexadecimal digit and would be read as part of the
    // \x7F escape.
    const bool program = head.startsWith(
                             "\x7F"
                             "ELF")
                         || head.startsWith("#!");
    return program ? 0755 : 0644;
}

ZelString LinkRefusedMessage(const ZelString& link)
{
    ZelString message("Refused to write through the symbolic link ");
    message.AppendString(link);
    return message;
}

bool PackageReader::fail(const char* message)
{
    error_.Assign(message);
    return false;
}

bool PackageReader::fail(const ZelString& message)
{
    error_ = message;
    return false;
}

// Unlike fail, this leaves by an exception. The callers count on not coming back, so they put
// dataLength_ and the file position in order before calling it.
void PackageReader::raise(const char* message)
{
    error_.Assign(message);
    ZelString::ThrowText(message);
}

bool PackageReader::cancelAsked() const
{
    const RunState state = runState();
    return state == RunState::CancelAsked || state == RunState::CancelNoticed;
}

// Only finds the marker; OpenScript has to follow before records can be read. The old marker
// position is dropped first, so after a failed open OpenScript refuses to run.
bool PackageReader::OpenPackage(const QString& path)
{
    file_.close();
    error_.Empty();
    path_ = path;
    appendixPosition_ = -1;
    errno = 0;
    if (!file_.open(path)) {
        // Saved at once, since the calls that follow may change errno.
        const int code = errno;
        ZelString message;
        const QByteArray shown = path.toUtf8();
        if (code == ENOENT || !QFile::exists(path))
            message.Format("Target file %s not found", shown.constData());
        else if (code == EACCES || file_.error() == QFileDevice::PermissionsError)
            message.Format("Error opening target file %s: access denied.", shown.constData());
        else
            message.Format("Error %d opening file %s", code, shown.constData());
        return fail(message);
    }
    return ReadAppendix();
}

// Sets *start to the end of the executable image: the furthest end among the header, the two
// tables and the contents they list, held to the file size. The marker search begins there, so
// marker bytes inside the program itself are not taken for the package. With a section table
// ending at 9000 and the last section's contents at 6096, the search starts at 9000.
bool PackageReader::elfSearchStart(const unsigned char* header, std::int64_t* start)
{
    const ElfLayout layout = ReadElfLayout(header);
    const std::uint64_t size = static_cast<std::uint64_t>(file_.size());
    const std::uint64_t sectionEnd =
        SaturatingAdd(layout.sectionOffset, SaturatingMul(layout.sectionEntry, layout.sectionCount));
    const std::uint64_t programEnd =
        SaturatingAdd(layout.programOffset, SaturatingMul(layout.programEntry, layout.programCount));
    const std::uint64_t typeWidth = 8;  // the type at 4, then at least one more field
    // The saturating sum cannot fall below sectionOffset, so the subtraction gives the table's
    // size without wrapping.
    if (layout.sectionCount > 0
        && (sectionEnd > size || sectionEnd - layout.sectionOffset > kMaxElfTable || layout.sectionEntry < typeWidth))
        return fail("Unable to read Section Table.");
    if (layout.programCount > 0 && (programEnd > size || programEnd - layout.programOffset > kMaxElfTable))
        return fail("Unable to read Program Header Table.");
    // A table without entries is left out, as its offset then says nothing about the file.
    std::uint64_t end =
        std::max({layout.headerSize, layout.sectionCount ? sectionEnd : 0, layout.programCount ? programEnd : 0});
    const auto readTable = [&](std::uint64_t offset, std::uint64_t bytes, QByteArray* table) {
        return file_.seek(static_cast<qint64>(offset))
               && (*table = file_.read(static_cast<qint64>(bytes))).size() == static_cast<qsizetype>(bytes);
    };
    QByteArray table;
    if (layout.sectionCount > 0) {
        if (!readTable(layout.sectionOffset, sectionEnd - layout.sectionOffset, &table))
            return fail("Unable to read Section Table.");
        const int width = layout.wide ? 8 : 4;
        // An entry has to reach past its size field: 0x20 + 8 = 0x28 in a 64-bit table, 0x14 + 4 =
        // 0x18 in a 32-bit one. When entries are shorter, the contents are not looked at and only
        // the table's own end counts.
        const std::uint64_t needed = layout.wide ? 0x28 : 0x18;
        for (std::uint64_t i = 0; i < layout.sectionCount && layout.sectionEntry >= needed; ++i) {
            const auto* entry = reinterpret_cast<const unsigned char*>(table.constData()) + i * layout.sectionEntry;
            const std::uint64_t type = PackageLe(entry + 4, 4);
            const std::uint64_t offset = PackageLe(entry + (layout.wide ? 0x18 : 0x10), width);
            const std::uint64_t bytes = PackageLe(entry + (layout.wide ? 0x20 : 0x14), width);
            if (type != 8)  // a NOBITS section takes no room in the file
                end = std::max(end, SaturatingAdd(offset, bytes));
        }
    }
    if (layout.programCount > 0) {
        // The same rule for program headers, whose size in the file ends at 0x20 + 8 = 0x28 or at
        // 0x10 + 4 = 0x14.
        const std::uint64_t needed = layout.wide ? 0x28 : 0x14;
        if (!readTable(layout.programOffset, programEnd - layout.programOffset, &table))
            return fail("Unable to read Program Header Table.");
        const int width = layout.wide ? 8 : 4;
        for (std::uint64_t i = 0; i < layout.programCount && layout.programEntry >= needed; ++i) {
            const auto* entry = reinterpret_cast<const unsigned char*>(table.constData()) + i * layout.programEntry;
            const std::uint64_t offset = PackageLe(entry + (layout.wide ? 0x08 : 0x04), width);
            const std::uint64_t bytes = PackageLe(entry + (layout.wide ? 0x20 : 0x10), width);
            end = std::max(end, SaturatingAdd(offset, bytes));
        }
    }
    *start = static_cast<std::int64_t>(std::min<std::uint64_t>(end, size));
    return true;
}

bool PackageReader::searchStart(std::int64_t* start)
{
    unsigned char header[64] = {};
    *start = 0;
    if (!file_.seek(0))
        return fail("Read error on EXE file.");
    const qint64 got = file_.read(reinterpret_cast<char*>(header), sizeof header);
    // A file shorter than the mark also gives 0; ReadAppendix then finds that it has no room for a
    // marker.
    if (got < 4
        || std::memcmp(header,
                       "\x7F"
                       "ELF",
                       4)
               != 0)
        return true;  // not an executable image: the package may start anywhere
    // A short read leaves zeros at the end of the buffer, which would pass for real header fields,
    // so the length is tested before the layout is read.
    if (got < static_cast<qint64>(header[4] == 2 ? 64 : 52))
        return fail("Unable to read ELF header.");
    return elfSearchStart(header, start);
}

// Searches from the start position with a window that slides over the file and stops at the first
// marker. The position is kept in appendixPosition_ for OpenScript.
bool PackageReader::ReadAppendix()
{
    std::int64_t start = 0;
    if (!searchStart(&start))
        return false;
    std::int64_t windowOffset = start;
    if (!file_.seek(windowOffset))
        return fail("Read error on EXE file.");
    qint64 n = file_.read(buffer_, sizeof buffer_);
    while (n >= 0) {
        // At the end of the file only the carried bytes are left, one fewer than the marker needs,
        // and that ends the search. A failed read makes n negative and leaves the loop instead.
        if (n < drt::kAppendixMarkerSize)
            return fail("Install information not found.");
        for (qint64 i = 0; i <= n - drt::kAppendixMarkerSize; ++i) {
            if (std::memcmp(buffer_ + i, drt::kAppendixMarker, drt::kAppendixMarkerSize) == 0) {
                appendixPosition_ = windowOffset + i;
                return true;
            }
        }
        // The last bytes, one fewer than the marker's length, move to the front of the buffer. A
        // marker split between two reads is thus found whole.
        constexpr int kCarried = drt::kAppendixMarkerSize - 1;
        std::memmove(buffer_, buffer_ + n - kCarried, kCarried);
        // Keeps windowOffset the file position of the buffer's first byte. If the marker had 16
        // bytes and the buffer held 4096, 15 would be carried and the window would move on by
        // 4081.
        windowOffset += n - kCarried;
        const qint64 more = file_.read(buffer_ + kCarried, sizeof buffer_ - kCarried);
        n = more < 0 ? -1 : kCarried + more;
    }
    return fail("Read error on EXE file.");
}

// The state after a failed read: no command, no name and no data to take, so RecreateFile refuses
// to run. The output folder is left as it was.
void PackageReader::resetRecord()
{
    currentFileName_.Empty();
    textLength_ = 0;
    command_ = -1;
    dataLength_ = kConsumed;
}

// Returns 1 with the file at the first record, or 0 with the error set. An older package version
// is accepted, a newer one refused. The position comes from the stored marker, so calling it again
// starts the script over.
int PackageReader::OpenScript()
{
    if (appendixPosition_ < 0) {
        fail("Appendix position not known");
        return 0;
    }
    unsigned char header[drt::kPackageHeaderSize];
    if (!file_.seek(appendixPosition_ + drt::kAppendixMarkerSize)
        || file_.read(reinterpret_cast<char*>(header), sizeof header) != static_cast<qint64>(sizeof header)
        || PackageLe(header, 4) != drt::kPackageSignature || PackageLe(header + 4, 4) > drt::kPackageVersion) {
        fail("Install information is wrong version.");
        return 0;
    }
    outputFolder_.Empty();
    resetRecord();
    return 1;
}

// A record is a fixed header, then its text, then its data. The header holds the command at 0, the
// text length at 4, the file date at 8 and the data length at 16. Returns the command with the
// file at the first data byte, or -1 with the error set. The members describing the record are
// filled only after every check has passed.
int PackageReader::ReadRecord(ZelString& text, const StringList& variables, EscapeSources& sources)
{
    error_.Empty();
    text.Empty();
    unsigned char header[drt::kRecordHeaderSize];
    if (file_.read(reinterpret_cast<char*>(header), sizeof header) != static_cast<qint64>(sizeof header)) {
        resetRecord();
        fail("Read fail on install file.");
        return -1;
    }
    const int command = static_cast<int>(static_cast<std::int32_t>(PackageLe(header, 4)));
    const std::uint32_t textLength = static_cast<std::uint32_t>(PackageLe(header + 4, 4));
    // Tested before the buffer is made, so a damaged length cannot ask for a huge allocation.
    if (textLength > kMaxScriptText) {
        resetRecord();
        fail("Text too long in install file.");
        return -1;
    }
    std::string raw(textLength, '\0');
    if (textLength > 0 && file_.read(raw.data(), textLength) != static_cast<qint64>(textLength)) {
        resetRecord();
        fail("Read fail on install file (text component).");
        return -1;
    }
    ZelString expanded;
    try {
        // The text ends at its first zero byte here, although the file position has moved past its
        // full length.
        expanded = ExpandEscapes(ZelString(raw.c_str()), variables, sources);
    } catch (const ZelString& message) {
        resetRecord();
        error_.Format("Error in install file (string substitution): %s", message.Text());
        return -1;
    }
    // Tested after the expansion, because a variable can bring a leading "/" or a ".." into the
    // name.
    if (drt::CarriesFile(command) && !IsSafePackageName(expanded)) {
        resetRecord();
        error_ = IllegalFileNameMessage(expanded);
        return -1;
    }
    command_ = command;
    textLength_ = textLength;
    fileDate_ = PackageLe(header + 8, 8);
    dataLength_ = PackageLe(header + 16, 8);
    if (drt::CarriesFile(command))
        currentFileName_ = expanded;
    else
        currentFileName_.Empty();
    // The folder is only remembered here; SetOutputFolder creates it.
    if (command == drt::DRT_TEMP)
        outputFolder_ = expanded;
    text = expanded;
    return command;
}

// Walks the records up to DRT_END without running them, so that a cut-off package can be refused
// before its first command runs. It has to start at a record's beginning, as after OpenScript, and
// goes back there on success.
bool PackageReader::CheckRecords()
{
    static const char* const kIncomplete = "The download is incomplete: the install file ends inside a record.";
    const qint64 start = file_.pos();
    const std::uint64_t size = static_cast<std::uint64_t>(file_.size());
    std::uint64_t position = static_cast<std::uint64_t>(start);
    for (;;) {
        unsigned char header[drt::kRecordHeaderSize];
        if (!file_.seek(static_cast<qint64>(position))
            || file_.read(reinterpret_cast<char*>(header), sizeof header) != static_cast<qint64>(sizeof header))
            return fail(kIncomplete);
        position += sizeof header;
        const int command = static_cast<int>(static_cast<std::int32_t>(PackageLe(header, 4)));
        const std::uint64_t textLength = PackageLe(header + 4, 4);
        const std::uint64_t dataLength = PackageLe(header + 16, 8);
        if (textLength > kMaxScriptText)
            return fail("Text too long in install file.");
        if (textLength > size - position)
            return fail(kIncomplete);
        if (NamesAFile(command)) {
            std::string raw(static_cast<std::size_t>(textLength), '\0');
            if (textLength > 0
                && file_.read(raw.data(), static_cast<qint64>(textLength)) != static_cast<qint64>(textLength))
                return fail(kIncomplete);
            const ZelString name(raw.c_str());
            // A name made by escapes is looked at when the run has expanded it.
            if (std::strchr(name.Text(), '\x01') == nullptr && !IsSafePackageName(name))
                return fail(IllegalFileNameMessage(name));
        }
        position += textLength;
        // Compared as a difference, because position + dataLength could wrap for a huge length.
        // position is at most size by now, so the subtraction cannot: with 1000 bytes and position
        // 980, data of 20 bytes passes and 21 is refused.
        if (dataLength > size - position)
            return fail(kIncomplete);
        position += dataLength;
        // Stops only after the end record's own text and data have been found complete.
        if (command == drt::DRT_END)
            break;
    }
    file_.seek(start);
    return true;
}

std::uint64_t PackageReader::bytesLeft() const
{
    const qint64 left = file_.size() - file_.pos();
    return left > 0 ? static_cast<std::uint64_t>(left) : 0;
}

// The file position and dataLength_ belong together, as both say how much of the data is still
// ahead. A mark therefore fits only the package that was open when it was taken.
PackageReader::Mark PackageReader::Where() const
{
    return Mark{file_.pos(), command_, textLength_, fileDate_, dataLength_, currentFileName_, outputFolder_};
}

void PackageReader::Return(const Mark& mark)
{
    file_.seek(mark.position);
    command_ = mark.command;
    textLength_ = mark.textLength;
    fileDate_ = mark.fileDate;
    dataLength_ = mark.dataLength;
    currentFileName_ = mark.currentFileName;
    outputFolder_ = mark.outputFolder;
    error_.Empty();
}

// Moves over what is left of the data, which after a partial copy is less than the whole, and
// stops at the file's end. kConsumed has to be turned away first, since taken as a length it would
// move the file to its end.
void PackageReader::SkipData()
{
    if (dataLength_ == 0 || dataLength_ == kConsumed)
        return;
    file_.seek(file_.pos() + static_cast<qint64>(std::min(dataLength_, bytesLeft())));
    dataLength_ = 0;
}

// Leaves the block empty for a record without data or with its data already taken. A block that is
// too large or cut short raises an exception.
void PackageReader::ReadData(MemoryBlock& block)
{
    block.Resize(0);
    if (dataLength_ == kConsumed || dataLength_ == 0)
        return;
    if ((dataLength_ >> 32) != 0 || dataLength_ > kMaxDataBlock) {
        SkipData();  // the position stays at the next record
        raise("Data block too large");
    }
    const std::uint64_t n = dataLength_;
    // Marked before the read, so an exception below does not leave the data looking unread.
    dataLength_ = kConsumed;
    char* data = block.Resize(static_cast<std::size_t>(n));
    if (!data || file_.read(data, static_cast<qint64>(n)) != static_cast<qint64>(n)) {
        block.Resize(0);
        raise("Read error on install file");
    }
}

// The caller's size must match the data length exactly; a second call for the same record fails
// too, as kConsumed does not match.
void PackageReader::ReadExact(void* buffer, std::uint64_t n)
{
    if (dataLength_ != n) {
        SkipData();  // the position stays at the next record
        raise("Incorrect size data block");
    }
    dataLength_ = kConsumed;
    if (n > 0 && file_.read(static_cast<char*>(buffer), static_cast<qint64>(n)) != static_cast<qint64>(n))
        raise("Read error on install file");
}

// With the output folder "/opt/app", the name "bin\tool" gives "/opt/app/bin/tool". Without an
// output folder the name comes back relative; RecreateFile refuses that case before it asks for a
// path.
ZelString PackageReader::OutputPath(const ZelString& name) const
{
    ZelString path(name);
    path.ReplaceChar('\\', '/');
    if (outputFolder_.IsEmpty())
        return path;
    ZelString full(outputFolder_);
    if (!full.EndsWithChar('/'))
        full.AppendChar('/');
    full.AppendString(path);
    return full;
}

void PackageReader::SetOutputFolder(const ZelString& folder)
{
    outputFolder_ = folder;
    SetOutputFolder();
}

// Creates the folder already in outputFolder_, such as the one ReadRecord took from a DRT_TEMP
// record.
void PackageReader::SetOutputFolder()
{
    if (!outputFolder_.IsEmpty())
        writer_->MakeFolders(outputFolder_.ToQString());
}

// Returns false with the error set after a cancel or a failed write, and throws when the package
// cannot be read. RecreateFile rules out kConsumed beforehand, which the loop would take for a
// length.
bool PackageReader::copyData(QIODevice& out, const ZelString& path, QByteArray* head)
{
    while (dataLength_ > 0) {
        if (cancelAsked()) {
            SkipData();
            return fail("Cancelled by user.");
        }
        const qint64 piece = static_cast<qint64>(std::min<std::uint64_t>(dataLength_, sizeof buffer_));
        if (file_.read(buffer_, piece) != piece) {
            // After a short read the position within the data is uncertain, so the rest is given
            // up rather than skipped.
            dataLength_ = kConsumed;
            raise("Read fail on installation file whilst reading file restore data.");
        }
        // Lowered before the write, so that SkipData after a failed write passes over unread bytes
        // only: with 4096 of 10,000 bytes read, it moves on by 5904.
        dataLength_ -= static_cast<std::uint64_t>(piece);
        if (head->size() < 4)
            head->append(buffer_, std::min<qint64>(piece, 4 - head->size()));
        if (out.write(buffer_, piece) != piece) {
            SkipData();
            ZelString message("Write fail on file ");
            message.AppendString(path);
            return fail(message);
        }
    }
    return true;
}

// Reads ahead, then returns to the start with dataLength_ unchanged, so RecreateFile can still
// follow. An empty result means the data could not be read in full; a record of zero bytes gets
// the checksum of empty input.
QByteArray PackageReader::DataChecksum()
{
    if (dataLength_ == kConsumed || dataLength_ > bytesLeft())
        return QByteArray();
    const qint64 start = file_.pos();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool whole = true;
    for (std::uint64_t left = dataLength_; left > 0 && whole;) {
        const qint64 piece = static_cast<qint64>(std::min<std::uint64_t>(left, sizeof buffer_));
        whole = file_.read(buffer_, piece) == piece;
        hash.addData(QByteArrayView(buffer_, piece));
        left -= static_cast<std::uint64_t>(piece);
    }
    file_.seek(start);
    return whole ? hash.result().toHex() : QByteArray();
}

// Copies the record's data into a staged file, which takes its name only at Commit. A path in at
// replaces the one made from the record's name. Returns false with the error set, or throws when
// the package cannot be read; zero bytes of data make an empty file.
bool PackageReader::RecreateFile(const ZelString& at)
{
    error_.Empty();
    if (currentFileName_.IsEmpty() || dataLength_ == kConsumed) {
        SkipData();
        return fail("Recreate file called when not positioned on data record.");
    }
    if (outputFolder_.IsEmpty()) {
        SkipData();
        return fail("Attempt to create file when output folder not set.");
    }
    if (dataLength_ > bytesLeft()) {
        // The data would run past the package's end: nothing is created.
        SkipData();
        // SkipData leaves 0, which would pass for an empty file; with kConsumed a second call is
        // refused.
        dataLength_ = kConsumed;
        return fail("Read fail on installation file whilst reading file restore data.");
    }
    const ZelString path = at.IsEmpty() ? CurrentFilePath() : at;
    std::optional<TreeWriter::StagedFile> out = writer_->Stage(path.ToQString());
    if (!out) {
        SkipData();
        ZelString message;
        // A refused link is reported first, as the error code alone would not tell which link
        // stood in the way.
        if (!writer_->refused().isEmpty())
            message = LinkRefusedMessage(ZelString(writer_->refused()));
        else if (writer_->errorCode() == EACCES)
            message.Format("Error creating %s: access denied.", path.Text());
        else
            message.Format("Error %d when creating file %s", writer_->errorCode(), path.Text());
        return fail(message);
    }
    QByteArray head;
    try {
        if (!copyData(out->device(), path, &head)) {
            out->Cancel();
            return false;
        }
    } catch (const ZelString&) {
        // The exception still goes to the caller, but the staged file is given up first.
        out->Cancel();
        throw;
    }
    // copyData has counted down to 0, which would let a second call create an empty file in this
    // one's place.
    dataLength_ = kConsumed;
    // The mode is set on the new file's descriptor before it takes the name.
    if (!out->Commit(InstalledFileMode(head))) {
        ZelString message("Write fail on file ");
        message.AppendString(path);
        if (!writer_->refused().isEmpty())
            message = LinkRefusedMessage(ZelString(writer_->refused()));
        return fail(message);
    }
    return true;
}

}  // namespace qm
