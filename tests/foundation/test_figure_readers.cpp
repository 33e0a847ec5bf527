// The readers of typed figures: each text reads as exactly one value, or is refused
// with a reason; nothing is cut, joined or taken as another value.
#include "program/foundation/FigureReaders.h"
#include "tests/support/FakeCompetitionView.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <optional>
#include <vector>

namespace qm {
namespace {

// Checks both halves of a reading: the value must match, and a reason must be given exactly when
// there is no value. The text is added to the message because every row of a table fails at the
// same line.
template <class T>
void ExpectReading(const Figure<T>& figure, const std::optional<T>& expected, const char* text)
{
    EXPECT_EQ(figure.value, expected) << text;
    EXPECT_EQ(figure.reason.isEmpty(), expected.has_value()) << text << ": " << figure.reason.toStdString();
}

TEST(FigureReaders, NumbersReadWholeOrAreRefused)
{
    // One text goes through three readers, so each row shows where their rules part. An empty
    // optional means that reader must refuse it.
    struct Case {
        const char* text;
        std::optional<double> percentage;  // 0 to 100
        std::optional<double> amount;      // signed
        std::optional<int> count;          // 1 to 99
    };
    // For example, 101 is above the percentage limit of 100 and the count limit of 99 but is a
    // valid amount, while 52.5 with a percent sign and outer blanks is read only as a percentage.
    const std::vector<Case> cases = {
        {"52.5", 52.5, 52.5, std::nullopt},
        {" 52.5% ", 52.5, std::nullopt, std::nullopt},
        {"60", 60, 60, 60},
        {"101", std::nullopt, 101, std::nullopt},
        {"1000", std::nullopt, 1000, std::nullopt},
        {"5.2.5", std::nullopt, std::nullopt, std::nullopt},
        {"-5", std::nullopt, -5, std::nullopt},
        {"+3", std::nullopt, 3, std::nullopt},
        {"6O", std::nullopt, std::nullopt, std::nullopt},
        {"5%0", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {".5", 0.5, 0.5, std::nullopt},
        {"1 2", std::nullopt, std::nullopt, std::nullopt},
        {"0", 0, 0, std::nullopt},
        {"--3", std::nullopt, std::nullopt, std::nullopt},
        {"\xd9\xa3", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The last row holds bytes outside ASCII, which have to be decoded as UTF-8 to reach the
        // readers as one character.
        const QString text = QString::fromUtf8(c.text);
        ExpectReading(ReadPercentage(text, 0, 100), c.percentage, c.text);
        ExpectReading(ReadDecimal(text, true), c.amount, c.text);
        ExpectReading(ReadCount(text, 1, 99), c.count, c.text);
    }
    // The flag decides whether a sign is accepted: -5 was read in the table with true, but -3 is
    // refused with false.
    ExpectReading(ReadDecimal(QStringLiteral("-3"), false), std::optional<double>(), "-3 unsigned");
    ExpectReading(ReadBoardNumber(QStringLiteral("1O"), 32), std::optional<int>(), "1O");
    ExpectReading(ReadBoardNumber(QStringLiteral("33"), 32), std::optional<int>(), "33");
    // A leading zero is harmless: 032 is 32, which is also the highest board allowed, so the limit
    // itself is included.
    ExpectReading(ReadBoardNumber(QStringLiteral("032"), 32), std::optional<int>(32), "032");
}

TEST(FigureReaders, MeasuresAndPinsReadAsTyped)
{
    struct Case {
        const char* text;
        std::optional<double> inches;  // 0 to 20
        // Kept as text, since a number would lose the leading zero of 0123.
        std::optional<QString> pin;    // four digits
    };
    // Point and comma both serve as the decimal mark, but only one may appear: 0,3 reads as 0.3,
    // while 0.3,5 is refused rather than cut short.
    const std::vector<Case> cases = {
        {"0.3", 0.3, std::nullopt},
        {" 0,3 ", 0.3, std::nullopt},
        {"1234", std::nullopt, QStringLiteral("1234")},
        {"0123", std::nullopt, QStringLiteral("0123")},
        {" 9153 ", std::nullopt, QStringLiteral("9153")},
        {"12", 12, std::nullopt},
        {"0", 0, std::nullopt},
        {"1.2.5", std::nullopt, std::nullopt},
        {"0.3x", std::nullopt, std::nullopt},
        {"O.3", std::nullopt, std::nullopt},
        {"-0.3", std::nullopt, std::nullopt},
        {"0,3,5", std::nullopt, std::nullopt},
        {"0.3,5", std::nullopt, std::nullopt},
        {"21", std::nullopt, std::nullopt},
        {"123", std::nullopt, std::nullopt},
        {"12345", std::nullopt, std::nullopt},
        {"12a4", std::nullopt, std::nullopt},
        {"12 4", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        ExpectReading(ReadInches(text, 20), c.inches, c.text);
        ExpectReading(ReadPin(text, 4), c.pin, c.text);
    }
}

TEST(FigureReaders, CompetitorNumbersFollowTheCompetitionsNumbering)
{
    struct Case {
        bool unique;
        int sections;
        bool forcedMitchell;
        bool allowDirection;
        const char* text;
        // One signed number carries everything: the section is folded into the thousands, and an
        // EW direction makes it negative.
        std::optional<qint16> number;
    };
    // With three sections, c12 becomes 2012: C is the third, so 2 times 1000 plus 12. A1000 is
    // refused, as it would run into the range of section B. A direction needs both a forced
    // Mitchell and the caller's permission, so 7EW gives -7 only when both flags are true.
    const std::vector<Case> cases = {
        {true, 1, false, false, "1234", 1234},
        {true, 1, false, false, "12345", std::nullopt},
        {true, 1, false, false, "1O", std::nullopt},
        {true, 1, false, false, "0", std::nullopt},
        {false, 3, false, false, "c12", 2012},
        {false, 3, false, false, "12", 12},
        {false, 3, false, false, "d12", std::nullopt},
        {false, 3, false, false, "A1000", std::nullopt},
        {false, 1, false, false, "B1", std::nullopt},
        {true, 1, true, true, "7EW", -7},
        {true, 1, true, true, "7n", 7},
        {true, 1, true, false, "7EW", std::nullopt},
        {true, 1, false, true, "7EW", std::nullopt},
        {true, 1, true, true, "7W", std::nullopt},
    };
    for (const Case& c : cases) {
        // A new view for each row keeps one numbering scheme from leaking into the next.
        FakeCompetitionView view;
        view.uniqueNumbers = c.unique;
        view.sections = static_cast<qint16>(c.sections);
        view.forcedMitchell = c.forcedMitchell;
        ExpectReading(ReadCompetitorNumber(view, QString::fromLatin1(c.text), c.allowDirection), c.number, c.text);
    }
}

TEST(FigureReaders, ListsAndDrawsReadEveryNumberOnce)
{
    using List = QList<int>;
    struct Case {
        const char* text;
        std::optional<List> list;
    };
    // Ranges are expanded in place, so 1,3-5 gives 1, 3, 4, 5. A backward range or a repeated
    // number refuses the whole list, and 30 fails against the limit of 20 used below.
    const std::vector<Case> cases = {
        {"1,3-5", List{1, 3, 4, 5}}, {" 2 , 7 - 8 ", List{2, 7, 8}}, {"1 3", List{1, 3}},
        {"1,,3", std::nullopt},      {"5-3", std::nullopt},          {"1,1", std::nullopt},
        {"1,3-", std::nullopt},      {"1O", std::nullopt},           {"0", std::nullopt},
        {"", std::nullopt},          {"30", std::nullopt},
    };
    for (const Case& c : cases)
        ExpectReading(ReadNumberList(QString::fromLatin1(c.text), 1, 20), c.list, c.text);

    // Here position matters: a dash or an empty place stands for 0, and repeats are allowed. A
    // typed 0 is refused. The comma at the end of the six-seat row would open a seventh place,
    // past the limit. One literal is split because the hex escape would otherwise take in the
    // digit after it.
    const std::vector<Case> seats = {
        {"-,1,3,5,2,4", List{0, 1, 3, 5, 2, 4}},
        {"3,3", List{3, 3}},
        {",,2", List{0, 0, 2}},
        {" - , 6", List{0, 6}},
        {"", List{0}},
        {"-,1,3,5,2,4,", std::nullopt},
        {"-,7", std::nullopt},
        {"-,0", std::nullopt},
        {"-,1O", std::nullopt},
        {"-3,1", std::nullopt},
        {"1--", std::nullopt},
        {"1 2", std::nullopt},
        {"-,1,3,\xa0"
         "2,4",
         std::nullopt},
        {"-,1,\t3", List{0, 1, 3}},
    };
    for (const Case& c : seats)
        ExpectReading(ReadSeatList(QString::fromLatin1(c.text), 6, 6), c.list, c.text);

    using Draw = std::pair<int, int>;
    ExpectReading(ReadTeamDraw(QStringLiteral("1 v 2"), 8), std::optional<Draw>(Draw{1, 2}), "1 v 2");
    // A capital V without blanks reads the same, and 8 is still within the limit.
    ExpectReading(ReadTeamDraw(QStringLiteral("3V8"), 8), std::optional<Draw>(Draw{3, 8}), "3V8");
    // A team cannot meet itself, 9 is past the limit of 8, and a missing, doubled or trailing part
    // refuses the whole draw.
    for (const char* refused : {"1 v 1", "1 v 9", "1 2", "1 vv 2", "1 v 2x", "v 2"})
        ExpectReading(ReadTeamDraw(QString::fromLatin1(refused), 8), std::optional<Draw>(), refused);
}

TEST(FigureReaders, DatesReadInTheLocalesFormsOrTheProgramsOwn)
{
    // Passed in rather than taken from the clock, so the two-digit years below give the same
    // result on any day.
    const QDate today(2012, 3, 5);
    struct Case {
        const char* locale;
        const char* text;
        QDate date;  // null: refused
    };
    // The same text 3/1/12 is 1 March in en_US and 3 January in en_GB. 13/1/12 is refused in
    // en_US, not quietly read with day and month swapped.
    const std::vector<Case> cases = {
        {"en_US", "3/1/12", QDate(2012, 3, 1)},
        {"en_GB", "3/1/12", QDate(2012, 1, 3)},
        {"C", "Mar 1, 2012", QDate(2012, 3, 1)},
        {"C", "2012-03-01", QDate(2012, 3, 1)},
        {"C", "Mar  1,  2012", QDate(2012, 3, 1)},  // blanks between the parts count as one
        {"C", "Feb 30, 2012", QDate()},
        {"C", "Mar 1, 20122", QDate()},
        {"C", "1 Mar -2012", QDate()},
        {"C", "Mar 1, -2012", QDate()},
        {"C", "", QDate()},
        {"en_US", "13/1/12", QDate()},
    };
    for (const Case& c : cases) {
        const Figure<QDate> date = ReadDate(QString::fromLatin1(c.text), QLocale(QString::fromLatin1(c.locale)), today);
        // An invalid date in the table has to become an empty optional; wrapped as it is, it would
        // count as an expected value and demand an empty reason.
        ExpectReading(date, c.date.isValid() ? std::optional<QDate>(c.date) : std::nullopt, c.text);
    }
}

}  // namespace
}  // namespace qm
