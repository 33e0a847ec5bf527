#pragma once
// Runs the test program again, on an offscreen screen of the test's choosing (its
// size, pixel ratio or dots an inch), for the cases a filter names: a second process,
// as a screen is chosen when the application starts. The variable named is set in the
// second process, so that the case that starts it can tell it is there and skip.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

#include <utility>

namespace qm {

// screens: the "screens" array of the offscreen platform's configuration, in JSON;
// environment: more variables for the second process.
inline void RerunOnScreen(const QByteArray& screens, const QString& filter, const QString& marker,
                          const QString& markerValue, int cases,
                          const QList<std::pair<QString, QString>>& environment = {})
{
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"screens\": " + screens + "}");
    file.close();

    QProcess run;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(marker, markerValue);
    for (const auto& [name, value] : environment)
        variables.insert(name, value);
    run.setProcessEnvironment(variables);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("-platform"), QStringLiteral("offscreen:configfile=") + config,
               QStringLiteral("--gtest_filter=") + filter});
    ASSERT_TRUE(run.waitForFinished(-1));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] %1 test").arg(cases))) << output.toStdString();
}

}  // namespace qm
