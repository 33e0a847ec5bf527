#pragma once
// A report over a fresh event, with the grid and the lists of their producers,
// which the tests ask for on their own, so that what the writer puts around them
// shows.

#include "platform/Error.h"
#include "program/files/EventModel.h"
#include "program/reports/HtmlReportOptions.h"
#include "program/reports/Positions.h"
#include "program/reports/Report.h"
#include "program/reports/ScoreGrid.h"
#include "tests/reports/ScoredEventFixture.h"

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

class ReportTest : public ScoredEventTest {
protected:
    ReportTest() { options.ResetTexts(QString(), QString()); }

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

    // The session's grid and lists as the producers give them to the report.
    QString GridText(int session, bool bracketAwards)
    {
        return GetGrid(queries, session, bracketAwards, false, nullptr, false);
    }
    QString ListsText(int session) { return positions.GetPositions(session, nullptr, 3, false, {}, false, false); }
    QString GridHtml(int session)
    {
        StringHtmlSink sink;
        GetGrid(queries, session, true, false, &sink, false);
        return sink.text;
    }
    QString ListsHtml(int session, const QString& prefix)
    {
        StringHtmlSink sink;
        positions.GetPositions(session, &sink, 3, true, prefix, false, false);
        return sink.text;
    }

    HtmlReportOptions options{registry, CompType{}};
    FakeReportSources sources;
    RankingLists lists{queries, positions};
};

}  // namespace qm
