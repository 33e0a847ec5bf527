// The results poll: on every tick of the main window's timer, the membership numbers
// keyed in at the tables and the results the tables sent are taken into the event.
// No lock is held while the director answers a question: the unread rows are read in
// one pass, taken into the event, and only then marked read in one short transaction
// (early ends too). A row whose mark was never written (the program stopped, or the
// database was busy) is read again later; taking it in again changes nothing, since
// the board already holds its line. A busy database means nothing this tick.
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/entry/ScoreText.h"
#include "program/files/EventModel.h"
#include "program/foundation/CardText.h"
#include "program/foundation/EventNotifier.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Text.h"
#include "program/foundation/Trace.h"
#include "program/movements/Movement.h"
#include "program/names/Membership.h"
#include "program/scoring/Board.h"
#include "program/scoring/ModelLinks.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/WirelessSession.h"
#include "wirelessdb/Tabulink.h"

#include <algorithm>
#include <array>

namespace qm {

namespace {

const QString kPollBlankLine = QStringLiteral("\r\n\r\n");
constexpr int kPollAsk = 1;
constexpr int kPollAcceptAll = 6;
constexpr int kPollRejectAll = 7;
// How long a poll waits for another program's lock before it leaves the rows to the
// next tick: the window stays responsive while a server writes.
constexpr int kPollBusyWaitMs = 250;

// The club database during a poll: no box from the timer, and no more than the poll's
// short wait. Another program's update met past it gives the call up, and the
// membership numbers not yet taken wait for a later tick, as results do for a busy
// wireless database; the director's own handler and wait come back when the check ends.
class PollClubDatabase : public ClubDatabaseBusyHandler {
public:
    explicit PollClubDatabase(Membership& members)
        : members_(members), previous_(members.BusyHandler()), wait_(members.Store().BusyWaitMs())
    {
        members_.SetBusyHandler(this);
        members_.Store().SetBusyWaitMs(std::min(wait_, kPollBusyWaitMs));
    }
    ~PollClubDatabase() override
    {
        members_.SetBusyHandler(previous_);
        try {
            members_.Store().SetBusyWaitMs(wait_);
        } catch (const Error&) {
            // Setting the wait takes no lock; a store that failed it keeps the short one.
        }
    }
    PollClubDatabase(const PollClubDatabase&) = delete;
    PollClubDatabase& operator=(const PollClubDatabase&) = delete;

