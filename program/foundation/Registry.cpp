#include "program/foundation/Registry.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Trace.h"
#include "program/foundation/Xml.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <sys/stat.h>

#include <cmath>
#include <limits>

namespace qm {

namespace {

const QString kRegistrySource = QStringLiteral("Registry");

// Settings.xml names programs that get launched: never writable by everyone.
constexpr QFileDevice::Permissions kFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
    | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kFolderPermissions =
    kFilePermissions | QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;

const char kSkeleton[] =
    "<settings>\r\n"
    "  <hkey_local_machine>\r\n"
    "    <software>\r\n"
    "      <vantrow>\r\n"
    "      </vantrow>\r\n"
    "    </software>\r\n"
    "  </hkey_local_machine>\r\n"
    "</settings>\r\n";

// An XML element name this file can hold: a letter or "_" first, then letters,
// digits, ".", "-" and "_".
bool IsElementName(const QString& name)
{
    if (name.isEmpty() || !(name.front().isLetter() || name.front() == u'_'))
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'))
            return false;
    }
    return true;
}

QString ValueElementName(const QString& name)
{
    return QString(name).replace(u' ', u'_');
}

// Writes the whole file atomically with permissions that keep it out of other users' hands.
void WriteSettingsFile(const QString& path, const QByteArray& bytes)
{
    QFileDevice::Permissions permissions = kFilePermissions;
    if (QFileInfo::exists(path))
        permissions = QFile::permissions(path) & kFilePermissions;
    AtomicWriter writer(path);
    static_cast<QFileDevice&>(writer.device()).setPermissions(permissions);
    writer.write(bytes);
    writer.commit();
}

// The value text as a 32-bit integer; nullopt when it is not a finite number that fits.
std::optional<qint32> ToLong(const QString& text)
{
    bool ok = false;
    const double v = ParseNumberC(text, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double r = RoundHalfEven(v);
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(r);
}

bool StartsWithNoCase(const QString& name, const QString& prefix)
{
    return prefix.isEmpty() || name.startsWith(prefix, Qt::CaseInsensitive);
}

// Undoes the program's own escaping of a value's text: "&lt;", then "&gt;", then
// "&amp;". The DOM has already decoded the file's markup once; nothing else is decoded,
// so a value that holds "&#1;" as text stays text.
QString UnescapeValue(QString text)
{
    if (!text.contains(u'&'))
        return text;
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// A character an XML 1.0 document cannot carry, in any form: most control
// characters, U+FFFE, U+FFFF and a surrogate without its partner. A carriage return
// is allowed but a reader turns it into a line feed, so it cannot be kept either.
bool HoldsUnstorableCharacter(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF)
            return true;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return true;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return true;
        }
    }
    return false;
}

// Deeper than any key path the program uses: a file nested deeper is damaged. Checked
// before the DOM is built, so a hostile file costs one linear pass.
constexpr int kRegistryMaxDepth = 64;

bool NestedTooDeeply(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > kRegistryMaxDepth)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

// What identifies one version of the file on disk: an atomic save replaces the file,
// another program's edit changes its time or size.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, static_cast<qint64>(st.st_mtim.tv_sec),
                     static_cast<qint64>(st.st_mtim.tv_nsec)};
}

}  // namespace

// The parsed Settings.xml of the last operation, kept while the file stays the same.
struct Registry::ParsedFile {
    QString path;
    FileStamp stamp;
    QDomDocument doc;
};

