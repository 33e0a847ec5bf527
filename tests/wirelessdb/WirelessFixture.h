#pragma once
// What the wireless database tests share: a folder of their own for the database files
// (the shared folder) with the trace beside it, settings in memory, a fixed clock, and a
// look at a file through a connection of the test's own that is closed after every call.

#include "platform/Settings.h"
#include "program/foundation/Trace.h"
#include "tests/support/PlantedNames.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Scripted.h"
#include "wirelessdb/Tabulink.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QList>
#include <QVariant>
#include <QVariantMap>

#include <initializer_list>
#include <memory>
#include <utility>

namespace qm {

// The rows of a query on the file (which must exist), every value as read.
QList<QVariantList> Rows(const QString& path, const QString& sql, const QVariantList& values = {});
// The first value of the first row; null without one.
QVariant Scalar(const QString& path, const QString& sql, const QVariantList& values = {});
// Adds a row of the columns and values given, every value bound.
void Insert(const QString& path, const QString& table, const QVariantMap& columns);
// Runs statements on the file; fails the test when one fails.
void Exec(const QString& path, const QStringList& statements);
// The column names of a table (or view).
QStringList Columns(const QString& path, const QString& table);
// The schema as text, to show that nothing changed.
QString Schema(const QString& path);
// The lines of a trace file, without their ends.
QStringList TraceFileLines(const QString& path);
// True when one of the lines ends with the text (a traced line starts with its time).
bool AnyLineEndsWith(const QStringList& lines, const QString& text);

class WirelessTest : public testing::Test {
protected:
    WirelessTest();
    ~WirelessTest() override;

    QString at(const QString& name) const { return dir.filePath(name); }
    QString eventPath() const { return at(QStringLiteral("Event.bws")); }
    TabulinkEnvironment environment();
    // A Tabulink whose remembered location is path (its structure check runs on it).
    std::unique_ptr<Tabulink> objectOn(const QString& path);
    // A new, empty database at path, made by PrimeDatabase; the object stays on it.
    std::unique_ptr<Tabulink> primed(const QString& path);
    // The trace file's lines so far.
    QStringList traceLines() const;
    // True when a line of the trace ends with the text.
    bool traced(const QString& text) const { return AnyLineEndsWith(traceLines(), text); }
    // ZelSession rows of section 1: (session, rounds).
    void sessionRows(std::initializer_list<std::pair<int, int>> sessions);

    // The test's scratch home, removed through descriptors: the shared folder "bws" and,
    // beside it, the trace, so that what a traced run (scripts/trace-files --shared) finds
    // named by a path in the folder is the program's, never the test's own trace.
    ScratchFolder home;
    QDir dir{home.filePath(QStringLiteral("bws"))};
    FakeClock clock;
    SettingsStore settings;
    Trace trace;
    QString computerName = QStringLiteral("SCORING-PC");
    int busyTimeoutMs = 500;
};

}  // namespace qm