    bool RetryBusy(qint64) override
    {
        busy_ = true;
        return false;
    }
    // True once it was met busy: every later number of the tick is left untouched.
    bool busy() const { return busy_; }

private:
    Membership& members_;
    ClubDatabaseBusyHandler* previous_;
    int wait_;
    bool busy_ = false;
};

QString PollSeatWord(bool ew, bool second)
{
    if (ew)
        return second ? QStringLiteral("West") : QStringLiteral("East");
    return second ? QStringLiteral("South") : QStringLiteral("North");
}

}  // namespace

QString WirelessSession::BadScoreText(const ResultData& record, const QString& sectionWord) const
{
    return QStringLiteral("Bad score received from wireless scoring system, board ") + QString::number(record.BoardNo())
           + QStringLiteral(", ") + SessionTitle(record.Session(), false) + QStringLiteral(", ") + sectionWord
           + QStringLiteral(" ") + QString::number(record.Section()) + QStringLiteral(", ")
           + QString::number(record.NS()) + QStringLiteral(" v. ") + QString::number(record.EW());
}

WirelessSession::PollEnd WirelessSession::AskSuspendOver(const ResultData& record, const QString& why, int notedSession)
{
    host_.Event().result.SetCurrentSession(notedSession);
    const MsgAnswer answer = services_.prompter.ask(
        QStringLiteral("Wireless Scoring Error"),
        BadScoreText(record, QStringLiteral("section")) + kPollBlankLine + why + QStringLiteral("Suspend session?"),
        MsgIcon::Exclamation, MsgButtons::YesNo);
    return answer == MsgAnswer::Yes ? PollEnd::kLeave : PollEnd::kContinue;
}

void WirelessSession::ProcessResults()
{
    // The app's files first: what its devices sent reaches the database before it is read.
    if (trickpost_)
        trickpost_->Poll();
    if (!connected_)
        return;
    EventModel& event = host_.Event();
    const int notedSession = event.result.CurrentSession();
    host_.SetPollTimer(false);
    bool changed = false;
    PollEnd end = PollEnd::kContinue;
    try {
        const std::optional<QList<ResultData>> rows = ReadPollRows(event.competition);
        if (!rows) {
            host_.SetPollTimer(true);
            return;
        }
        end = TakeResults(*rows, notedSession, changed);
    } catch (...) {
        event.result.SetCurrentSession(notedSession);
        MarkPolledRows();
        throw;
    }
    event.result.SetCurrentSession(notedSession);
    MarkPolledRows();
    if (end == PollEnd::kLeave) {
        if (changed)
            ResultsArrived();
        Disconnect();
        return;
    }
    Tabulink& bm = Link();
    if (seatmock_ && seatmock_->ReadSeatmockResults(bm, bm.DatabaseFolder()))
        changed = true;
    if (changed)
        ResultsArrived();
    if (CheckAllResultsReceived() == PollEnd::kLeave)
        return;
    host_.SetPollTimer(true);
}

std::optional<QList<ResultData>> WirelessSession::ReadPollRows(cCompetition& c)
{
    Tabulink& bm = Link();
    QList<ResultData> rows;
    QList<qint64> passedOver;
    try {
        cDatabase::ShortWait wait(bm.Database(), kPollBusyWaitMs);
        if (host_.Members().DatabaseMode())
            CheckMembershipNumbers(c);
        rows = bm.UnreadResults(passedOver);
    } catch (const Error& e) {
        if (!IsInUseError(e))
            throw;
        // Another program is writing: nothing this tick, the next one reads it all.
        services_.trace.TraceLine(QStringLiteral("Wireless database busy; results are read at the next tick"));
        return std::nullopt;
    }
    for (const qint64 id : std::as_const(passedOver))
        if (!pollMarks_.contains(id))
            pollMarks_ << id;
    return rows;
}

WirelessSession::PollEnd WirelessSession::TakeResults(const QList<ResultData>& rows, int notedSession, bool& changed)
{
    int answerState = kPollAsk;
    for (ResultData record : rows) {
        const qint64 id = record.RowID();
        // Taken in at an earlier tick whose marks could not be written: not again.
        if (pollMarks_.contains(id))
            continue;
        const PollEnd end = TakeResult(record, answerState, notedSession, changed);
        pollMarks_ << id;
        if (end == PollEnd::kLeave)
            return end;
    }
    return PollEnd::kContinue;
}

void WirelessSession::MarkPolledRows()
{
    if (pollMarks_.isEmpty())
        return;
    try {
        Tabulink& bm = Link();
        cDatabase::ShortWait wait(bm.Database(), kPollBusyWaitMs);
        bm.MarkResultsRead(pollMarks_);
        pollMarks_.clear();
    } catch (const Error& e) {
        // The rows are in the event already; the marks are written at a later tick.
        services_.trace.TraceLine(QStringLiteral("Results read but not yet marked: ") + e.description());
    }
}

WirelessSession::PollEnd WirelessSession::TakeResult(ResultData& record, int& answerState, int notedSession,
                                                     bool& changed)
{
    EventModel& event = host_.Event();
    cCompetition& c = event.competition;
    if (record.Round() == 0) {
        bool yes = answerState == kPollAcceptAll;
        if (answerState == kPollAsk) {
            bool repeat = false;
            yes = host_.Windows().AskSuspectResult(QStringLiteral("Board ") + QString::number(record.BoardNo())
                                                       + QStringLiteral(", Table ") + QString::number(record.TableNo())
                                                       + QStringLiteral(": NS=") + QString::number(record.NS())
                                                       + QStringLiteral(", EW=") + QString::number(record.EW()),
                                                   repeat);
            if (repeat)
                answerState = yes ? kPollAcceptAll : kPollRejectAll;
        }
        if (yes) {
            try {
                record.FixDirectReadBug(Link().Database(), &services_.trace);
            } catch (const Error& e) {
                services_.prompter.warn(QStringLiteral("Failed to fix the problem"), e.description());
            }
        }
    }
    event.result.SetCurrentSession(record.Session());
    const int ns = c.MakeSectionAndNumber(record.Section(), record.NS());
    const int ew = c.MakeSectionAndNumber(record.Section(), record.EW());
    const int south = c.Individual() ? c.MakeSectionAndNumber(record.Section(), record.South()) : 0;
    const int west = c.Individual() ? c.MakeSectionAndNumber(record.Section(), record.West()) : 0;
    BoardPtr entry = event.result.Board(record.BoardNo(), record.BoxNo(), record.Session(), false);
    if (!entry)
        entry = event.result.NewBoard(record.BoardNo(), record.BoxNo(), record.Session(), false);
    cBoard& board = BoardOf(*entry);
    if (record.IsDeleted()) {
        // The panes, the files and the autosave are stale once a line is gone.
        if (board.DeleteScoreFor(ns, false))
            emit services_.notifier.fileChanged();
        return PollEnd::kContinue;
    }
    qint16 nsScore = nsscore::kAwarded;
    QString contract = QStringLiteral("Awarded");
    std::array<qint16, 4> awards{award::kAverage, award::kAverage, award::kAverage, award::kAverage};
    QString lead = kLeadNoChange;
    if (record.isAwarded()) {
        // The award reads as the same award typed into a result cell, or not at all.
        const Figure<std::array<qint16, 4>> read = ReceivedAward(record.AwardString(), c.Individual());
        if (!read)
            return AskSuspendOver(record,
                                  QStringLiteral("Director's award ") + record.AwardString() + QStringLiteral(": ")
                                      + read.reason + kPollBlankLine,
                                  notedSession);
        awards = *read;
    } else {
        QString played;
        const qint16 code =
            event.scoreText->ValidateScore(record.Result(), played, static_cast<qint16>(record.BoardNo()));
        if (code == 1)
            return AskSuspendOver(record, QString(), notedSession);
        if (code != nsscore::kAwarded) {
            nsScore = code;
            contract = played;
            // A lead that is no card ("ZZ") is not the lead: the line is stored without one.
            lead = ReadLeadCard(record.LeadCard()).ok() ? record.LeadCard() : QString();
        }
    }
    const std::span<const qint16> given =
        nsScore == nsscore::kAwarded ? std::span<const qint16>(awards) : std::span<const qint16>();
    // A row read again (its mark never written) finds its line already there.
    if (board.HoldsScore(ns, ew, nsScore, contract, given, south, west, lead))
        return PollEnd::kContinue;
    // The poll asks nothing: a result that would give a competitor a second line on the
    // board is not stored, and the report names the lines it clashes with.
    // A round not played is marked on the other boards of its set with the same answer:
    // a mark that would give a competitor a second line there is not stored, and named,
    // as is a board where the round's pairs hold a played result, which keeps it.
    const QString clash = board.ClashReport(ns, ew, south, west);
    QStringList notStored;  // the result's own clash, or the marks of its round
    const qint32 outcome =
        board.AddScore(ns, ew, nsScore, contract, given, true, south, west, 0, lead, ClashAnswer::kRefuse, &notStored);
    QString error;
    if (outcome == 2)
        error = QStringLiteral("NS pair ") + c.CompetitorIDString(ns, false, 2, QString())
                + QStringLiteral(" has already played this board");
    else if (outcome == 3)
        error = QStringLiteral("EW pair ") + c.CompetitorIDString(ew, true, 2, QString())
                + QStringLiteral(" has already played this board");
    else if (outcome == boardcode::kSamePair)
        error = QStringLiteral("Same pair number for NS and EW");
    if (outcome != boardcode::kStored && !clash.isEmpty())
        notStored.prepend(clash);
    for (const QString& report : notStored) {
        error += (error.isEmpty() ? QString() : kPollBlankLine) + report;
        host_.ResultNotStored(report);
    }
    if (error.isEmpty() || outcome == boardcode::kStored) {
        changed = true;
        emit services_.notifier.sessionDeleteAllowed(false);
    }
    if (error.isEmpty())
        return PollEnd::kContinue;
    event.result.SetCurrentSession(notedSession);
    services_.prompter.warn(
        QStringLiteral("Wireless Scoring Error"),
        BadScoreText(record, QStringLiteral("Section")) + QStringLiteral(":") + kPollBlankLine + error);
    return PollEnd::kContinue;
}

WirelessSession::PollEnd WirelessSession::CheckAllResultsReceived()
{
    bool all = false;
    try {
        cDatabase::ShortWait wait(Link().Database(), kPollBusyWaitMs);
        all = Link().AllResultsReceived();
    } catch (const Error& e) {
        if (IsInUseError(e))
            return PollEnd::kContinue;  // another program is writing: asked at a later tick
        services_.prompter.warn(
            QStringLiteral("Wireless Scoring Connection Error"),
            e.description() + kPollBlankLine + QStringLiteral("Disconnecting from wireless scoring session"));
        Disconnect();
        return PollEnd::kLeave;
    }
    if (!all || EndOfSessionAsked)
        return PollEnd::kContinue;
    emit services_.notifier.wirelessResultsComplete();
    EventModel& event = host_.Event();
    cCompetition& c = event.competition;
    std::vector<BoardPtr> boards;
    cIntegerList sessions;
    if (event.result.CheckAwardBoards(boards, sessions) && sessions.Contains(c.NumberOfSessions())) {
        cIntegerList lastBoards;
        for (const BoardPtr& b : boards)
            if (b->SessionNo() == c.NumberOfSessions())
                lastBoards.Add(b->boardNo());
        if (lastBoards.Count() > 0
            && services_.prompter.ask(
                   QStringLiteral("Review Averages"),
                   QStringLiteral("During this session, averages were awarded on ")
                       + (lastBoards.Count() == 1 ? QStringLiteral("board ") : QStringLiteral("boards "))
                       + lastBoards.ToString() + QStringLiteral(".  Do you wish to review ") + QStringLiteral("these?"),
                   MsgIcon::Question, MsgButtons::YesNo)
                   == MsgAnswer::Yes)
            host_.Windows().ReviewAwards(c.NumberOfSessions(), lastBoards.Item(1));
    }
    if (c.IsSwiss() && !c.SwissLastRound) {
        const MsgAnswer answer = services_.prompter.ask(
            QStringLiteral("Start next round?"),
            QStringLiteral("All results for the current round have been received. Would you like to proceed ")
                + QStringLiteral("to the next round?"),
            MsgIcon::Question, MsgButtons::YesNo);
        EndOfSessionAsked = true;
        if (answer == MsgAnswer::Yes)
            host_.AddSession();
        return PollEnd::kContinue;
    }
    const MsgAnswer answer =
        services_.prompter.ask(QStringLiteral("Disconnect from Wireless Scoring System?"),
                               QStringLiteral("All expected results received.  Would you like to disconnect ")
                                   + QStringLiteral("from the wireless scoring system"),
                               MsgIcon::Question, MsgButtons::YesNo);
    if (answer != MsgAnswer::Yes) {
        EndOfSessionAsked = true;
        return PollEnd::kContinue;
    }
    Disconnect();
    emit services_.notifier.wirelessSessionFinished();
    return PollEnd::kLeave;
}

void WirelessSession::CheckMembershipNumbers(cCompetition& c)
{
    Q_UNUSED(c);
    MembershipNamesChanged = false;
    UnrecognisedMembershipNumbers.clear();
    SitOutNumberEntered = false;
    PollClubDatabase club(host_.Members());
    try {
        const EvenwrightSettings* handicaps = host_.Members().EvenwrightOptions();
        PollHandicapOptions = handicaps ? std::optional<EvenwrightSettings>(*handicaps) : std::nullopt;
        Tabulink& bm = Link();
        bm.SetMembershipNumberInfo([this, &club](qint16 Section, qint16 TableNo, bool IsEW, bool SecondPlayer,
                                                 qint16 CompetitorNumber, qint32 MembershipNumber,
                                                 const QString& NonMemberName) {
            // A number not taken stays unprocessed in the database for a later tick.
            if (club.busy())
                throw Error::User(QStringLiteral("WirelessSession"), kClubDatabaseBusyText);
            ProcessBmMemberNo(Section, TableNo, IsEW, SecondPlayer, CompetitorNumber, MembershipNumber, true,
                              NonMemberName);
            if (trickpost_ && trickpost_->TrickpostMode())
                trickpost_->WriteCompetitorsFile();
        });
        bm.CheckPlayerNumbers();
    } catch (const Error&) {
        if (!club.busy())
            throw;
    }
    if (club.busy())
        services_.trace.TraceLine(QStringLiteral("Club database busy; membership numbers are taken at a later tick"));
    QString message;
    if (!UnrecognisedMembershipNumbers.isEmpty())
        message = QStringLiteral("The following membership/EBU numbers entered on wireless scoring devices ")
                  + QStringLiteral("were not recognised (each number is followed by @Table and Seat)") + kPollBlankLine
                  + UnrecognisedMembershipNumbers;
    if (SitOutNumberEntered) {
        message += message.isEmpty() ? QStringLiteral("Someone") : kPollBlankLine + QStringLiteral("Also, someone");
        message += QStringLiteral(" has entered a membership number for a sit-out ")
                   + QStringLiteral("position on their wireless scoring keypad.");
    }
    if (!message.isEmpty())
        services_.prompter.ask(QStringLiteral("Invalid Membership Numbers Entered"),
                               message + kPollBlankLine + QStringLiteral("Please check all competitor names settings."),
                               MsgIcon::Information, MsgButtons::OK);
    if (MembershipNamesChanged)
        host_.Event().result.SetDefaultNames();
}

void WirelessSession::ProcessBmMemberNo(qint16 Section, qint16 TableNo, bool IsEW, bool SecondPlayer,
                                        qint16 CompetitorNumber, qint32 MembershipNumber, bool UpdateWireless,
                                        const QString& NonMemberName)
{
    // A seat holding no player (its entry cleared at the table, or the table logged off
    // with its players) names nobody: the names the event holds stay.
    if (MembershipNumber <= 0 && NonMemberName.trimmed().isEmpty())
        return;
    EventModel& event = host_.Event();
    cCompetition& c = event.competition;
    if (CompetitorNumber == 0) {
        const auto* m = dynamic_cast<const cMovement*>(c.GetMovement(Section, event.result.CurrentSession()).get());
        if (m && TableNo >= 1 && TableNo <= m->MaxTableNo()) {
            int found = 0;
            if (c.Individual() && SecondPlayer)
                found = IsEW ? m->WAtTable(TableNo, 1, false) : m->SAtTable(TableNo, 1, false);
            else
                found = IsEW ? m->EWAtTable(TableNo, 1, false) : m->NSAtTable(TableNo, 1, false);
            if (found > 0 && !m->IsMissing(found, IsEW))
                CompetitorNumber = static_cast<qint16>(found);
        }
        if (CompetitorNumber == 0) {
            SitOutNumberEntered = true;
            if (UpdateWireless)
                Link().ResetMembershipNumber(Section, 0, IsEW, SecondPlayer, 0);
            return;
        }
    }
    Membership& members = host_.Members();
    QString name = NonMemberName;
    qint32 clubNumber = -1;
    qint32 nationalNumber = 0;
    if (MembershipNumber > 0) {
        clubNumber = members.EnteredNumberToClubNumber(MembershipNumber);
        if (members.GetMemberName(MembershipNumber, 7, QString()).isEmpty()) {
            if (!UnrecognisedMembershipNumbers.isEmpty())
                UnrecognisedMembershipNumbers += QStringLiteral(", ");
            UnrecognisedMembershipNumbers +=
                QString::number(MembershipNumber) + QStringLiteral("@")
                + (c.NumberOfSections(1) > 1 ? Tabulink::SectionLetter(Section) : QString()) + QString::number(TableNo)
                + PollSeatWord(IsEW, SecondPlayer);
            if (UpdateWireless)
                Link().ResetMembershipNumber(Section, CompetitorNumber, IsEW, SecondPlayer, 0);
            return;
        }
        name = members.GetMemberName(MembershipNumber, c.NameFormat, QString());
        nationalNumber = clubNumber > 0 ? 0 : MembershipNumber;
    }
    if (UpdateWireless)
        Link().SetPlayerName(Section, TableNo,
                             IsEW ? (SecondPlayer ? QStringLiteral("W") : QStringLiteral("E"))
                                  : (SecondPlayer ? QStringLiteral("S") : QStringLiteral("N")),
                             name, MembershipNumber);
    const CompetitorPtr competitor =
        event.result.MakeSureCompetitorExists(c.MakeSectionAndNumber(Section, CompetitorNumber), IsEW);
    if (!competitor)
        return;
    const bool second = !c.Individual() && SecondPlayer;
    const QString& stored = second ? competitor->Player2Name : competitor->Player1Name;
    const qint32 storedId = second ? competitor->Player2ID() : competitor->Player1ID();
    if ((stored != name && clubNumber == -1) || storedId != clubNumber) {
        if (second) {
            competitor->SetPlayer2ID(clubNumber);
            competitor->Player2Name = name;
        } else {
            competitor->SetPlayer1ID(clubNumber);
            competitor->Player1Name = name;
        }
        if (nationalNumber > 0)
            competitor->SetEBUNumber(second, QString::number(nationalNumber));
        MembershipNamesChanged = true;
    }
    if (c.IsHandicapped)
        competitor->ParScore =
            competitor->GetDefaultInitialHandicap(PollHandicapOptions ? &*PollHandicapOptions : nullptr, -1.0, -1.0);
}

}  // namespace qm
