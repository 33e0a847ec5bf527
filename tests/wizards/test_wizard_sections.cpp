// The wizard opened from the sections list's popup for a section: the movement it
// makes goes to that section.
#include "program/competition/windows/SectionsWindow.h"
#include "program/foundation/Anomalies.h"
#include "program/wizards/windows/MovementWizardWindow.h"
#include "tests/support/FakeSectionDialogs.h"
#include "tests/wizards/WizardFixture.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace qm {
namespace {

// The sections list's dialogs with the real wizard in place of its stand-in.
class WizardSectionDialogs : public FakeSectionDialogs {
public:
    // Holds a reference only, so the wizard has to be declared before this object and outlive it.
    explicit WizardSectionDialogs(frmMovementWizard& wizard) : wizard_(wizard) {}
    QDialog& PrepareMovementWizard(int section, int tab) override
    {
        prepared << QStringLiteral("wizard %1/%2").arg(section).arg(tab);
        // The reset comes before the wizard is handed back, so the caption and page already belong
        // to the chosen section when it is run.
        wizard_.SetToDefaults(section, tab);
        return wizard_;
    }
    MovementPtr NewMovement() const override { return wizard_.NewMovement(); }

private:
    frmMovementWizard& wizard_;
};

class WizardFromSectionsTest : public WizardTest {
protected:
    ScriptedDialogRunner runner;
    FakeSectionsHooks hooks;
    Anomalies anomalies;
};

TEST_F(WizardFromSectionsTest, TheMovementGoesToTheSectionChosen)
{
    competition.MakeSureSectionExists(1, 2);
    frmMovementWizard wizard(wizardHost, Context(), results, prompter, runner);
    WizardSectionDialogs dialogs(wizard);
    QString caption;
    // The caption is read while the wizard is running, just before OK ends it.
    runner.on<frmMovementWizard>(QStringLiteral("frmMovementWizard"), [&caption](frmMovementWizard& w) {
        caption = w.windowTitle();
        w.OK->click();
        return w.result();
    });
    // An empty file name is a cancelled save; the movement is still handed on.
    wizardHost.fileNames << QString();

    SectionsWindowServices services;
    services.competition = &competition;
    services.movementContext = Context();
    services.dialogs = &dialogs;
    services.hooks = &hooks;
    services.runner = &runner;
    services.prompter = &prompter;
    services.anomalies = &anomalies;
    frmSections sections(services);
    // Stands in for showing the menu and triggers the wizard's entry by object name. Were the
    // entry absent, nothing would run and the checks on the recorded call would fail.
    sections.ShowPopup = [](QMenu& menu, const QPoint&) {
        if (auto* action = menu.findChild<QAction*>(QStringLiteral("mnuMoveWiz")))
            action->trigger();
    };
    sections.InitForReview(false, 1, true);
    sections.Timer1->stop();
    sections.show();
    // The assertion that follows guards rows.first(), which may not be called on an empty list.
    const QList<QTreeWidgetItem*> rows = sections.SectionList->findItems(QStringLiteral("B"), Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1);
    sections.ListClicked(Qt::RightButton, sections.SectionList->visualItemRect(rows.first()).center());

    EXPECT_EQ(dialogs.prepared, QStringList{QStringLiteral("wizard 2/0")});
    EXPECT_EQ(caption, QStringLiteral("Movement Wizard  (Section B)"));
    ASSERT_NE(wizard.NewMovement(), nullptr);
    // The same object must sit in section 2, and section 1 must stay empty: a movement given to
    // the first section regardless would fail here.
    EXPECT_EQ(competition.GetMovement(2, 1), wizard.NewMovement());
    EXPECT_FALSE(competition.GetMovement(1, 1));
}

}  // namespace
}  // namespace qm
