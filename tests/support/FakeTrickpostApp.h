#pragma once
// The Android scoring app as the shared folder sees it: it writes its device and board
// files under a ".tmp" name and renames them, and reads the XML files the program
// writes for it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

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
        QFile file(path(name + QStringLiteral(".tmp")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(bytes);
        file.close();
        QFile::remove(path(name));
        QFile::rename(path(name + QStringLiteral(".tmp")), path(name));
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
    // A board file with the fields of its second line.
    void sendResult(const QString& name, const QString& fields) const
    {
        drop(QStringLiteral("tpBoard-") + name + QStringLiteral(".txt"),
             (competitionID_ + QStringLiteral("\r\n") + fields + QStringLiteral("\r\n")).toLatin1());
    }
    // The bytes of a file the program wrote; empty when there is none.
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }
    // The one line of a device's answer file, without its line end; "" when none.
    QString answer(const QString& device) const
    {
        return QString::fromLatin1(read(QStringLiteral("tpErr-") + device + QStringLiteral(".txt"))).trimmed();
    }
    void setCompetitionID(const QString& id) { competitionID_ = id; }

private:
    QString folder_;
    QString competitionID_;
};

}  // namespace qm
