/*
 * Builds an installer package: a binary appendix of records, written after an optional installer
 * image in one output file. RunMkPackage reads the script and hands it to
 * PackageBuilder::addScript, which passes each line that is neither blank nor a comment to a
 * ScriptLineReader; that decodes the line and adds one record to the builder. The add methods
 * build the same kinds of record from code, and both routes fill the shared records_, whose order
 * is the order in the output. writeAppendix then writes the marker and, for each record, its
 * header, text and data. Numbers are stored little-endian whatever the host.
 */
#include "tools/mkpackage/PackageBuilder.h"

#include "installer/DrtCommands.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace qm {

namespace {

// Shifting the value rather than copying its memory fixes the byte order: 0x80000001 is appended
// as 01 00 00 80.
void PutLe32(QByteArray& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutLe64(QByteArray& out, std::uint64_t value)
{
    // The low half goes first, so the eight bytes together are little-endian as well.
    PutLe32(out, static_cast<std::uint32_t>(value));
    PutLe32(out, static_cast<std::uint32_t>(value >> 32));
}

// The registry roots by the names diagnostic listings use.
std::optional<std::uint32_t> PackageRootKey(const QString& word)
{
    // The order matters: a name's index is added to 0x80000000, so HKEY_CURRENT_USER at index 1
    // gives 0x80000001.
    static const char* const kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",     "HKEY_LOCAL_MACHINE",
                                             "HKEY_USERS",        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG",
                                             "HKEY_DYN_DATA"};
    for (std::uint32_t i = 0; i < 7; ++i) {
        if (word == QLatin1String(kRootNames[i]))
            return 0x80000000u + i;
    }
    // A word that is none of the names may still be a number. Base 0 lets the prefix choose the
    // base, so 0x80000002 and its decimal form are both taken.
    bool ok = false;
    const std::uint32_t value = word.toUInt(&ok, 0);
    return ok ? std::optional<std::uint32_t>(value) : std::nullopt;
}

// Splits off the first blank-separated word of rest.
QString TakePackageWord(QString& rest)
{
    // Just one blank is consumed, so further blanks stay at the front of rest and count as part of
    // the text that follows. Without a blank the whole of rest is the word and rest becomes empty.
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    const QString word = blank < 0 ? rest : rest.left(blank);
    rest = blank < 0 ? QString() : rest.mid(blank + 1);
    return word;
}

// Decodes one script line into one record. The record reaches the builder only after every part of
// the line has been decoded, so a line that fails adds nothing; each failure returns false with
// the reason in error.
class ScriptLineReader {
public:
    ScriptLineReader(PackageBuilder& builder, const QString& folder) : builder_(builder), folder_(folder) {}

    bool read(const QString& line, QString* error);

private:
    bool text(const QString& raw, QByteArray* out, QString* error) const
    {
        if (UnescapePackageText(raw, out))
            return true;
        *error = QStringLiteral("bad escape in \"%1\"").arg(raw);
        return false;
    }
    bool number(const QString& word, std::uint64_t* out, QString* error) const
    {
        bool ok = false;
        *out = word.toULongLong(&ok, 0);
        if (!ok)
            *error = QStringLiteral("\"%1\" is not a number").arg(word);
        return ok;
    }
    bool fields(const QString& rest, int count, QByteArray* data, QString* error) const;
    bool registryRecord(int command, QString rest, QString* error);
    bool fileRecord(int command, const QString& rest, QString* error);

