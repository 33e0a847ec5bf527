#pragma once
// The readers of the figures a director types: one per kind of value. Each reads a
// box's whole committed text and gives exactly one value, or refuses the text with
// the reason to show the director. A reader never cuts, joins or rewrites what was
// typed into another value: blanks around the text and the case of letters aside,
// the text reads as it stands or not at all. Every box of a kind reads through its
// reader (windows/FigureBox.h ties a box to one); scripts/check-typed-figures fails
// when code filters keys out of a box instead.

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

class QLocale;

namespace qm {

class CompetitionView;

// What a text reads as: a value, or the reason it is refused.
template <class T>
struct Figure {
    std::optional<T> value;
    QString reason;  // empty when the text reads

    static Figure Read(T v) { return Figure{std::move(v), QString()}; }
    static Figure Refused(QString why) { return Figure{std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
    const T& operator*() const { return *value; }
};

// The kinds of figure, as the boxes name them (the "figureKind" property).
namespace figurekind {
inline constexpr char kPar[] = "par";                // a par score or handicap, in percent
inline constexpr char kAmount[] = "amount";          // an adjustment's amount
inline constexpr char kCompetitor[] = "competitor";  // a competitor's number
inline constexpr char kBoard[] = "board";            // a board number
inline constexpr char kCount[] = "count";            // tables, boards per set, teams, weeks, limits
inline constexpr char kList[] = "list";              // a list of numbers, a team draw
inline constexpr char kDate[] = "date";
inline constexpr char kResult[] = "result";          // a contract and result, a score, an award or a code
inline constexpr char kPercentage[] = "percentage";  // a percentage or a seat's award
inline constexpr char kWeight[] = "weight";          // a weighted line's share, in whole percent
inline constexpr char kTricks[] = "tricks";          // tricks made
inline constexpr char kLead[] = "lead";              // a lead card
inline constexpr char kMeasure[] = "measure";        // a length on the printed page, in inches
inline constexpr char kPin[] = "pin";                // a PIN of a fixed number of digits
// Not a figure: names, titles, paths, comments, any text the box takes as typed.
inline constexpr char kText[] = "text";
}  // namespace figurekind

// Whether a blank stands between two digits: "1 0" is two numbers, never 10, in a box
// that otherwise lets blanks go ("+ 1", "60 %").
bool SplitsDigits(const QString& text);
// A percentage from lowest to highest: digits with at most one decimal point, and a
// "%" after them or not ("52.5", "52.5%").
Figure<double> ReadPercentage(const QString& text, double lowest, double highest);
// A plain decimal number ("1.25", "0"), with a leading "-" or "+" only when signAllowed.
Figure<double> ReadDecimal(const QString& text, bool signAllowed);
// A whole number from lowest to highest, digits only.
Figure<int> ReadCount(const QString& text, int lowest, int highest);
// A length in inches from 0 to highest: digits with at most one decimal point, written
// as a full stop or a comma ("0.3", "0,3").
Figure<double> ReadInches(const QString& text, double highest);
// A PIN of exactly that many digits, kept as its digits ("0123").
Figure<QString> ReadPin(const QString& text, int digits);
// A board number from 1 to highest.
Figure<int> ReadBoardNumber(const QString& text, int highest);
// A competitor's number as the competition numbers them: up to 9999 when numbers are
// unique across sections; else up to 999 after an optional letter of the current
// session's sections (each letter after "A" adds 1000); in a forced Mitchell and
// when allowDirection, an optional "NS" or "EW" ("N", "E") after the digits, East-West
// giving a negative value. A number without a letter is in section A.
Figure<qint16> ReadCompetitorNumber(const CompetitionView& competition, const QString& text, bool allowDirection);
// The same with the limits given: numbers up to highest, letters of sections sections
// (none when 0), "NS" or "EW" only when direction.
Figure<qint16> ReadCompetitorNumber(const QString& text, int highest, int sections, bool direction);
// Numbers from lowest to highest separated by commas or blanks, with ranges written
// "3-5" ("1,3-5" is 1, 3, 4, 5), in the order typed; a number given twice is refused.
Figure<QList<int>> ReadNumberList(const QString& text, int lowest, int highest);
// A seat for each round, separated by commas ("-,1,3"): a number from 1 to highest,
// or "-" or nothing for a round sat out (read as 0); at most most rounds. A number may
// come more than once.
Figure<QList<int>> ReadSeatList(const QString& text, int highest, int most);
// Two different numbers from 1 to highest with "v" between them ("1 v 2", "1v2").
Figure<std::pair<int, int>> ReadTeamDraw(const QString& text, int highest);
// A date in the locale's short numeric order (a two-digit year falls in the hundred
// years around today), in its short, long or narrow form, "Mar 5, 2014",
// "5 Mar 2014" or "2014-03-05".
Figure<QDate> ReadDate(const QString& text, const QLocale& locale, const QDate& today);

}  // namespace qm
