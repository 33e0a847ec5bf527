// The movement display on the offscreen platform: its caption, tick boxes and text.
#include "tests/movements/MovementFixture.h"
#include "tests/support/Scripted.h"

#include "program/movements/WizardSettings.h"
#include "program/movements/windows/MovementDisplay.h"

#include <QCheckBox>
#include <QPlainTextEdit>

namespace qm {
namespace {

// Fixture for the display tests. The base fixture supplies the competition; a test stores a
// movement there for a section, and the display reads it when Initialise is called with that
// section's number.
class MovementDisplayTest : public MovementTest {
protected:
    ScriptedPrompter prompter;

    // Details ends its lines with a carriage return and line feed, but QPlainTextEdit gives its
    // text back with bare line feeds, so the expected text is converted before the two are
    // compared.
    static QString Shown(const QString& details)
    {
        QString text = details;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return text;
    }

    // Sets just the table count and leaves the wizard's choice at its default. The shared pointer
    // lets a test hand the movement to the competition and still ask it for the expected Details.
    std::shared_ptr<cMovement> Mitchell(int tables)
    {
        auto m = std::make_shared<cMovement>(Context());
        WizardSettings s;
        s.Mitchell.Tables = tables;
        m->InitialiseFromWizard(1, s);
        return m;
    }
};

TEST_F(MovementDisplayTest, NoMovementForTheSection)
{
    frmMovementDisplay display(competition, prompter);
    display.Initialise(1);
    EXPECT_EQ(display.windowTitle(), QStringLiteral("No movement selected"));
    EXPECT_FALSE(display.cbEBU->isEnabled());
    EXPECT_FALSE(display.cbShowTeamNos->isEnabled());
    // Greyed, each says why.
    EXPECT_EQ(display.cbEBU->toolTip(), "Load a movement first (Movement menu).");
    EXPECT_EQ(display.cbShowTeamNos->toolTip(), "Load a movement first (Movement menu).");
    EXPECT_TRUE(display.Description->toPlainText().isEmpty());
}

TEST_F(MovementDisplayTest, ShowsTheListThenTheGrid)
{
    const auto m = Mitchell(5);
    competition.SetMovement(1, 1, m);
    frmMovementDisplay display(competition, prompter);
    display.Initialise(1);
    EXPECT_EQ(display.windowTitle(), QStringLiteral("5-Table Mitchell"));
    EXPECT_TRUE(display.cbEBU->isEnabled());
    EXPECT_TRUE(display.cbEBU->toolTip().isEmpty());
    EXPECT_FALSE(display.cbShowTeamNos->isEnabled());
    EXPECT_EQ(display.cbShowTeamNos->toolTip(), "Only for a teams movement.");
    // The two arguments of Details follow the tick boxes: cbEBU first, cbShowTeamNos second.
    EXPECT_EQ(display.Description->toPlainText(), Shown(m->Details(false, false)));
    display.cbEBU->click();
    EXPECT_EQ(display.Description->toPlainText(), Shown(m->Details(true, false)));

    // A score-sheet card has no grid.
    auto sheet = std::make_shared<cMovement>(Context());
    competition.SetMovement(1, 1, sheet);
    // The same display is initialised again, so the tick left by the click above has to be cleared
    // as well as the box disabled.
    display.Initialise(1);
    EXPECT_FALSE(display.cbEBU->isEnabled());
    EXPECT_EQ(display.cbEBU->toolTip(), "Needs a full movement card: load one first (Movement menu).");
    EXPECT_FALSE(display.cbEBU->isChecked());
    EXPECT_EQ(display.Description->toPlainText(), QStringLiteral("Score sheet only movement"));

    // A second section names its letter; a teams movement shows team numbers.
    competition.SetMovement(1, 1, m);
    // With one section the title was the bare movement name; the "Section B: " prefix appears once
    // there are two.
    competition.SetNumberOfSections(1, 2);
    const auto teams = Mitchell(3);
    // Two pairs per team make this a teams movement, so Initialise enables and ticks the team box
    // itself, and the text matches Details(false, true) without a click.
    teams->SetPairsPerTeam(2);
    competition.SetMovement(2, 1, teams);
    display.Initialise(2);
    EXPECT_EQ(display.windowTitle(), QStringLiteral("Section B: 3-Table Mitchell"));
    EXPECT_TRUE(display.cbShowTeamNos->isEnabled());
    EXPECT_TRUE(display.cbShowTeamNos->isChecked());
    EXPECT_EQ(display.Description->toPlainText(), Shown(teams->Details(false, true)));
}

}  // namespace
}  // namespace qm
