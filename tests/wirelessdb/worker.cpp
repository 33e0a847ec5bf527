// Runs one member of a Tabulink object on a database file, for the tests of two
// programs working on one file at once:
//   wirelessdb_worker PATH ResetNumberOfTables SECTION COUNT
//   wirelessdb_worker PATH CreateSection SECTION COUNT
//   wirelessdb_worker PATH SetResult COUNT   (COUNT results of section 1, one at a time)
//   wirelessdb_worker PATH HandRecords COUNT (reads the hand records COUNT times and
//                                             prints the board counts seen, "none" for
//                                             no records, "unread" for a read refused,
//                                             before "ok")
// Prints "ok", or "error", the error's number, source and description on one line each.
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/foundation/Trace.h"
#include "wirelessdb/Tabulink.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>
#include <set>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString path = args.at(1);
    const QString member = args.at(2);
    const auto number = [&args](int i) { return static_cast<qint16>(args.value(i).toInt()); };
    try {
        qm::SettingsStore settings;
        settings.setString(qm::Hive::CurrentUser, qm::Tabulink::kSettingsKey, qm::Tabulink::kFolderValue,
                           qm::PathFolder(path));
        settings.setString(qm::Hive::CurrentUser, qm::Tabulink::kSettingsKey, qm::Tabulink::kNameValue,
                           qm::PathFileName(path));
        qm::SystemClock clock;
        // The library traces a read it could not make: the reads below tell a refused read
        // from a table without rows by it.
        const QTemporaryDir traceFolder;
        const qm::Trace trace(traceFolder.path(), clock);
        qm::Tabulink object(qm::TabulinkEnvironment{settings, clock, &trace, QStringLiteral("WORKER")});
        const auto refusedReads = [&trace] {
            QFile file(trace.filePath());
            return file.open(QIODevice::ReadOnly) ? file.readAll().count("Hand records not read") : 0;
        };
        if (member == QLatin1String("ResetNumberOfTables"))
            object.ResetNumberOfTables(number(3), number(4));
        else if (member == QLatin1String("CreateSection"))
            object.CreateSection(number(3), number(4));
        else if (member == QLatin1String("SetResult")) {
            // The file stays open; each result is still its own transaction.
            qm::cDatabase::Hold hold(object.Database());
            for (qint16 i = 0; i < number(3); ++i) {
                const auto table = static_cast<qint16>(i % 30 + 1);
                object.SetResult(1, 1, table, static_cast<qint16>(i / 30 + 1), table, 40, table, QStringLiteral("N"),
                                 QStringLiteral("1NT"), QStringLiteral("="), QString());
            }
        } else if (member == QLatin1String("HandRecords")) {
            // A read the writer's lock refused past the busy timeout (a loaded machine lets
            // it) is "unread": not a view of the table.
            std::set<QString> seen;
            for (qint16 i = 0; i < number(3); ++i) {
                const qsizetype refusedBefore = refusedReads();
                const std::optional<qm::bmHandRecords> records = object.getHandRecords();
                if (records)
                    seen.insert(QString::number(records->numberOfBoards()));
                else
                    seen.insert(refusedReads() > refusedBefore ? QStringLiteral("unread") : QStringLiteral("none"));
            }
            std::puts(qPrintable(QStringList(seen.begin(), seen.end()).join(u' ')));
        } else
            return 2;
        std::fputs("ok\n", stdout);
        return 0;
    } catch (const qm::Error& e) {
        std::printf("error\n%d\n%s\n%s\n", e.number(), qPrintable(e.source()), qPrintable(e.description()));
        return 1;
    }
}