// Settings.xml for the span of one operation: located (created when missing) and
// loaded at construction (parsed again only when the file changed since the last
// operation), saved by save() when a value was written.
class Registry::XmlFile {
public:
    XmlFile(const Registry& registry, bool forWriting) : registry_(registry), path_(registry.settingsXmlPath())
    {
        if (path_.isEmpty())
            throw Error::User(kRegistrySource, QStringLiteral("There is no common application data folder"));
        const QString folder = FolderOf(path_);
        if (!FolderExists(folder) && QDir().mkpath(folder))
            QFile::setPermissions(folder, kFolderPermissions);
        if (!FileExists(path_)) {
            try {
                WriteSettingsFile(path_, QByteArray(kSkeleton));
            } catch (const Error&) {
            }
        }
        const std::optional<FileStamp> stamp = StampOf(path_);
        std::shared_ptr<ParsedFile>& cache = registry.parsed_;
        if (stamp && cache && cache->path == path_ && cache->stamp == *stamp) {
            // A write works on a copy, so a failed save leaves the kept document as the file is.
            doc_ = forWriting ? cache->doc.cloneNode(true).toDocument() : cache->doc;
            return;
        }
        cache.reset();
        QByteArray bytes;
        try {
            bytes = ReadWholeFile(path_, 16 * 1024 * 1024);
        } catch (const Error&) {
            return;  // unreadable: the document stays empty and serves nothing
        }
        QString why;
        int line = 0;
        if (NestedTooDeeply(bytes)) {
            setAside(QStringLiteral("elements nested more than %1 deep").arg(kRegistryMaxDepth));
        } else if (doc_.setContent(bytes, &why, &line)) {
            if (stamp)
                cache = std::make_shared<ParsedFile>(ParsedFile{path_, *stamp, doc_});
            if (forWriting)
                doc_ = doc_.cloneNode(true).toDocument();
            return;
        } else {
            setAside(QStringLiteral("%1 (line %2)").arg(why).arg(line));
        }
    }

    // The key's element; with create, every missing element below "hkey_local_machine"
    // is created, otherwise a missing one gives a null element. A level that cannot be
    // an element name (an empty one from "\\" or a trailing "\") raises: it must never
    // match some other element.
    QDomElement findKey(const QString& key, bool create)
    {
        QDomElement node = doc_.documentElement();
        if (node.isNull()) {
            if (!create)
                return QDomElement();
            node = doc_.createElement(QStringLiteral("settings"));
            doc_.appendChild(node);
        }
        node = node.firstChildElement(QStringLiteral("hkey_local_machine"));
        if (node.isNull())
            throw Error::User(kRegistrySource,
                              QStringLiteral("The settings file %1 has no machine settings").arg(path_));
        const QStringList levels = key.toLower().replace(u'/', u'\\').replace(u' ', u'_').split(u'\\');
        for (const QString& level : levels) {
            node = create ? childOrNew(node, level, key) : child(node, level, key);
            if (node.isNull())
                return node;
        }
        return node;
    }

    QString getString(const QString& key, const QString& name)
    {
        const QDomElement keyElement = findKey(key, false);
        const QDomElement value = keyElement.isNull() ? QDomElement() : child(keyElement, ValueElementName(name), name);
        if (value.isNull())
            throw Error::User(kRegistrySource, QStringLiteral("No setting %1 in %2").arg(name, key));
        return UnescapeValue(value.text());
    }

    // Sets the value's text; false when the file cannot hold it, and the value's
    // element, when there was one, is then removed so that the store's value serves.
    bool setString(const QString& key, const QString& name, const QString& text)
    {
        if (HoldsUnstorableCharacter(text)) {
            const QDomElement keyElement = findKey(key, false);
            QDomElement value = keyElement.isNull() ? QDomElement() : child(keyElement, ValueElementName(name), name);
            if (!value.isNull()) {
                value.parentNode().removeChild(value);
                changed_ = true;
            }
            return false;
        }
        QDomElement value = childOrNew(findKey(key, true), ValueElementName(name), name);
        while (!value.firstChild().isNull())
            value.removeChild(value.firstChild());
        const QString escaped = XmlEscape(text);
        // A text of blanks alone would be dropped by the reader; kept as character data it stays.
        if (!escaped.isEmpty() && escaped.trimmed().isEmpty())
            value.appendChild(doc_.createCDATASection(escaped));
        else
            value.appendChild(doc_.createTextNode(escaped));
        changed_ = true;
        return true;
    }

    // Child elements of the key that are keys themselves: those holding elements of
    // their own, and empty ones.
    QStringList subKeys(const QString& key, const QString& prefix)
    {
        QStringList names;
        const QDomElement keyElement = findKey(key, false);
        if (keyElement.isNull())
            return names;
        for (QDomElement e = keyElement.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const bool isKey = !e.firstChildElement().isNull() || !e.hasChildNodes();
            if (isKey && StartsWithNoCase(e.tagName(), prefix))
                names << e.tagName();
        }
        return names;
    }

