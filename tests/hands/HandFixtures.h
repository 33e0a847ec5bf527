#pragma once
// Deals shared by the hand-record suites.

#include "platform/Error.h"
#include "program/hands/Hand.h"
#include "program/hands/HandSet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace qm::test {

// Board 1 of the shared test files (display form, "10" for the ten).
inline const QString kNorth = QStringLiteral("65;A53;J107;AK762");
inline const QString kEast = QStringLiteral("AK87;Q104;AK98;95");
inline const QString kSouth = QStringLiteral("J109;982;Q532;Q83");
inline const QString kWest = QStringLiteral("Q432;KJ76;64;J104");
inline const QString kBoard1Pbn =
    QStringLiteral("N:65.A53.JT7.AK762 AK87.QT4.AK98.95 JT9.982.Q532.Q83 Q432.KJ76.64.JT4");

inline void SetSeat(cHand& hand, const QString& seat, const QString& holding)
{
    const QStringList s = holding.split(u';');
    bool changed = false;
    hand.SetHand(seat, s.value(0), s.value(1), s.value(2), s.value(3), changed);
}

// Board 1 with North, South and the entered East-West hand set.
inline cHand MakeDeal(qint16 board = 1, bool calculateWest = false)
{
    cHand hand;
    hand.boardNo = board;
    hand.SetCalculateWest(calculateWest);
    SetSeat(hand, QStringLiteral("N"), kNorth);
    SetSeat(hand, QStringLiteral("S"), kSouth);
    SetSeat(hand, calculateWest ? QStringLiteral("E") : QStringLiteral("W"), calculateWest ? kEast : kWest);
    return hand;
}

// A deal in which North, South and West each hold one whole suit (0 spades ... 3
// clubs) and East the fourth; with calculateWest East is entered and West worked out.
inline cHand OneSuitEach(qint16 board, int north, int south, int west, bool calculateWest = false)
{
    const auto suit = [](int index) {
        QStringList suits = {QString(), QString(), QString(), QString()};
        suits[index] = QStringLiteral("AKQJT98765432");
        return suits.join(u';');
    };
    cHand hand;
    hand.boardNo = board;
    hand.SetCalculateWest(calculateWest);
    SetSeat(hand, QStringLiteral("N"), suit(north));
    SetSeat(hand, QStringLiteral("S"), suit(south));
    if (calculateWest)
        SetSeat(hand, QStringLiteral("E"), suit(6 - north - south - west));
    else
        SetSeat(hand, QStringLiteral("W"), suit(west));
    return hand;
}

// The description of the Error that f raises ("" when it raises none).
template <class F>
QString ErrorText(F&& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.description();
    }
    return QString();
}

inline QString TestDataPath(const QString& relative)
{
    return qEnvironmentVariable("QUILLMARK_SOURCE_DIR") + QStringLiteral("/../shared/testdata/hands/") + relative;
}

}  // namespace qm::test
