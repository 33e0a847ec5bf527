// The files the app shows travellers, rankings and the next round from: one results
// file a board ("tpResults-" + board + ".xml"), "tpRanking.xml" and "tpCompState.xml".
#include "platform/Error.h"
#include "program/foundation/AwardText.h"
#include "program/scoring/Board.h"
#include "program/files/EventModel.h"
#include "program/movements/Movement.h"
#include "program/scoring/ExpectedResult.h"
#include "program/wireless/TrickpostEvent.h"
#include "program/wireless/TrickpostHost.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/TrickpostText.h"

namespace qm {

namespace {

// Goes in front of the error text when a line of the ranking or state file could not be written.
const QString kStarWriteFailure = QStringLiteral("Write  fail on temporary file.\r\n\r\n");

QString TrickpostLeadText(const cResultEntryData& line)
{
    QString lead = line.LeadString().trimmed();
    // Makes the rank of a ten one character, like the other ranks: a lead given as "H10" becomes
    // "HT".
    lead.replace(QStringLiteral("10"), QStringLiteral("T"));
    return lead;
}

// The entry records of the lines the board's results show.
std::vector<cResultEntryData> TrickpostIncludedLines(const cBoard& board)
{
    std::vector<cResultEntryData> lines;
    // Score lines are counted from 1, with the last one included. A line that is to be included
    // but has no entry data is passed over, so the result can be shorter than the number of
    // included lines.
    for (int i = 1; i <= board.ScoreLines(); ++i)
        if (board.ScoreLineToBeIncluded(i, 0))
            if (auto data = board.GetResultData(i, 0, false))
                lines.push_back(*data);
    return lines;
}

}  // namespace

// Makes the next WriteUnpublishedBoardResults write every board of the session being played again;
// no file is touched here.
void TrickpostInterface::MarkBoardsUnpublished()
{
    for (cBoard* board : trickpost::SessionBoards(s_.host->Event(), PlayedSession()))
        board->MarkAsPublished(false);
}

// Builds one result element, without its indent, from the entry as it was originally made. The
// attributes depend on the event: south and west for individuals, nsteam and ewteam for teams. An
// awarded line ends early, with awards in place of a lead and a score.
QString TrickpostInterface::ResultLine(const cResultEntryData& line) const
{
    const cCompetition& competition = s_.host->Event().competition;
    const bool individual = competition.Individual();
    QString text = QStringLiteral("<result ") + trickpost::XmlAttribute(QStringLiteral("ns"), line.OriginalNS)
                   + QStringLiteral("  ") + trickpost::XmlAttribute(QStringLiteral("ew"), line.OriginalEW) + u' ';
    if (individual)
        text += trickpost::XmlAttribute(QStringLiteral("south"), line.OriginalSouth) + u' '
                + trickpost::XmlAttribute(QStringLiteral("west"), line.OriginalWest) + u' ';
    // The competitor numbers are held as text. toInt() gives 0 for text that is not a number, and
    // TeamContaining is then asked about 0.
    if (competition.IsTeams())
        text +=
            trickpost::XmlAttribute(QStringLiteral("nsteam"),
                                    QString::number(trickpost::TeamContaining(competition, line.OriginalNS.toInt())))
            + u' '
            + trickpost::XmlAttribute(QStringLiteral("ewteam"),
                                      QString::number(trickpost::TeamContaining(competition, line.OriginalEW.toInt())))
            + u' ';
    if (line.isAwarded()) {
        text += QStringLiteral("contract=\"Awarded\" ");
        static const char* const kSeats[] = {"awardns", "awardew", "awardsouth", "awardwest"};
        // Awards are counted from 1 and the names from 0, hence seat - 1. Pairs and teams use the
        // first two names, individuals all four.
        for (int seat = 1; seat <= (individual ? 4 : 2); ++seat)
            text += trickpost::XmlAttribute(QLatin1StringView(kSeats[seat - 1]), AwardToString(line.Award(seat), false))
                    + u' ';
        return text + QStringLiteral("/>");
    }
    text += trickpost::XmlAttribute(QStringLiteral("contract"), trickpost::ContractText(line.OriginalContract()));
    const QString lead = TrickpostLeadText(line);
    // An empty lead leaves the attribute out instead of writing it empty.
    if (!lead.isEmpty())
        text += u' ' + trickpost::XmlAttribute(QStringLiteral("lead"), lead);
    const QString nsScore = line.OriginalNSScore.trimmed();
    // The score is given from the North-South side: with no NS score and an EW score of 140 it
    // becomes "-140".
    const QString score = nsScore.isEmpty() ? u'-' + line.OriginalEWScore.trimmed() : nsScore;
    return text + u' ' + trickpost::XmlAttribute(QStringLiteral("score"), score) + QStringLiteral("/>");
}

// Writes one board's file, or throws an Error whose text starts with the board, so that the caller
// can gather the failures of several boards. Only a failed rename is tried again; a failed opening
// or write throws at once.
void TrickpostInterface::WriteBoardResultFile(cBoard& board)
{
    // The display string names the file and opens the messages, while the number attribute inside
    // the file holds boardNo.
    const QString shown = board.BoardDisplayString();
    const QString name = QStringLiteral("tpResults-") + shown + QStringLiteral(".xml");
    const QString prefix = QStringLiteral("Board ") + shown + QStringLiteral(": ");
    const auto body = [&](TrickpostLines& out) {
        out.line(QStringLiteral("<?xml version=\"1.0\"?>"));
        out.line(QStringLiteral("<board ")
                 + trickpost::XmlAttribute(QStringLiteral("number"), QString::number(board.boardNo)) + u' '
                 + trickpost::XmlAttribute(QStringLiteral("compid"), competitionID_) + u'>');
        for (const cResultEntryData& line : TrickpostIncludedLines(board))
            out.line(1, ResultLine(line));
        out.line(QStringLiteral("</board>"));
    };
    try {
        WriteExchangeFile(name, body);
    } catch (const TrickpostWriteFailure& failure) {
        if (failure.stage == TrickpostWriteStage::kOpen)
            throw Error::User(kSource, prefix + failure.error.description());
        if (failure.stage == TrickpostWriteStage::kWrite)
            throw Error::User(kSource, prefix + QStringLiteral("Write fail on temporary file.\r\n(")
                                           + failure.error.description() + u')');
        // Only the rename stage is left at this point. The text handed on has the form "Board 12:
        // 5 Access denied", and RetryBoardRename relies on the first ": " in it.
        RetryBoardRename(name, prefix + QString::number(failure.error.number()) + u' ' + failure.error.description());
    }
}

// Repeats only the closing and renaming, up to eight times, without writing the lines again. Each
// round first reports the failure before it; the failure of the eighth try is not reported here
// but thrown.
void TrickpostInterface::RetryBoardRename(const QString& name, QString failure)
{
    for (int retry = 1; retry <= 8; ++retry) {
        ReportError(failure, QString(), false);
        try {
            CloseAndRenameTempFile(name);
            return;
        } catch (const TrickpostWriteFailure& again) {
            // Keeps the prefix and replaces the rest: in "Board 12: 5 Access denied" the colon is
            // at index 8, so the first 10 characters, "Board 12: ", stay and the new number and
            // description follow.
            failure = failure.left(failure.indexOf(QStringLiteral(": ")) + 2) + QString::number(again.error.number())
                      + u' ' + again.error.description();
        }
    }
    throw Error::User(kSource, failure);
}

// One board's failure does not hold up the others: the texts are gathered, one to a line, and
// reported together at the end.
void TrickpostInterface::WriteUnpublishedBoardResults()
{
    QString failures;
    for (cBoard* board : trickpost::SessionBoards(s_.host->Event(), PlayedSession())) {
        if (board->IsPublished())
            continue;
        try {
            WriteBoardResultFile(*board);
            // Marked only after the file has been written, so a board that failed stays
            // unpublished and is tried again at the next call.
            board->MarkAsPublished(true);
        } catch (const Error& e) {
            failures += e.description() + QStringLiteral("\r\n");
        }
    }
    if (!failures.isEmpty())
        ReportError(failures, QStringLiteral("Errors reported writing board result files"), true);
}

// Writes the North-South ranking, the East-West one where there is one, and the number of results
// still to come.
void TrickpostInterface::WriteRankingFile()
{
    WriteTickLogLine(QStringLiteral("Getting results still to come"));
    const int toCome = s_.host->Expected().NotReceived();
    cResult& results = s_.host->Event().result;
    const auto ns = results.GetRankingListStrings(false);
    // Without a North-South list nothing is written and an earlier ranking file stays as it is.
    // The failure count is not touched either.
    if (!ns)
        return;
    const auto ew = results.GetRankingListStrings(true);
    const auto writeList = [](TrickpostLines& out, const QString& tag, const std::vector<cRankingListStrings>& list) {
        out.line(1, u'<' + tag + u'>');
        for (const cRankingListStrings& record : list) {
            const QString names = trickpost::XmlEscapeName(record.Names);
            out.line(2, QStringLiteral("<rank ")
                            + QStringList{trickpost::XmlAttribute(QStringLiteral("place"), record.Rank),
                                          trickpost::XmlAttribute(QStringLiteral("comp"), record.CompetitorNo),
                                          trickpost::XmlAttribute(QStringLiteral("score"), record.Score),
                                          trickpost::XmlNameAttribute(QStringLiteral("names"), record.Names)}
                                  .join(u' ')
                            + QStringLiteral(" >"));
            // The names stand both in the attribute above and here as the element's text. They are
            // already escaped, and the line has no tabs because those would become part of that
            // text.
            out.line(names + QStringLiteral("</rank>"));
        }
        out.line(1, QStringLiteral("</") + tag + u'>');
    };
    try {
        WriteExchangeFile(QStringLiteral("tpRanking.xml"), [&](TrickpostLines& out) {
            out.line(QStringLiteral("<?xml version=\"1.0\"?>"));
            out.line(QStringLiteral("<rankings ") + trickpost::XmlAttribute(QStringLiteral("compid"), competitionID_)
                     + QStringLiteral(" waitingfor = \"") + QString::number(toCome) + QStringLiteral("\" >"));
            writeList(out, QStringLiteral("ns"), *ns);
            // With no East-West list its element is left out, not written empty.
            if (ew)
                writeList(out, QStringLiteral("ew"), *ew);
            out.line(QStringLiteral("</rankings>"));
        });
        rankingFailures_ = 0;
    } catch (const TrickpostWriteFailure& failure) {
        CountedFileFailed(failure, QStringLiteral("Rankings File"), rankingFailures_, kStarWriteFailure);
    }
}

// Reports a failure of a file that will be written again later. A failed write is shown at once
// and not counted. Failed openings and renames are counted in the caller's own counter, passed by
// reference, and stay quiet at first.
void TrickpostInterface::CountedFileFailed(const TrickpostWriteFailure& failure, const QString& title, int& failures,
                                           const QString& writeFailure)
{
    const QString logText = QStringLiteral("Failed to export ") + title;
    if (failure.stage == TrickpostWriteStage::kWrite) {
        ReportError(writeFailure + failure.error.description(), logText, true);
        return;
    }
    ++failures;
    // Failures 1 to 8 are reported with show false; the ninth is shown and sets the count to 0, so
    // the next one shown is the ninth after that.
    const bool show = failures > 8;
    if (show)
        failures = 0;
    ReportError(failure.error.description(), logText, show);
}

// Gives, for each table of the session being played, the next round to play, counted through all
// sessions so far. With onlyIfChanged the file is left alone unless stateChanged_ is set.
void TrickpostInterface::WriteCompetitionStateFile(bool onlyIfChanged)
{
    if (onlyIfChanged && !stateChanged_)
        return;
    const cCompetition& competition = s_.host->Event().competition;
    const ExpectedResults& expected = s_.host->Expected();
    const int session = PlayedSession();
    try {
        WriteExchangeFile(QStringLiteral("tpCompState.xml"), [&](TrickpostLines& out) {
            out.line(QStringLiteral("<?xml version=\"1.0\"?>"));
            out.line(QStringLiteral("<compstate ") + trickpost::XmlAttribute(QStringLiteral("compid"), competitionID_)
                     + u'>');
            for (int section = 1; section <= competition.NumberOfSections(session); ++section) {
                out.line(1, QStringLiteral("<section ")
                                + trickpost::XmlAttribute(QStringLiteral("number"), QString::number(section)) + u'>');
                if (const cMovement* movement = FullMovementOf(competition, section, session)) {
                    for (int table = 1; table <= movement->MaxTableNo(); ++table) {
                        // Adds up the table's rounds in the earlier sessions; a session in which
                        // the section has no movement adds none. In the first session the loop
                        // does not run and the sum stays 0.
                        int earlier = 0;
                        for (int s = 1; s < session; ++s)
                            if (const cMovement* played = FullMovementOf(competition, section, s))
                                earlier += played->RoundsAtTable(table);
                        // If the table played 13 rounds in session 1 and its first incomplete
                        // round in session 2 is 3, nextround is 16.
                        out.line(2, QStringLiteral("<table ")
                                        + trickpost::XmlAttribute(QStringLiteral("number"), QString::number(table))
                                        + u' '
                                        + trickpost::XmlAttribute(
                                            QStringLiteral("nextround"),
                                            QString::number(movement->GetFirstIncompleteRoundAtTable(table, expected)
                                                            + earlier))
                                        + QStringLiteral("/>"));
                    }
                }
                out.line(1, QStringLiteral("</section>"));
            }
            out.line(QStringLiteral("</compstate>"));
        });
        stateFailures_ = 0;
        // Cleared only after the file has been written: after a failure a change still waiting
        // keeps its flag, and the next call with onlyIfChanged writes the file.
        stateChanged_ = false;
    } catch (const TrickpostWriteFailure& failure) {
        CountedFileFailed(failure, QStringLiteral("Competition State File"), stateFailures_, kStarWriteFailure);
    }
}

}  // namespace qm
