#include "platform/DesktopFileTypes.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace qm {

namespace {

QString DesktopTypeXml(const QString& text)
{
    return text.toHtmlEscaped();
}

// A desktop entry's string value: backslashes and line ends escaped.
QString DesktopTypeEntryValue(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return out;
}

// The program as the first word of an Exec line: quoted, with the characters the
// entry rules reserve escaped.
QString DesktopTypeExecWord(const QString& program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void DesktopTypeWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(75, QStringLiteral("DesktopFileTypes"), QStringLiteral("Cannot write %1").arg(path));
}

}  // namespace

XdgDesktopFileTypes::XdgDesktopFileTypes(QString dataHome, QString configHome)
    : dataHome_(std::move(dataHome)), configHome_(std::move(configHome))
{}

QString XdgDesktopFileTypes::PackagePath(const QString& mimeType) const
{
    QString name = mimeType;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    return dataHome_ + QStringLiteral("/mime/packages/") + name + QStringLiteral(".xml");
}

QString XdgDesktopFileTypes::EntryPath(const QString& desktopFile) const
{
    return dataHome_ + QStringLiteral("/applications/") + desktopFile;
}

QByteArray XdgDesktopFileTypes::WithDefault(const QByteArray& mimeapps, const QString& mimeType,
                                            const QString& desktopFile)
{
    const QByteArray key = mimeType.toUtf8() + '=';
    QList<QByteArray> lines = mimeapps.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QByteArray> out;
    bool inDefaults = false;
    bool placed = desktopFile.isEmpty();
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            if (inDefaults && !placed) {
                out << key + desktopFile.toUtf8();
                placed = true;
            }
            inDefaults = trimmed == "[Default Applications]";
        } else if (inDefaults && trimmed.startsWith(key)) {
            continue;
        }
        out << line;
    }
    if (!placed) {
        if (!inDefaults)
            out << QByteArray("[Default Applications]");
        out << key + desktopFile.toUtf8();
    }
    // A defaults section left empty goes too.
    QList<QByteArray> kept;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const bool header = out[i].trimmed() == "[Default Applications]";
        const bool emptySection = i + 1 == out.size() || out[i + 1].trimmed().startsWith('[');
        if (!(header && emptySection))
            kept << out[i];
    }
    QByteArray text = kept.join('\n');
    return text.isEmpty() ? text : text + '\n';
}

void XdgDesktopFileTypes::RunTool(const QString& tool, const QStringList& arguments) const
{
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        return;
    QProcess process;
    process.start(path, arguments);
    process.waitForFinished(60000);
}

void XdgDesktopFileTypes::Define(const DesktopFileType& type)
{
    QString xml = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                      "  <mime-type type=\"%1\">\n"
                      "    <comment>%2</comment>\n")
                      .arg(DesktopTypeXml(type.mimeType), DesktopTypeXml(type.comment));
    for (const QString& glob : type.globs)
        xml += QStringLiteral("    <glob pattern=\"%1\"/>\n").arg(DesktopTypeXml(glob));
    xml += QStringLiteral("  </mime-type>\n</mime-info>\n");
    DesktopTypeWrite(PackagePath(type.mimeType), xml.toUtf8());
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %f\nMimeType=%3;\n"
                              "NoDisplay=true\n")
                              .arg(DesktopTypeEntryValue(type.name),
                                   DesktopTypeEntryValue(DesktopTypeExecWord(type.program)), type.mimeType);
    DesktopTypeWrite(EntryPath(type.desktopFile), entry.toUtf8());
    QFile mimeapps(MimeAppsPath());
    const QByteArray old = mimeapps.open(QIODevice::ReadOnly) ? mimeapps.readAll() : QByteArray();
    mimeapps.close();
    DesktopTypeWrite(MimeAppsPath(), WithDefault(old, type.mimeType, type.desktopFile));
    RunTool(QStringLiteral("update-mime-database"), {dataHome_ + QStringLiteral("/mime")});
    RunTool(QStringLiteral("update-desktop-database"), {dataHome_ + QStringLiteral("/applications")});
}

void XdgDesktopFileTypes::Remove(const QString& mimeType, const QString& desktopFile)
{
    QFile::remove(PackagePath(mimeType));
    QFile mimeapps(MimeAppsPath());
    if (mimeapps.open(QIODevice::ReadOnly)) {
        const QByteArray old = mimeapps.readAll();
        mimeapps.close();
        const QByteArray changed = WithDefault(old, mimeType, QString());
        if (changed != old)
            DesktopTypeWrite(MimeAppsPath(), changed);
    }
    if (!desktopFile.isEmpty()) {
        QFile entry(EntryPath(desktopFile));
        // Only an entry of ours for this type: one the installer wrote (NoDisplay) naming it.
        if (entry.open(QIODevice::ReadOnly)) {
            const QByteArray text = entry.readAll();
            entry.close();
            if (text.contains("NoDisplay=true") && text.contains("MimeType=" + mimeType.toUtf8() + ';'))
                QFile::remove(EntryPath(desktopFile));
        }
    }
    RunTool(QStringLiteral("update-mime-database"), {dataHome_ + QStringLiteral("/mime")});
    RunTool(QStringLiteral("update-desktop-database"), {dataHome_ + QStringLiteral("/applications")});
}

}  // namespace qm
