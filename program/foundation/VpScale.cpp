/*
 * Scale texts are parsed into ascending band limits, and a margin or percentage is scored by
 * finding the first limit that is not below it. A set keeps scales for different board ranges,
 * picks one by board count and passes the scoring on to it. The first scale added fixes the kind
 * and the number of limits for the whole set, which lets the HTML table use one column of results
 * for all scales.
 */
#include "program/foundation/VpScale.h"

#include "platform/Error.h"
#include "platform/Numbers.h"
#include "program/foundation/Text.h"

#include <QStringList>

#include <cmath>
#include <cstdlib>

namespace qm {

namespace {

const QString kScaleSource = QStringLiteral("cVpScale");
const QString kSetSource = QStringLiteral("cVpScaleSet");

// A percentage in whole hundredths, truncated toward zero. The small allowance keeps
// a decimal such as 34.3 at 3430, where its double times 100 falls just below.
qint16 Hundredths(double percentage)
{
    const double scaled = percentage * 100;
    return TruncToInt16(scaled + (scaled >= 0 ? 1e-9 : -1e-9));
}

qint16 ReadInt16(const QString& text)
{
    // An unreadable number is raised as an overflow only to reach the handler in Initialise, which
    // replaces it with a message naming the faulty part.
    bool ok = true;
    const double value = LeadingNumber(text, &ok);
    if (!ok)
        throw Error::Overflow();
    return RoundToInt16(value);
}

}  // namespace

// ---- One scale ----------------------------------------------------------------------

void cVpScale::Initialise(const QString& scaleText)
{
    // Everything is parsed into locals and the members are assigned after the last check, which is
    // what keeps the scale unchanged on an error.
    QString text = scaleText;
    const bool percentage = text.startsWith(u'%');
    if (percentage)
        text.remove(0, 1);

    const QStringList parts = text.split(u':');
    if (parts.size() != 2)
        throw Error::User(kScaleSource, QStringLiteral("Illegal board range for VP scale"));
    qint16 minBoards = 0;
    // Without a dash the range has no upper end: "14" means 14 boards or more, while "14-19" sets
    // both ends.
    qint16 maxBoards = kNoMaxBoards;
    try {
        const qsizetype dash = parts[0].indexOf(u'-');
        minBoards = ReadInt16(dash < 0 ? parts[0] : parts[0].left(dash));
        if (dash >= 0)
            maxBoards = ReadInt16(parts[0].mid(dash + 1));
    } catch (const Error&) {
        throw Error::User(kScaleSource, QStringLiteral("Illegal board range for VP scale"));
    }

    std::vector<qint16> limits;
    try {
        // Declared outside the loop so that a "<" or "<=" carries on to the limits after it.
        bool exclusive = false;
        for (QString item : parts[1].split(u',')) {
            if (!percentage) {
                limits.push_back(ReadInt16(item));
                continue;
            }
            // "<=" has to be tested before "<", which would match it as well and leave the "=" in
            // the number.
            if (item.startsWith(QStringLiteral("<="))) {
                exclusive = false;
                item.remove(0, 2);
            } else if (item.startsWith(u'<')) {
                exclusive = true;
                item.remove(0, 1);
            }
            bool ok = true;
            const double value = LeadingNumber(item, &ok);
            if (!ok)
                throw Error::Overflow();
            // Scores are compared in whole hundredths, so an exclusive limit is simply one
            // hundredth lower: "<40" is stored as 3999, and a score of 40.00, or 4000, falls into
            // the next band.
            limits.push_back(Sub16(Hundredths(value), exclusive ? 1 : 0));
        }
    } catch (const Error&) {
        throw Error::User(kScaleSource, QStringLiteral("Illegal IMP table for VP scale"));
    }

    if (maxBoards < minBoards)
        throw Error::User(kScaleSource, QStringLiteral("Max boards less than Min boards in VP scale"));
    // Equal neighbours are refused too, since the second would make a band that no score could
    // reach.
    for (size_t i = 1; i < limits.size(); ++i)
        if (limits[i] <= limits[i - 1])
            throw Error::User(kScaleSource, QStringLiteral("IMP values not in sequence in VP scale"));

    PercentageRange = percentage;
    MinBoards = minBoards;
    MaxBoards = maxBoards;
    limits_ = std::move(limits);
}

// The index of the first limit not below the score is the result. With limits 3000, 4000 and 5000,
// 45.5 percent is 4550 and gives 2; 60 percent passes every limit and gives 3.
qint16 cVpScale::VPsForPercentage(double percentage) const
{
    const qint16 p = Hundredths(percentage);
    for (size_t j = 0; j < limits_.size(); ++j)
        if (limits_[j] >= p)
            return static_cast<qint16>(j);
    return VPForDraw();
}

// The winning side is worked out from the size of the margin and a loss is mirrored, so both sides
// add up to 2n. With limits 1, 5 and 10, n is 3: a margin of 4 falls in band 2 and gives 3 + 2 - 1
// = 4, and -4 gives 6 - 4 = 2. A margin beyond the last limit keeps j at n + 1 and scores 2n.
qint16 cVpScale::VPScore(qint16 margin) const
{
    const int n = VPForDraw();
    const int a = std::abs(int(margin));
    int j = n + 1;
    for (int k = 1; k <= n; ++k) {
        if (limits_[static_cast<size_t>(k - 1)] >= a) {
            j = k;
            break;
        }
    }
    const int v = n + j - 1;
    return static_cast<qint16>(margin >= 0 ? v : 2 * n - v);
}

QString cVpScale::RangeForIndex(int index) const
{
    const int n = VPForDraw();
    if (index < 1 || index > n + 1)
        return QString();
    if (index == n + 1)
        return QString::number(int(limits_.back()) + 1) + u'+';
    const int high = limits_[static_cast<size_t>(index - 1)];
    // Each band starts one above the previous limit: limits 1, 5 and 10 give "0-1", "2-5", "6-10"
    // and "11+".
    const int low = index == 1 ? 0 : limits_[static_cast<size_t>(index - 2)] + 1;
    if (low == high)
        return QString::number(high);
    return QString::number(low) + u'-' + QString::number(high);
}

// ---- The set ----------------------------------------------------------------------------

void cVpScaleSet::AddNew(const QString& scaleText)
{
    cVpScale scale;
    scale.Initialise(scaleText);
    Add(scale);
}

void cVpScaleSet::Add(const cVpScale& scale)
{
    // These checks come before any change to the set. Equal limit counts matter because AsHTML
    // takes its rows from the first scale and asks every scale for the same bands.
    if (!scales_.empty()) {
        if (scale.PercentageRange != percentage_)
            throw Error::User(kSetSource, QStringLiteral("Cannot mix percentage and IMP scales"));
        if (scale.VPForDraw() != scales_.front().VPForDraw())
            throw Error::User(kSetSource, QStringLiteral("New VP scale has different number of entries"));
    }
    size_t i = 0;
    while (i < scales_.size() && !scales_[i].HoldsBoards(scale.MinBoards))
        ++i;
    if (i == scales_.size()) {
        if (scales_.empty())
            percentage_ = scale.PercentageRange;
        cVpScale added = scale;
        // A scale stored here loses its upper limit, whatever its text said, so the last scale
        // also serves the larger board counts.
        added.NoMaximum();
        scales_.push_back(added);
        return;
    }
    // Scales i to j are those the new range touches. The ones strictly between are covered
    // completely and vanish; the outer two may each leave a remainder.
    size_t j = i;
    while (j < scales_.size() && scales_[j].MaxBoards < scale.MaxBoards)
        ++j;
    if (j == scales_.size())
        j = scales_.size() - 1;

    // Adding 14-19 to a set holding only 0-32766 leaves 0-13 and 20-32766, both with the old
    // limits, around the new scale. When i and j are the same scale, as here, it is split in two.
    cVpScale before = scales_[i].Clone();
    before.MaxBoards = static_cast<qint16>(scale.MinBoards - 1);
    cVpScale after = scales_[j].Clone();
    // The sum is made in int and capped, because one more than 32767 does not fit in 16 bits.
    after.MinBoards = static_cast<qint16>(qMin<int>(scale.MaxBoards + 1, 32767));
    std::vector<cVpScale> pieces;
    if (!before.EmptyRange())
        pieces.push_back(before);
    // The new scale is copied before the erase, so the argument may even refer to a scale of this
    // set.
    pieces.push_back(scale);
    if (!after.EmptyRange())
        pieces.push_back(after);
    const auto first = scales_.begin() + static_cast<std::ptrdiff_t>(i);
    scales_.erase(first, first + static_cast<std::ptrdiff_t>(j - i + 1));
    scales_.insert(scales_.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin(), pieces.end());
}

const cVpScale& cVpScaleSet::Scale(int index) const
{
    if (index < 1 || index > ScaleCount())
        throw Error::Runtime(err::SubscriptOutOfRange, kSetSource);
    return scales_[static_cast<size_t>(index - 1)];
}

const cVpScale& cVpScaleSet::ScaleForBoards(int boards) const
{
    if (scales_.empty())
        throw Error::Runtime(err::SubscriptOutOfRange, kSetSource);
    // The last scale is not tested but serves as the fallback, so a count that no scale holds
    // still gets a result.
    for (size_t i = 0; i + 1 < scales_.size(); ++i)
        if (scales_[i].HoldsBoards(boards))
            return scales_[i];
    return scales_.back();
}

qint16 cVpScaleSet::VPScore(double margin, qint16 boards) const
{
    const cVpScale& scale = ScaleForBoards(boards);
    // MaxVP does not apply to percentages. For IMPs the cap does not raise the loser's share: with
    // 15 for a draw and a cap of 20, a 25-5 result scores 20 and 5.
    if (percentage_)
        return scale.VPsForPercentage(margin);
    return qMin(scale.VPScore(RoundToInt16(margin, kSetSource)), MaxVP);
}

qint16 cVpScaleSet::VPScoreForDraw(qint16 boards) const
{
    return ScaleForBoards(boards).VPForDraw();
}

QString cVpScaleSet::VPScoreString(qint16 margin, qint16 boards) const
{
    if (percentage_)
        throw Error::User(kSetSource, QStringLiteral("Cannot get VPScoreString for Pairs range"));
    const cVpScale& scale = ScaleForBoards(boards);
    // The margin is widened before the sign change, since the opposite of -32768 has no 16-bit
    // value.
    return QString::number(scale.VPScore(margin)) + u'-'
           + QString::number(scale.VPScore(ToInt16(-qint64(margin), kSetSource)));
}

QString cVpScaleSet::AsHTML() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString html = QStringLiteral("<table border=1>") + crlf + QStringLiteral("<tr><td></td>") + crlf;
    for (const cVpScale& scale : scales_) {
        QString range;
        if (scale.MinBoards == scale.MaxBoards)
            range = QString::number(scale.MinBoards) + QStringLiteral(" Boards");
        else if (scale.MaxBoards > 32752)
            range = QString::number(scale.MinBoards) + QStringLiteral("+ Boards");
        else
            range =
                QString::number(scale.MinBoards) + u'-' + QString::number(scale.MaxBoards) + QStringLiteral(" Boards");
        html += QStringLiteral("<th>") + range + QStringLiteral("</th>") + crlf;
    }
    html += QStringLiteral("</tr>") + crlf;
    if (!scales_.empty()) {
        const int draw = scales_.front().VPForDraw();
        // One row per result from the draw down to zero for the loser, n + 1 in all, so k + 1
        // stays within the bands RangeForIndex accepts. A draw value of 3 gives 3-3, 4-2, 5-1 and
        // 6-0, with the winner's figure capped at MaxVP.
        for (int k = 0; draw - k >= 0; ++k) {
            const int winner = qMin(draw + k, int(MaxVP));
            html += QStringLiteral("<tr><td>") + QString::number(winner) + u'-' + QString::number(draw - k)
                    + QStringLiteral("</td>");
            for (const cVpScale& scale : scales_)
                html += QStringLiteral("<td>") + scale.RangeForIndex(k + 1) + QStringLiteral("</td>");
            html += QStringLiteral("</tr>") + crlf;
        }
    }
    html += QStringLiteral("</table>") + crlf;
    return html;
}

}  // namespace qm
