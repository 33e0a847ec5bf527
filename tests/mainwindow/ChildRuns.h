#pragma once
// Children of a test program, each running one test of it: runs of the program that
// are killed, and another program holding the club database.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <cstdio>

namespace qm {

// The child's end: it waits to be killed, as a run is by a power cut.
inline void WaitToBeKilled()
{
    std::fflush(stdout);
    QDeadlineTimer killed(60000);
    while (!killed.hasExpired())
        QThread::msleep(50);
    FAIL() << "never killed";
}

// Gives a child its temporary folder inside the test's scratch folder: what a killed child
// leaves in it (the temporary folders it never removed) goes with the test's own.
inline void TemporaryFolderIn(QProcessEnvironment& environment, const QString& scratch)
{
    const QString folder = QDir(scratch).filePath(QStringLiteral("tmp"));
    QDir().mkpath(folder);
    environment.insert(QStringLiteral("TMPDIR"), folder);
}

// Starts a child of this test program running one test, its temporary folder inside the
// test's scratch folder, and waits for it to print the word.
inline void StartChild(QProcess& child, const char* filter, QProcessEnvironment environment, const QString& scratch,
                       const QByteArray& word)
{
    TemporaryFolderIn(environment, scratch);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(filter)});
    QByteArray output;
    while (!output.contains(word) && child.waitForReadyRead(60000))
        output += child.readAllStandardOutput();
    ASSERT_TRUE(output.contains(word)) << output.toStdString();
}

inline void KillChild(QProcess& child)
{
    child.kill();
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
}

// The club database the child ClubDatabaseHolderChild holds (test_crash_recovery.cpp).
inline const char* const kHeldClubDatabaseVariable = "QM_HELD_CLUB_DATABASE";

// Another process takes the club database's write lock, with a row written, and holds it
// until it is killed: no other connection can read the file meanwhile.
inline void HoldClubDatabase(QProcess& holder, const QString& file, const QString& scratch)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kHeldClubDatabaseVariable), file);
    StartChild(holder, "ClubDatabaseHolderChild.*", environment, scratch, "locked\n");
}

}  // namespace qm
