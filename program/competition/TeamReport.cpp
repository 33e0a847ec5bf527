// A team's elements of the pay-to-play report: the TEAM element with its scores, place
// and players, and the MATCH elements of its matches.
#include "program/competition/Competition.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/competition/TeamSpan.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/Xml.h"
#include "platform/Numbers.h"

namespace qm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The text goes in as it stands, with no escaping here, so whatever may hold markup characters has
// to be escaped before it is passed. The line ending is added to every line, so callers leave it
// off.
void Line(QString& out, const QString& indent, const QString& text)
{
    out += indent + text + kCrLf;
}

QString Number(double value)
{
    return GeneralNumberText(value);
}

// The team's name inside a double-quoted attribute.
QString AttributeText(const QString& text)
{
    // The quotes are replaced after the escaping. The other way round, the ampersand of the new
    // entity would itself be escaped and the reader would see the entity's letters instead of a
    // quote.
    return XmlEscape(text).replace(u'"', QStringLiteral("&quot;"));
}

}  // namespace

// Appends one complete TEAM element to out. The unnamed third parameter is ignored. A session of
// -1 asks for the whole event; a team with no data still gets its opening and closing tags, but no
// scores and no pairs.
void CompetitionTeam::OutputP2PInfo(QString& out, int session, int, const QString& indent, const TeamReportSeams& seams)
{
    cResult* results = Results();
    bool clubNumbers = false;
    // Only the bit worth 2 counts: an option value of 3 turns the club numbers on, 1 leaves them
    // off. Without results or a registry they stay off.
    if (Registry* registry = results ? results->services().registry : nullptr)
        clubNumbers = registry->GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 0) & 2;

    // The session whose master points the element carries: a session of several written
    // one by one carries its own awards (and the last, the event's), as a pair's does,
    // so that the sessions' elements add up to the team's points.
    const int pointsSession = session;
    // A return holds the whole event, each session as its scoring left it, whichever
    // session is shown.
    const TeamSpan span(*competition_, competition_->NumberOfSessions());
    const auto held = [this, &span](int s) { return span.SessionData(*this, s, true); };
    RankingDataPtr data;
    // The search runs back from the last session and stops at the first one with data. With three
    // sessions and data for 1 and 2, session becomes 2 while pointsSession stays -1; with no data
    // at all session ends as 0.
    if (session == -1) {
        session = 0;
        for (int s = competition_->NumberOfSessions(); s >= 1 && !data; --s) {
            data = held(s);
            if (data)
                session = s;
        }
    } else {
        data = held(session);
    }

    out += indent + QStringLiteral("<TEAM TEAM_ID=\"") + QString::number(competition_->GetRawPairNumber(teamNo_))
           + QStringLiteral("\" TEAM_NAME=\"") + AttributeText(GetName(false)) + QStringLiteral("\">") + kCrLf;
    const QString in1 = indent + QStringLiteral("  ");
    const QString in2 = in1 + QStringLiteral("  ");
    const QString in3 = in2 + QStringLiteral("  ");
    // These two elements carry no value and are written before the data is looked at, so every
    // team has them.
    Line(out, in1, XmlElement(QStringLiteral("ADJUSTMENT"), QString()));
    Line(out, in1, XmlElement(QStringLiteral("HANDICAP"), QString()));
    if (data) {
        const CompetitorPtr member = session >= 1 ? span.Scorer(*this, session) : nullptr;
        // A Swiss event, or a team without a scorer for the session, skips everything from the
        // carry-forward to the master points; its pairs are still listed below.
        if (!competition_->IsSwiss() && member) {
            const double before = member->ScoreBeforeSession(session);
            if (!NearlyEqual(before, 0))
                Line(out, in1, XmlElement(QStringLiteral("CARRY_FORWARD"), Number(before)));
            const double total = member->MainScore(session);
            Line(out, in1, XmlElement(QStringLiteral("TOTAL_SCORE"), Number(total)));
            int matches = 0;
            int wonOrDrawn = 0;
            for (const MatchResultPtr& match : member->MatchResults(session)) {
                ++matches;
                // A match counts by its IMPs even where the event is scored in VPs, and level IMPs
                // count as a draw. Matches of +12, 0 and -5 give three played and two won or
                // drawn.
                if (match->TotalIMP() >= 0)
                    ++wonOrDrawn;
            }
            // The test keeps a team without matches from dividing by zero. A total of 50 over 3
            // matches is written as 16.6667.
            if (matches > 0)
                Line(out, in1, XmlElement(QStringLiteral("AVERAGE_SCORE"), Number(RoundHalfEven(total / matches, 4))));
            // A shared place gets an equals sign: two teams level in third are both written as
            // "3=".
            QString place = QString::number(data->Position(true));
            if (data->NumberOnThisScore(true) >= 2)
                place += u'=';
            Line(out, in1, XmlElement(QStringLiteral("PLACE"), place));
            Line(out, in1, XmlElement(QStringLiteral("WINS_OR_DRAWS"), QString::number(wonOrDrawn)));
            // This takes the session as the caller gave it, since session itself may have been
            // moved from -1 to the latest one with data.
            member->OutputMasterPointsP2PInfo(out, pointsSession, in1);
        }
        const QString player =
            QStringLiteral("<PLAYER RATEABLE=\"") + (seams.rateable ? u'Y' : u'N') + QStringLiteral("\">");
        for (const CompetitorPtr& pair : GetAllMembers()) {
            // The seat of the session written, or of every session for the whole event:
            // a pair that sat both ways names none.
            const int poles = pointsSession >= 1 ? pair->PolesPlayed(pointsSession)
                                                 : pair->PolesPlayedUpToSession(competition_->NumberOfSessions());
            Line(out, in1, QStringLiteral("<PAIR>"));
            Line(out, in2, XmlElement(QStringLiteral("PAIR_NUMBER"), pair->IDString(0)));
            if (poles == 1 || poles == 2)
                Line(out, in2,
                     XmlElement(QStringLiteral("DIRECTION"), poles == 1 ? QStringLiteral("NS") : QStringLiteral("EW")));
            // Neither this count nor the IMPs below is given the session, so a report of one
            // session asks for the same figures as a report of the whole event.
            Line(out, in2, XmlElement(QStringLiteral("BOARDS_PLAYED"), QString::number(pair->BoardsPlayed(true))));
            Line(out, in2, XmlElement(QStringLiteral("PAIR_IMPS"), Number(pair->MainScore(-1))));
            for (const bool second : {false, true}) {
                const qint32 id = second ? pair->Player2ID() : pair->Player1ID();
                Line(out, in2, player);
                Line(out, in3,
                     XmlElement(QStringLiteral("PLAYER_NAME"), second ? pair->Player2Name : pair->Player1Name));
                Line(out, in3, XmlElement(QStringLiteral("NATIONAL_ID_NUMBER"), pair->EBUNumber(second)));
                // An ID below 1 gets no club number, even with the option on.
                if (clubNumbers && id >= 1)
                    Line(out, in3, XmlElement(QStringLiteral("CLUB_ID_NUMBER"), QString::number(id)));
                Line(out, in2, QStringLiteral("</PLAYER>"));
            }
            Line(out, in1, QStringLiteral("</PAIR>"));
        }
    }
    Line(out, indent, QStringLiteral("</TEAM>"));
}

