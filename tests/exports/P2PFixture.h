#pragma once
// A program's event for the pay-to-play report: four pairs on two boards of one
// session and section (a two-table Howell), dated 5 March 2012, with the report
// information of the Anytown club.

#include "program/files/LinDataStore.h"
#include "program/exports/P2PReport.h"
#include "program/files/P2PReportInfo.h"
#include "program/files/EventModel.h"
#include "program/foundation/ScoreCodes.h"
#include "program/mainwindow/EventScoring.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/FakeMovement.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <array>
#include <memory>

namespace qm {

class P2PTest : public ::testing::Test {
protected:
    P2PTest()
    {
        program.membership = std::make_unique<ClubMembers>();
        program.NewEvent();
        Event().competition.AttachMainWindow(&main);
        main.date = QDate(2012, 3, 5);
        info.fields.clubName = QStringLiteral("Anytown Bridge Club");
        info.fields.clubId = QStringLiteral("1234");
        info.fields.organisation = QStringLiteral("Anytown");
        info.fields.description = QStringLiteral("Pairs");
        info.fields.contactName = QStringLiteral("Ann Smith");
        info.fields.contactPhone = QStringLiteral("01234 567890");
        info.fields.contactEmail = QStringLiteral("ann@example.org");
        info.title = QStringLiteral("Pairs");
        info.SetRateable(true);
        info.ChooseChargeCode(0);
    }
    ~P2PTest() override { t.prompter.verifyDone(); }

    EventModel& Event() { return program.Event(); }
    QString Path(const QString& name) const { return t.root() + "/" + name; }

    // The session's movement: round 1 pairs 1 v 2 and 3 v 4 on board 1, round 2
    // 1 v 3 and 4 v 2 on board 2, the boards in box 1.
    std::shared_ptr<FakeMovement> Seat(int session = 1, int section = 1, int offset = 0)
    {
        auto movement = std::make_shared<FakeMovement>(QStringLiteral("Howell"),
                                                       std::vector<FakeSeating>{{1, 1, 1 + offset, 2 + offset, 1, 1},
                                                                                {2, 1, 3 + offset, 4 + offset, 1, 1},
                                                                                {1, 2, 1 + offset, 3 + offset, 2, 2},
                                                                                {2, 2, 4 + offset, 2 + offset, 2, 2}});
        movement->competition = &Event().competition;
        movement->boxForTables = 1;
        Event().competition.SetMovement(section, session, movement);
        return movement;
    }
    cBoard& Board(int number, int session = 1, int box = 1)
    {
        return BoardOf(*Event().result.Board(number, box, session, true));
    }
    void Add(int boardNo, int ns, int ew, qint16 score, int session = 1, const QString& contract = QString(),
             int box = 1)
    {
        static constexpr std::array<qint16, 4> kPlayed{award::kPlayed, award::kPlayed, award::kPlayed, award::kPlayed};
        ASSERT_EQ(Board(boardNo, session, box).AddScore(ns, ew, score, contract, kPlayed, true, 0, 0, 0, QString()),
                  boardcode::kStored);
    }
    void Award(int boardNo, int ns, int ew, qint16 nsAward, qint16 ewAward)
    {
        const std::array<qint16, 4> awards{nsAward, ewAward, award::kPlayed, award::kPlayed};
        ASSERT_EQ(Board(boardNo).AddScore(ns, ew, nsscore::kAwarded, QString(), awards, true, 0, 0, 0, QString()),
                  boardcode::kStored);
    }
    // The Howell's four results, scored; box 0 makes it an event of one physical
    // board set.
    void Howell(int box = 1)
    {
        Seat()->boxForTables = box;
        Add(1, 1, 2, 420, 1, QStringLiteral("4SN="), box);
        Add(1, 3, 4, 450, 1, QStringLiteral("4SN+1"), box);
        Add(2, 1, 3, 100, 1, QString(), box);
        Add(2, 4, 2, -50, 1, QString(), box);
        Score();
    }
    // Sections A and B, each numbered from 1 with its own boards in its own box: two
    // lines on board 1, not yet scored.
    void TwoSections()
    {
        cCompetition& c = Event().competition;
        c.SetUniqueNumbersAcrossSections(false);
        c.MakeSureSectionExists(1, 2);
        Seat(1, 1, 0);
        Seat(1, 2, 1000)->boxForTables = 2;
        for (const int section : {1, 2}) {
            const int offset = (section - 1) * 1000;
            Add(1, offset + 1, offset + 2, 420, 1, QString(), section);
            Add(1, offset + 3, offset + 4, 450, 1, QString(), section);
        }
    }
    void Score() { ASSERT_TRUE(EventScoring(program).ScoreUp()); }
    // Swiss pairs over two sessions of board 1, scored with each session shown in
    // turn: 1 v 2 and 3 v 4, then 1 v 3 and 4 v 2.
    void SwissPairsOfTwoSessions()
    {
        Seat(1)->swissPairs = true;
        Add(1, 1, 2, 420, 1);
        Add(1, 3, 4, 450, 1);
        SessionPtr second;
        Event().competition.AddSession(second);
        Seat(2)->swissPairs = true;
        Add(1, 1, 3, 100, 2);
        Add(1, 4, 2, 140, 2);
        for (const int session : {1, 2}) {
            Event().result.SetCurrentSession(session);
            Score();
        }
    }
    P2PReportSources Sources() { return {&Event(), &info, &program.registry, QStringLiteral("0.1.0")}; }
    QString Report()
    {
        P2PReport report(Sources());
        return report.Text();
    }
    QStringList ReportLines()
    {
        QStringList lines = Report().split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // The trimmed lines from the first that holds start to the next that holds end.
    static QStringList Block(const QStringList& lines, const QString& start, const QString& end, int from = 0)
    {
        QStringList block;
        for (int i = from; i < lines.size(); ++i) {
            if (block.isEmpty() && !lines[i].contains(start))
                continue;
            block << lines[i].trimmed();
            if (lines[i].contains(end) && block.size() > 1)
                break;
        }
        return block;
    }
    // What xmllint says is wrong with the document checked against the project's DTD,
    // which a catalog puts in place of the published one.
    QString DtdProblems(const QString& text)
    {
        const QString path = Path(QStringLiteral("check.xml"));
        const QString catalog = Path(QStringLiteral("catalog.xml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(P2PReport::Bytes(text));
        file.close();
        QFile catalogFile(catalog);
        EXPECT_TRUE(catalogFile.open(QIODevice::WriteOnly));
        catalogFile.write(
            "<?xml version=\"1.0\"?>\n"
            "<catalog xmlns=\"urn:oasis:names:tc:entity:xmlns:xml:catalog\">\n"
            "<system systemId=\"http://www.ebu.co.uk/usebio/usebio_v1_2.dtd\" uri=\"file://" QM_USEBIO_DTD
            "\"/>\n</catalog>\n");
        catalogFile.close();
        QProcess lint;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XML_CATALOG_FILES"), catalog);
        lint.setProcessEnvironment(environment);
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                               QStringLiteral("--dtdvalid"), QStringLiteral(QM_USEBIO_DTD), path});
        EXPECT_TRUE(lint.waitForFinished(20000)) << "Debian libxml2-utils is needed (scripts/install-deps)";
        const QString problems = QString::fromUtf8(lint.readAllStandardError());
        return lint.exitCode() == 0 ? problems : problems + QStringLiteral("failed");
    }

    TestContext t;
    ProgramContext program{*t.app};
    FakeMainWindow main;
    P2PReportInfo& info = program.p2pReport;
};

}  // namespace qm
