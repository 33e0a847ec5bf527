#pragma once
// A script run in a folder of the case's own: the package built from records, the
// session opened on it with the prefix "prefix", the interpreter run with a channel
// that records the window's lines and answers questions.

#include "installer/DrtCommands.h"
#include "installer/ScriptInterpreter.h"
#include "installer/SetupSession.h"
#include "platform/Settings.h"
#include "tests/installer/InstallerTestSupport.h"

#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qm {

class RecordingChannel : public WorkerChannel {
public:
    QStringList lines;
    QStringList asked;
    MsgAnswer answer = MsgAnswer::OK;
    std::atomic<bool> copying{false};            // a file is being written
    std::function<void(const QString&)> onLine;  // called with each line as it is shown

    void ShowLine(const QString& text) override
    {
        if (onLine)
            onLine(text);
        lines << text;
        if (text.startsWith(QLatin1String("Recreating file")))
            copying = true;
    }
    MsgAnswer Ask(const Message& message) override
    {
        asked << message.text;
        return answer;
    }
};

class OnePrefix : public PrefixCandidates {
public:
    explicit OnePrefix(const QString& prefix) : prefix_(prefix) {}
    QStringList Candidates() const override { return {prefix_}; }
    bool Suitable(const QString&) const override { return true; }

private:
    QString prefix_;
};

// Lines as one text, for readable failures.
inline std::string JoinedLines(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

// An install of bin/quillmark under the prefix with an uninstall entry whose removal
// program is share/uninstall/remove (the world's title names the entry).
inline PackageBuilder ProgramWithUninstallEntry(const QByteArray& removal = "#!/bin/sh\n")
{
    PackageBuilder install;
    install.addText(drt::DRT_TEMP, "C:\\");
    install.addFile(drt::DRT_FILE, "bin\\quillmark", "program");
    install.addFile(drt::DRT_FILE, "share\\uninstall\\remove", removal);
    install.add(PackageRecord{drt::DRT_PLANT_UI, "", 0, QByteArray("share/uninstall/remove\0\0\0", 25), {}, {}});
    return install;
}

struct ScriptWorld {
    QTemporaryDir root;
    FolderMap map = FolderMap::UnderRoot(root.path());
    QString prefix;
    InstallFolders folders{map, prefix, root.filePath(QStringLiteral("home"))};
    OnePrefix candidates{prefix};
    KnownEscapeSources sources;
    SettingsStore settings;
    SettingsStore* store = &settings;  // the store the script changes
    RecordingChannel channel;
    std::unique_ptr<PackageFile> package;
    std::unique_ptr<SetupSession> session;
    bool verbose = false;

    // The prefix given, else "prefix" in the case's folder; the folders given, else those
    // under the case's folder.
    explicit ScriptWorld(const QString& prefixFolder = QString(), const std::optional<FolderMap>& givenMap = {})
        : map(givenMap ? *givenMap : FolderMap::UnderRoot(root.path())),
          prefix(prefixFolder.isEmpty() ? root.filePath(QStringLiteral("prefix")) : prefixFolder)
    {}

    // The title record is put first, DRT_END last.
    QByteArray title = "Quillmark";

    bool open(PackageBuilder script, QStringList arguments = {}, std::uint32_t flags = 0)
    {
        PackageBuilder builder;
        builder.addTitle(title, flags);
        for (const PackageRecord& record : script.records())
            builder.add(record);
        builder.addEnd();
        package = std::make_unique<PackageFile>(builder.appendix());
        arguments << QStringLiteral("--package") << package->path;
        session = std::make_unique<SetupSession>(SetupCommandLine::Parse(arguments), candidates, sources,
                                                 QStringLiteral("/media/quillmark-setup"));
        if (session->Open() != SetupSession::Opening::Ready)
            return false;
        folders.setPrefix(session->prefix());
        session->options().verbose = verbose;
        channel.lines.clear();
        return true;
    }
    bool run(PackageBuilder script, QStringList arguments = {}, std::uint32_t flags = 0)
    {
        if (!open(std::move(script), std::move(arguments), flags))
            return false;
        interpret();
        return true;
    }
    void interpret()
    {
        ScriptInterpreter interpreter(ScriptMachine{folders, sources, store, LinkPlaces{}});
        interpreter.RunScript(*session, channel);
    }
    RunState state() const { return session->reader().runState(); }
    QString apps(const QString& name = QString()) const
    {
        return prefix + QStringLiteral("/Apps") + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    }
    // A text file's lines (CR LF ends them).
    static QStringList Lines(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no file>")};
        QString text = QString::fromUtf8(file.readAll());
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }
    QStringList inventory() const { return Lines(apps(QStringLiteral("Installation Inventory.txt"))); }
};

}  // namespace qm
