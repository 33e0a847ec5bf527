// A terminal server program as the scoring program starts it:
//   wireless_standin /f:[<db>] /s /r [/h:[1,2]]      the Bridgemate Pro control program
//   wireless_standin /f:["<db>"] /s /r               the Bridgepad server
//   wireless_standin Seatmock ...                    the simulated-terminal program
// It writes its record (process id and window caption) where the scoring program looks
// for running servers, appends to the log QUILLMARK_WIRELESS_LOG names ("argv ...",
// "settings ...", "committed n", "refuse-close n", "closed"), then plays the script
// QUILLMARK_WIRELESS_SCRIPT names, one step a line, each step committed on its own:
//   result <section> <session> <round> <table> <board> <ns> <ew> <seat> <contract> <result> <lead>
//   play <section> <session> <round> <table> <seat> <contract> <result> <lead>
//                          every board of the round at the table, by the pairs its
//                          RoundData row seats there, as a terminal shows and sends them
//   member <section> <table> <seat> <number>
//   wait <ms>
//   until <path>           waits (at most a minute) until the file exists
//   refuse-close <n>       the next n SIGTERMs are refused ("armed refuse-close n")
// and runs until SIGTERM, which ends it with 0 and its record removed.
#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "program/wireless/WirelessServerHost.h"
#include "tools/wireless_standin/SeatmockRole.h"
#include "wirelessdb/Tabulink.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {

const char kStandinUsage[] =
    "Usage: wireless_standin /f:[<database>] /s /r [/h:[1,2]]   as the Bridgemate Pro control program\n"
    "       wireless_standin /f:[\"<database>\"] /s /r            as the Bridgepad server\n"
    "       wireless_standin Seatmock ...                         as the simulated-terminal program\n"
    "\n"
    "The scoring program starts it when a wireless session starts or reconnects, if its\n"
    "path is given under Scoring > Wireless scoring > Set Up. It runs until it is asked\n"
    "to stop (SIGTERM).\n"
    "\n"
    "Environment (it must be set before the scoring program starts):\n"
    "  QUILLMARK_WIRELESS_SCRIPT  a text file of steps, one a line, each committed to the\n"
    "                             database on its own, as the tables would send them:\n"
    "    result <section> <session> <round> <table> <board> <ns> <ew> <seat> <contract> <result> <lead>\n"
    "        a board played: seat N, E, S or W declares; contract as 3NT, 4SX, 2HXX, P (passed\n"
    "        out), N (not played), AA+/A- or A30%/70% (an award to NS/EW), E (erase the table's\n"
    "        result); any other contract is written as given; result as =, +1, -2 (\"-\" for\n"
    "        none); lead as H7 (may be left off)\n"
    "    play <section> <session> <round> <table> <seat> <contract> <result> <lead>\n"
    "        the same result on every board of the round at the table, by the pairs the\n"
    "        database's movement seats there, as a terminal shows them and sends them back\n"
    "    member <section> <table> <seat> <number>   a membership number keyed in at a seat\n"
    "    wait <ms>                                  a pause\n"
    "    until <path>                               waits (at most a minute) for the file\n"
    "    refuse-close <n>                           the next n requests to stop are refused\n"
    "  QUILLMARK_WIRELESS_LOG     a file it appends to: how it was started, the terminal\n"
    "                             options it read, \"committed n\" per step, \"failed <step>\",\n"
    "                             \"closed\"\n"
    "\n"
    "Example script (round 1 of a 3-table Mitchell, whose database numbers the EW pairs\n"
    "4 to 6; pairs as the session's movement seats them):\n"
    "  result 1 1 1 1 1 1 4 N 3NT = H7\n"
    "  result 1 1 1 1 2 1 4 E 4S -1 C2\n"
    "  wait 2000\n"
    "  result 1 1 1 2 3 2 5 S 2H +1\n"
    "  member 1 1 N 1234\n";

std::atomic<int> standinTerms{0};

void StandinOnTerm(int)
{
    standinTerms.fetch_add(1);
}

void StandinLog(const QString& line)
{
    const QString path = qEnvironmentVariable("QUILLMARK_WIRELESS_LOG");
    if (path.isEmpty())
        return;
    QFile f(path);
    if (f.open(QIODevice::Append))
        f.write((line + QLatin1Char('\n')).toUtf8());
}

QString StandinSettingsLine(qm::Tabulink& bm)
{
    const QStringList columns{"ShowResults",        "RepeatResults",      "LeadCard",      "BM2ValidateLeadCard",
                              "ShowPercentage",     "MemberNumbers",      "ScorePoints",   "BM2ConfirmNP",
                              "BM2RemainingBoards", "BM2NextSeatings",    "BM2ScoreRecap", "BM2ScoreCorrection",
                              "BM2AutoBoardNumber", "BM2ShowPlayerNames", "BM2Ranking",    "BM2ResultsOverview",
                              "BM2PINcode"};
    qm::cDatabase::Hold hold(bm.Database());
    qm::Recordset rs = bm.Database().OpenRecordset(QStringLiteral("SELECT * FROM Settings"), {});
    QStringList parts;
    if (!rs.AtEnd())
        for (const QString& column : columns)
            parts << column + QLatin1Char('=') + rs.ValueAt(rs.IndexOf(column)).toString();
    return QStringLiteral("settings ") + parts.join(QLatin1Char(' '));
}

