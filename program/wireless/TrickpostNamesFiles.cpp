// The names files the app's name entry picks from ("tpNames.xml", the club's members;
// "tpEBUNames.xml", the national list), the competitors file "tpComps.xml" and the hand
// records "tpHands.xml".
#include "program/foundation/Xml.h"
#include "program/names/Membership.h"
#include "program/files/EventModel.h"
#include "program/movements/Movement.h"
#include "program/wireless/TrickpostEvent.h"
#include "program/wireless/TrickpostHost.h"
#include "program/wireless/TrickpostInterface.h"
#include "program/wireless/TrickpostText.h"
#include "wirelessdb/HandRecords.h"
#include "wirelessdb/Tabulink.h"

#include <QStringView>
#include <initializer_list>
#include <utility>

namespace qm {

namespace {

// A name escaped for the app, then once more as element content.
QString TrickpostNameElement(int indent, const QString& tag, const QString& name, const QString& attributes)
{
    return XmlElementIndented(indent, tag, trickpost::XmlEscapeName(name), attributes);
}

// A names file's member line, built in strings kept from one member to the next: a
// national list holds tens of thousands. The same text as TrickpostNameElement with
// trickpost::XmlAttribute's pairs.
class TrickpostMemberLine {
public:
    // The view returned points into line_, so it holds only until the next Build or the end of
    // this object. The line already carries its indent of 1, which is why callers hand it to
    // line() without one.
    QStringView Build(const QString& name, std::initializer_list<std::pair<QLatin1StringView, QStringView>> attributes)
    {
        // resize(0) empties the string but keeps its memory, so after the first few members hardly
        // any line needs an allocation. clear() would give the memory back each time.
        name_.resize(0);
        trickpost::AppendXmlEscapedName(name_, name);
        attributes_.resize(0);
        for (const auto& [attribute, value] : attributes) {
            // The space goes in front of each pair but the first, so the attributes have none at
            // either end.
            if (!attributes_.isEmpty())
                attributes_ += u' ';
            trickpost::AppendXmlAttribute(attributes_, attribute, value);
        }
        line_.resize(0);
        AppendXmlElement(line_, 1, u"member", name_, attributes_);
        return line_;
    }

private:
    QString name_;
    QString attributes_;
    QString line_;
};

}  // namespace

// The club list is written until it has succeeded once; clubListWritten_ then keeps later calls
// from writing it again. nationalListOnly leaves the club list out and writes the national list
// even when nationalListWanted is false. A failure of the club list is dealt with here and does
// not stop the national list.
void TrickpostInterface::WriteNamesFiles(bool nationalListWanted, bool nationalListOnly)
{
    Membership* membership = s_.host->MembershipList();
    if (!clubListWritten_ && !nationalListOnly) {
        const QString title = QStringLiteral("Club Membership List");
        try {
            WriteExchangeFile(QStringLiteral("tpNames.xml"), [&](TrickpostLines& out) {
                out.line(QStringLiteral("<?xml version=\"1.0\"?>"));
                // The club's name as the app reads names, as the members' are.
                out.line(QStringLiteral("<club ")
                         + trickpost::XmlNameAttribute(QStringLiteral("name"),
                                                       membership ? membership->ClubName() : QString())
                         + u'>');
                // Without a membership list the file is still written, as a club element with an
                // empty name and no members.
                if (membership) {
                    TrickpostMemberLine element;
                    // The strings made for the attributes are temporaries seen through views. They
                    // live to the end of the whole statement, so Build has to be called inside it;
                    // an attribute list stored beforehand would point at strings already gone.
                    for (const MemberListing& member : membership->AllMembers(7))
                        out.line(element.Build(member.name,
                                               {{QLatin1StringView("number"), QString::number(member.id)},
                                                {QLatin1StringView("ebu"), membership->GetEBUNumber(member.id)}}));
                }
                out.line(QStringLiteral("</club>"));
            });
            // Reached only when WriteExchangeFile has not thrown, so a failed list stays unwritten
            // in the flags and can be tried again.
            clubListRetries_ = 0;
            clubListWritten_ = true;
        } catch (const TrickpostWriteFailure& failure) {
            // Raises clubListRetries_ for a failed opening or rename, which is what
            // CheckIfNeedToRetryNames looks for. A failed write leaves the count as it was.
            CountedFileFailed(failure, title, clubListRetries_, QStringLiteral("Write fail on temporary file. "));
        }
    }
    if (nationalListWanted || nationalListOnly)
        WriteNationalNamesFile();
}

// No flag records a success here, so each call writes the whole list again. The retry count goes
// back to 0 on success, which ends the retries of CheckIfNeedToRetryNames.
void TrickpostInterface::WriteNationalNamesFile()
{
    Membership* membership = s_.host->MembershipList();
    const QString title = QStringLiteral("EBU Membership List");
    try {
        WriteExchangeFile(QStringLiteral("tpEBUNames.xml"), [&](TrickpostLines& out) {
            out.line(QStringLiteral("<?xml version=\"1.0\"?>"));
            out.line(QStringLiteral("<club name=\"EBU members\">"));
            if (membership) {
                TrickpostMemberLine element;
                for (const NationalRecord& record : membership->NationalList(7))
                    out.line(element.Build(record.first, {{QLatin1StringView("ebu"), record.number}}));
            }
            out.line(QStringLiteral("</club>"));
        });
        nationalListRetries_ = 0;
    } catch (const TrickpostWriteFailure& failure) {
        CountedFileFailed(failure, title, nationalListRetries_, QStringLiteral("Write fail on temporary file. "));
    }
}

// Tries again just the lists whose count is not 0. With club 2 and national 0 the call is (false,
// false) and only the club list is written; with club 0 and national 1 it is (true, true) and only
// the national list; with both at 1 or more it is (true, false) and both are written.
// CountedFileFailed sets a count back to 0 after its ninth failure, and the retries then stop
// until a new failure is counted.
void TrickpostInterface::CheckIfNeedToRetryNames()
{
    if (clubListRetries_ >= 1 || nationalListRetries_ >= 1)
        WriteNamesFiles(nationalListRetries_ >= 1, clubListRetries_ < 1);
}

// Lists, section by section, the competitors seated in the session being played. They come from
// the movement and not from the results, so a competitor without a result entry is listed too.
void TrickpostInterface::WriteCompetitorsFile()
{
    const cCompetition& competition = s_.host->Event().competition;
    // An individual competitor is one player and gets one line; any other gets two, one for each
    // partner.
    const int players = competition.Individual() ? 1 : 2;
    try {
        WriteExchangeFile(QStringLiteral("tpComps.xml"), [&](TrickpostLines& out) {
            out.line(QStringLiteral("<?xml version=\"1.0\"?>"));
            out.line(QStringLiteral("<competitors ") + trickpost::XmlAttribute(QStringLiteral("compid"), competitionID_)
                     + u'>');
            const int session = PlayedSession();
            for (int section = 1; section <= competition.NumberOfSections(session); ++section) {
                out.line(1, QStringLiteral("<section ")
                                + trickpost::XmlAttribute(QStringLiteral("number"), QString::number(section)) + u'>');
                // A section without a movement keeps its section element, with nothing in it, so
                // the numbering in the file has no gaps.
                if (const cMovement* movement = FullMovementOf(competition, section, session)) {
                    const CompetitorIDCollection seated = movement->AllCompetitorsInMovement();
                    for (const cCompetitorID& id : seated.items())
                        WriteCompetitorLines(out, id, players, movement->ForcedMitchell());
                }
                out.line(1, QStringLiteral("</section>"));
            }
            out.line(QStringLiteral("</competitors>"));
        });
        // The count is of failures in a row: one success clears it.
        competitorFailures_ = 0;
    } catch (const TrickpostWriteFailure& failure) {
        CountedFileFailed(failure, QStringLiteral("Competitor Names file"), competitorFailures_,
                          QStringLiteral("Write  fail on temporary file.\r\n\r\n"));
    }
}

// Writes one comp element for each player. Both lines of a pair carry the same number and differ
// in p: pair 12 gives number 12 with p 1, then number 12 with p 2.
void TrickpostInterface::WriteCompetitorLines(TrickpostLines& out, const cCompetitorID& seated, int players,
                                              bool forcedMitchell)
{
    const EventModel& event = s_.host->Event();
    const int number = seated.SectionAndNumber();
    // A competitor the results do not hold yet is written without names.
    const CompetitorPtr found = event.result.GetCompetitor(number, seated.EW());
    for (int p = 0; p < players; ++p) {
        QStringList attributes{trickpost::XmlAttribute(QStringLiteral("number"), QString::number(number))};
        // The team is looked up from the competitor's number and is the same on both players'
        // lines.
        if (event.competition.IsTeams())
            attributes << trickpost::XmlAttribute(
                QStringLiteral("team"), QString::number(trickpost::TeamContaining(event.competition, number)));
        attributes << trickpost::XmlAttribute(QStringLiteral("p"), QString::number(p + 1));
        // p counts from 0 here and from 1 in the file, so p == 1 is the second player.
        const bool second = p == 1;
        // found is tested before either player is read, here and for the two values below. A
        // competitor not found gets clubno -1, ebu 0 and an empty name, and the line is written
        // all the same.
        const qint32 clubNo = !found ? -1 : second ? found->Player2ID() : found->Player1ID();
        attributes << trickpost::XmlAttribute(QStringLiteral("clubno"), QString::number(clubNo));
        attributes << trickpost::XmlAttribute(QStringLiteral("ebu"),
                                              found ? found->EBUNumber(second) : QStringLiteral("0"));
        // The direction is given only under a forced Mitchell; in other movements the attribute is
        // missing altogether, not set to "n".
        if (forcedMitchell)
            attributes << trickpost::XmlAttribute(QStringLiteral("ew"),
                                                  seated.EW() ? QStringLiteral("y") : QStringLiteral("n"));
        const QString name = !found ? QString() : second ? found->Player2Name : found->Player1Name;
        out.line(TrickpostNameElement(2, QStringLiteral("comp"), name, attributes.join(u' ')));
    }
}

// A negative time from modifiedSecs is taken as no file there. Only presence is checked: an
// existing file is left as it is, however old its contents.
void TrickpostInterface::MakeSureCompetitorsFileExists()
{
    // Only the file itself counts: a link or anything else planted under its name is set
    // aside when the file is written again.
    if (s_.folder->modifiedSecs(PathOf(QStringLiteral("tpComps.xml"))) >= 0)
        return;
    WriteLogLine(QStringLiteral("tpComps.xml not found - recreating it."));
    WriteCompetitorsFile();
}

// Brings the exchange files up to date for a session. The state file is written whether or not
// stateChanged_ is set, while board results are written only for boards not marked as published;
// MarkBoardsUnpublished has to come first when all of them are wanted.
void TrickpostInterface::WriteSessionStartFiles(bool nationalListWanted)
{
    WriteNamesFiles(nationalListWanted, false);
    WriteEventInfoFile();
    WriteCompetitionStateFile(false);
    WriteCompetitorsFile();
    WriteUnpublishedBoardResults();
    WriteRankingFile();
    // The hands go out only when leads are both entered and validated, and only when there are
    // hand records to write.
    if (options_.inputLead && options_.validateLead)
        if (const auto hands = GetBridgeMateObject().getHandRecords())
            WriteHandsFile(*hands);
}

// Unlike the names, competitors, ranking and state files, this one keeps no count of failures:
// each failure is reported once and nothing here tries again.
void TrickpostInterface::WriteHandsFile(const bmHandRecords& hands)
{
    try {
        WriteExchangeFile(QStringLiteral("tpHands.xml"), [&](TrickpostLines& out) {
            out.line(QStringLiteral("<?xml version=\"1.0\"?>"));
            out.line(QStringLiteral("<handrecords ") + trickpost::XmlAttribute(QStringLiteral("compid"), competitionID_)
                     + u'>');
            out.line(1, QStringLiteral("<hands box=\"1\">"));
            // Deals are counted from 1 up to and including numberOfBoards(). The number written is
            // the deal's own: if the third deal is board 19, the element says 19.
            for (qint16 i = 1; i <= hands.numberOfBoards(); ++i) {
                const bmDeal& deal = hands.Deal(i);
                out.line(2, QStringLiteral("<board ")
                                + trickpost::XmlAttribute(QStringLiteral("number"), QString::number(deal.BoardNumber))
                                + u'>');
                // The seats go out as north, south, east, west, which is not their order round the
                // table.
                WriteHand(out, 3, QStringLiteral("north"), deal.NorthHand());
                WriteHand(out, 3, QStringLiteral("south"), deal.SouthHand());
                WriteHand(out, 3, QStringLiteral("east"), deal.EastHand());
                WriteHand(out, 3, QStringLiteral("west"), deal.WestHand());
                out.line(2, QStringLiteral("</board>"));
            }
            out.line(1, QStringLiteral("</hands>"));
            out.line(QStringLiteral("</handrecords>"));
        });
    } catch (const TrickpostWriteFailure& failure) {
        // The last argument of ReportError is what CountedFileFailed calls show: true for a failed
        // write, false for a failed opening or rename.
        if (failure.stage == TrickpostWriteStage::kWrite)
            ReportError(QStringLiteral("Write  fail on temporary file.\r\n\r\n") + failure.error.description(),
                        QStringLiteral("Failed to export Hand Records file"), true);
        else
            ReportError(failure.error.description(), QStringLiteral("Failed to export Hand records file"), false);
    }
}

// The seat is used as the tag itself and is not escaped, so it has to be a valid XML name. The
// holdings are escaped, and a suit with no cards still gets its element.
void TrickpostInterface::WriteHand(TrickpostLines& out, int indent, const QString& seat, const bmHand& hand)
{
    out.line(indent, u'<' + seat + u'>');
    out.line(indent + 1, QStringLiteral("<spades>") + XmlEscape(hand.SpadeHolding()) + QStringLiteral("</spades>"));
    out.line(indent + 1, QStringLiteral("<hearts>") + XmlEscape(hand.HeartHolding()) + QStringLiteral("</hearts>"));
    out.line(indent + 1,
             QStringLiteral("<diamonds>") + XmlEscape(hand.DiamondHolding()) + QStringLiteral("</diamonds>"));
    out.line(indent + 1, QStringLiteral("<clubs>") + XmlEscape(hand.ClubHolding()) + QStringLiteral("</clubs>"));
    out.line(indent, QStringLiteral("</") + seat + u'>');
}

}  // namespace qm
