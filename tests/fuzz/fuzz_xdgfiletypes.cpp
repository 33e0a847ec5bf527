// The desktop's files that the results files' type registration reads: mimeapps.list,
// where the type's default is set and taken away again, and a desktop entry, whose
// "MimeType=" lines say which types it opens. The bytes, split at the first NUL, are
// the list and the entry; the entry's bytes are also the path of the program an entry
// of ours starts. Setting the default twice gives what setting it once gives, and so
// does taking it away; neither loses a line of another type; once taken away, the
// defaults section names the type no more; an entry of ours opens our type alone
// whatever the program's path.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/XdgFileTypes.h"

namespace qm::fuzz {

namespace {

const QString kXdgFuzzType = QStringLiteral("application/x-quillmark-results");
const QString kXdgFuzzEntry = QStringLiteral("quillmark-results.desktop");

QList<QByteArray> XdgFuzzLines(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (text.isEmpty() || text.endsWith('\n'))
        lines.removeLast();
    return lines;
}

// The lines of before that pass keep, in their order, are all in after.
template <class Keep>
bool XdgFuzzKeptInOrder(const QByteArray& before, const QByteArray& after, Keep keep)
{
    const QList<QByteArray> now = XdgFuzzLines(after);
    qsizetype at = 0;
    for (const QByteArray& line : XdgFuzzLines(before)) {
        if (!keep(line))
            continue;
        while (at < now.size() && now[at] != line)
            ++at;
        if (at == now.size())
            return false;
        ++at;
    }
    return true;
}

// The lines of every defaults section, which a desktop reads as one.
QList<QByteArray> XdgFuzzDefaults(const QByteArray& text)
{
    QList<QByteArray> defaults;
    bool inside = false;
    for (const QByteArray& line : XdgFuzzLines(text)) {
        if (line.trimmed().startsWith('['))
            inside = line.trimmed() == "[Default Applications]";
        else if (inside)
            defaults << line;
    }
    return defaults;
}

}  // namespace

int FuzzXdgFileTypes(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Bytes(data, size);
    const qsizetype cut = bytes.indexOf('\0');
    const QByteArray mimeapps = cut < 0 ? bytes : bytes.left(cut);
    const QByteArray entry = cut < 0 ? QByteArray() : bytes.mid(cut + 1);
    const QByteArray key = kXdgFuzzType.toUtf8() + '=';
    const QByteArray ours = key + kXdgFuzzEntry.toUtf8();
    const auto otherType = [&](const QByteArray& line) { return !line.startsWith(key); };

    const QByteArray set = XdgFileTypes::WithDefaultApplication(mimeapps, kXdgFuzzType, kXdgFuzzEntry);
    Require(XdgFuzzDefaults(set).contains(ours), "the default not set");
    Require(XdgFileTypes::WithDefaultApplication(set, kXdgFuzzType, kXdgFuzzEntry) == set,
            "setting the default again changes the list");
    Require(XdgFuzzKeptInOrder(mimeapps, set, otherType), "setting the default lost a line of another type");

    const QByteArray removed = XdgFileTypes::WithDefaultApplication(set, kXdgFuzzType, QString());
    for (const QByteArray& line : XdgFuzzDefaults(removed))
        Require(!line.startsWith(key), "the type still has a default once taken away");
    Require(XdgFileTypes::WithDefaultApplication(removed, kXdgFuzzType, QString()) == removed,
            "taking the default away again changes the list");
    Require(XdgFuzzKeptInOrder(set, removed,
                               [&](const QByteArray& line) {
                                   return otherType(line) && !line.trimmed().isEmpty()
                                          && line.trimmed() != "[Default Applications]";
                               }),
            "taking the default away lost a line of another type");

    for (const QString& type : XdgFileTypes::TypesOpenedBy(entry))
        Require(!type.isEmpty() && !type.contains(u';') && !type.contains(u'\n'), "a type read with its separator");
    FileTypeDescription description;
    description.mimeType = kXdgFuzzType;
    description.comment = QStringLiteral("Quillmark results file");
    description.desktopFile = kXdgFuzzEntry;
    description.applicationName = QStringLiteral("Quillmark");
    description.programPath = QString::fromUtf8(entry);
    const QByteArray written = XdgFileTypes::DesktopEntry(description);
    Require(XdgFileTypes::TypesOpenedBy(written) == QStringList{kXdgFuzzType}, "an entry of ours opens other types");
    Require(XdgFuzzLines(written).size() == 8, "the program's path breaks the entry's lines");
    return 0;
}

}  // namespace qm::fuzz