    PackageBuilder& builder_;
    QString folder_;
};

bool ScriptLineReader::fields(const QString& rest, int count, QByteArray* data, QString* error) const
{
    // The split comes before the unescaping, so a bar inside a field can be written as %x7C
    // without ending the field.
    const QStringList parts = rest.split(QLatin1Char('|'));
    if (parts.size() != count) {
        *error = QStringLiteral("%1 fields separated by \"|\" expected").arg(count);
        return false;
    }
    for (const QString& part : parts) {
        QByteArray bytes;
        if (!text(part, &bytes, error))
            return false;
        data->append(bytes);
        // Each field ends with a NUL, the last one too, which is what separates the fields in the
        // data.
        data->append('\0');
    }
    return true;
}

bool ScriptLineReader::registryRecord(int command, QString rest, QString* error)
{
    const QString rootWord = TakePackageWord(rest);
    const std::optional<std::uint32_t> root = PackageRootKey(rootWord);
    if (!root) {
        *error = QStringLiteral("unknown root key \"%1\"").arg(rootWord);
        return false;
    }
    // Only the two commands that set a value have a flags word in the script. The deletions keep 0
    // here, and it is still written, so the data of all four commands starts with the same eight
    // bytes: root, then flags.
    std::uint64_t flags = 0;
    if (command == drt::DRT_REGSTRING || command == drt::DRT_REGDWORD) {
        if (!number(TakePackageWord(rest), &flags, error))
            return false;
    }
    PackageRecord record;
    record.command = command;
    PutLe32(record.data, *root);
    PutLe32(record.data, static_cast<std::uint32_t>(flags));
    if (command == drt::DRT_REGDWORD) {
        // The number is cut off at the last bar because it is stored as four raw bytes, not as
        // NUL-ended text. For "Software\X|Count|5" the data goes on with Software\X, NUL, Count,
        // NUL, 05 00 00 00.
        const qsizetype bar = rest.lastIndexOf(QLatin1Char('|'));
        std::uint64_t value = 0;
        if (bar < 0 || !fields(rest.left(bar), 2, &record.data, error) || !number(rest.mid(bar + 1), &value, error))
            return bar < 0 ? (*error = QStringLiteral("key|value|number expected"), false) : false;
        PutLe32(record.data, static_cast<std::uint32_t>(value));
    } else {
        const int count = command == drt::DRT_REGSTRING ? 3 : command == drt::DRT_DEL_REG_VALUE ? 2 : 1;
        if (!fields(rest, count, &record.data, error))
            return false;
    }
    builder_.add(record);
    return true;
}

bool ScriptLineReader::fileRecord(int command, const QString& rest, QString* error)
{
    QByteArray name;
    if (!text(rest, &name, error))
        return false;
    // Backslashes are turned into slashes only to find the file on disk; the record keeps the name
    // as the script gave it. A relative name is looked up in folder_, while QDir::filePath returns
    // an absolute one unchanged.
    const QString path = QDir(folder_).filePath(QString::fromUtf8(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    builder_.addFile(command, name, file.readAll(), PackageFileTime(path));
    return true;
}

// The command word decides how the rest of the line is read: as a file name, registry fields,
// three bar-separated fields, or one text with a number before it for some commands.
bool ScriptLineReader::read(const QString& line, QString* error)
{
    QString rest = line;
    const QString name = TakePackageWord(rest);
    const int command = drt::DrtCommandCode(name.toLatin1().constData());
    if (command < 0) {
        *error = QStringLiteral("unknown command \"%1\"").arg(name);
        return false;
    }
    if (drt::CarriesFile(command))
        return fileRecord(command, rest, error);
    if (command == drt::DRT_REGSTRING || command == drt::DRT_REGDWORD || command == drt::DRT_DEL_REG_VALUE
        || command == drt::DRT_DEL_REG_SECTION)
        return registryRecord(command, rest, error);
    PackageRecord record;
    record.command = command;
    std::uint64_t value = 0;
    // These four commands have a number before their text, and it must be taken off rest first or
    // it would become part of the text.
    if (command == drt::DRT_TITLE || command == drt::DRT_SETVAR || command == drt::DRT_DESIRABLE
        || command == drt::DRT_NEEDED) {
        if (!number(TakePackageWord(rest), &value, error))
            return false;
    }
    // This has to return before the general text step: its three fields go into the data, and the
    // record's text stays empty.
    if (command == drt::DRT_PLANT_UI)
        return fields(rest, 3, &record.data, error) && (builder_.add(record), true);
    if (!text(rest, &record.text, error))
        return false;
    // The number lands in a different place for each command: four bytes of data for a title, a
    // single byte for a variable, and the header's date field for the other two.
    if (command == drt::DRT_TITLE)
        PutLe32(record.data, static_cast<std::uint32_t>(value));
    else if (command == drt::DRT_SETVAR)
        record.data.append(static_cast<char>(value & 0xFF));
    else if (command == drt::DRT_DESIRABLE || command == drt::DRT_NEEDED)
        record.fileDate = value;
    builder_.add(record);
    return true;
}

}  // namespace

// The header is 24 bytes: command (4), text length (4), file date (8), data length (8). A
// textLength or dataLength that is set replaces the real size here, while writeAppendix still
// writes the actual bytes, so the two can be made to differ on purpose.
QByteArray PackageRecordHeader(const PackageRecord& record)
{
    QByteArray out;
    PutLe32(out, static_cast<std::uint32_t>(record.command));
    PutLe32(out, record.textLength.value_or(static_cast<std::uint32_t>(record.text.size())));
    PutLe64(out, record.fileDate);
    PutLe64(out, record.dataLength.value_or(static_cast<std::uint64_t>(record.data.size())));
    return out;
}

// Decodes %%, %n and %xHH; any other use of % fails, as does a % at the end. It works on the UTF-8
// bytes, so %xHH gives one raw byte, not a character. On failure out may hold the part decoded so
// far.
bool UnescapePackageText(const QString& text, QByteArray* out)
{
    const QByteArray bytes = text.toUtf8();
    out->clear();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '%') {
            out->append(c);
            continue;
        }
        if (i + 1 >= bytes.size())
            return false;
        const char kind = bytes[++i];
        if (kind == '%') {
            out->append('%');
        } else if (kind == 'n') {
            // Both hex digits must be there. In "%x41" i is 1 at the x and the size is 4, so 1 + 2
            // < 4 holds, 41 becomes "A", and i moves on to the last digit.
            out->append('\n');
        } else if (kind == 'x' && i + 2 < bytes.size()) {
            bool ok = false;
            const int value = bytes.mid(i + 1, 2).toInt(&ok, 16);
            if (!ok)
                return false;
            out->append(static_cast<char>(value));
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

std::uint64_t PackageFileTime(const QString& path)
{
    // 100-nanosecond steps from 1601-01-01 to 1970-01-01.
    constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
    // A millisecond is 10,000 steps of 100 nanoseconds, so one second after the 1970 epoch adds
    // 10,000,000. Times before 1970 give 0, which also keeps a negative count from being cast to
    // unsigned.
    const qint64 ms = QFileInfo(path).lastModified().toMSecsSinceEpoch();
    return ms < 0 ? 0 : kUnixEpochAsFileTime + static_cast<std::uint64_t>(ms) * 10000ULL;
}

PackageRecord& PackageBuilder::add(PackageRecord record)
{
    records_.push_back(std::move(record));
    // The reference is to the record just stored, so addTitle, addFile and addSetVar can fill in
    // its data afterwards, before anything else is added.
    return records_.back();
}

PackageRecord& PackageBuilder::addText(int command, const QByteArray& text)
{
    PackageRecord record;
    record.command = command;
    record.text = text;
    return add(record);
}

PackageRecord& PackageBuilder::addTitle(const QByteArray& title, std::uint32_t flags)
{
    PackageRecord& record = addText(drt::DRT_TITLE, title);
    PutLe32(record.data, flags);
    return record;
}

PackageRecord& PackageBuilder::addFile(int command, const QByteArray& name, const QByteArray& bytes,
                                       std::uint64_t fileDate)
{
    PackageRecord& record = addText(command, name);
    record.data = bytes;
    record.fileDate = fileDate;
    return record;
}

PackageRecord& PackageBuilder::addSetVar(int number, const QByteArray& value)
{
    PackageRecord& record = addText(drt::DRT_SETVAR, value);
    // The number is kept in one byte, as for a script line, so only its low eight bits are stored.
    record.data.append(static_cast<char>(number & 0xFF));
    return record;
}

PackageRecord& PackageBuilder::addEnd()
{
    return addText(drt::DRT_END, QByteArray());
}

// Writes the marker, signature, version and 16 zero bytes, then the records with no padding
// between them; a reader can find the next record only through the lengths in the header. A short
// write counts as failure and leaves what was already written in out.
bool PackageBuilder::writeAppendix(QIODevice& out) const
{
    QByteArray head(drt::kAppendixMarker, drt::kAppendixMarkerSize);
    PutLe32(head, signature_);
    PutLe32(head, version_);
    head.append(QByteArray(16, '\0'));
    if (out.write(head) != head.size())
        return false;
    for (const PackageRecord& record : records_) {
        const QByteArray header = PackageRecordHeader(record);
        if (out.write(header) != header.size() || out.write(record.text) != record.text.size()
            || out.write(record.data) != record.data.size())
            return false;
    }
    return true;
}

QByteArray PackageBuilder::appendix() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeAppendix(buffer);
    return bytes;
}

// Stops at the first bad line, and the records of the lines before it stay in the builder.
bool PackageBuilder::addScript(const QString& script, const QString& folder, QString* error)
{
    ScriptLineReader reader(*this, folder);
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The trimmed copy serves only this test. The line itself is passed on untrimmed, so
        // trailing blanks remain part of a record's text.
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        QString fault;
        // The line number counts from 1 and includes blank and comment lines, so it matches what
        // an editor shows.
        if (!reader.read(line, &fault)) {
            *error = QStringLiteral("line %1: %2").arg(i + 1).arg(fault);
            return false;
        }
    }
    // The records always close with an end record, added here unless the script wrote its own as
    // the last one. A script without commands in a new builder gives just that record.
    if (records_.empty() || records_.back().command != drt::DRT_END)
        addEnd();
    return true;
}

int RunMkPackage(const QStringList& arguments, QString* message)
{
    QString installer, folder, script, output;
    // Options come in pairs, the value taken by the extra step of i. When an option is repeated
    // the last value wins.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        QString* target = option == QLatin1String("--installer") ? &installer
                          : option == QLatin1String("--folder")  ? &folder
                          : option == QLatin1String("--script")  ? &script
                          : option == QLatin1String("--output")  ? &output
                                                                 : nullptr;
        if (!target || i + 1 >= arguments.size()) {
            *message = QStringLiteral("usage: mkpackage [--installer FILE] [--folder DIR] --script FILE --output FILE");
            return 2;
        }
        *target = arguments[++i];
    }
    if (script.isEmpty() || output.isEmpty())
        return RunMkPackage({}, message);
    QFile scriptFile(script);
    if (!scriptFile.open(QIODevice::ReadOnly)) {
        *message = QStringLiteral("cannot read %1").arg(script);
        return 1;
    }
    PackageBuilder builder;
    QString error;
    if (!builder.addScript(QString::fromUtf8(scriptFile.readAll()), folder.isEmpty() ? QStringLiteral(".") : folder,
                           &error)) {
        *message = script + QStringLiteral(": ") + error;
        return 1;
    }
    // Without an installer the image stays empty and the output is the appendix alone.
    QByteArray image;
    if (!installer.isEmpty()) {
        QFile file(installer);
        if (!file.open(QIODevice::ReadOnly)) {
            *message = QStringLiteral("cannot read %1").arg(installer);
            return 1;
        }
        image = file.readAll();
    }
    // QSaveFile writes to a temporary file and replaces the output only on commit, so a failure
    // partway leaves an existing output as it was.
    QSaveFile out(output);
    // Written piece by piece: the package's files are not copied into one array first.
    if (!out.open(QIODevice::WriteOnly) || out.write(image) != image.size() || !builder.writeAppendix(out)
        || !out.commit()) {
        *message = QStringLiteral("cannot write %1").arg(output);
        return 1;
    }
    // The output is a new file, so the installer's permissions, such as the right to execute it,
    // have to be copied over, and only after the commit has put the file in place.
    if (!installer.isEmpty())
        QFile::setPermissions(output, QFile::permissions(installer));
    *message = QString();
    return 0;
}

}  // namespace qm
