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

#include <limits>

namespace qm {

namespace {

const QString kSource = QStringLiteral("Registry");

// Settings.xml names programs that get launched: never writable by everyone.
constexpr QFileDevice::Permissions kFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                      QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                      QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kFolderPermissions = kFilePermissions | QFileDevice::ExeOwner |
                                                        QFileDevice::ExeUser | QFileDevice::ExeGroup |
                                                        QFileDevice::ExeOther;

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

// The value text as a 32-bit integer; nullopt when it is not a number.
std::optional<qint32> ToLong(const QString& text)
{
    bool ok = false;
    const double v = ParseNumberC(text, &ok);
    if (!ok)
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

}  // namespace

// Settings.xml for the span of one operation: located (created when missing) and
// loaded at construction, saved by save() when a value was written.
class Registry::XmlFile {
public:
    explicit XmlFile(const Registry& registry) : path_(registry.settingsXmlPath())
    {
        if (path_.isEmpty())
            throw Error::User(kSource, QStringLiteral("There is no common application data folder"));
        const QString folder = FolderOf(path_);
        if (!FolderExists(folder) && QDir().mkpath(folder))
            QFile::setPermissions(folder, kFolderPermissions);
        if (!FileExists(path_)) {
            try {
                WriteSettingsFile(path_, QByteArray(kSkeleton));
            } catch (const Error&) {
            }
        }
        QByteArray bytes;
        try {
            bytes = ReadWholeFile(path_, 16 * 1024 * 1024);
        } catch (const Error&) {
            return;  // unreadable: the document stays empty and serves nothing
        }
        QString why;
        int line = 0;
        if (doc_.setContent(bytes, &why, &line))
            return;
        setAside(registry, QStringLiteral("%1 (line %2)").arg(why).arg(line));
    }

    // The key's element, every missing element below "hkey_local_machine" created.
    QDomElement findKey(const QString& key)
    {
        QDomElement node = doc_.documentElement();
        if (node.isNull()) {
            node = doc_.createElement(QStringLiteral("settings"));
            doc_.appendChild(node);
        }
        node = node.firstChildElement(QStringLiteral("hkey_local_machine"));
        if (node.isNull())
            throw Error::User(kSource, QStringLiteral("The settings file %1 has no machine settings").arg(path_));
        const QStringList levels = key.toLower().replace(u'/', u'\\').replace(u' ', u'_').split(u'\\');
        for (const QString& level : levels)
            node = childOrNew(node, level, key);
        return node;
    }

    QString getString(const QString& key, const QString& name)
    {
        const QDomElement value = findKey(key).firstChildElement(ValueElementName(name));
        if (value.isNull())
            throw Error::User(kSource, QStringLiteral("No setting %1 in %2").arg(name, key));
        return XmlUnescape(value.text());
    }

    void setString(const QString& key, const QString& name, const QString& text)
    {
        QDomElement value = childOrNew(findKey(key), ValueElementName(name), name);
        while (!value.firstChild().isNull())
            value.removeChild(value.firstChild());
        value.appendChild(doc_.createTextNode(XmlEscape(text)));
        changed_ = true;
    }

    // Child elements of the key that are keys themselves (hold elements of their own).
    QStringList subKeys(const QString& key, const QString& prefix)
    {
        QStringList names;
        for (QDomElement e = findKey(key).firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            if (!e.firstChildElement().isNull() && StartsWithNoCase(e.tagName(), prefix))
                names << e.tagName();
        }
        return names;
    }

    void save()
    {
        if (changed_)
            WriteSettingsFile(path_, doc_.toByteArray(2));
        changed_ = false;
    }

private:
    // The child element of that name, created and appended when missing; a name that
    // cannot be an element raises (what names it in the error).
    QDomElement childOrNew(QDomElement parent, const QString& name, const QString& what)
    {
        QDomElement child = parent.firstChildElement(name);
        if (child.isNull()) {
            if (!IsElementName(name))
                throw Error::User(kSource, QStringLiteral("Invalid settings name %1").arg(what));
            child = doc_.createElement(name);
            parent.appendChild(child);
        }
        return child;
    }

    // A file that cannot be parsed is kept under another name and a new one started,
    // so machine-wide settings are never silently lost.
    void setAside(const Registry& registry, const QString& why)
    {
        QString aside = path_ + QStringLiteral(".damaged");
        for (int i = 2; QFileInfo::exists(aside); ++i)
            aside = path_ + QStringLiteral(".damaged-%1").arg(i);
        if (!QFile::rename(path_, aside)) {
            if (registry.trace_)
                registry.trace_->TraceLine(QStringLiteral("Settings file %1 cannot be read: %2").arg(path_, why));
            throw Error::User(kSource, QStringLiteral("The settings file %1 cannot be read").arg(path_));
        }
        if (registry.trace_)
            registry.trace_->TraceLine(QStringLiteral("Settings file %1 cannot be read: %2; renamed to %3")
                                           .arg(path_, why, aside));
        WriteSettingsFile(path_, QByteArray(kSkeleton));
        doc_.setContent(QByteArray(kSkeleton));
    }

    QString path_;
    QDomDocument doc_;
    bool changed_ = false;
};

Registry::Registry(const FolderMap& folders, SettingsStore& store, const Trace* trace)
    : folders_(folders), store_(store), trace_(trace)
{
}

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
        return XmlFile(*this).getString(key, name);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void Registry::copyIntoMachineFile(const QString& key, const QString& name, const QString& text) const
{
    try {
        XmlFile file(*this);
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
            XmlFile file(*this);
            file.setString(key, name, fileText);
            file.save();
            stored = true;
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
            for (const QString& name : XmlFile(*this).subKeys(key, prefix)) {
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
