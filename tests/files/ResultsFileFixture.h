#pragma once
// A program for the results-file tests: a test context, the program's objects with
// fakes of its neighbours (teams, the main window's date), a recording ReaderHost, the program's report information and play-record
// store, and a byte builder for files written by hand.

#include "platform/Files.h"
#include "platform/Numbers.h"
#include "program/files/EventModel.h"
#include "program/mainwindow/ProgramContext.h"
#include "program/files/LinDataStore.h"
#include "program/files/P2PReportInfo.h"
#include "program/files/ResultsFile.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/TypeOptions.h"
#include "program/movements/Movement.h"
#include "program/scoring/Board.h"
#include "program/scoring/WeightedScores.h"
#include "tests/support/ClubMembers.h"
#include "tests/support/MovementBuilder.h"
#include "tests/support/FakeMainWindow.h"
#include "tests/support/FakeMasterPoints.h"
#include "tests/support/Teams.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace qm {

// Little-endian bytes of a file written by hand.
class Bytes {
public:
    Bytes& chars(const char* text)
    {
        data_.append(text);
        return *this;
    }
    Bytes& i16(int v)
    {
        const auto u = static_cast<quint16>(v);
        data_.append(static_cast<char>(u & 0xFF)).append(static_cast<char>(u >> 8));
        return *this;
    }
    Bytes& i32(qint32 v)
    {
        const auto u = static_cast<quint32>(v);
        for (int i = 0; i < 4; ++i)
            data_.append(static_cast<char>((u >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes& dbl(double v)
    {
        BinaryWriter w;
        w.writeDouble(v);
        data_.append(w.data());
        return *this;
    }
    Bytes& str(const char* text)
    {
        i16(static_cast<int>(qstrlen(text)));
        return chars(text);
    }
    Bytes& raw(const QByteArray& bytes)
    {
        data_.append(bytes);
        return *this;
    }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

class FakeReaderHost : public ReaderHost {
public:
    // The file read, the menu refreshes, the session deletion, the wireless database,
    // the board list's updates, the anomalies shown and the scoring runs are kept as the
    // program's notifier says them.
    explicit FakeReaderHost(ProgramContext& program) : program_(program)
    {
        EventNotifier* notifier = &program.notifier;
        QObject::connect(notifier, &EventNotifier::resultsFileRead, &counting_, [this](const QString& name, int v) {
            fileName = name;
            fileVersion = v;
        });
        QObject::connect(notifier, &EventNotifier::movementsChanged, &counting_, [this] { ++menuRefreshes; });
        QObject::connect(notifier, &EventNotifier::sessionDeleteAllowed, &counting_,
                         [this](bool allowed) { sessionDeleteEnabled = allowed; });
        QObject::connect(notifier, &EventNotifier::wirelessDatabaseRead, &counting_,
                         [this](const QString& path) { wirelessPath = path; });
        QObject::connect(notifier, &EventNotifier::resultsChanged, &counting_, [this] { ++boardListUpdates; });
        QObject::connect(notifier, &EventNotifier::anomaliesToShow, &counting_, [this] { ++anomalyShows; });
        QObject::connect(notifier, &EventNotifier::scoringWanted, &counting_, [this] { ++scoreUps; });
    }

    // The board-conflict window's answers in turn; an unexpected window fails.
    std::vector<BoardConflictAnswer> conflictAnswers;
    QStringList conflictCaptions;
    QString fileName;
    int fileVersion = -1;
    int menuRefreshes = 0, boardListUpdates = 0, anomalyShows = 0, scoreUps = 0, resumes = 0;
    std::optional<bool> sessionDeleteEnabled;
    std::vector<std::pair<int, bool>> membership;  // (club mode, old file)
    qint16 settlingAnomaly = 0;                    // noted while membership settles, when above 0
    QString connectedDatabase, serverDatabase, wirelessPath;

    EventModel& Event() override { return program_.Event(); }
    std::unique_ptr<EventModel> NewEvent() override { return program_.StagedEvent(); }
    void ReplaceEvent(std::unique_ptr<EventModel> event) override { program_.ReplaceEvent(std::move(event)); }
    void SettleMembership(EventModel&, int clubMode, bool oldFile) override
    {
        membership.emplace_back(clubMode, oldFile);
        if (settlingAnomaly > 0)
            program_.anomalies.AddItem(QStringLiteral("Noted while settling"), settlingAnomaly);
    }
    BoardConflictAnswer AskBoardConflict(const QString& caption) override
    {
        conflictCaptions << caption;
        if (conflictAnswers.empty()) {
            ADD_FAILURE() << "unexpected board conflict: " << caption.toStdString();
            return {BoardConflictAnswer::Ignore, false};
        }
        const BoardConflictAnswer answer = conflictAnswers.front();
        conflictAnswers.erase(conflictAnswers.begin());
        return answer;
    }
    QString ConnectedWirelessDatabase() const override { return connectedDatabase; }
    QString GetCurrentBridgemateFile() const override { return serverDatabase; }
    void ResumeWireless() override { ++resumes; }

private:
    ProgramContext& program_;
    QObject counting_;  // ends the counting connections with the host
};

// A program holding an empty event, its results file services and fakes.
class ResultsFileTest : public ::testing::Test {
protected:
    ResultsFileTest()
    {
        program.mainWindowHooks = &window;
        program.membership = std::make_unique<ClubMembers>();
        program.NewEvent();
        window.date = QDate(2012, 3, 5);
        services.registry = &program.registry;
        services.prompter = &t.prompter;
        services.host = &host;
        services.report = &report;
        services.playRecords = &plays;
        // A listed charge code, which a read keeps as it is.
        report.ChooseChargeCode(0);
        services.anomalies = &program.anomalies;
        services.notifier = &program.notifier;
        services.masterPoints = &masterPoints;
        services.busy = &busy;
    }
    ~ResultsFileTest() override { t.prompter.verifyDone(); }

    EventModel& Event() { return program.Event(); }
    // The club name, its past names and the names stored.
    ClubMembers& Club() { return static_cast<ClubMembers&>(*program.membership); }
    QString PathOf(const QString& name) const { return t.root() + QStringLiteral("/") + name; }
    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = PathOf(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    bool Read(const QByteArray& bytes, ReadMode mode = ReadMode::Open,
              const QString& name = QStringLiteral("event.prs"))
    {
        return ReadResultsFile(WriteFile(name, bytes), mode, services);
    }
    QByteArray Write(int version = kResultsFileVersion) { return WriteResultsFile(Event(), version, services); }
    // The play-record store holds these records alone.
    void HoldPlays(const std::vector<cLinData>& records)
    {
        plays.Clear();
        for (const cLinData& r : records)
            plays.StoreLinData(r.SessionNo, r.boxNo, r.boardNo, r.NSSectionAndNo, r.LinData);
    }

    // The record of a movement with nothing loaded, from the movement itself.
    QByteArray EmptyMovementRecord(int version, int session = 0, int section = 0)
    {
        cMovement m(MovementContext{&Event().competition, &program.registry, nullptr, &Event().env});
        if (session > 0) {
            m.SetSessionNo(session);
            m.SetSectionNo(section);
        }
        BinaryWriter out;
        m.SaveMovementInfo(out, version);
        return out.take();
    }

    // Files written by hand, field by field.
    QByteArray GoldenVersion0()
    {
        return Bytes()
            .chars("PairsResult")
            .str("Mar 1, 2001")  // date text, skipped
            .i16(1)              // board 1
            .i16(1)              // one line
            .i16(1)
            .i16(2)
            .i16(420)
            .i16(0)  // end of boards
            .i16(1)
            .str("Smith & Jones")
            .i16(2)
            .str("Brown & Green")
            .i16(0)  // end of competitors
            .i16(3)  // boards per set
            .raw(EmptyMovementRecord(0))
            .i16(0)  // no adjustments
            .data();
    }
    QByteArray GoldenVersion8()
    {
        return Bytes()
            .chars("VurodEduris")
            .i16(8)
            .i32(0)       // sort order
            .i16(0x0005)  // IMPs, forced Mitchell
            .i32(2)       // Average Butler
            .i32(0)       // master-point level
            .i16(0)       // not handicapped
            .str("Mar 5, 2012")
            .i16(1)
            .i16(1)
            .i16(1)
            .i16(1003)
            .i16(420)
            .str("4S= N")
            .i32(1)  // order of play
            .i16(0)
            .i16(1003)
            .str("Brown & Green")
            .dbl(52.5)
            .i16(0)
            .i16(2)
            .raw(EmptyMovementRecord(8))
            .i16(0)
            .data();
    }
    QByteArray GoldenVersion38(const char* club = "")
    {
        return Bytes()
            .chars("VurodEduris")
            .i16(38)
            .i16(1)     // sessions
            .str(club)  // club
            .str("")    // extended options
            .dbl(40973.0)
            .str("Club Pairs")
            .i32(1)       // entry order
            .i16(0x2801)  // IMPs, additive handicaps, Swiss rematches
            .i16(6)       // name format
            .i32(3)
            .i16(2)  // extremes
            .i32(0)
            .i32(0)
            .str("")
            .i16(-1)  // handicapped
            .str("Mar 5, 2012")
            .raw(ReportPiece())
            .i16(1)  // report options seen
            .i16(1)  // wireless running
            .str("/w/club.bws")
            .i16(0)  // no boards
            .i16(0)
            .i16(0)  // no competitors
            .i16(0)  // boards per set
            .i16(1)  // session 1: one section
            .i16(0)  // no teams
            .raw(EmptyMovementRecord(38, 1, 1))
            .i16(0)  // adjustments
            .i16(0)  // play records
            .data();
    }

    // The report information's piece: eight texts, the rateable flag, the charge code.
    static QByteArray ReportPiece()
    {
        return Bytes()
            .str("Hill")
            .str("Monday pairs")
            .str("Village Hall")
            .str("Ann Smith")
            .str("01234")
            .str("ann@example.org")
            .str("Hill Club")
            .str("77")
            .i16(1)
            .str("1")
            .data();
    }

    // Sessions with the given numbers of sections, numbered apart by section, each
    // section with a full two-table Mitchell card.
    void AddSessions(EventModel& e, const std::vector<int>& sections)
    {
        cCompetition& c = e.competition;
        c.SetUniqueNumbersAcrossSections(false);
        for (int s = 1; s <= static_cast<int>(sections.size()); ++s)
            c.MakeSureSectionExists(s, sections[static_cast<size_t>(s) - 1]);
        for (int s = 1; s <= static_cast<int>(sections.size()); ++s)
            for (int section = 1; section <= sections[static_cast<size_t>(s) - 1]; ++section) {
                auto m = std::make_shared<cMovement>(MovementContext{&c, &program.registry, nullptr, &e.env});
                MovementBuilder b(*m);
                b.Slot(1, {.set = 1, .ns = 1, .ew = 1}).Slot(2, {.set = 2, .ns = 2, .ew = 2});
                b.Slot(1, {.set = 2, .ns = 1, .ew = 2}).Slot(2, {.set = 1, .ns = 2, .ew = 1});
                m->SetForcedMitchell(c.ForcedMitchell());
                m->BuildBoardSetGroups(4);
                c.SetMovement(section, s, m);
            }
    }

    static void Line(cBoard& board, int ns, int ew, qint16 score, const QString& contract,
                     std::array<qint16, 2> awards = {award::kPlayed, award::kPlayed})
    {
        const qint32 code =
            board.AddScore(ns, ew, score, contract, awards, false, 0, 0, board.ScoreLines() + 1, QStringLiteral("SA"));
        ASSERT_EQ(code, boardcode::kStored) << ns << " v " << ew;
    }

    struct TeamsShape {
        int teams;
        int pairsPerTeam;
        bool ownTeams;  // the competition's own teams with their default members, else listed members
        // As the teams wizard makes them: two pairs a team numbered NS and EW apart in the
        // movement, whatever the competition's numbering.
        bool wizardMovements = false;
    };
    // A teams event of two sessions of one section under cross-IMPs; the odd teams sit
    // North-South against the next, and every table has one line in each session.
    void BuildTeams(EventModel& e, const TeamsShape& shape)
    {
        cCompetition& c = e.competition;
        c.SetFormat(false, false, shape.pairsPerTeam, shape.teams);
        c.TeamsScoringMethod = TeamsScoring::kCrossImp;
        c.SetUniqueNumbersAcrossSections(false);
        c.MakeSureSectionExists(2, 1);
        const int tables = shape.teams * shape.pairsPerTeam / 2;
        auto pairOf = [&shape](int team, int pair) { return (team - 1) * shape.pairsPerTeam + pair; };
        for (int s = 1; s <= 2; ++s) {
            auto m = std::make_shared<cMovement>(MovementContext{&c, &program.registry, nullptr, &e.env});
            m->SetPairsPerTeam(shape.pairsPerTeam);
            MovementBuilder b(*m);
            for (int table = 1; table <= tables; ++table) {
                const int match = (table - 1) / shape.pairsPerTeam;
                const int pair = (table - 1) % shape.pairsPerTeam + 1;
                const auto ns = static_cast<qint16>(2 * match + 1), ew = static_cast<qint16>(2 * match + 2);
                b.Slot(table, {.set = table,
                               .ns = pairOf(ns, pair),
                               .ew = pairOf(ew, pair),
                               .nsTeam = {ns, static_cast<qint16>(pair)},
                               .ewTeam = {ew, static_cast<qint16>(pair)}});
            }
            m->BuildBoardSetGroups(2 * tables);
            if (shape.wizardMovements)
                m->SetForcedMitchell(shape.pairsPerTeam == 2);
            c.SetMovement(1, s, m);
            c.SetNumberOfTeams(s, 1, shape.teams);
        }
        for (const TeamPtr& team : c.AllTeams) {
            if (shape.ownTeams)
                break;
            std::vector<int> members;
            for (int p = 1; p <= shape.pairsPerTeam; ++p)
                members.push_back(pairOf(team->TeamNo(), p));
            SetMembers(*team, members);
        }
        for (int s = 1; s <= 2; ++s)
            for (int table = 1; table <= tables; ++table) {
                const int match = (table - 1) / shape.pairsPerTeam;
                const int pair = (table - 1) % shape.pairsPerTeam + 1;
                Line(BoardOf(*e.result.Board(table, 0, s, true)), pairOf(2 * match + 1, pair),
                     pairOf(2 * match + 2, pair), static_cast<qint16>(100 * table), "x");
            }
    }

    // A forced-Mitchell pairs event of three sessions (1, 2 and 2 sections), IMPs
    // ignoring two extremes, handicaps, names, every kind of award, adjustments,
    // play records, report information and a wireless session.
    void BuildRichPairs(EventModel& e)
    {
        cCompetition& c = e.competition;
        c.SetFormat(false, true, 0, 0);
        AddSessions(e, {1, 2, 2});
        c.SetName(QStringLiteral("Spring Pairs"));
        c.IsHandicapped = true;
        c.NameFormat = 6;
        c.TransferSurname = true;
        c.QualiFinal = true;
        c.P2POptionsViewed = true;
        c.SetDefaultBoardsPerSet(2);
        e.result.SetScoring(ScoringMethod::kImps);
        e.result.PrivilegedSetImpCalculationMethod(3);
        e.result.SetExtremesToIgnore(2);
        e.result.SetSortOrder(1);
        e.result.MasterPointsLevel = 2;
        e.result.DefaultMasterPointsColour = 3;
        e.result.MPCalcOptionString = QStringLiteral("Z=1");
        const struct {
            int number;
            bool ew;
            const char* name;
            double par;
        } pairs[] = {{1, false, "Smith & Jones", 47.5},
                     {1, true, "Brown & Green", 52.5},
                     {2, false, "White & Black", 50},
                     {2, true, "Gray & Reed", 49}};
        for (const auto& p : pairs) {
            CompetitorPtr competitor = e.result.MakeSureCompetitorExists(p.number, p.ew);
            competitor->CompetitorName(QString::fromLatin1(p.name));
            competitor->ParScore = p.par;
        }
        cBoard& b1 = BoardOf(*e.result.Board(1, 0, 1, true));
        Line(b1, 1, 1, 420, QStringLiteral("4S= N"));
        Line(b1, 2, 2, 0, QStringLiteral("P"));
        cBoard& b2 = BoardOf(*e.result.Board(2, 0, 1, true));
        Line(b2, 1, 2, nsscore::kNotPlayed, QString());
        Line(b2, 2, 1, nsscore::kAwarded, QString(), {award::kAveragePlus, award::kAverageMinus});
        cBoard& b3 = BoardOf(*e.result.Board(3, 0, 1, true));
        Line(b3, 1, 1, nsscore::kAwarded, QString(), {10060, 10040});
        Line(b3, 2, 2, nsscore::kAwarded, QString(), {20500, 20500});
        cBoard& b4 = BoardOf(*e.result.Board(4, 0, 1, true));
        Line(b4, 1, 2, nsscore::kAwarded, QString(),
             {award::kWeightedFirst, static_cast<qint16>(award::kWeightedFirst + 1)});
        for (qint16 code : {award::kWeightedFirst, static_cast<qint16>(award::kWeightedFirst + 1)}) {
            cWeightedScores& set = b4.ScoreLine(1)->GetOrCreateWeightedScoresForAward(code, 4);
            set.Line(1).Percent = 60;
            set.Line(1).ResultString = QStringLiteral("4S= N");
            set.Line(1).Score = 420;
            set.AddLine(40, QStringLiteral("3N+1 N"), 430);
        }
        Line(BoardOf(*e.result.Board(1, 0, 2, true)), 1, 1, 100, QStringLiteral("1N+1 N"));
        Line(BoardOf(*e.result.Board(2, 0, 3, true)), 1001, 1001, -50, QStringLiteral("3S-1 N"));

        e.adjustments.AddOrUpdate(-1, adjustkind::kTotal, *e.result.GetCompetitor(1, false), false, 0, 1, 1.5,
                                  QStringLiteral("Slow play"));
        e.adjustments.AddOrUpdate(-1, adjustkind::kOverrule, *e.result.GetCompetitor(1, true), true, 3, 2, -3,
                                  QString());
        HoldPlays({{1, 0, 1, 1, QStringLiteral("pn|a|md|...")}, {1, 0, 2, 2, QStringLiteral("pn|b|")}});
        report.fields.venue = QStringLiteral("Village Hall");
        report.fields.rateable = 1;
        host.connectedDatabase = QStringLiteral("/w/club.bws");
    }

    TestContext t;
    ProgramContext program{*t.app};
    FakeMainWindow window;
    FakeReaderHost host{program};
    P2PReportInfo report;
    LinDataStore plays;
    FakeMasterPoints masterPoints;
    FileBusyFlag busy;
    ResultsFileServices services;
};

}  // namespace qm
