// What people read covers one span. Swiss pairs of six tables over three sessions,
// each session played from its own deal: the score cards a result page links cover the
// page's span, the standings after the session shown, as the cards of the event of
// those sessions alone do; the printed ranking says its span; and the documents of the
// whole event (the returns, a Swiss event's grid of every session, the personal cards)
// are the same whether or not a later session holding results was scored before they
// were asked for.

#include "TwinFixture.h"
#include "TwoSectionEvening.h"

#include "program/foundation/SettingsWrappers.h"
#include "program/foundation/TypeOptionBits.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace qm {
namespace {

class ReportSpans : public TwinFixture {
protected:
    // Sessions 1 to `sessions` of the Swiss event, each drawn alike and dealt its own
    // results; each scored as it was played unless the last is left unscored. Then
    // `shown` is shown.
    void Play(int sessions, int shown, bool lastScored = true)
    {
        program.NewEvent();
        for (int session = 1; session <= sessions; ++session) {
            if (session == sessions && !lastScored) {
                SwissPairsSession(Event(), program.registry, &state, session, 200 + static_cast<quint64>(session));
                break;
            }
            SwissPairsSession(Event(), program.registry, &state, session, 200 + static_cast<quint64>(session));
            Settle();
            outputs.panes.views.ScoreAndRefresh();
        }
        Settle();
        state.mnuSessionSelect_Click(shown);
        outputs.panes.views.ScoreAndRefresh();
        ASSERT_EQ(Event().result.CurrentSession(), shown);
    }

    OutputParts Written(const QString& item) { return WriteOutput(state.Menus.commands, item); }
};

// Each card a result page links, with session 2 of three shown, is the card of the
// event of the first two sessions alone, whose page has the same standings: its rows,
// totals and closing line (which says it covers two sessions). A card of the whole
// event names its span too.
TEST_F(ReportSpans, TheCardsAPageLinksCoverThePagesSpan)
{
    const auto cards = [this](int sessions) {
        Play(sessions, 2);
        SetTypeOptions(program.registry, Event().result.CurrentCompType(), kHtmlScoreCards, kHtmlScoreCards);
        OutputParts parts = Written(QStringLiteral("mnuExportHTML"));
        EXPECT_FALSE(parts.contains(QStringLiteral("raised"))) << parts[QStringLiteral("raised")].toStdString();
        OutputParts found;
        for (const auto& [name, text] : parts)
            if (text.contains(QStringLiteral("Scored ")))
                found[name] = text;
        return found;
    };
    const OutputParts twoOfThree = cards(3);
    const OutputParts alone = cards(2);
    ASSERT_EQ(twoOfThree.size(), 12u);
    const TwinMapping span = [](const QString& text) {
        return QString(text).replace(QStringLiteral(", both sessions."), QStringLiteral(" after 2 sessions."));
    };
    const QStringList differences = TwinDifferences(alone, twoOfThree, span);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
    for (const auto& [name, text] : twoOfThree)
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("off 8 boards after 2 sessions\\."))))
            << name.toStdString();
    for (const auto& [name, text] : alone)
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("off 8 boards, both sessions\\."))))
            << name.toStdString();
}

// The printed results of an event of several sessions say the span of their ranking:
// the standings after the session shown.
TEST_F(ReportSpans, ThePrintedRankingSaysItsSpan)
{
    for (const int shown : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "session " << shown << " shown");
        Play(3, shown);
        const QStringList printed = Written(QStringLiteral("mnuPrint"))[QStringLiteral("print")].split(u'\n');
        const QString title = shown == 1 ? QStringLiteral("Ranking after 1 session")
                                         : QStringLiteral("Ranking after %1 sessions").arg(shown);
        EXPECT_EQ(printed.count(title), 1) << printed.join(u'\n').toStdString();
    }
    // An event of one session needs no such line.
    Play(1, 1);
    const QString printed = Written(QStringLiteral("mnuPrint"))[QStringLiteral("print")];
    EXPECT_FALSE(printed.contains(QStringLiteral("Ranking after"))) << printed.toStdString();
}

// A later session entered but never scored: every document of the whole event is
// written as it is once that session is scored (no pair unplaced, no board of it at no
// points), and the session shown stays shown, its lists as they were.
TEST_F(ReportSpans, AWholeEventDocumentScoresEverySessionHoldingResults)
{
    // The return as Export, the upload and the slave copy's report at every save write
    // it; the return and the results service's document as the menus' outputs (one
    // writer); a Swiss event's text report with its grid of every session; the cards.
    const auto returnFile = [this] {
        QTemporaryDir folder;
        const QString file = QDir(folder.path()).filePath(QStringLiteral("Report.xml"));
        EXPECT_TRUE(outputs.p2p.WriteReport(file, false, true));
        QFile report(file);
        EXPECT_TRUE(report.open(QIODevice::ReadOnly));
        return OutputParts{{QStringLiteral("Report.xml"), QString::fromUtf8(report.readAll())}};
    };
    std::map<QString, std::function<OutputParts()>> documents{{QStringLiteral("the return's file"), returnFile}};
    for (const char* item : {"mnuExportP2P", "mnuExportText", "mnuExportPersonalCards"})
        documents[QString::fromLatin1(item)] = [this, item] { return Written(QString::fromLatin1(item)); };

    std::map<QString, OutputParts> scored;
    Play(3, 1);
    for (const auto& [name, write] : documents)
        scored[name] = write();
    const OutputParts sessionList = Written(QStringLiteral("mnuExportClipboard"));
    const QString& report = scored[QStringLiteral("the return's file")][QStringLiteral("Report.xml")];
    ASSERT_TRUE(report.contains(QStringLiteral("<PLACE>")));
    ASSERT_FALSE(report.contains(QStringLiteral("<PLACE>0</PLACE>")));

    for (const auto& [name, write] : documents) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NO_FATAL_FAILURE(Play(3, 1, false));
        const QStringList differences = TwinDifferences(scored[name], write(), Unchanged());
        EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
        EXPECT_EQ(Event().result.CurrentSession(), 1);
        EXPECT_TRUE(TwinDifferences(sessionList, Written(QStringLiteral("mnuExportClipboard")), Unchanged()).isEmpty());
    }
}

}  // namespace
}  // namespace qm
