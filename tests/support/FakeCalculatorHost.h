#pragma once
// A master-point calculator host for tests: it offers a calculator for each
// acronym it was given.

#include "program/competition/Neighbours.h"
#include "platform/Error.h"

#include <QObject>
#include <QStringList>
#include <map>
#include <memory>

namespace qm {

class FakeCalculatorHost : public CalculatorHost {
public:
    explicit FakeCalculatorHost(QStringList acronyms = {QStringLiteral("EBU")}, bool loadedCleanly = true)
        : loadedCleanly_(loadedCleanly)
    {
        for (const QString& a : acronyms) {
            auto calculator = std::make_unique<QObject>();
            calculator->setObjectName(a);
            calculators_[a.toUpper()] = std::move(calculator);
        }
    }

    // Answers the acronym with a calculator the test owns, ahead of the plain ones.
    void Put(const QString& acronym, QObject* calculator) { external_[acronym.toUpper()] = calculator; }

    QObject* Find(const QString& acronym, bool quiet) override
    {
        if (auto own = external_.find(acronym.toUpper()); own != external_.end())
            return own->second;
        auto it = calculators_.find(acronym.toUpper());
        if (it != calculators_.end())
            return it->second.get();
        if (quiet)
            return nullptr;
        throw Error::User(QStringLiteral("cMPCalculators"),
                          QStringLiteral("Cannot find calculator for ") + acronym + QStringLiteral(" Master Points"));
    }
    bool LoadedCleanly() const override { return loadedCleanly_; }

private:
    std::map<QString, std::unique_ptr<QObject>> calculators_;
    std::map<QString, QObject*> external_;
    bool loadedCleanly_;
};

}  // namespace qm
