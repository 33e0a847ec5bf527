/*
 * Writes an event as a USEBIO XML report. WriteP2PReport settles the folder, has Text build the
 * whole report in memory, turns it into ASCII with Bytes and stores it. Text first sets the values
 * that hold for the whole report, then the header, body, session, section, team and competitor
 * writers append to the shared out_ in document order, so their order of calls is the order of the
 * file. Throughout, session -1 means the whole event and section 0 means no particular section.
 */
#include "program/exports/P2PReport.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/RankingData.h"
#include "program/competition/Result.h"
#include "program/competition/Team.h"
#include "program/files/P2PReportInfo.h"
#include "program/files/EventModel.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Paths.h"
#include "program/foundation/Registry.h"
#include "program/foundation/ScoreCodes.h"
#include "program/foundation/ScoringMethods.h"
#include "program/foundation/Xml.h"
#include "program/scoring/Board.h"
#include "program/scoring/BoardIndex.h"
#include "program/scoring/ModelLinks.h"
#include "program/scoring/ScoreLine.h"

#include <array>
#include <map>

namespace qm {

namespace {

const QString kP2PCrLf = QStringLiteral("\r\n");
const QString kP2PStep = QStringLiteral("  ");

// The program's version as numbers without leading zeros.
QString P2PVersionText(const QString& version)
{
    QStringList parts = version.split(u'.');
    for (QString& part : parts) {
        bool ok = false;
        const int n = part.toInt(&ok);
        // "4.02.0007" becomes "4.2.7"; a part that is not a whole number, such as "7b", is left as
        // it is.
        if (ok)
            part = QString::number(n);
    }
    return parts.join(u'.');
}

// The level must be 1 to 6, as it indexes the table without a check: 1 gives "Club" and 6 "Major
// National". WriteHeader tests the range before calling.
QString P2PMasterPointScale(int level)
{
    static const std::array<const char*, 6> kScales{"Club",     "District", "County",
                                                    "Regional", "National", "Major National"};
    return QString::fromLatin1(kScales[static_cast<size_t>(level - 1)]);
}

}  // namespace

// The event, the report details and the registry are reached through pointers that are used
// without a null test, so all three must be set and must live until the report has been written.
P2PReport::P2PReport(const P2PReportSources& sources) : sources_(sources) {}

// Every line of the report ends in CR LF, whatever the platform, because the line end is added
// here.
void P2PReport::Line(const QString& indent, const QString& text)
{
    out_ += indent;
    out_ += text;
    out_ += kP2PCrLf;
}

void P2PReport::Element(const QString& indent, const char* tag, const QString& value)
{
    Line(indent, XmlElement(QString::fromLatin1(tag), value));
}

// An exact half goes to the even digit: with two decimals 52.125 gives 52.12 and 52.375 gives
// 52.38.
QString P2PReport::Rounded(double value) const
{
    return GeneralNumberText(RoundHalfEven(value, sources_.event->competition.RoundingDecimals()));
}

QString P2PReport::RankedPercentage(const cRankingData& ranking) const
{
    const EventModel& event = *sources_.event;
    // A match-point percentage before handicap is rounded from the points as scored.
    if (event.result.BasicScoringMethod() != BasicScoring::kMatchPoints || event.competition.IsHandicapped)
        return Rounded(ranking.RankingScore());
    const int decimals = std::clamp(static_cast<int>(event.competition.RoundingDecimals()), 0, 9);
    // Here a half goes away from zero, so an exact 52.125 gives 52.13 where Rounded would give
    // 52.12. The rounding is done on the exact value, before it becomes a double, so that a half
    // is not lost in binary.
    return GeneralNumberText(ranking.ExactPercentage.RoundedAwayFromZero(decimals).ToDouble());
}

QString P2PReport::Text()
{
    // The text starts afresh on each call; the move at the end leaves out_ with no content to rely
    // on.
    out_.clear();
    const cCompetition& competition = sources_.event->competition;
    // These three values are set before anything is written, because the header and the writers
    // below it read them. Swiss pairs go out as plain PAIRS, whatever type the report details
    // hold.
    swissPairs_ = competition.IsSwissPairs();
    eventType_ = swissPairs_ ? QStringLiteral("PAIRS") : sources_.info->EventType;
    // Only the bit worth 2 counts: options of 2 or 3 add the club numbers of the players, 0 or 1
    // do not.
    clubNumbers_ = sources_.registry->GetRegLong(Hive::CurrentUser, kProgramKey, QStringLiteral("P2P Options"), 0) & 2;
    WriteHeader();
    WriteBody();
    // Closes the two elements that WriteHeader leaves open around the body.
    Line(QString(), QStringLiteral("</EVENT>"));
    Line(QString(), QStringLiteral("</USEBIO>"));
    return std::move(out_);
}

// Writes everything from the XML declaration to the contact. EVENT and USEBIO stay open, and Text
// closes them after the body.
void P2PReport::WriteHeader()
{
    const cCompetition& c = sources_.event->competition;
    const cResult& result = sources_.event->result;
    const P2PReportInfo::Fields& info = sources_.info->fields;
    const BasicScoring method = result.BasicScoringMethod();
    const bool swiss = c.IsSwiss();
    const bool teams = c.IsTeams();

    Line(QString(), QStringLiteral("<?xml version=\"1.0\"?>"));
    Line(QString(), QStringLiteral("<!DOCTYPE USEBIO SYSTEM \"http://www.ebu.co.uk/usebio/usebio_v1_2.dtd\">"));
    Line(QString(), QStringLiteral("<USEBIO Version=\"1.2\">"));
    Line(QString(), QString());
    Line(QString(), QStringLiteral("<CLUB>"));
    Element(QString(), "CLUB_NAME", info.clubName);
    Element(QString(), "CLUB_ID_NUMBER", info.clubId);
    Line(QString(), QStringLiteral("</CLUB>"));
    Line(QString(), QString());
    Line(QString(), QStringLiteral("<EVENT EVENT_TYPE=\"") + XmlEscape(eventType_) + QStringLiteral("\">"));

    const QString& in = kP2PStep;
    Element(in, "PROGRAM_NAME", QStringLiteral("Quillmark"));
    Element(in, "PROGRAM_VERSION", P2PVersionText(sources_.programVersion));
    Element(in, "EVENT_DESCRIPTION", info.description);
    Element(in, "TITLE", sources_.info->title);
    Element(in, "DATE", c.compDate().toString(QStringLiteral("dd/MM/yyyy")));
    if (!info.venue.trimmed().isEmpty())
        Element(in, "VENUE", info.venue);
    // One winner type for the event: the layout of its final list, the last session's.
    Element(in, "WINNER_TYPE", result.MitchellIn(c.NumberOfSessions()) ? QStringLiteral("2") : QStringLiteral("1"));
    if (teams && c.PairsPerTeam() > 4)
        Element(in, "TEAM_SIZE", QString::number(c.PairsPerTeam()));
    if (method == BasicScoring::kTeamsImps || method == BasicScoring::kTeamsVps)
        Element(in, "MATCH_SCORING_METHOD",
                method == BasicScoring::kTeamsImps ? QStringLiteral("IMP") : QStringLiteral("VP"));
    static const std::array<const char*, 5> kBoardScoring{"MATCH_POINTS", "AGGREGATE", "BUTLER_IMPS", "IMPS", "IMPS"};
    const int methodNo = static_cast<int>(method);
    // The table is indexed by the number of the scoring method, so its order must follow
    // BasicScoring. Methods 3 and 4 share IMPS, and a number outside 0 to 4 is written as
    // MATCH_POINTS.
    Element(in, "BOARD_SCORING_METHOD",
            QString::fromLatin1(kBoardScoring[static_cast<size_t>(methodNo >= 0 && methodNo <= 4 ? methodNo : 0)]));
    if (swiss && (method == BasicScoring::kTeamsImps || method == BasicScoring::kTeamsVps))
        Element(in, "PAIRWISE_SCORING_METHOD",
                result.IMPCalculationMethod() == 1 ? QStringLiteral("CROSS_IMPS") : QStringLiteral("BUTLER_IMPS"));
    Element(in, "BOARDS_PLAYED", QString::number(result.MaxBoardsPlayed(true)));
    if (teams)
        Element(in, "TEAM_PAIRING_AVAILABLE", QStringLiteral("N"));
    const int level = result.MasterPointsLevel;
    // The range test guards the table in P2PMasterPointScale. The same result decides
    // MPS_AWARDED_FLAG further down, so a scale is given exactly when the flag says Y.
    const bool masterPoints = c.ValidMasterPointsIn(-1, 0) && level >= 1 && level <= 6;
    if (masterPoints) {
        Element(in, "MASTER_POINT_SCALE", P2PMasterPointScale(level));
        const int colour = result.DefaultMasterPointsColour;
        Element(in, "MASTER_POINT_TYPE",
                colour == 1   ? QStringLiteral("GREEN")
                : colour == 2 ? QStringLiteral("GOLD")
                              : QStringLiteral("BLACK"));
    }
    // WriteBody puts a Swiss out over the whole event without SESSION elements, so it counts as
    // one session however many were played.
    Element(in, "SESSION_COUNT", QString::number(swiss ? 1 : c.NumberOfSessions()));
    int sections = c.MaxSectionNo();
    // The count follows the blocks WriteBody writes. With three sections and a filter of 2 only
    // one is written, so the count is 1; a Swiss numbered across its sections is one block as
    // well.
    if (result.SectionFilter != 0 || (swiss && c.UniqueNumbersAcrossSections()))
        sections = 1;
    Element(in, "SECTION_COUNT", QString::number(sections));
    Element(in, "P2P_CHARGE_RATE", sources_.info->GetChargeCode());
    Element(in, "MPS_AWARDED_FLAG", masterPoints ? QStringLiteral("Y") : QStringLiteral("N"));
    Line(in, QStringLiteral("<CONTACT>"));
    Element(in + kP2PStep, "FULL_NAME", info.contactName);
    Element(in + kP2PStep, "TELEPHONE", info.contactPhone);
    Element(in + kP2PStep, "EMAIL", info.contactEmail);
    Line(in, QStringLiteral("</CONTACT>"));
}

// Chooses among three layouts: Swiss pairs as one block for the whole event, any other Swiss by
// section over all sessions, and the remaining events session by session.
void P2PReport::WriteBody()
{
    const cCompetition& c = sources_.event->competition;
    const int filter = sources_.event->result.SectionFilter;
    if (swissPairs_) {
        WriteSession(-1);
    } else if (c.IsSwiss()) {
        // One block over all sessions. Teams write their own participants and matches, while
        // others need the participants and boards put together by WriteAllSessionSection.
        auto unit = [&](int section) {
            if (c.IsTeams())
                WriteTeams(-1, section, kP2PStep);
            else
                WriteAllSessionSection(section);
        };
        if (c.UniqueNumbersAcrossSections()) {
            // One block of every team, or of the filtered section's teams alone.
            unit(filter);
        } else {
            for (int section = 1; section <= c.MaxSectionNo(); ++section)
                if (filter == 0 || filter == section)
                    unit(section);
        }
    } else {
        for (int session = 1; session <= c.NumberOfSessions(); ++session)
            WriteSession(session);
    }
}

void P2PReport::WriteSession(int session)
{
    const cCompetition& c = sources_.event->competition;
    // The SESSION element appears only when there are two or more sessions. Without it the
    // contents keep the outer indent.
    const bool tagged = session != -1 && c.NumberOfSessions() >= 2;
    QString indent = kP2PStep;
    if (tagged) {
        Line(indent, QStringLiteral("<SESSION SESSION_ID=\"%1\">").arg(session));
        indent += kP2PStep;
    }
    if (session == -1) {
        WriteSection(session, sources_.event->result.SectionFilter, indent);
    } else {
        const int sections = c.NumberOfSections(static_cast<qint16>(session));
        // A session with a single section is written as section 0, which leaves out the SECTION
        // element and selects competitors without a section test.
        if (sections <= 1)
            WriteSection(session, 0, indent);
        else
            for (int section = 1; section <= sections; ++section)
                WriteSection(session, section, indent);
    }
    if (tagged)
        Line(kP2PStep, QStringLiteral("</SESSION>"));
}

// Returns whether the element was opened. The caller must then indent its contents one step
// further and write the closing tag itself.
bool P2PReport::WriteSectionHeader(int section, const QString& indent)
{
    if (section < 1 || sources_.event->competition.MaxSectionNo() <= 1 || swissPairs_)
        return false;
    Line(indent, QStringLiteral("<SECTION SECTION_ID=\"") + SectionLetter(section) + QStringLiteral("\">"));
    return true;
}

void P2PReport::WriteSection(int session, int section, const QString& indent)
{
    const int filter = sources_.event->result.SectionFilter;
    // Tested before any tag is written, so a filtered section leaves no trace. With a filter of 2,
    // sections 1 and 3 return here; section 0 is let through because it names no section.
    if (filter != 0 && section != 0 && filter != section)
        return;
    const bool header = WriteSectionHeader(section, indent);
    const QString inner = header ? indent + kP2PStep : indent;
    // WriteTeams writes its own PARTICIPANTS element and the boards within the matches, so neither
    // is added here for teams.
    if (sources_.event->competition.IsTeams()) {
        WriteTeams(session, section, inner);
    } else {
        Line(inner, QStringLiteral("<PARTICIPANTS>"));
        WriteParticipants(session, section, inner + kP2PStep);
        Line(inner, QStringLiteral("</PARTICIPANTS>"));
        WriteBoards(session, section, inner);
    }
    if (header)
        Line(indent, QStringLiteral("</SECTION>"));
}

// The counterpart of WriteSection for a whole Swiss event. It does not test the section filter, as
// WriteBody has already applied it.
void P2PReport::WriteAllSessionSection(int section)
{
    const bool header = WriteSectionHeader(section, kP2PStep);
    const QString inner = header ? kP2PStep + kP2PStep : kP2PStep;
    Line(inner, QStringLiteral("<PARTICIPANTS>"));
    WriteParticipants(-1, section, inner + kP2PStep);
    Line(inner, QStringLiteral("</PARTICIPANTS>"));
    WriteBoards(-1, section, inner);
    if (header)
        Line(kP2PStep, QStringLiteral("</SECTION>"));
}

void P2PReport::WriteBoards(int session, int section, const QString& indent)
{
    cBoardIndex index(sources_.event->env);
    // Boards without a line of the section are passed over: other sections' boxes.
    for (cBoard* board = index.BOF(session, false, 1, section, 0, false); board && !index.AtEOF();
         board = index.NextBoard())
        OutputP2PInfo(*board, section, indent, nullptr);
}

void P2PReport::WriteParticipants(int session, int section, const QString& indent)
{
    const cCompetition& c = sources_.event->competition;
    // With numbers that run across sections, the whole event is fetched for all sections at once,
    // and the loop below picks out the section asked for.
    const int chosen = c.UniqueNumbersAcrossSections() && session == -1 ? 0 : section;
    const CompetitorSet set = sources_.event->result.GetCompetitorSet(0, 0, chosen, session, false);
    // Over the whole event a running number tells no section; the session on view does.
    const int sectionSession = session == -1 ? sources_.event->result.CurrentSession() : session;
    // Over the whole event the total and boards count every session, whichever is shown:
    // the percentage and the place are those of the same sessions.
    std::map<const cCompetitor*, RankingDataPtr> event;
    if (session == -1)
        event = sources_.event->result.PlacedEventStandings();
    for (const CompetitorPtr& competitor : set) {
        // The test is needed for a single session, and for the whole event only when the set was
        // fetched wider than asked. For section 2 with running numbers, chosen is 0, so each
        // competitor's section in the session on view must be 2. Section 0 lets everyone through.
        if ((session != -1 || chosen != section) && section != 0 && competitor->SectionNo(sectionSession) != section)
            continue;
        // A pair numbered in a section this session does not have (one a later session
        // added) played no part in it.
        if (session != -1 && competitor->SectionNo(session) > c.NumberOfSections(static_cast<qint16>(session)))
            continue;
        // For one session the ranking is that session's own. For the whole event the placed
        // standings come first, and a competitor absent from them falls back on its own event
        // standings.
        RankingDataPtr ranking;
        if (session != -1)
            ranking = competitor->RankingScore(session);
        else if (const auto placed = event.find(competitor.get()); placed != event.end())
            ranking = placed->second;
        else
            ranking = competitor->EventStandings();
        WriteCompetitor(*competitor, session, indent, ranking);
    }
}

// The ranking may be null: the percentage and the place are then written as empty elements. The
// elements go out in the order of the calls, so moving a call moves the element in the file.
void P2PReport::WriteCompetitor(cCompetitor& competitor, int session, const QString& indent,
                                const RankingDataPtr& ranking)
{
    const cCompetition& c = sources_.event->competition;
    const bool individual = c.Individual();
    const bool rateable = sources_.info->Rateable();
    const QString in = indent + kP2PStep;
    // The attribute is written only to say no. For a pair this tag looks at the event alone, and
    // each player's own flag goes on the PLAYER tags below; an individual has only this one tag,
    // so both are joined here.
    if (individual)
        Line(indent, rateable && competitor.RatePlayer1 ? QStringLiteral("<PLAYER>")
                                                        : QStringLiteral("<PLAYER RATEABLE=\"N\">"));
    else
        Line(indent, rateable ? QStringLiteral("<PAIR>") : QStringLiteral("<PAIR RATEABLE=\"N\">"));
    Element(in, individual ? "PLAYER_NUMBER" : "PAIR_NUMBER", competitor.IDString(0));
    if (!individual)
        Element(in, "BOARDS_PLAYED", QString::number(competitor.BoardsPlayed(true)));
    // The direction of the session written; for the whole event, of every session: a
    // pair that sat both ways over the event has none, whichever session is shown.
    const int poles =
        session == -1 ? competitor.PolesPlayedUpToSession(c.NumberOfSessions()) : competitor.PolesPlayed(session);
    // 1 is written as NS and 2 as EW; with any other value the element is left out.
    if (poles == 1 || poles == 2)
        Element(in, "DIRECTION", poles == 1 ? QStringLiteral("NS") : QStringLiteral("EW"));
    const cAdjustments* adjustments = sources_.event->Adjustments();
    Element(in, "ADJUSTMENT", adjustments ? adjustments->P2PAdjustmentStringFor(competitor, session) : QString());
    if (c.IsHandicapped)
        Element(in, "HANDICAP", Rounded(competitor.ParScore));
    // Rounded before it is compared, so a carry-forward that vanishes at the event's decimals,
    // such as 0.004 at two decimals, gets no element.
    const double carried = RoundHalfEven(competitor.ScoreBeforeSession(session), c.RoundingDecimals());
    if (!NearlyEqual(carried, 0))
        Element(in, "CARRY_FORWARD", GeneralNumberText(carried));
    Element(in, "TOTAL_SCORE", Rounded(competitor.MainScore(session)));
    Element(in, "PERCENTAGE", ranking ? RankedPercentage(*ranking) : QString());
    QString place;
    if (ranking) {
        place = QString::number(ranking->Position(true));
        // A place shared by two or more carries an equals sign: third place held by two pairs is
        // written "3=" for each.
        if (ranking->NumberOnThisScore(true) >= 2)
            place += u'=';
    }
    Element(in, "PLACE", place);
    // The competitor appends straight to out_, so its master points land here, between the place
    // and the players.
    competitor.OutputMasterPointsP2PInfo(out_, session, in);
    if (individual) {
        WritePlayer(competitor, false, in);
        Line(indent, QStringLiteral("</PLAYER>"));
        return;
    }
    for (const bool second : {false, true}) {
        // A player is rated only when both the event and the player's own flag allow it, so one
        // partner can be rated and the other not.
        const bool rated = rateable && (second ? competitor.RatePlayer2 : competitor.RatePlayer1);
        Line(in, rated ? QStringLiteral("<PLAYER>") : QStringLiteral("<PLAYER RATEABLE=\"N\">"));
        WritePlayer(competitor, second, in + kP2PStep);
        Line(in, QStringLiteral("</PLAYER>"));
    }
    Line(indent, QStringLiteral("</PAIR>"));
}

// Writes only the contents; the caller opens and closes the PLAYER element around them, because an
// individual's own element already serves as that.
void P2PReport::WritePlayer(cCompetitor& competitor, bool second, const QString& indent)
{
    const qint32 id = second ? competitor.Player2ID() : competitor.Player1ID();
    Element(indent, "PLAYER_NAME", second ? competitor.Player2Name : competitor.Player1Name);
    Element(indent, "NATIONAL_ID_NUMBER", competitor.EBUNumber(second));
    // The club number needs the option read in Text and an ID of at least 1; lower values are not
    // written.
    if (clubNumbers_ && id >= 1)
        Element(indent, "CLUB_ID_NUMBER", QString::number(id));
}

void P2PReport::WriteTeams(int session, int section, const QString& indent)
{
    EventModel& event = *sources_.event;
    cCompetition& c = event.competition;
    std::vector<TeamPtr> teams;
    // Section 0 takes all teams of the event, in the order the competition holds them.
    if (section == 0)
        for (const TeamPtr& team : c.AllTeams)
            teams.push_back(team);
    else if (session == -1 && c.UniqueNumbersAcrossSections())
        // A running number tells no section; the draw of the session on view does.
        teams = c.TeamsInSection(event.result.CurrentSession(), section);
    else
        teams = c.TeamsInSection(session, section);
    TeamReportSeams seams;
    seams.rateable = sources_.info->Rateable();
    // Teams write their own matches but call back here for the boards in them. The function keeps
    // references to this report and its event, and serves only while the seams are in use below.
    seams.boardElement = [this, &event](QString& out, int boardNo, int box, int boardSession, int namedSection,
                                        const QString& in, int teamNo) {
        const BoardPtr board = event.result.Board(boardNo, box, boardSession, false);
        if (!board)
            return;
        const TeamPtr team = event.competition.Team(teamNo);
        // The board element is written into this report's text.
        std::swap(out, out_);
        OutputP2PInfo(BoardOf(*board), namedSection, in, team.get());
        // Exchanged back so that the new text ends up in the caller's string and the report's own
        // text returns to out_. When the caller passed out_ itself, both exchanges change nothing.
        std::swap(out, out_);
    };
    Line(indent, QStringLiteral("<PARTICIPANTS>"));
    // Two passes over the same teams: all the participants have to be out and their element closed
    // before the first match is written.
    for (const TeamPtr& team : teams)
        team->OutputP2PInfo(out_, session, section, indent + kP2PStep, seams);
    Line(indent, QStringLiteral("</PARTICIPANTS>"));
    for (const TeamPtr& team : teams)
        team->OutputP2PMatchInfo(out_, session, section, indent, seams);
}

// Writes one board. Without a team it takes all the score lines; with one it takes only the lines
// that team played and adds its IMPs and the direction it sat.
void P2PReport::OutputP2PInfo(const cBoard& board, int section, const QString& indent, CompetitionTeam* team)
{
    std::vector<int> lines;
    if (team) {
        // Fetched again by number, box and session to get the handle that ScoreLinesOnBoard works
        // on. Without a handle the list stays empty and nothing is written.
        const BoardPtr handle = sources_.event->result.Board(board.boardNo, board.boxNo, board.SessionNo, false);
        if (handle) {
            const cIntegerList teamLines = team->ScoreLinesOnBoard(*handle);
            for (const qint16 line : teamLines.items())
                lines.push_back(line);
        }
    } else {
        // Score lines are numbered from 1, so a board of three lines gives 1, 2 and 3.
        for (int line = 1; line <= static_cast<int>(board.Lines().size()); ++line)
            lines.push_back(line);
    }
    // Returning before the tag is opened keeps empty BOARD elements out of the report.
    if (lines.empty())
        return;
    Line(indent, QStringLiteral("<BOARD>"));
    const QString in = indent + kP2PStep;
    Element(in, "BOARD_NUMBER", QString::number(board.boardNo));
    if (team)
        Element(in, "IMPS", GeneralNumberText(board.ScoreForTeam(*team)));
    for (const int number : lines) {
        const ScoreLinePtr line = board.ScoreLine(number);
        if (!line)
            continue;
        QString direction;
        // The direction is the team's own on this line: NS when the North-South pair belongs to
        // it, otherwise EW.
        if (team)
            direction = team->Contains(board.NSPair(number)) ? QStringLiteral("NS") : QStringLiteral("EW");
        line->OutputP2PTravellerInfo(out_, section, board.boxNo, board.boardNo, in, direction);
    }
    Line(indent, QStringLiteral("</BOARD>"));
}

// The result is pure ASCII: anything from U+0080 up becomes a numeric character reference, so é
// (U+00E9) is written with the number 233. The header names no encoding, and ASCII reads the same
// under XML's default of UTF-8. Markup characters pass unchanged, so values must have been escaped
// before they reach here.
QByteArray P2PReport::Bytes(const QString& text)
{
    QByteArray bytes;
    // Room for one sixteenth more than the characters, to spare some growth for references: 1600
    // characters reserve 1700 bytes. The array still grows when that is not enough.
    bytes.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        // The two halves of a pair become one code: D83D and DE00 give U+1F600, written with the
        // number 128512. The extra step keeps the second half from being met again as a lone one.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        // XML 1.0 has no place for control characters but tab and line ends, nor for a
        // lone surrogate or U+FFFE and U+FFFF: the first are dropped, the others shown
        // as the replacement character.
        if (code < 0x20 && code != '\t' && code != '\n' && code != '\r')
            continue;
        // Whole pairs were joined above, so a code in the surrogate range can only be a half
        // without its partner.
        if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
            code = 0xFFFD;
        if (code < 0x80)
            bytes.append(static_cast<char>(code));
        else
            bytes.append("&#" + QByteArray::number(static_cast<quint32>(code)) + ';');
    }
    return bytes;
}

