#pragma once
// The Android scoring app as the shared folder sees it: it writes its device and board
// files under a ".tmp" name and renames them, and reads the XML files the program
// writes for it. Every name is reached relative to a descriptor of the folder, never by
// a path, so that in a traced run (scripts/trace-files --shared) a file of the folder
// named by a path is always the program's.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace qm {

class FakeTrickpostApp {
public:
    FakeTrickpostApp(QString folder, QString competitionID)
        : folder_(std::move(folder)), competitionID_(std::move(competitionID))
    {}

    QString path(const QString& name) const { return QDir(folder_).filePath(name); }

    // Writes name + ".tmp" and renames it to name (replacing one left there).
    void drop(const QString& name, const QByteArray& bytes) const
    {
        const Folder folder(folder_);
        const QByteArray temp = QFile::encodeName(name + QStringLiteral(".tmp"));
        const int fd =
            ::openat(folder.fd, temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return;
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::close(fd);
        ::renameat(folder.fd, temp.constData(), folder.fd, QFile::encodeName(name).constData());
    }
    // A device file: the competition ID, the version line, the table request and the
    // player lines, CR LF after each.
    void requestTable(const QString& device, const QString& tableRequest, const QStringList& players = {},
                      const QString& version = QStringLiteral("v2.5")) const
    {
        QStringList lines{competitionID_, version, tableRequest};
        lines += players;
        drop(QStringLiteral("tpDevice-") + device + QStringLiteral(".txt"),
             (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }
    // The same with its players' lines given as the app's bytes.
    void requestTable(const QString& device, const QString& tableRequest, const QByteArray& playerLines) const
    {
        drop(QStringLiteral("tpDevice-") + device + QStringLiteral(".txt"),
             (QStringList{competitionID_, QStringLiteral("v2.5"), tableRequest}.join(QStringLiteral("\r\n"))
              + QStringLiteral("\r\n"))
                     .toLatin1()
                 + playerLines);
    }
    // A board file with the fields of its second line.
    void sendResult(const QString& name, const QString& fields) const
    {
        drop(QStringLiteral("tpBoard-") + name + QStringLiteral(".txt"),
             (competitionID_ + QStringLiteral("\r\n") + fields + QStringLiteral("\r\n")).toLatin1());
    }
    // The bytes of a file the program wrote; empty when there is none.
    QByteArray read(const QString& name) const
    {
        const Folder folder(folder_);
        const int fd = ::openat(folder.fd, QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return QByteArray();
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return QByteArray();
        }
        return file.readAll();
    }
    bool exists(const QString& name) const
    {
        const Folder folder(folder_);
        struct stat st {};
        return ::fstatat(folder.fd, QFile::encodeName(name).constData(), &st, 0) == 0;
    }
    // The one line of a device's answer file, without its line end; "" when none.
    QString answer(const QString& device) const
    {
        return QString::fromLatin1(read(QStringLiteral("tpErr-") + device + QStringLiteral(".txt"))).trimmed();
    }
    void setCompetitionID(const QString& id) { competitionID_ = id; }

private:
    // The folder opened for one call (-1 when it cannot be).
    struct Folder {
        explicit Folder(const QString& path)
            : fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
        {}
        ~Folder()
        {
            if (fd >= 0)
                ::close(fd);
        }
        Folder(const Folder&) = delete;
        Folder& operator=(const Folder&) = delete;
        int fd;
    };

    QString folder_;
    QString competitionID_;
};

}  // namespace qm
