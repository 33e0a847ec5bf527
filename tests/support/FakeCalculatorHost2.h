#pragma once
// Master-point calculators for tests of the results container: one calculator
// object with an interface version and a pair-stratum rule, called by name.

#include "program/competition/ResultNeighbours.h"
#include "platform/Error.h"

#include <QMap>
#include <QObject>
#include <algorithm>

namespace qm {

class FakePairStratumCalculator : public QObject {
    Q_OBJECT
    Q_PROPERTY(int InterfaceVersion READ interfaceVersion)
public:
    int version = 5;
    bool fails = false;
    int interfaceVersion() const { return version; }
    // The larger of the two strata, times ten, so a test can tell it was asked.
    Q_INVOKABLE int PairStratum(int s1, int s2) const
    {
        if (fails)
            throw Error::User(QStringLiteral("FakePairStratumCalculator"), QStringLiteral("Calculator failed"));
        return 10 * std::max(s1, s2);
    }
};

// A calculator that names its colours from tables the test fills.
class FakeColourCalculator : public QObject {
    Q_OBJECT
public:
    QMap<int, QString> abbreviations;
    QMap<int, QString> descriptions;
    Q_INVOKABLE QString ColourAbbreviation(int colour) const { return abbreviations.value(colour); }
    Q_INVOKABLE QString ColourDescription(int colour) const { return descriptions.value(colour); }
};

class FakeCalculatorHost2 : public MasterPointCalculators {
public:
    FakePairStratumCalculator calculator;
    QObject* levelCalculator = nullptr;  // when set, it serves servedLevel instead
    qint32 servedLevel = 1;              // the level the calculator serves
    bool hasSavedLevel = false;
    qint32 savedLevel = 0;
    qint32 savedColour = 0;

    QObject* FindCalculatorFor(qint32 level) override
    {
        if (level != servedLevel)
            return nullptr;
        return levelCalculator ? levelCalculator : &calculator;
    }
    bool LastSavedLevel(const CompType&, qint32& level, qint32& colour) override
    {
        if (!hasSavedLevel)
            return false;
        level = savedLevel;
        colour = savedColour;
        return true;
    }
};

}  // namespace qm
