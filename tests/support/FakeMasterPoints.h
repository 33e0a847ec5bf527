#pragma once
// The master-point host for tests: a plain calculator for each acronym it was given
// (or one the test owns), one calculator with an interface version and a pair-stratum
// rule serving one level, the level last saved, and a count of the award runs.

#include "platform/Error.h"
#include "program/competition/MasterPoints.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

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

class FakeMasterPoints : public MasterPointHost {
public:
    explicit FakeMasterPoints(QStringList acronyms = {QStringLiteral("EBU")}, bool loadedCleanly = true)
        : loadedCleanly_(loadedCleanly)
    {
        for (const QString& a : acronyms) {
            auto plain = std::make_unique<QObject>();
            plain->setObjectName(a);
            byAcronym_[a.toUpper()] = std::move(plain);
        }
    }

    // By level.
    FakePairStratumCalculator calculator;
    QObject* levelCalculator = nullptr;                      // when set, it serves servedLevel instead
    qint32 servedLevel = 1;                                  // the level the calculator serves
    std::optional<QString> acronym = QStringLiteral("EBU");  // of the calculator serving any level
    bool hasSavedLevel = false;
    qint32 savedLevel = 0;
    qint32 savedColour = 0;
    // The award runs.
    QString failure;  // raised as a user error when set
    int calls = 0;

    // Answers the acronym with a calculator the test owns, ahead of the plain ones.
    void Put(const QString& name, QObject* owned) { owned_[name.toUpper()] = owned; }

    QObject* Find(const QString& name, bool quiet) override
    {
        if (auto own = owned_.find(name.toUpper()); own != owned_.end())
            return own->second;
        if (auto it = byAcronym_.find(name.toUpper()); it != byAcronym_.end())
            return it->second.get();
        if (quiet)
            return nullptr;
        throw Error::User(QStringLiteral("cMPCalculators"),
                          QStringLiteral("Cannot find calculator for ") + name + QStringLiteral(" Master Points"));
    }
    bool LoadedCleanly() const override { return loadedCleanly_; }
    QObject* FindCalculatorFor(qint32 level) override
    {
        if (level != servedLevel)
            return nullptr;
        return levelCalculator ? levelCalculator : &calculator;
    }
    std::optional<QString> CalculatorAcronymFor(qint32) override { return acronym; }
    bool LastSavedLevel(const CompType&, qint32& level, qint32& colour) override
    {
        if (!hasSavedLevel)
            return false;
        level = savedLevel;
        colour = savedColour;
        return true;
    }
    void CalculateMasterPoints() override
    {
        ++calls;
        if (!failure.isEmpty())
            throw Error::User(QStringLiteral("cMPCalc"), failure);
    }

private:
    std::map<QString, std::unique_ptr<QObject>> byAcronym_;
    std::map<QString, QObject*> owned_;
    bool loadedCleanly_;
};

}  // namespace qm
