#pragma once
// Stand-ins for the desktop's database tools (update-mime-database,
// update-desktop-database): shell scripts in a folder put first on PATH while the
// object lives, each with the body a test gives it ("$1" is the folder the tool is
// given). PATH is as it was again when the object goes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

namespace qm {

class DesktopToolStandIns {
public:
    explicit DesktopToolStandIns(const QString& bin) : bin_(bin), path_(qgetenv("PATH"))
    {
        QDir().mkpath(bin_);
        qputenv("PATH", QFile::encodeName(bin_) + ':' + path_);
    }
    ~DesktopToolStandIns() { qputenv("PATH", path_); }
    DesktopToolStandIns(const DesktopToolStandIns&) = delete;
    DesktopToolStandIns& operator=(const DesktopToolStandIns&) = delete;

    // The tool's script: "#!/bin/sh", "set -e", then body.
    bool Set(const char* tool, const QString& body) const
    {
        QFile file(bin_ + QLatin1Char('/') + QLatin1String(tool));
        const QByteArray script = "#!/bin/sh\nset -e\n" + body.toUtf8();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(script) != script.size())
            return false;
        file.close();
        return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    QString bin_;
    QByteArray path_;
};

}  // namespace qm