    void save()
    {
        if (changed_) {
            registry_.parsed_.reset();
            WriteSettingsFile(path_, doc_.toByteArray(2));
            if (const std::optional<FileStamp> stamp = StampOf(path_))
                registry_.parsed_ = std::make_shared<ParsedFile>(ParsedFile{path_, *stamp, doc_});
        }
        changed_ = false;
    }

private:
    // The child element of that name; null when there is none. A name that cannot
    // be an element raises (what names it in the error).
    static QDomElement child(const QDomElement& parent, const QString& name, const QString& what)
    {
        if (!IsElementName(name))
            throw Error::User(kRegistrySource, QStringLiteral("Invalid settings name %1").arg(what));
        return parent.firstChildElement(name);
    }

    // The child element of that name, created and appended when missing.
    QDomElement childOrNew(QDomElement parent, const QString& name, const QString& what)
    {
        QDomElement found = child(parent, name, what);
        if (found.isNull()) {
            found = doc_.createElement(name);
            parent.appendChild(found);
        }
        return found;
    }

    // A file that cannot be parsed is kept under another name and a new one started,
    // so machine-wide settings are never silently lost.
    void setAside(const QString& why)
    {
        QString aside = path_ + QStringLiteral(".damaged");
        for (int i = 2; QFileInfo::exists(aside); ++i)
            aside = path_ + QStringLiteral(".damaged-%1").arg(i);
        const Trace* trace = registry_.trace_;
        if (!QFile::rename(path_, aside)) {
            if (trace)
                trace->TraceLine(QStringLiteral("Settings file %1 cannot be read: %2").arg(path_, why));
            throw Error::User(kRegistrySource, QStringLiteral("The settings file %1 cannot be read").arg(path_));
        }
        if (trace)
            trace->TraceLine(
                QStringLiteral("Settings file %1 cannot be read: %2; renamed to %3").arg(path_, why, aside));
        WriteSettingsFile(path_, QByteArray(kSkeleton));
        doc_.setContent(QByteArray(kSkeleton));
    }

    const Registry& registry_;
    QString path_;
    QDomDocument doc_;
    bool changed_ = false;
};

Registry::Registry(const FolderMap& folders, SettingsStore& store, const Trace* trace)
    : folders_(folders), store_(store), trace_(trace)
{}

QString Registry::settingsXmlPath() const
{
    const QString common = GetSpecialFolderPath(folders_, 35, true);
    if (common.isEmpty())
        return QString();
    return JoinPath(JoinPath(common, QStringLiteral("Pellmont")), QStringLiteral("Settings.xml"));
}

std::optional<QString> Registry::storeString(Hive root, const QString& key, const QString& name) const
{
    const std::optional<RegValue> v = store_.value(root, key, name);
    if (!v || !v->isString())
        return std::nullopt;
    const qsizetype nul = v->text.indexOf(QChar(0));
    return nul < 0 ? v->text : v->text.left(nul);
}

std::optional<qint32> Registry::storeLong(Hive root, const QString& key, const QString& name) const
{
    const std::optional<RegValue> v = store_.value(root, key, name);
    if (!v || !v->isDword())
        return std::nullopt;
    return static_cast<qint32>(v->number);
}

