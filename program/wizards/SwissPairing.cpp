/*
 * Works out how undesirable it is to seat two pairs together, to let one pair sit out, or to seat
 * three at a triple table, from the boards they have already played or sat out. The cost is
 * computed on first request and kept; setting any of the three pairs discards it. For a triple the
 * same counts also produce a summary in words.
 */
#include "program/wizards/SwissPairing.h"

#include "platform/Numbers.h"

namespace qm {

namespace {

const QString kSwissPairingSource = QStringLiteral("cSwissPairing");

QString SwissBoardWord(int count)
{
    return count == 1 ? QStringLiteral(" board") : QStringLiteral(" boards");
}

}  // namespace

// The cost is not copied: the setters leave it marked unknown, so the clone works it out when
// first asked.
std::unique_ptr<cSwissPairing> cSwissPairing::Clone() const
{
    auto copy = std::make_unique<cSwissPairing>(*history_);
    copy->SetNSPair(ns_);
    copy->SetEWPair(ew_);
    copy->SetThirdPair(third_);
    return copy;
}

void cSwissPairing::SetNSPair(CompetitorPtr pair)
{
    ns_ = std::move(pair);
    // -1 means not yet worked out; real costs are zero or more.
    undesirability_ = -1;
}

void cSwissPairing::SetEWPair(CompetitorPtr pair)
{
    ew_ = std::move(pair);
    undesirability_ = -1;
}

void cSwissPairing::SetThirdPair(CompetitorPtr pair)
{
    third_ = std::move(pair);
    undesirability_ = -1;
}

qint32 cSwissPairing::RawReplayCount()
{
    // Called for its side effect of bringing rawReplayCount_ up to date with the current pairs.
    Undesirability();
    return rawReplayCount_;
}

qint32 cSwissPairing::Undesirability()
{
    if (undesirability_ >= 0)
        return undesirability_;
    if (!ns_ && !ew_) {
        rawReplayCount_ = 0;
        undesirability_ = 0;
    } else if (!ns_ || !ew_) {
        // A null opponent asks for the boards the pair has sat out.
        rawReplayCount_ = history_->GetReplayCount(ns_ ? ns_.get() : ew_.get(), nullptr);
        // A repeated sit-out weighs 128 times as much as a replayed board: 5 boards sat out before
        // cost 640, against 5 for two pairs who have met over 5 boards. The product is formed in
        // 64 bits so that it cannot overflow before it is narrowed.
        undesirability_ = ToInt32(qint64(128) * rawReplayCount_, kSwissPairingSource);
    } else if (!third_) {
        rawReplayCount_ = history_->GetReplayCount(ns_.get(), ew_.get());
        undesirability_ = rawReplayCount_;
    } else {
        // A triple has no single replay count, so the raw figure stays 0 whatever the cost.
        rawReplayCount_ = 0;
        undesirability_ = TripleUndesirability();
    }
    return undesirability_;
}

// Boards sat out count double and boards played against each other once. If NS sat out 4 and met
// EW over 2, the cost is 4 * 2 + 2 = 10.
qint32 cSwissPairing::TripleUndesirability()
{
    const ReplayHistory& h = *history_;
    const qint16 a = h.GetReplayCount(ns_.get(), ew_.get());
    const qint16 b = h.GetReplayCount(ew_.get(), third_.get());
    const qint16 c = h.GetReplayCount(third_.get(), ns_.get());
    const qint16 d = h.GetReplayCount(ns_.get(), nullptr);
    const qint16 e = h.GetReplayCount(ew_.get(), nullptr);
    const qint16 f = h.GetReplayCount(third_.get(), nullptr);
    // Each step in 16 bits, as the cost has always been summed.
    qint16 sum = Mul16(Add16(Add16(d, e, kSwissPairingSource), f, kSwissPairingSource), 2, kSwissPairingSource);
    sum = Add16(Add16(Add16(sum, a, kSwissPairingSource), b, kSwissPairingSource), c, kSwissPairingSource);
    if (sum == 0) {
        summary_ = QStringLiteral("None of these pairs have played each other or sat out before.");
        return 0;
    }
    // Going round the three pairs gives each one its own sentence, with its counts against the
    // other two and its own sit-outs. A pair with no such history gives an empty string.
    const QString sentences[] = {DescribeReplays(*ns_, *ew_, a, *third_, c, d),
                                 DescribeReplays(*ew_, *third_, b, *ns_, a, e),
                                 DescribeReplays(*third_, *ns_, c, *ew_, b, f)};
    summary_ = sentences[0];
    for (int i = 1; i < 3; ++i) {
        if (sentences[i].isEmpty())
            continue;
        // The first sentence may be empty, so the blank line goes in only when text already
        // precedes it.
        if (!summary_.isEmpty())
            summary_ += QStringLiteral("\r\n\r\n");
        summary_ += sentences[i];
    }
    return sum;
}

// Builds one sentence from the counts above zero. With m = 2, k = 3 and s = 1 it reads "Pair A has
// played 2 boards against B, 3 against C and has sat out 1 board".
QString cSwissPairing::DescribeReplays(const cCompetitor& pair, const cCompetitor& q, int m, const cCompetitor& r,
                                       int k, int s)
{
    QString text;
    if (m >= 1)
        text = QStringLiteral("played ") + QString::number(m) + SwissBoardWord(m) + QStringLiteral(" against ")
               + q.IDString(0);
    if (k >= 1) {
        if (!text.isEmpty())
            text += (s != 0 ? QStringLiteral(", ") : QStringLiteral(" and ")) + QString::number(k)
                    + QStringLiteral(" against ") + r.IDString(0);
        else
            text = QStringLiteral("played ") + QString::number(k) + SwissBoardWord(k) + QStringLiteral(" against ")
                   + r.IDString(0);
    }
    if (s >= 1) {
        if (!text.isEmpty())
            text += QStringLiteral(" and ");
        text += QStringLiteral("has sat out ") + QString::number(s) + SwissBoardWord(s);
    }
    if (text.isEmpty())
        return text;
    // The sit-out clause brings its own "has", so the prefix must not add a second one when that
    // clause stands alone.
    const bool sitOutFirst = text.startsWith(QStringLiteral("has sat out"));
    return QStringLiteral("Pair ") + pair.IDString(0) + (sitOutFirst ? QStringLiteral(" ") : QStringLiteral(" has "))
           + text;
}

}  // namespace qm
