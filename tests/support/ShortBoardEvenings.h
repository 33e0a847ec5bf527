#pragma once
// Evenings with boards played short (a field scaled up to the top gives tenths and
// ninths), averages, a percentage award and an adjustment, with each pair's
// percentage worked here in fractions from the Laws: what the scoring suites and the
// outputs' suites hold the printed percentages to.

#include "program/foundation/ScoreCodes.h"

#include <QString>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

namespace qm::evenings {

// A fraction of the test's own, kept in lowest terms.
struct Fraction {
    __int128 n = 0;
    __int128 d = 1;

    static Fraction Of(__int128 n, __int128 d)
    {
        if (d < 0) {
            n = -n;
            d = -d;
        }
        __int128 a = n < 0 ? -n : n;
        __int128 b = d;
        while (b != 0) {
            const __int128 r = a % b;
            a = b;
            b = r;
        }
        return a > 1 ? Fraction{n / a, d / a} : Fraction{n, d};
    }
    Fraction operator+(const Fraction& o) const { return Of(n * o.d + o.n * d, d * o.d); }
    Fraction operator*(const Fraction& o) const { return Of(n * o.n, d * o.d); }
    Fraction operator/(const Fraction& o) const { return Of(n * o.d, d * o.n); }
    bool operator<(const Fraction& o) const { return n * o.d < o.n * d; }
    double Double() const { return double(static_cast<long long>(n)) / double(static_cast<long long>(d)); }
    // To that many decimals, halves away from zero: how a percentage is printed (the
    // fractions here are never negative).
    QString Printed(int places = 2) const
    {
        __int128 scale = 1;
        for (int i = 0; i < places; ++i)
            scale *= 10;
        const __int128 scaled = n * scale;
        __int128 units = scaled / d;
        if (2 * (scaled % d) >= d)
            ++units;
        const QString whole = QString::number(static_cast<long long>(units / scale));
        if (places == 0)
            return whole;
        return whole + QLatin1Char('.')
               + QString::number(static_cast<long long>(units % scale)).rightJustified(places, QLatin1Char('0'));
    }
};

// Distinct North-South scores, lowest first: a line's rank on a board picks its score.
inline constexpr std::array<qint16, 24> kLadder{-600, -500, -420, -300, -200, -100, -50, 50,  100, 110, 140, 170,
                                                200,  300,  400,  420,  430,  450,  460, 600, 620, 630, 650, 660};

// One board: its results and where North-South pair 1 finished among them (the
// results it beat); the other pairs take the other places in turn.
struct BoardPlan {
    int results = 11;
    int pairOneBeats = 0;
};

// One line typed: North-South ns against East-West ew on the board, a score or two awards.
struct Line {
    int board;
    int ns;
    int ew;
    qint16 score;
    qint16 nsAward = award::kPlayed;
    qint16 ewAward = award::kPlayed;
};

struct Evening {
    const char* name;
    std::vector<BoardPlan> boards;
    // Pair 1's percentage, exactly, as the Laws give it.
    Fraction pairOne;
    // Awards: on board 1, pair 11 and its opponent get these in place of a result.
    bool awards = false;
    int decimals = 4;
};

// Boards 7 and 8 played 10 times against 11: tenths.
inline std::vector<BoardPlan> Plan(const std::vector<int>& beats, const std::vector<int>& shortBoards, int shortResults)
{
    std::vector<BoardPlan> plan;
    for (size_t i = 0; i < beats.size(); ++i) {
        const bool isShort = std::find(shortBoards.begin(), shortBoards.end(), int(i) + 1) != shortBoards.end();
        plan.push_back(BoardPlan{isShort ? shortResults : 11, beats[i]});
    }
    return plan;
}

inline void PrintTo(const Evening& e, std::ostream* os)
{
    *os << e.name;
}

// The lines of the evening: pair 1 in its place on each board, pairs 2.. in the
// others, turned by the board; with awards, on board 1 the last pair gets average
// plus against average minus, on board 2 60 % against average.
inline std::vector<Line> Lines(const Evening& e)
{
    std::vector<Line> lines;
    for (size_t b = 0; b < e.boards.size(); ++b) {
        const int number = int(b) + 1;
        const BoardPlan& plan = e.boards[b];
        std::vector<int> places;
        for (int p = 0; p < plan.results; ++p)
            if (p != plan.pairOneBeats)
                places.push_back(p);
        std::rotate(places.begin(), places.begin() + (number * 3) % int(places.size()), places.end());
        for (int pair = 1; pair <= plan.results; ++pair) {
            const int place = pair == 1 ? plan.pairOneBeats : places[size_t(pair - 2)];
            Line line{number, pair, 100 + pair, kLadder[size_t(place)]};
            if (e.awards && number == 1 && pair == plan.results)
                line = Line{number, pair, 100 + pair, nsscore::kAwarded, award::kAveragePlus, award::kAverageMinus};
            else if (e.awards && number == 2 && pair == plan.results)
                line = Line{number,         pair, 100 + pair, nsscore::kAwarded, qint16(award::kPercentZero + 60),
                            award::kAverage};
            lines.push_back(line);
        }
    }
    return lines;
}

// The adjustment of an evening with awards: three tenths off North-South pair 2.
inline constexpr int kAdjustedPair = 2;
inline constexpr double kAdjustment = -0.3;

// Every competitor's percentage (keyed by number and East-West) from the lines, in
// fractions: 2 a result beaten and 1 a result tied, scaled up to the top when the
// board had fewer results than the top assumes; averages from the pair's own boards.
inline std::map<std::pair<int, bool>, Fraction> Percentages(const Evening& e, int top)
{
    struct Tally {
        Fraction plain;
        int plainBoards = 0;
        int boards = 0;
        std::vector<qint16> awards;
    };
    std::map<int, std::vector<Line>> byBoard;
    for (const Line& l : Lines(e))
        byBoard[l.board].push_back(l);
    std::map<std::pair<int, bool>, Tally> tally;
    for (const auto& [board, lines] : byBoard) {
        std::vector<int> field;
        for (const Line& l : lines)
            if (l.score != nsscore::kAwarded)
                field.push_back(l.score);
        const auto results = static_cast<__int128>(field.size());
        for (const Line& l : lines)
            for (bool ew : {false, true}) {
                Tally& t = tally[{ew ? l.ew : l.ns, ew}];
                ++t.boards;
                const qint16 code = ew ? l.ewAward : l.nsAward;
                if (code != award::kPlayed) {
                    t.awards.push_back(code);
                    continue;
                }
                __int128 counted = -1;
                for (int other : field) {
                    const int own = ew ? -l.score : l.score;
                    const int theirs = ew ? -other : other;
                    counted += theirs < own ? 2 : theirs == own ? 1 : 0;
                }
                Fraction points = Fraction::Of(counted, 1);
                const __int128 expected = top / 2 + 1;
                if (2 * (results - 1) < top)
                    points = Fraction::Of(counted * expected + expected - results, results);
                t.plain = t.plain + points;
                ++t.plainBoards;
            }
    }
    std::map<std::pair<int, bool>, Fraction> percentages;
    for (const auto& [key, t] : tally) {
        Fraction total = t.plain;
        const Fraction own =
            t.plainBoards ? t.plain / Fraction::Of(__int128(t.plainBoards) * top, 1) : Fraction::Of(1, 2);
        for (qint16 code : t.awards) {
            Fraction share = Fraction::Of(1, 2);
            if (code == award::kAveragePlus)
                share = own < Fraction::Of(3, 5) ? Fraction::Of(3, 5) : own;
            else if (code == award::kAverageMinus)
                share = Fraction::Of(2, 5) < own ? Fraction::Of(2, 5) : own;
            else if (code != award::kAverage)
                share = Fraction::Of(code - award::kPercentZero, 100);
            total = total + share * Fraction::Of(top, 1);
        }
        if (e.awards && key == std::pair{kAdjustedPair, false})
            total = total + Fraction::Of(-3, 10);
        percentages[key] = total * Fraction::Of(100, 1) / Fraction::Of(__int128(t.boards) * top, 1);
    }
    return percentages;
}

// Pair 1's places over 24 boards, boards 7 and 8 played 10 times: 251.4 of 480,
// 52.375 %, whose double sum in board order is 251.39999999999998.
inline const std::vector<int> kFiftyTwo{5, 8, 5, 5, 3, 9, 1, 5, 5, 4, 6, 4, 3, 5, 5, 6, 6, 5, 4, 4, 5, 8, 5, 9};
// 227.4 of 480: 47.375 %, likewise summed below it.
inline const std::vector<int> kFortySeven{4, 3, 3, 5, 8, 4, 5, 1, 5, 2, 2, 7, 4, 5, 8, 7, 6, 7, 6, 3, 4, 2, 7, 5};

// 286.2 and 211.8 of 480: 59.625 % and 44.125 %, halves on an even digit, which
// print 59.63 and 44.13 (halves away from zero), not 59.62 and 44.12.
inline const std::vector<int> kFiftyNine{10, 4, 4, 3, 1, 7, 9, 1, 5, 8, 2, 5, 3, 9, 7, 7, 5, 7, 10, 10, 7, 5, 5, 8};
inline const std::vector<int> kFortyFour{9, 2, 1, 5, 0, 5, 1, 7, 3, 7, 1, 5, 2, 4, 7, 5, 5, 7, 7, 4, 5, 2, 5, 6};

// The evenings the suites share.
inline std::vector<Evening> All()
{
    return {Evening{"Tenths52", Plan(kFiftyTwo, {7, 8}, 10), Fraction::Of(419, 8)},
            Evening{"Tenths47", Plan(kFortySeven, {7, 8}, 10), Fraction::Of(379, 8)},
            Evening{"Tenths59", Plan(kFiftyNine, {7, 8}, 10), Fraction::Of(477, 8)},
            Evening{"Tenths44", Plan(kFortyFour, {7, 8}, 10), Fraction::Of(353, 8)},
            Evening{"NinthsAveragesAwardAdjustment", Plan(kFortySeven, {3, 7, 8}, 9), Fraction{}, true, 1}};
}

}  // namespace qm::evenings
