// Holds a database file locked for the lock tests: opens it, takes the exclusive
// lock, prints "locked" and keeps the lock until its input closes or 20 seconds pass.
// With "write" after the path it takes a writer's lock instead (readers may go on) and
// writes one row it never commits. The file is opened through the shared folder's
// gateway, relative to the folder's descriptor, as every process of the tests opens a
// file of that folder: in a traced run (scripts/trace-files --shared) a file of the
// folder named by a path is the program's.
#include "wirelessdb/FolderVfs.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <poll.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    int result = 0;
    {
        const qm::wdb::GatewayName gateway(QString::fromLocal8Bit(argv[1]));
        QSqlDatabase db = qm::wdb::AddConnection(QStringLiteral("locker"), gateway.path(), QString(), false);
        if (!db.open())
            return 3;
        QSqlQuery q(db);
        const bool writer = argc > 2 && qstrcmp(argv[2], "write") == 0;
        if (!q.exec(writer ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN EXCLUSIVE")))
            return 4;
        if (writer && !q.exec(QStringLiteral("INSERT INTO Section (ID, Letter, Tables) VALUES (26, 'Z', 2)")))
            return 6;
        std::fputs("locked\n", stdout);
        std::fflush(stdout);
        pollfd input{STDIN_FILENO, POLLIN, 0};
        char buffer[64];
        for (int waited = 0; waited < 20000; waited += 100) {
            if (::poll(&input, 1, 100) > 0 && ::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
        if (!q.exec(QStringLiteral("ROLLBACK")))
            result = 5;
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    return result;
}
