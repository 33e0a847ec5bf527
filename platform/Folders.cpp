#include "platform/Folders.h"
#include "platform/ReadOnlyFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace qm {

namespace {

constexpr int kCreateFlag = 0x8000;  // the shell's "create when missing" flag on a folder number
constexpr int kFolderNumberMask = 0xFF;

// Absolute and without a trailing separator; "" stays "".
QString Clean(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QDir(path).absolutePath());
}

QString Var(const QProcessEnvironment& env, const char* name)
{
    return env.value(QString::fromLatin1(name));
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are
// ignored, as the XDG rules ask), else the given folder under home.
QString XdgBase(const QProcessEnvironment& env, const char* name, const QString& home, const QString& fallback)
{
    const QString v = Var(env, name);
    if (!v.isEmpty() && QDir::isAbsolutePath(v))
        return Clean(v);
    return Clean(home + QLatin1Char('/') + fallback);
}

// The user's documents folder by the same rules Qt's standard paths follow on Linux,
// but read from the given environment: XDG_DOCUMENTS_DIR in the config home's
// user-dirs.dirs ("$HOME/..." or absolute), else ~/Documents.
QString DocumentsFolder(const QString& home, const QString& configHome)
{
    ReadOnlyFile dirs;
    if (dirs.open(configHome + QStringLiteral("/user-dirs.dirs"), true) && dirs.size() < 64 * 1024) {
        static const QRegularExpression line(QStringLiteral("^\\s*XDG_DOCUMENTS_DIR\\s*=\\s*\"?([^\"]*)\"?\\s*$"));
        const QStringList lines = QString::fromUtf8(dirs.read(64 * 1024)).split(QLatin1Char('\n'));
        for (const QString& text : lines) {
            const auto m = line.match(text);
            if (!m.hasMatch())
                continue;
            QString value = m.captured(1);
            // A control character is no part of a folder anyone set: the line is not taken.
            if (std::any_of(value.cbegin(), value.cend(),
                            [](QChar c) { return c.unicode() < 0x20 || c == QChar(0x7F); }))
                continue;
            if (value.startsWith(QLatin1String("$HOME")))
                value = home + value.mid(5);
            if (QDir::isAbsolutePath(value))
                return Clean(value);
        }
    }
    return Clean(home + QStringLiteral("/Documents"));
}

// A machine-wide folder that any user may write to could be filled by anyone with
// settings the whole club then uses, so such a folder is not taken.
bool WritableByOthers(const QString& folder)
{
    const QFileInfo info(folder);
    return info.exists() && info.permission(QFileDevice::WriteOther);
}

QString InstallPrefix()
{
    if (QCoreApplication::instance())
        return Clean(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    return QStringLiteral("/usr/local");
}

void FillDerived(FolderMap& map)
{
    map.set(Folder::BridgeDocuments, map.path(Folder::Documents) + QStringLiteral("/Bridge"));
    map.set(Folder::MachineConfig, map.path(Folder::CommonAppData) + QStringLiteral("/registry"));
    map.set(Folder::Components, map.path(Folder::ProgramFiles) + QStringLiteral("/lib/quillmark"));
}

}  // namespace

FolderMap FolderMap::FromEnvironment()
{
    return FromEnvironment(QProcessEnvironment::systemEnvironment());
}

FolderMap FolderMap::FromEnvironment(const QProcessEnvironment& env)
{
    const QString root = Var(env, "QUILLMARK_HOME");
    if (!root.isEmpty())
        return UnderRoot(root);

    QString home = Var(env, "HOME");
    if (home.isEmpty())
        home = QDir::homePath();
    home = Clean(home);

    const QString configHome = XdgBase(env, "XDG_CONFIG_HOME", home, QStringLiteral(".config"));
    const QString dataHome = XdgBase(env, "XDG_DATA_HOME", home, QStringLiteral(".local/share"));
    const QString stateHome = XdgBase(env, "XDG_STATE_HOME", home, QStringLiteral(".local/state"));

    FolderMap map;
    map.set(Folder::Documents, DocumentsFolder(home, configHome));

    const QString shared = Var(env, "QUILLMARK_SHARED");
    map.set(Folder::CommonDocuments, shared.isEmpty() ? map.path(Folder::Documents) : Clean(shared));

    const QString machine = Clean(Var(env, "QUILLMARK_MACHINE"));
    map.set(Folder::CommonAppData, !machine.isEmpty() && !WritableByOthers(machine)
                                       ? machine
                                       : dataHome + QStringLiteral("/quillmark/machine"));

    const QString prefix = Var(env, "QUILLMARK_PREFIX");
    map.set(Folder::ProgramFiles, prefix.isEmpty() ? InstallPrefix() : Clean(prefix));

    map.set(Folder::Diagnostics, stateHome + QStringLiteral("/quillmark/diagnostics"));
    map.set(Folder::Recovery, stateHome + QStringLiteral("/quillmark/recovery"));
    map.set(Folder::UserConfig, configHome + QStringLiteral("/quillmark"));
    map.set(Folder::XdgDataHome, dataHome);
    map.set(Folder::XdgConfigHome, configHome);
    FillDerived(map);
    return map;
}

FolderMap FolderMap::UnderRoot(const QString& root)
{
    const QString r = Clean(root);
    FolderMap map;
    map.set(Folder::Documents, r + QStringLiteral("/documents"));
    map.set(Folder::CommonDocuments, r + QStringLiteral("/shared"));
    map.set(Folder::CommonAppData, r + QStringLiteral("/machine"));
    map.set(Folder::ProgramFiles, r + QStringLiteral("/prefix"));
    map.set(Folder::Diagnostics, r + QStringLiteral("/state/diagnostics"));
    map.set(Folder::Recovery, r + QStringLiteral("/state/recovery"));
    map.set(Folder::UserConfig, r + QStringLiteral("/config"));
    map.set(Folder::XdgDataHome, r + QStringLiteral("/xdg/data"));
    map.set(Folder::XdgConfigHome, r + QStringLiteral("/xdg/config"));
    FillDerived(map);
    return map;
}

QString FolderMap::path(Folder folder) const
{
    const auto i = static_cast<std::size_t>(folder);
    return i < std::size(paths_) ? paths_[i] : QString();
}

QString FolderMap::specialFolder(int csidl, bool create) const
{
    if (csidl & kCreateFlag)
        create = true;
    Folder folder;
    switch (csidl & kFolderNumberMask) {
    case 5:
        folder = Folder::Documents;
        break;
    case 35:
        folder = Folder::CommonAppData;
        break;
    case 38:
        folder = Folder::ProgramFiles;
        break;
    case 46:
        folder = Folder::CommonDocuments;
        break;
    default:
        return QString();
    }
    QString p = path(folder);
    // Like the shell, a folder that cannot be created is still named; the caller's
    // own file operation then reports what went wrong.
    if (create && !p.isEmpty())
        QDir().mkpath(p);
    return p;
}

bool FolderMap::EnsureDataFolder(const QString& folder) const
{
    const QString wanted = Clean(folder);
    if (wanted.isEmpty())
        return false;
    if (QFileInfo(wanted).isDir())
        return true;
    for (const Folder documents : {Folder::Documents, Folder::CommonDocuments}) {
        if (path(documents).isEmpty())
            continue;
        const QString root = path(documents) + QStringLiteral("/Bridge");
        if (wanted == root || wanted.startsWith(root + QLatin1Char('/')))
            return QDir().mkpath(wanted) && QFileInfo(wanted).isDir();
    }
    return false;
}

void FolderMap::set(Folder folder, const QString& path)
{
    const auto i = static_cast<std::size_t>(folder);
    if (i < std::size(paths_))
        paths_[i] = path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString UninstallFolderOf(const QString& prefix)
{
    return prefix + QStringLiteral("/share/uninstall");
}

}  // namespace qm
