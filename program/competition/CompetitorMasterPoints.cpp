// A competitor's master-point awards: kept per session and colour, shown as one
// short text, and written into the pay-to-play report.
#include "program/competition/Competition.h"
#include "program/competition/Competitor.h"
#include "program/competition/Result.h"
#include "program/foundation/Keys.h"
#include "program/foundation/Xml.h"
#include "platform/Components.h"

#include <QObject>
#include <QVariant>

namespace qm {

// The component is called by method name, and a reply that does not convert to a number counts as
// version 0.
int MasterPointHost::InterfaceVersionOf(QObject* calculator)
{
    return CallByName(calculator, QStringLiteral("InterfaceVersion")).toInt();
}

namespace {
QString AwardKey(const cMasterPointAward& award)
{
    // One award is held per session and colour. Storing and clearing both build their key here, so
    // they must keep using the same one.
    return NumberKey(award.SessionNo, award.Colour);
}

// Points summed per colour, in order of first appearance.
void AddToColourTotals(MasterPointAwardCollection& totals, const cMasterPointAward& award)
{
    // Keyed by colour alone. The first award of a colour is cloned so that later additions do not
    // alter the competitor's stored award; the clone's session number therefore says nothing about
    // the total.
    const QString key = NumberKey(award.Colour, 0);
    if (MasterPointAwardPtr* total = totals.find(key))
        (*total)->Points += award.Points;
    else
        totals.add(key, award.Clone());
}
}  // namespace

void cCompetitor::ClearMasterPoints(int session)
{
    // A competitor outside the filtered section keeps its awards.
    const int filter = results_->SectionFilter;
    if (filter != 0 && !PlayedInSection(filter, -1))
        return;
    if (session == -1) {
        MasterPointAwards.clear();
        return;
    }
    const int sessions = competition().NumberOfSessions();
    // Works on a copy of the list, because the loop removes entries from the collection itself.
    const std::vector<MasterPointAwardPtr> awards = MasterPointAwards.items();
    // Awards whose session number lies outside the event go as well. With three sessions, clearing
    // session 2 drops those numbered 0, 2 and 4 and keeps 1 and 3.
    for (const MasterPointAwardPtr& award : awards)
        if (award->SessionNo < 1 || award->SessionNo > sessions || award->SessionNo == session)
            MasterPointAwards.remove(AwardKey(*award));
}

void cCompetitor::AwardMasterPoints(const std::vector<MasterPointAwardPtr>& awards, bool add)
{
    for (const MasterPointAwardPtr& award : awards)
        StoreAward(*award, add);
}

// With 5 points stored and 3 arriving, add gives 8 and otherwise the new award replaces the old,
// leaving 3. What is stored is a clone, so the caller's award stays separate.
void cCompetitor::StoreAward(const cMasterPointAward& award, bool add)
{
    const QString key = AwardKey(award);
    if (MasterPointAwardPtr* stored = MasterPointAwards.find(key)) {
        if (add) {
            (*stored)->Points += award.Points;
            return;
        }
        MasterPointAwards.remove(key);
    }
    MasterPointAwards.add(key, award.Clone());
}

QString cCompetitor::MasterPointString(int session, bool html) const
{
    MasterPointAwardCollection totals;
    for (const MasterPointAwardPtr& award : MasterPointAwards) {
        if (award->Points <= 0)
            continue;
        // Session -1 selects every award, 0 those with a session number below 1, and any other
        // value that session alone.
        const bool selected = session == -1 || (session == 0 ? award->SessionNo < 1 : award->SessionNo == session);
        if (selected)
            AddToColourTotals(totals, *award);
    }
    QObject* calculator = nullptr;
    // The calculator supplies only the colour abbreviations, so failing to get one must not lose
    // the text; the points are then shown bare.
    try {
        calculator = competition().MPCalculator();
    } catch (...) {
        calculator = nullptr;
    }
    QString text;
    for (const MasterPointAwardPtr& total : totals) {
        QString points = GeneralNumberText(total->Points);
        // Totals of 5 in another colour, 3 in the default and 2 in a third build up as 5, then
        // 3+5, then 3+5+2, with the abbreviations left out here.
        if (total->Colour != results_->DefaultMasterPointsColour) {
            if (calculator)
                points += CallByName(calculator, QStringLiteral("ColourAbbreviation"), {total->Colour}).toString();
            text = text.isEmpty() ? points : text + u'+' + points;
        } else {
            // The default colour's points come first.
            text = text.isEmpty() ? points : points + u'+' + text;
        }
    }
    if (text.isEmpty() && html)
        return QStringLiteral("&nbsp;");
    return text;
}

void cCompetitor::OutputMasterPointsP2PInfo(QString& out, int session, const QString& indent) const
{
    const cCompetition& c = competition();
    const int sessions = c.NumberOfSessions();
    // Nothing is written unless the session has valid master points in the section this competitor
    // played in. For the whole event one such session is enough.
    if (session != -1) {
        if (!c.ValidMasterPointsIn(session, SectionNo(session)))
            return;
    } else {
        bool any = false;
        for (int s = 1; s <= sessions && !any; ++s)
            any = c.ValidMasterPointsIn(s, SectionNo(s));
        if (!any)
            return;
    }
    QObject* calculator = nullptr;
    if (MasterPointHost* calculators = results_->services().calculators)
        calculator = calculators->FindCalculatorFor(results_->MasterPointsLevel);
    MasterPointAwardCollection totals;
    // Ranking awards are counted with the last session whatever their own session number. Unlike
    // MasterPointString, this does not pass over awards of zero points.
    for (const MasterPointAwardPtr& award : MasterPointAwards)
        if (session == -1 || award->SessionNo == session || (session == sessions && award->RankingAward()))
            AddToColourTotals(totals, *award);
    // A single total in the default colour is written as a bare element; otherwise each total gets
    // its own MASTER_POINTS block, which can name the colour.
    const bool onlyDefault =
        totals.size() == 1 && totals.items().front()->Colour == results_->DefaultMasterPointsColour;
    const QString crlf = QStringLiteral("\r\n");
    const QString inner = indent + QStringLiteral("  ");
    for (const MasterPointAwardPtr& total : totals) {
        // Only the written value is scaled: 1.25 points come out as 125, and the total itself is
        // unchanged.
        const bool hundredths = c.GoverningBodyAcronym == QStringLiteral("EBU") && total->Colour == 1;
        const QString value = GeneralNumberText(hundredths ? total->Points * 100 : total->Points);
        const QString awarded = XmlElement(QStringLiteral("MASTER_POINTS_AWARDED"), value);
        if (onlyDefault) {
            out += indent + awarded + crlf;
            continue;
        }
        out += indent + QStringLiteral("<MASTER_POINTS>") + crlf;
        out += inner + awarded + crlf;
        // Without a calculator the block is still written, but with no type element.
        if (calculator) {
            const QString type =
                CallByName(calculator, QStringLiteral("ColourDescription"), {total->Colour}).toString();
            out += inner + XmlElement(QStringLiteral("MASTER_POINTS_TYPE"), type) + crlf;
        }
        out += indent + QStringLiteral("</MASTER_POINTS>") + crlf;
    }
}

}  // namespace qm
