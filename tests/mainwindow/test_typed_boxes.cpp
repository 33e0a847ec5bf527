// Every box a director types into, in every window the program opens (ProgramWindows),
// over a pairs, a teams and an individual event and a forced Mitchell: line edits, spin
// boxes, editable combo boxes, text boxes and item views whose cells can be edited.
// Each must name the kind of text it takes (its "figureKind" property: a figure's kind
// of FigureReaders.h, or "text" for names, titles, paths and comments), so that a new
// box says which reader reads it. The boxes still being given their kinds are listed
// in Pending; the list only shrinks.

#include "WindowWalk.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qm {
namespace {

// The boxes that take typed text and do not yet name their kind, as Where names them.
const QSet<QString>& Pending()
{
    static const QSet<QString> pending{
        QStringLiteral("GetNames/Names"),
        QStringLiteral("GetNames/Player2Panel/Player2Name"),
        QStringLiteral("HTMLInfo/AdditionalHTML"),
        QStringLiteral("HTMLInfo/BackColour"),
        QStringLiteral("HTMLInfo/Frame2/FullResultSuffix"),
        QStringLiteral("HTMLInfo/Frame2/HandsFrame/HMFileName"),
        QStringLiteral("HTMLInfo/Frame2/ResultsPerLineText"),
        QStringLiteral("HTMLInfo/Frame2/RowsPage1Text"),
        QStringLiteral("HTMLInfo/Frame2/RowsPerPageText"),
        QStringLiteral("HTMLInfo/PageHeading"),
        QStringLiteral("HTMLInfo/PageTitle"),
        QStringLiteral("frmBm2Options/QLineEdit#0"),
        QStringLiteral("frmBm2Options/QLineEdit#1"),
        QStringLiteral("frmBridgewebs/ClubCode"),
        QStringLiteral("frmBridgewebs/HandsFilePath"),
        QStringLiteral("frmBridgewebs/Password"),
        QStringLiteral("frmBridgewebs/ResultsFilePath"),
        QStringLiteral("frmBridgewebs/ServiceAddress"),
        QStringLiteral("frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#0/QWidget#0/OptionsFrame9/Frame12/"
                       "tbP2PAutoFolder"),
        QStringLiteral("frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#0/QWidget#0/OptionsFrame9/Frame13/"
                       "tbP2PSlaveRelativePath"),
        QStringLiteral(
            "frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#1/QWidget#0/OptionsFrame8/tbAutoSave"),
        QStringLiteral("frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#2/QWidget#0/OptionsFrame7/Frame14/"
                       "tbDmRootFolder"),
        QStringLiteral(
            "frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#2/QWidget#0/OptionsFrame7/tbSlaveFolder"),
        QStringLiteral("frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#5/QWidget#0/OptionsFrame4/"
                       "MPCalculatorOptions/MpTextOption0"),
        QStringLiteral("frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#5/QWidget#0/OptionsFrame4/"
                       "MPCalculatorOptions/MpTextOption1"),
        QStringLiteral("frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#5/QWidget#0/OptionsFrame4/"
                       "MPCalculatorOptions/MpTextOption2"),
        QStringLiteral("frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#5/QWidget#0/OptionsFrame4/"
                       "MPCalculatorOptions/MpTextOption3"),
        QStringLiteral("frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#7/QWidget#0/OptionsFrame2/Frame7/"
                       "nPlacesScroll"),
        QStringLiteral("frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#7/QWidget#0/OptionsFrame2/"
                       "NormalScoreOptions/ExtremeSpin"),
        QStringLiteral("frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#7/QWidget#0/OptionsFrame2/"
                       "TeamScoreOptions/MaxStReplaysScroll"),
        QStringLiteral(
            "frmCompetitionOptions/TabStrip1/QStackedWidget#0/QScrollArea#7/QWidget#0/OptionsFrame2/nIMPPlacesScroll"),
        QStringLiteral("frmEcats/Club"),
        QStringLiteral("frmEcats/Contact"),
        QStringLiteral("frmEcats/Country"),
        QStringLiteral("frmEcats/County"),
        QStringLiteral("frmEcats/EventName"),
        QStringLiteral("frmEcats/ExportFolder"),
        QStringLiteral("frmEcats/Fax"),
        QStringLiteral("frmEcats/Phone"),
        QStringLiteral("frmEcats/Town"),
        QStringLiteral("frmEcats/eCatsEmail"),
        QStringLiteral("frmEcats/email"),
        QStringLiteral("frmEmailAddresses/Frame1/tbAddressList"),
        QStringLiteral("frmEmailAddresses/POP3Frame/tbMailServer"),
        QStringLiteral("frmEmailAddresses/POP3Frame/tbPassword"),
        QStringLiteral("frmEmailAddresses/POP3Frame/tbSender"),
        QStringLiteral("frmEmailAddresses/POP3Frame/tbUser"),
        QStringLiteral("frmEmailAddresses/tbIntro"),
        QStringLiteral("frmEmailAddresses/tbSubject"),
        QStringLiteral("frmMitchellRoverMovement/QGroupBox#0/RoverSeatList"),
        QStringLiteral("frmMovementWizard/BasicType/QStackedWidget#0/HowellSettings/BoardInitData/QWidget#0/InputBox"),
        QStringLiteral("frmMovementWizard/BasicType/QStackedWidget#0/ImportFrame/QGroupBox#0/impRoverNo0"),
        QStringLiteral("frmMovementWizard/BasicType/QStackedWidget#0/ImportFrame/QGroupBox#0/impRoverNo1"),
        QStringLiteral("frmMovementWizard/BasicType/QStackedWidget#0/ImportFrame/QGroupBox#0/impRoverNo2"),
        QStringLiteral("frmP2PInfo/EventFrame/tbDescription"),
        QStringLiteral("frmP2PInfo/EventFrame/tbOrganisation"),
        QStringLiteral("frmP2PInfo/EventFrame/tbTitle"),
        QStringLiteral("frmP2PInfo/EventFrame/tbVenue"),
        QStringLiteral("frmP2PInfo/P2PFileNameFrame/tbFileName"),
        QStringLiteral("frmP2PInfo/QGroupBox#0/tbClubID"),
        QStringLiteral("frmP2PInfo/QGroupBox#0/tbClubName"),
        QStringLiteral("frmP2PInfo/QGroupBox#2/tbContactEmail"),
        QStringLiteral("frmP2PInfo/QGroupBox#2/tbContactName"),
        QStringLiteral("frmP2PInfo/QGroupBox#2/tbContactPhone"),
        QStringLiteral("frmPlayerEBUNos/MemberEBUNos"),
        QStringLiteral("frmPrintInfo/QGroupBox#1/tbBottomGap"),
        QStringLiteral("frmPrintInfo/QGroupBox#1/tbBottomMargin"),
        QStringLiteral("frmPrintInfo/QGroupBox#1/tbLeftMargin"),
        QStringLiteral("frmPrintInfo/QGroupBox#1/tbRightMargin"),
        QStringLiteral("frmPrintInfo/QGroupBox#1/tbTopGap"),
        QStringLiteral("frmPrintInfo/QGroupBox#1/tbTopMargin"),
        QStringLiteral("frmPrintTraveller for table cards/QGroupBox#2/QWidget#0/tbOverfill"),
        QStringLiteral("frmPrintTraveller for table cards/QGroupBox#2/QWidget#2/LUNText"),
        QStringLiteral("frmPrintTraveller for table cards/QGroupBox#3/tbBottomMargin"),
        QStringLiteral("frmPrintTraveller for table cards/QGroupBox#3/tbLeftMargin"),
        QStringLiteral("frmPrintTraveller for table cards/QGroupBox#3/tbRightMargin"),
        QStringLiteral("frmPrintTraveller for table cards/QGroupBox#3/tbTopMargin"),
        QStringLiteral("frmPrintTraveller for table cards/QWidget#0/nCopiesScroll"),
        QStringLiteral("frmPrintTraveller/QGroupBox#2/QWidget#0/tbOverfill"),
        QStringLiteral("frmPrintTraveller/QGroupBox#2/QWidget#2/LUNText"),
        QStringLiteral("frmPrintTraveller/QGroupBox#3/tbBottomMargin"),
        QStringLiteral("frmPrintTraveller/QGroupBox#3/tbLeftMargin"),
        QStringLiteral("frmPrintTraveller/QGroupBox#3/tbRightMargin"),
        QStringLiteral("frmPrintTraveller/QGroupBox#3/tbTopMargin"),
        QStringLiteral("frmPrintTraveller/QWidget#0/nCopiesScroll"),
        QStringLiteral("frmTeamWizard/MainFrame/HabPanel/HabNoScroll"),
        QStringLiteral("frmTeamWizard/MainFrame/SectionScroll"),
        QStringLiteral("frmTidyFiles/qm::DateSelector#0/QLineEdit#0"),
        QStringLiteral("frmUpload/Frame1/FTPAccountName"),
        QStringLiteral("frmUpload/Frame1/FTPPassword"),
        QStringLiteral("frmUpload/Frame1/Password"),
        QStringLiteral("frmUpload/Frame1/RemoteFolder"),
        QStringLiteral("frmUpload/Frame1/URL"),
        QStringLiteral("frmUpload/Frame1/UserName"),
    };
    return pending;
}

bool NamesItsKind(const QWidget& box)
{
    return !KindOf(box).isEmpty();
}

using TypedBoxesTest = WindowWalkTest;

TEST_F(TypedBoxesTest, EveryBoxInEveryWindowNamesTheKindOfTextItTakes)
{
    QStringList unnamed;
    QSet<QString> stillPending;
    for (const EventKind& kind : kEventKinds) {
        SCOPED_TRACE(kind.name);
        NewEventOf(kind);
        for (const ProgramWindow& entry : ProgramWindows()) {
            OpenAndLook(entry, [&](QWidget& window) {
                for (QWidget* box : TypedBoxes(window)) {
                    const QString where = Where(entry.name, *box);
                    if (Pending().contains(where)) {
                        if (!NamesItsKind(*box))
                            stillPending << where;
                    } else if (!NamesItsKind(*box) && !unnamed.contains(where)) {
                        unnamed << where;
                    }
                }
            });
        }
    }
    EXPECT_TRUE(unnamed.isEmpty()) << "boxes that do not name the kind of text they take (SetFigureKind):\n  "
                                   << unnamed.join(QStringLiteral("\n  ")).toStdString();
    QStringList named;
    for (const QString& where : Pending())
        if (!stillPending.contains(where))
            named << where;
    named.sort();
    EXPECT_TRUE(named.isEmpty()) << "listed as pending but found naming its kind, or no longer found; take it "
                                    "off the pending list:\n  "
                                 << named.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace
}  // namespace qm