std::optional<QString> Registry::machineFileText(const QString& key, const QString& name) const
{
    try {
        return XmlFile(*this, false).getString(key, name);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void Registry::copyIntoMachineFile(const QString& key, const QString& name, const QString& text) const
{
    try {
        XmlFile file(*this, true);
        file.setString(key, name, text);
        file.save();
    } catch (const Error&) {
        // the value read from the store still serves
    }
}

bool Registry::writeValue(Hive root, const QString& key, const QString& name, const QString& fileText,
                          const RegValue& value) const
{
    bool stored = false;
    if (root == Hive::LocalMachine) {
        try {
            XmlFile file(*this, true);
            const bool inFile = file.setString(key, name, fileText);
            file.save();
            stored = inFile;
        } catch (const Error&) {
        }
    }
    try {
        store_.setValue(root, key, name, value);
        stored = true;
    } catch (const Error&) {
    }
    return stored;
}

QString Registry::GetRegString(Hive root, const QString& key, const QString& name, const QString& defaultValue) const
{
    if (root == Hive::LocalMachine) {
        if (const std::optional<QString> text = machineFileText(key, name))
            return *text;
    }
    const std::optional<QString> v = storeString(root, key, name);
    if (!v)
        return defaultValue;
    if (root == Hive::LocalMachine)
        copyIntoMachineFile(key, name, *v);
    return *v;
}

qint32 Registry::GetRegLong(Hive root, const QString& key, const QString& name, qint32 defaultValue) const
{
    if (root == Hive::LocalMachine) {
        const std::optional<QString> text = machineFileText(key, name);
        if (const std::optional<qint32> n = text ? ToLong(*text) : std::nullopt)
            return *n;
    }
    const std::optional<qint32> v = storeLong(root, key, name);
    if (!v)
        return defaultValue;
    if (root == Hive::LocalMachine)
        copyIntoMachineFile(key, name, QString::number(*v));
    return *v;
}

bool Registry::SetRegString(Hive root, const QString& key, const QString& name, const QString& text) const
{
    // A string value ends at its first NUL when read: rather than keep a value that
    // would come back cut, it is refused and what was stored stays.
    if (text.contains(QChar(0)))
        throw Error::User(kRegistrySource,
                          QStringLiteral("The setting %1 in %2 cannot hold a NUL character").arg(name, key));
    return writeValue(root, key, name, text, RegValue::String(text));
}

bool Registry::SetRegLong(Hive root, const QString& key, const QString& name, qint32 value) const
{
    return writeValue(root, key, name, QString::number(value), RegValue::Dword(static_cast<quint32>(value)));
}

QStringList Registry::GetRegSubKeys(Hive root, const QString& key, const QString& prefix) const
{
    QStringList names;
    for (const QString& name : store_.subKeys(root, key)) {
        if (StartsWithNoCase(name, prefix))
            names << name;
    }
    if (root == Hive::LocalMachine) {
        try {
            for (const QString& name : XmlFile(*this, false).subKeys(key, prefix)) {
                if (!names.contains(name, Qt::CaseInsensitive))
                    names << name;
            }
        } catch (const Error&) {
        }
    }
    return names;
}

bool Registry::DeleteRegValue(Hive root, const QString& key, const QString& name) const
{
    try {
        return store_.deleteValue(root, key, name);
    } catch (const Error&) {
        return false;
    }
}

bool Registry::RegisterFileType(const QString& extension, const QString& programPath, const QString& defaultClass,
                                const QString& verb, const QString& extraArguments, bool overwrite,
                                qint16 iconIndex) const
{
    const QString ext = extension.startsWith(u'.') ? extension : u'.' + extension;
    QString className = GetRegString(Hive::ClassesRoot, ext, QString(), QString());
    if (className.isEmpty()) {
        className = defaultClass;
        SetRegString(Hive::ClassesRoot, ext, QString(), className);
    }
    if (iconIndex >= 0) {
        const QString icon = iconIndex >= 1 ? programPath + u',' + QString::number(iconIndex) : programPath;
        SetRegString(Hive::ClassesRoot, ext + QStringLiteral("\\DefaultIcon"), QString(), icon);
    }
    const QString commandKey = className + QStringLiteral("\\shell\\") + verb + QStringLiteral("\\command");
    if (!overwrite && GetRegString(Hive::ClassesRoot, commandKey, QString(), QString()).size() > 1)
        return false;
    QString command = u'"' + programPath + u'"';
    if (!extraArguments.isEmpty())
        command += u' ' + extraArguments;
    command += QStringLiteral(" \"%1\"");
    return SetRegString(Hive::ClassesRoot, commandKey, QString(), command);
}

bool Registry::IsFileTypeRegistered(const QString& extension) const
{
    const QString ext = extension.startsWith(u'.') ? extension : u'.' + extension;
    return !GetRegString(Hive::ClassesRoot, ext, QString(), QString()).isEmpty();
}

}  // namespace qm
