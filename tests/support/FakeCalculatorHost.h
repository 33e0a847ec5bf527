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

    QObject* Find(const QString& acronym, bool quiet) override
    {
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
    bool loadedCleanly_;
};

}  // namespace qm
