// The event file "tpInfo.xml": the event, its options, and for every table of every
// section who sits where and plays which boards in each round, with the table's owner.
#include "program/foundation/Xml.h"
#include "platform/Interaction.h"
#include "program/files/EventModel.h"
#include "program/movements/Movement.h"
#include "program/wireless/TrickpostEvent.h"
#include "program/wireless/TrickpostHost.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/TrickpostText.h"
#include "wirelessdb/Tabulink.h"

#include <QDateTime>

namespace qm {

namespace {

QString TrickpostYesNo(bool value)
{
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

// The IMP calculation method counts only under IMP scoring; every other scoring is written as "MP"
// whatever the method says. A method number without a case of its own falls to "impvmean".
QString TrickpostScoringName(const cResult& results)
{
    if (results.Scoring() != ScoringMethod::kImps)
        return QStringLiteral("MP");
    switch (results.IMPCalculationMethod()) {
    case 1:
        return QStringLiteral("crossimp");
    case 4:
        return QStringLiteral("impvmedian");
    case 5:
        return QStringLiteral("head2head");
    default:
        return QStringLiteral("impvmean");
    }
}

}  // namespace

// The order of the tests decides. Individual and team events have one winner whatever their
// movement. A forced Mitchell comes before the Swiss test, so a competition with both set gives 2.
// Only what is left asks the movement.
int TrickpostInterface::WinnersCount() const
{
    const cCompetition& competition = s_.host->Event().competition;
    if (competition.Individual() || competition.IsTeams())
        return 1;
    if (competition.ForcedMitchell())
        return 2;
    if (competition.IsSwiss())
        return 1;
    // The first section of the first session answers for the whole event, even when a later
    // session is being played. Without a movement there the count is 1, so the event line still
    // gets a number.
    const cMovement* movement = FullMovementOf(competition, 1, 1);
    return movement ? movement->NumberOfWinners() : 1;
}

void TrickpostInterface::RewriteEventFile()
{
    // While the mode is off nothing is written; otherwise a late call would bring back the
    // "tpInfo.xml" that StopInterface deleted and the app would see an event running.
    if (mode_)
        WriteEventInfoFile();
}

void TrickpostInterface::CheckIfNeedToRetryMovement()
{
    // StartInterface sets the count to 1, so the first tick after a start writes the event file
    // even though nothing has failed, unless a successful WriteInfoFile has already set it back to
    // 0.
    if (movementRetries_ > 0)
        WriteEventInfoFile();
    CheckIfNeedToRetryNames();
}

void TrickpostInterface::DeleteOldAuditFiles()
{
    const QDateTime now = s_.clock->now();
    // Dated through the folder's gateway: only a regular file of one name, never what a
    // link leads to.
    for (const QString& name : s_.folder->list(folder_, {QStringLiteral("audit_*.txt")})) {
        const QString path = PathOf(name);
        const qint64 modified = s_.folder->modifiedSecs(path);
        // daysTo counts midnights passed, not full 24 hours: a file of 1 March is kept through 15
        // March (14) and deleted on 16 March (15). A time of -1 means the name is not a regular
        // file, which is left where it is.
        if (modified >= 0 && QDateTime::fromSecsSinceEpoch(modified).daysTo(now) > 14)
            s_.folder->remove(path);
    }
}

void TrickpostInterface::WriteEventInfoFile()
{
    const cCompetition& competition = s_.host->Event().competition;
    WriteInfoFile(competition.compDate(), competition.Name());
}

// The competition ID comes first, because the audit file's name is made from it and the event line
// carries it. A failed write does not raise a TrickpostWriteFailure to the caller: it raises the
// count, which makes CheckIfNeedToRetryMovement write the file again at a later tick.
void TrickpostInterface::WriteInfoFile(const QDate& date, const QString& name)
{
    SetCompetitionID(date, name);
    auditFile_ = trickpost::AuditFileName(competitionID_);
    DeleteOldAuditFiles();
    // Starts an empty list of owners that WriteEventTable fills table by table. It must exist
    // before the lines are written, since WriteEventTable dereferences it unchecked. After a write
    // that failed midway it holds only the tables reached.
    tableOwners_.emplace();
    const QString title = QStringLiteral("movement details file");
    try {
        // The lines are made while the temporary file is open, so an Error raised while gathering
        // them also ends as a kWrite failure, and the rename is not reached.
        WriteExchangeFile(QStringLiteral("tpInfo.xml"), [&](TrickpostLines& out) { WriteEventLines(out, date); });
        movementRetries_ = 0;
    } catch (const TrickpostWriteFailure& failure) {
        ++movementRetries_;
        // The window opens at counts 5, 10, 20, 30 and so on, so that a retry at every tick does
        // not flood the director. Counting from 0 that is the fifth failure in a row; after
        // StartInterface, which begins at 1, the fourth failure already makes 5. The other
        // failures are only logged.
        const bool show = movementRetries_ == 5 || movementRetries_ % 10 == 0;
        // A write error arrives as it was raised, so the prefix is added here to say which step
        // failed. The text of an open failure already names the temporary file.
        const QString message = failure.stage == TrickpostWriteStage::kWrite
                                    ? QStringLiteral("Write  fail on temporary file: ") + failure.error.description()
                                    : failure.error.description();
        ReportError(message, QStringLiteral("Failed to export ") + title, show);
    }
}

// The date is the one the competition ID was made from, passed down rather than read from the
// competition, so that the "date" and "compid" attributes agree.
void TrickpostInterface::WriteEventLines(TrickpostLines& out, const QDate& date)
{
    const EventModel& event = s_.host->Event();
    const cCompetition& competition = event.competition;
    Tabulink& link = GetBridgeMateObject();
    out.line(QStringLiteral("<?xml version=\"1.0\"?>"));
    // Both conditions are needed: method 5 under another scoring must not change "ivn". IMPs with
    // method 5 give "3", everything else "2".
    const bool impsHeadToHead =
        event.result.Scoring() == ScoringMethod::kImps && event.result.IMPCalculationMethod() == 5;
    const QString type = competition.Individual() ? QStringLiteral("Individual")
                         : competition.IsTeams()  ? QStringLiteral("Teams")
                                                  : QStringLiteral("Pairs");
    // Three values: "N" when the event is not a Swiss, "L" when it is and its last round is
    // flagged, "Y" for a Swiss otherwise. SwissLastRound is looked at only for a Swiss.
    const QString swiss = !competition.IsSwiss()       ? QStringLiteral("N")
                          : competition.SwissLastRound ? QStringLiteral("L")
                                                       : QStringLiteral("Y");
    out.line(QStringLiteral("<event ")
             + QStringList{trickpost::XmlAttribute(QStringLiteral("winapp"), HostID()),
                           trickpost::XmlAttribute(QStringLiteral("vn"), version_),
                           trickpost::XmlAttribute(QStringLiteral("ivn"),
                                                   impsHeadToHead ? QStringLiteral("3") : QStringLiteral("2")),
                           trickpost::XmlAttribute(QStringLiteral("type"), type),
                           trickpost::XmlAttribute(QStringLiteral("winners"), QString::number(WinnersCount())),
                           trickpost::XmlAttribute(QStringLiteral("scoring"), TrickpostScoringName(event.result)),
                           trickpost::XmlAttribute(QStringLiteral("swiss"), swiss),
                           trickpost::XmlAttribute(QStringLiteral("date"), date.toString(QStringLiteral("dd-MM-yyyy"))),
                           trickpost::XmlAttribute(QStringLiteral("compid"), competitionID_)}
                   .join(u' ')
             + u'>');
    // "allownp" is the opposite of its option: noNotPlayed set writes "N". The booWarning option
    // is not written here but worked out for each round in WriteEventRounds.
    out.line(
        1,
        QStringLiteral("<options ")
            + QStringList{trickpost::XmlAttribute(QStringLiteral("showresults"), TrickpostYesNo(options_.showResults)),
                          trickpost::XmlAttribute(QStringLiteral("inputlead"), TrickpostYesNo(options_.inputLead)),
                          trickpost::XmlAttribute(QStringLiteral("validatelead"),
                                                  TrickpostYesNo(options_.validateLead)),
                          trickpost::XmlAttribute(QStringLiteral("showrankings"),
                                                  TrickpostYesNo(options_.showRankings)),
                          trickpost::XmlAttribute(QStringLiteral("allownp"), TrickpostYesNo(!options_.noNotPlayed)),
                          trickpost::XmlAttribute(QStringLiteral("dirkey"), options_.directorKey)}
                  .join(u' ')
            + QStringLiteral("/>"));
    // Sections, movements and tables follow the session the tables play, not the one the director
    // may have on screen.
    const int session = PlayedSession();
    for (int section = 1; section <= competition.NumberOfSections(session); ++section) {
        const cMovement* movement = FullMovementOf(competition, section, session);
        // A section without a movement is left out whole, so the section numbers in the file can
        // have gaps: with none for section 2, the file goes from 1 to 3.
        if (!movement)
            continue;
        out.line(1, QStringLiteral("<movement ")
                        + QStringList{trickpost::XmlAttribute(QStringLiteral("section"), QString::number(section)),
                                      trickpost::XmlNameAttribute(QStringLiteral("name"), movement->MovementName()),
                                      trickpost::XmlAttribute(QStringLiteral("mitchell"), movement->ForcedMitchell()
                                                                                              ? QStringLiteral("y")
                                                                                              : QStringLiteral("n"))}
                              .join(u' ')
                        + u'>');
        for (int table = 1; table <= movement->MaxTableNo(); ++table)
            WriteEventTable(out, link, section, table, *movement);
        out.line(1, QStringLiteral("</movement>"));
    }
    out.line(QStringLiteral("</event>"));
}

// The move instructions come from the movement of the session being played, while the rounds below
// them are walked over the sessions so far, each with its own movement.
void TrickpostInterface::WriteEventTable(TrickpostLines& out, Tabulink& link, int section, int table,
                                         const cMovement& movement)
{
    const cCompetition& competition = s_.host->Event().competition;
    const bool individual = competition.Individual();
    const bmTableOwnership owner = link.getTableOwnerObject(static_cast<qint16>(section), static_cast<qint16>(table));
    // Keeps the owner just as this file tells it, in the order the tables are written, so that
    // HaveTableOwnersChanged has a list to compare. A table is recorded even when its owner is
    // empty.
    tableOwners_->push_back(owner.Clone());
    out.line(2, QStringLiteral("<table ") + trickpost::XmlAttribute(QStringLiteral("number"), QString::number(table))
                    + u' ' + trickpost::XmlAttribute(QStringLiteral("owner"), owner.Owner) + u'>');
    out.line(XmlElementIndented(3, QStringLiteral("nsmove"), movement.NSMovementInstructions(table)));
    out.line(XmlElementIndented(3, QStringLiteral("ewmove"), movement.EWMovementInstructions(table)));
    // In an individual the four players move separately. The "nsmove" and "ewmove" elements stay,
    // and South and West get instructions of their own beside them.
    if (individual) {
        out.line(XmlElementIndented(3, QStringLiteral("southmove"), movement.SMovementInstructions(table)));
        out.line(XmlElementIndented(3, QStringLiteral("westmove"), movement.WMovementInstructions(table)));
    }
    out.line(XmlElementIndented(3, QStringLiteral("boardmove"), movement.BoardMovementInstructions(table)));
    // Rounds count on across the sessions so far.
    trickpost::WalkAppRounds(competition, section, table, PlayedSession(), [&](int, cMovement& played, int firstRound) {
        // The movement handed over is that of the session being walked, which need not be the one
        // this table was opened with; firstRound is the number the app gives to its round 1.
        WriteEventRounds(out, table, played, firstRound);
        return false;
    });
    out.line(2, QStringLiteral("</table>"));
}

// Rounds are looked up by their number within the session but written with the app's running
// number. A table without rounds in this session writes nothing.
void TrickpostInterface::WriteEventRounds(TrickpostLines& out, int table, cMovement& played, int firstRound)
{
    const bool individual = s_.host->Event().competition.Individual();
    const int rounds = played.RoundsAtTable(table);
    for (int round = 1; round <= rounds; ++round) {
        // With booWarning 1 every round warns and with 0 none does. Any other value, such as the
        // default 2, warns unless the table shares its boards in that round, so one table can have
        // "y" in round 1 and "n" in round 2.
        const bool warn =
            options_.booWarning == 1 || (options_.booWarning != 0 && !played.usingSharedBoards(table, round));
        // One is taken off because both numbers start at 1: with firstRound 10, round 1 is written
        // as 10 and round 3 as 12.
        out.line(3, QStringLiteral("<round ")
                        + trickpost::XmlAttribute(QStringLiteral("number"), QString::number(firstRound - 1 + round))
                        + u' '
                        + trickpost::XmlAttribute(QStringLiteral("boowarning"),
                                                  warn ? QStringLiteral("y") : QStringLiteral("n"))
                        + u'>');
        // Positions 1 and 2 fill "ns" and "ew" in every kind of event; positions 3 and 4 are asked
        // for only in an individual, as "south" and "west".
        out.line(
            XmlElementIndented(4, QStringLiteral("ns"), QString::number(trickpost::AtTable(played, table, round, 1))));
        out.line(
            XmlElementIndented(4, QStringLiteral("ew"), QString::number(trickpost::AtTable(played, table, round, 2))));
        if (individual) {
            out.line(XmlElementIndented(4, QStringLiteral("south"),
                                        QString::number(trickpost::AtTable(played, table, round, 3))));
            out.line(XmlElementIndented(4, QStringLiteral("west"),
                                        QString::number(trickpost::AtTable(played, table, round, 4))));
        }
        out.line(XmlElementIndented(4, QStringLiteral("boards"), played.BoardsAtTable(table, round).ToPrettyString()));
        out.line(3, QStringLiteral("</round>"));
    }
}

}  // namespace qm