void P2PReport::Store(const QString& path, const QByteArray& bytes)
{
    WriteFileAtomically(path, bytes);
}

// Returns true only when the file has been stored. A refused folder returns false without a
// further message; the other failures are shown before returning.
bool P2PReport::WriteP2PReport(Prompter& prompter, const QString& fileName, bool folderCreationFailed, bool quiet)
{
    const QString folder = FolderOf(fileName);
    // A file name without a folder skips the question and goes straight to the writing.
    if (!folder.isEmpty() && !FolderExists(folder)) {
        const MsgAnswer answer = prompter.ask(QStringLiteral("Output folder not found"),
                                              QStringLiteral("P2P report folder:\n\n") + folder
                                                  + QStringLiteral("\n\ndoes not exist. Would you like to create it?"),
                                              MsgIcon::Question, MsgButtons::YesNo);
        if (answer != MsgAnswer::Yes)
            return false;
        try {
            CreateHierarchy(folder);
        } catch (const Error& e) {
            prompter.warn(QStringLiteral("Failed to create P2P report folder"), e.description());
            return false;
        }
        // Looked for once more, so that a folder still absent after a creation that raised no
        // error is reported here and not later as a failure of the file.
        if (!FolderExists(folder)) {
            prompter.warn(QStringLiteral("Failed to create P2P report folder"),
                          QStringLiteral("Path not found: ") + folder);
            return false;
        }
    }
    // Returns false itself, so a failing step can show its message and leave in one statement.
    const auto fail = [&](const QString& what, const Error& e) {
        prompter.warn(QStringLiteral("P2P Report Failed"), what + fileName + QStringLiteral("\n\n") + e.description());
        return false;
    };
    QByteArray bytes;
    try {
        // The complete report is produced before the file is touched, so an error while building
        // it leaves an earlier report at that path as it was.
        bytes = Bytes(Text());
    } catch (const Error& e) {
        return fail(QStringLiteral("Error producing on P2P report file "), e);
    }
    try {
        Store(fileName, bytes);
    } catch (const Error& e) {
        // The file could not be opened at all, or failed while it was written.
        if (e.number() == err::PathFileAccessError)
            return fail(QStringLiteral("Failed to open/create P2P report file "), e);
        return fail(QStringLiteral("Error producing on P2P report file "), e);
    }
    // Quiet suppresses only the message of success; the question about the folder and the warnings
    // above still appear.
    if (!quiet) {
        QString text;
        // This changes only the wording. The caller has already put the other folder into
        // fileName.
        if (folderCreationFailed)
            text = QStringLiteral("Unable to create folder for P2P report, so the P2P report has ")
                   + QStringLiteral("been created in the same folder as your results file.\n\n");
        text += QStringLiteral("P2P report exported to file: \n") + fileName;
        prompter.ask(QStringLiteral("P2P Report Exported OK"), text, MsgIcon::Information, MsgButtons::OK);
    }
    return true;
}

}  // namespace qm