// The same result on every board of a round at a table, by the seats of its RoundData
// row; a database without that row fails the step.
void StandinPlay(qm::Tabulink& bm, qint16 section, qint16 session, qint16 round, qint16 table,
                 const QStringList& result)
{
    const qint16 running = bm.BMRoundNumber(section, session, round);
    qint16 ns = 0;
    qint16 ew = 0;
    QList<qint16> boards;
    {
        qm::cDatabase::Hold hold(bm.Database());
        qm::Recordset rs = bm.Database().OpenRecordset(
            QStringLiteral("SELECT NSPair, EWPair, LowBoard, HighBoard, CustomBoards FROM RoundData "
                           "WHERE Section = ? AND \"Table\" = ? AND Round = ?"),
            {section, table, running});
        if (rs.AtEnd())
            throw std::runtime_error("no such round at the table");
        ns = static_cast<qint16>(rs.ValueAt(0).toInt());
        ew = static_cast<qint16>(rs.ValueAt(1).toInt());
        const QString custom = rs.ValueAt(4).toString();
        if (!custom.isEmpty())
            for (const QString& board : custom.split(QLatin1Char(',')))
                boards << static_cast<qint16>(board.toInt());
        else
            for (int board = rs.ValueAt(2).toInt(); board >= 1 && board <= rs.ValueAt(3).toInt(); ++board)
                boards << static_cast<qint16>(board);
    }
    const auto word = [&result](int i) { return result.value(i) == QLatin1String("-") ? QString() : result.value(i); };
    for (const qint16 board : boards)
        bm.SetResultEx(section, session, round, table, board, ns, ew, 0, result.value(0), word(1), word(2),
                       result.value(3));
}

// One step of the script; false for a line it does not know.
bool StandinStep(qm::Tabulink& bm, const QStringList& w, int& refusals)
{
    auto n = [&w](int i) { return static_cast<qint16>(w.value(i).toInt()); };
    const QString verb = w.value(0);
    if (verb == QLatin1String("play") && w.size() >= 8) {
        StandinPlay(bm, n(1), n(2), n(3), n(4), w.mid(5));
        return true;
    }
    if (verb == QLatin1String("result") && w.size() >= 11) {
        bm.SetResultEx(n(1), n(2), n(3), n(4), n(5), n(6), n(7), 0, w.value(8),
                       w.value(9) == QLatin1String("-") ? QString() : w.value(9),
                       w.value(10) == QLatin1String("-") ? QString() : w.value(10), w.value(11));
        return true;
    }
    if (verb == QLatin1String("member") && w.size() >= 5) {
        bm.SetMemberNumber(n(1), n(2), w.value(3), w.value(4).toInt());
        return true;
    }
    if (verb == QLatin1String("wait")) {
        QThread::msleep(static_cast<unsigned long>(std::max(0, w.value(1).toInt())));
        return true;
    }
    if (verb == QLatin1String("until")) {
        for (int tries = 0; tries < 3000 && !QFile::exists(w.value(1)); ++tries)
            QThread::msleep(20);
        return true;
    }
    if (verb == QLatin1String("refuse-close")) {
        refusals = w.value(1).toInt();
        StandinLog(QStringLiteral("armed refuse-close %1").arg(refusals));
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kStandinUsage, stdout);
        return 0;
    }
    if (args.contains(QStringLiteral("Seatmock"), Qt::CaseInsensitive))
        return RunSeatmockRole(args);
    StandinLog(QStringLiteral("argv ") + args.join(QLatin1Char(' ')));
    QString db;
    bool bridgepad = false;
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("/f:[")) && a.endsWith(QLatin1Char(']'))) {
            db = a.mid(4, a.size() - 5);
            bridgepad = db.startsWith(QLatin1Char('"'));
            if (bridgepad)
                db = db.mid(1, db.size() - 2);
        }
    if (db.isEmpty())
        return 2;
    std::signal(SIGTERM, StandinOnTerm);
    const qm::WirelessServerKind kind =
        bridgepad ? qm::WirelessServerKind::kBridgepad : qm::WirelessServerKind::kBridgematePro;
    const QString record = qm::RuntimeServerHost::RecordPath(kind);
    const QString caption = bridgepad ? db + QStringLiteral(" (BridgePad UI)")
                                      : QStringLiteral("Bridgemate\u00AE Control Software - ") + db;
    try {
        qm::RuntimeServerHost::WriteRecord(kind, static_cast<qint64>(::getpid()), caption);
    } catch (const std::exception&) {
        return 1;
    }
    qm::SettingsStore settings;
    qm::SystemClock clock;
    qm::Tabulink bm(qm::TabulinkEnvironment{settings, clock});
    bm.SetDatabaseFullPath(db);
    StandinLog(StandinSettingsLine(bm));
    QStringList script;
    if (const QString path = qEnvironmentVariable("QUILLMARK_WIRELESS_SCRIPT"); !path.isEmpty()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            script = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    int refusals = 0;
    int committed = 0;
    int termsSeen = 0;
    qsizetype next = 0;
    for (;;) {
        const int terms = standinTerms.load();
        for (; termsSeen < terms; ++termsSeen) {
            if (refusals > 0) {
                --refusals;
                StandinLog(QStringLiteral("refuse-close %1").arg(refusals));
                continue;
            }
            // The log line comes first: whoever sees the record gone (the server
            // closed) then also finds "closed" in the log.
            StandinLog(QStringLiteral("closed"));
            QFile::remove(record);
            return 0;
        }
        if (next < script.size()) {
            const QStringList words = script.at(next++).simplified().split(QLatin1Char(' '));
            try {
                if (StandinStep(bm, words, refusals) && words.value(0) != QLatin1String("wait")
                    && words.value(0) != QLatin1String("until") && words.value(0) != QLatin1String("refuse-close"))
                    StandinLog(QStringLiteral("committed %1").arg(++committed));
            } catch (const std::exception&) {
                StandinLog(QStringLiteral("failed ") + words.join(QLatin1Char(' ')));
            }
        } else {
            QThread::msleep(20);
        }
    }
}