void CompetitionTeam::OutputP2PMatchInfo(QString& out, int session, int section, const QString& indent,
                                         const TeamReportSeams& seams)
{
    // The session asked for is ignored in a Swiss event: one call writes the matches of every
    // session, so calling once per session would repeat them.
    if (competition_->IsSwiss()) {
        for (int s = 1; s <= competition_->NumberOfSessions(); ++s)
            OutputMatchesOfSession(out, s, section, indent, seams);
        return;
    }
    if (session == -1) {
        // The whole event: the matches of the latest session scored.
        if (const int latest = TeamSpan(*competition_, competition_->NumberOfSessions()).LatestScored(*this))
            OutputMatchesOfSession(out, latest, section, indent, seams);
        return;
    }
    OutputMatchesOfSession(out, session, section, indent, seams);
}

void CompetitionTeam::OutputMatchesOfSession(QString& out, int session, int section, const QString& indent,
                                             const TeamReportSeams& seams)
{
    // Sessions count from 1; 0 or -1 writes nothing, so the whole event has to be resolved to a
    // real session before the call.
    if (session < 1)
        return;
    const TeamSpan span(*competition_, competition_->NumberOfSessions());
    const CompetitorPtr member = span.Scorer(*this, session);
    const RankingDataPtr data = span.SessionData(*this, session, false);
    if (!data || !data->MatchResults)
        return;
    cResult* results = Results();
    const bool onVPs = results && results->BasicScoringMethod() == BasicScoring::kTeamsVps;
    // Both sides' scores go through this one function, so the two figures of a match are in the
    // same unit.
    auto score = [onVPs](const cMatchResult& match) {
        return onVPs ? QString::number(match.VPScore) : QString::number(match.TotalIMP());
    };
    const int box = competition_->BoxPlayedBy(member->SectionAndNumber, false, session);
    // With fewer than two sections in the session, the board elements are given section 0 in place
    // of the caller's.
    const int namedSection = competition_->NumberOfSections(static_cast<qint16>(session)) < 2 ? 0 : section;
    const QString in1 = indent + QStringLiteral("  ");
    for (const MatchResultPtr& match : *data->MatchResults) {
        const int opponent = match->OpposingTeam;
        // Each side records the match, so only the lower-numbered team writes it: 3 against 7
        // appears in team 3's output and is skipped in team 7's. The full list therefore needs
        // this called for both teams.
        if (opponent <= teamNo_)
            continue;
        const cIntegerList boards = member->BoardsPlayedAgainstTeam(opponent, session);
        Line(out, indent, QStringLiteral("<MATCH>"));
        // Both teams by their numbers in the section, as their TEAM elements name them.
        Line(out, in1, XmlElement(QStringLiteral("TEAM"), QString::number(competition_->GetRawPairNumber(teamNo_))));
        Line(out, in1,
             XmlElement(QStringLiteral("OPPOSING_TEAM"), QString::number(competition_->GetRawPairNumber(opponent))));
        // The list counts from 1, so this is its first board; with no boards the element is
        // written empty. The end board comes from the match record instead.
        Line(out, in1,
             XmlElement(QStringLiteral("START_BOARD_NUMBER"),
                        boards.Count() > 0 ? QString::number(boards.Item(1)) : QString()));
        Line(out, in1, XmlElement(QStringLiteral("END_BOARD_NUMBER"), QString::number(match->LastBoardInMatch)));
        Line(out, in1, XmlElement(QStringLiteral("TEAM_SCORE"), score(*match)));
        // Every match is recorded on both sides; without the other side's the line is left out.
        if (auto* other = competition_->Team(opponent).get())
            if (const MatchResultPtr theirs = span.Match(*other, session, teamNo_))
                Line(out, in1, XmlElement(QStringLiteral("OPPOSING_TEAM_SCORE"), score(*theirs)));
        // The callback is optional. Its output lands inside the MATCH element, so it must run
        // before the closing tag.
        if (seams.boardElement)
            for (const qint16 board : boards.items())
                seams.boardElement(out, board, box, session, namedSection, in1, teamNo_);
        Line(out, indent, QStringLiteral("</MATCH>"));
    }
}

}  // namespace qm
