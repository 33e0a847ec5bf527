// The numbering-scheme choice: its texts follow the competition's numbering of the
// two directions, the remembered choice is preselected and OK remembers the new one.
#include "program/competition/windows/NumberingSchemeWindow.h"
#include "tests/competition/CompetitionFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace qm {
namespace {

// Each test starts with a fresh competition and reads the remembered choice straight from the
// registry store, so a window that only kept it in memory would fail.
class NumberingWindowTest : public CompetitionTest {
protected:
    void SetUp() override { Make(); }

    // A missing value and one of another type both come back empty, so a choice written as text
    // would not pass for a number.
    std::optional<quint32> Stored() const
    {
        const std::optional<RegValue> value =
            store.value(Hive::CurrentUser, kProgramKey, QStringLiteral("Unique Numbering"));
        if (!value || !value->isDword())
            return std::nullopt;
        return value->number;
    }
};

// The scheme texts gain a direction only in a forced Mitchell, where 12 alone would fit two pairs.
TEST_F(NumberingWindowTest, ExamplesFollowTheNumberingOfTheDirections)
{
    struct Case {
        bool forcedMitchell;
        const char* unique;
        const char* lettered;
        const char* further;
    };
    for (const Case& c :
         {Case{true, "For example: 12NS", "For example: B1NS",
               "In each section, numbers start at 1.  For example A1NS and B1NS are different competitors"},
          Case{false, "For example: 12", "For example: B1",
               "In each section, numbers start at 1.  For example A1 and B1 are different competitors"}}) {
        // The direction setting is made before the window is built, and each case gets its own
        // window, so no text is left over from the previous case.
        competition->SetForcedMitchell(c.forcedMitchell);
        frmNumberingScheme window(*competition, registry);
        window.Initialise();
        EXPECT_EQ(window.UniqueEx->text(), c.unique);
        EXPECT_EQ(window.NonUniqueEx->text(), c.lettered);
        EXPECT_EQ(window.NUfurther->text(), c.further);
        EXPECT_EQ(window.windowTitle(), "Select Competitor Numbering Scheme");
    }
}

// One window is initialised three times over the same store, and the order matters: each round
// relies on what the round before did or did not store.
TEST_F(NumberingWindowTest, OKRemembersTheChoiceAndCancelStoresNothing)
{
    frmNumberingScheme window(*competition, registry);
    window.Initialise();
    EXPECT_TRUE(window.oUnique->isChecked());  // nothing stored yet
    // Cancelled is already true before a button is pressed, so only OK turns the window into a
    // choice.
    EXPECT_TRUE(window.Cancelled);

    window.oNonUnique->setChecked(true);
    window.Cancel->click();
    EXPECT_TRUE(window.Cancelled);
    // This asks whether a value exists, not whether it is zero: a stored 0 would be a present
    // optional and fail here.
    EXPECT_FALSE(Stored());

    window.Initialise();
    window.oNonUnique->setChecked(true);
    window.OK->click();
    EXPECT_FALSE(window.Cancelled);
    EXPECT_FALSE(window.ChoseUnique);
    // Lettered numbering is remembered as 0 and unique numbering as 1.
    EXPECT_EQ(Stored(), 0u);

    window.Initialise();
    // The preselection can only come from the stored 0, because with an empty store the first
    // round selected unique numbering.
    EXPECT_TRUE(window.oNonUnique->isChecked());
    window.oUnique->setChecked(true);
    window.OK->click();
    EXPECT_TRUE(window.ChoseUnique);
    EXPECT_EQ(Stored(), 1u);
}

}  // namespace
}  // namespace qm
