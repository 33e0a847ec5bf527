#pragma once
// A report over a fresh event of the program, with the grid and the lists stood in
// for by short marked texts, so that what the writer puts around them shows.

#include "platform/Error.h"
#include "program/competition/Competitor.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/reports/HtmlReportOptions.h"
#include "program/reports/Report.h"
#include "tests/support/FakeMainNeighbours.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QFile>

#include <optional>

namespace qm {

class FakeReportSources : public ReportSources {
public:
    std::optional<Error> copyFailure;
    QString pdf;
    QStringList copies;
    QStringList clipboard;
    QStringList information;

    QString GridText(int session, bool bracketAwards) override
    {
        return QStringLiteral("grid %1%2").arg(session).arg(bracketAwards ? "" : " plain");
    }
    void GridHtml(int session, ReportSink& sink) override
    {
        sink.Print(QStringLiteral("<grid %1>").arg(session), true);
    }
    QString PositionsText(int session) override { return QStringLiteral("lists %1").arg(session); }
    void PositionsHtml(int session, ReportSink& sink, bool links, const QString& prefix) override
    {
        sink.Print(QStringLiteral("<lists %1%2>").arg(session).arg(links ? " " + prefix : QString()), true);
    }
    bool SaveResultsCopy(const QString& path) override
    {
        if (copyFailure)
            throw *copyFailure;
        copies << path;
        return true;
    }
    QString DuplimatePdfFilePath() const override { return pdf; }
    void SetClipboard(const QString& text) override { clipboard << text; }
    void ShowInformation(const QString& title, const QString& text) override { information << title + ": " + text; }
};

class ReportTest : public ::testing::Test {
protected:
    ReportTest()
    {
        program.membership = std::make_unique<ClubMembers>();
        program.NewEvent();
        options.ResetTexts(QString(), QString());
    }
    ~ReportTest() override { t.prompter.verifyDone(); }

    EventModel& Event() { return program.Event(); }
    QString Path(const QString& name) const { return t.root() + "/" + name; }

    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QStringList Lines(const QString& path)
    {
        QStringList lines = QString::fromLatin1(Bytes(path)).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    TestContext t;
    ProgramContext program{*t.app};
    HtmlReportOptions options{program.registry, CompType{}};
    FakeReportSources sources;
};

}  // namespace qm
