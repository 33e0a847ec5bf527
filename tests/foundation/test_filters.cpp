// The typed-entry filters: number boxes and cells, allowed characters, pair names,
// competitor numbers, and the QLineEdit adapter.

#include "program/foundation/TextFilters.h"
#include "program/foundation/windows/LineEditBox.h"
#include "platform/Error.h"
#include "tests/support/FakeCompetitionView.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include <map>

namespace qm {
namespace {

using namespace numberfilter;

struct NumberCase {
    const char* typed;
    int flags;
    double highest;
    qint16 sections;
    qint16 fixedSection;
    const char* kept;
    double value;  // the box's value
};

class FilterNumberBoxTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FilterNumberBoxTest, KeepsWhatTheFlagsAllow)
{
    const NumberCase& c = GetParam();
    PlainEditBox box(QLatin1String(c.typed));
    bool busy = false;
    const double value = FilterNumberBox(box, busy, c.flags, c.highest, c.sections, c.fixedSection);
    EXPECT_EQ(box.text, QLatin1String(c.kept)) << c.typed;
    EXPECT_DOUBLE_EQ(value, c.value) << c.typed;
    EXPECT_FALSE(busy);
}

INSTANTIATE_TEST_SUITE_P(
    Typing, FilterNumberBoxTest,
    ::testing::Values(NumberCase{"b12e", kDirection, 999, 3, 0, "B12EW", -1012},
                      NumberCase{"12n", kDirection, 999, 0, 0, "12NS", 12},
                      NumberCase{"12x", kDirection, 999, 0, 0, "12", 12}, NumberCase{"C5", 0, 0, 2, 0, "A5", 5},
                      NumberCase{"B5", 0, 0, 2, 0, "B5", 1005}, NumberCase{"7", 0, 999, 3, 2, "B7", 1007},
                      NumberCase{"c7", 0, 999, 3, 2, "B7", 1007},
                      NumberCase{"1.2.5", kDecimalPoint, 0, 0, 0, "1.25", 1.25}, NumberCase{"345", 0, 30, 0, 0, "3", 3},
                      NumberCase{"55", kAppendPercent, 0, 0, 0, "55%", 55},
                      NumberCase{"55%3", kPercent, 0, 0, 0, "55%", 55}, NumberCase{"5%", 0, 0, 0, 0, "5", 5},
                      NumberCase{"-12", kMinus, 0, 0, 0, "-12", -12}, NumberCase{"-12", 0, 0, 0, 0, "12", 12},
                      NumberCase{"1-2", kMinus, 0, 0, 0, "12", 12}, NumberCase{"+7+", 0, 0, 0, 0, "+7", 7},
                      NumberCase{"1 2", 0, 0, 0, 0, "12", 12}, NumberCase{"ab", 0, 0, 0, 0, "", 0}));

TEST(FilterNumberTextTest, SectionLetterFlagReportsTheSection)
{
    double value = 0;
    int start = 3;
    int end = 3;
    qint16 section = 99;
    EXPECT_EQ(FilterNumberText(QStringLiteral("c12"), value, start, end, kSectionLetter, 0, 0, 0, &section),
              QStringLiteral("C12"));
    EXPECT_EQ(section, 3);
    EXPECT_DOUBLE_EQ(value, 12);

    section = 99;
    EXPECT_EQ(FilterNumberText(QStringLiteral("12"), value, start, end, kSectionLetter, 0, 0, 0, &section),
              QStringLiteral("12"));
    EXPECT_EQ(section, 0);
    section = 99;
    FilterNumberText(QStringLiteral("12"), value, start, end, 0, 0, 0, 0, &section);
    EXPECT_EQ(section, 99) << "written only with the section-letter flag";
}

TEST(FilterNumberBoxTest, CaretFollowsTheKeptCharacters)
{
    bool busy = false;
    PlainEditBox dropped(QStringLiteral("1x2"), 2);  // caret after the "x"
    FilterNumberBox(dropped, busy, 0, 0, 0, 0);
    EXPECT_EQ(dropped.text, QStringLiteral("12"));
    EXPECT_EQ(dropped.selStart, 1);

    PlainEditBox placed(QStringLiteral("5"), 1);  // the section letter goes in front
    FilterNumberBox(placed, busy, 0, 0, 2, 0);
    EXPECT_EQ(placed.text, QStringLiteral("A5"));
    EXPECT_EQ(placed.selStart, 2);

    PlainEditBox percent(QStringLiteral("55"), 2, 0);
    FilterNumberBox(percent, busy, kAppendPercent, 0, 0, 0);
    EXPECT_EQ(percent.text, QStringLiteral("55%"));
    EXPECT_EQ(percent.selStart, 2) << "typing goes on before the percent sign";

    PlainEditBox selected(QStringLiteral("12"), 0, 2);  // unchanged text keeps its selection
    FilterNumberBox(selected, busy, 0, 0, 0, 0);
    EXPECT_EQ(selected.selLength, 2);
}

TEST(FilterNumberBoxTest, BusyBoxIsNotRewritten)
{
    PlainEditBox box(QStringLiteral("1x"));
    bool busy = true;
    EXPECT_DOUBLE_EQ(FilterNumberBox(box, busy, 0, 0, 0, 0), 1);
    EXPECT_EQ(box.text, QStringLiteral("1x"));
    EXPECT_TRUE(busy);
}

struct MapGrid : GridCells {
    std::map<std::pair<int, int>, QString> cells;
    int writes = 0;
    QString CellText(int row, int column) const override
    {
        auto it = cells.find({row, column});
        return it == cells.end() ? QString() : it->second;
    }
    void SetCellText(int row, int column, const QString& text) override
    {
        cells[{row, column}] = text;
        ++writes;
    }
};

TEST(FilterNumberCellTest, TidiesTheCellOnlyWhenItChanges)
{
    MapGrid grid;
    grid.cells[{1, 2}] = QStringLiteral("4.5x");
    EXPECT_DOUBLE_EQ(FilterNumberCell(grid, 1, 2, kDecimalPoint, 100, 0), 4.5);
    EXPECT_EQ(grid.cells[std::make_pair(1, 2)], QStringLiteral("4.5"));
    EXPECT_DOUBLE_EQ(FilterNumberCell(grid, 1, 2, kDecimalPoint, 100, 0), 4.5);
    EXPECT_EQ(grid.writes, 1);
}

TEST(KeepAllowedCharsTest, DropsOtherCharacters)
{
    bool busy = false;
    PlainEditBox box(QStringLiteral("aXbyc"), 5);
    KeepAllowedChars(box, busy, QStringLiteral("abcx"), Qt::CaseSensitive);
    EXPECT_EQ(box.text, QStringLiteral("abc"));
    EXPECT_EQ(box.selStart, 3);

    PlainEditBox anyCase(QStringLiteral("aXbyc"), 5);
    KeepAllowedChars(anyCase, busy, QStringLiteral("abcx"), Qt::CaseInsensitive);
    EXPECT_EQ(anyCase.text, QStringLiteral("aXbc"));

    PlainEditBox guarded(QStringLiteral("aXbyc"));
    busy = true;
    KeepAllowedChars(guarded, busy, QStringLiteral("abc"), Qt::CaseSensitive);
    EXPECT_EQ(guarded.text, QStringLiteral("aXbyc"));
}

TEST(TidyPairNamesBoxTest, TidiesAsTyped)
{
    const struct {
        const char* typed;
        const char* tidied;
    } cases[] = {{"john smith and mary jones", "John Smith & Mary Jones"},
                 {"bob+ann", "Bob&Ann"},
                 {"bob7ann", "Bob&Ann"},
                 {"bob & ann+jo", "Bob & Ann+Jo"},
                 {"  ann AND bob", "Ann & Bob"},
                 {"Ann", "Ann"}};
    for (const auto& c : cases) {
        PlainEditBox box(QLatin1String(c.typed));
        TidyPairNamesBox(box);
        EXPECT_EQ(box.text, QLatin1String(c.tidied)) << c.typed;
        EXPECT_EQ(box.selStart, static_cast<int>(box.text.size())) << "caret stays at the end";
        EXPECT_EQ(box.selLength, 0);
    }
    PlainEditBox middle(QStringLiteral("ann and bob"), 9);  // caret inside "bob"
    TidyPairNamesBox(middle);
    EXPECT_EQ(middle.text, QStringLiteral("Ann & Bob"));
    EXPECT_EQ(middle.selStart, 7);
}

TEST(CompetitorNoFromBoxTest, LimitsFollowTheCompetition)
{
    const struct {
        bool forcedMitchell;
        bool unique;
        bool allowDirection;
        qint16 sections;
        const char* typed;
        const char* kept;
        qint16 number;
    } cases[] = {{false, false, false, 2, "b12", "B12", 1012},  {false, false, false, 2, "c12", "A12", 12},
                 {false, false, false, 1, "1234", "A123", 123}, {false, true, false, 3, "b1234", "1234", 1234},
                 {true, false, true, 1, "12e", "A12EW", -12},   {true, false, false, 1, "12e", "A12", 12},
                 {false, false, true, 0, "12e", "12", 12}};
    for (const auto& c : cases) {
        FakeCompetitionView competition;
        competition.forcedMitchell = c.forcedMitchell;
        competition.uniqueNumbers = c.unique;
        competition.sections = c.sections;
        PlainEditBox box(QLatin1String(c.typed));
        bool busy = false;
        EXPECT_EQ(CompetitorNoFromBox(competition, box, busy, c.allowDirection), c.number) << c.typed;
        EXPECT_EQ(box.text, QLatin1String(c.kept)) << c.typed;
    }
}

TEST(LineEditBoxTest, ChangeHandlerDoesNotRecurse)
{
    QLineEdit edit;
    LineEditBox box(&edit);
    bool busy = false;
    int filtered = 0;
    QObject::connect(&edit, &QLineEdit::textChanged, [&] {
        if (busy)
            return;  // the rewrite below calls the handler again
        ++filtered;
        FilterNumberBox(box, busy, kDecimalPoint, 0, 0, 0);
    });
    edit.setText(QStringLiteral("1a.5"));
    EXPECT_EQ(edit.text(), QStringLiteral("1.5"));
    EXPECT_EQ(filtered, 1);
    EXPECT_EQ(box.SelStart(), 3);

    box.SetSelection(1, 2);
    EXPECT_EQ(box.SelStart(), 1);
    EXPECT_EQ(box.SelLength(), 2);
    box.SetSelection(2, 0);
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_DOUBLE_EQ(TextBoxNumber(box, -1), 1.5);

    QCheckBox check;
    SetCheckBox(&check, true);
    EXPECT_TRUE(check.isChecked());
}

}  // namespace
}  // namespace qm
