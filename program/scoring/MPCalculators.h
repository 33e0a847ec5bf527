#pragma once
// The master-point calculators installed on this machine: every registered component
// whose ProgID begins "ZelMP_", created once and kept by its acronym, with the one of
// the governing body as the default. Calculators are called by member name; what each
// answers about the levels it serves is asked once and kept.

#include "program/competition/MasterPoints.h"
#include "program/foundation/IntegerList.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ComponentRegistry;
class Registry;

class cMPCalculators final : public MasterPointHost {
public:
    // Finds the calculators among the registry's classes; a class that cannot be
    // created, has no acronym or repeats one is passed over (LoadedCleanly is then
    // false). The default is the governing body's of the per-user settings.
    cMPCalculators(ComponentRegistry& components, const Registry& registry);
    ~cMPCalculators() override;
    cMPCalculators(const cMPCalculators&) = delete;
    cMPCalculators& operator=(const cMPCalculators&) = delete;

    // The default calculator's acronym, "EBU" when there is none.
    QString DefaultGovAcronym() const;
    // The calculator with that acronym becomes the default; without one the "EBU"
    // calculator, else the first found, else none.
    void SetDefaultGovAcronym(const QString& acronym);
    QObject* DefaultCalculator() const { return default_; }

    QObject* Find(const QString& acronym, bool quiet) override;
    bool LoadedCleanly() const override { return loadedCleanly_; }
    int Count() override { return static_cast<int>(all_.size()); }
    QObject* Item(int position) override;
    int IndexOf(const QString& acronym) override;
    // The first calculator whose types include the level; nullptr when none does.
    QObject* FindCalculatorFor(qint32 level) override;
    // Asked once per calculator and kept.
    int InterfaceVersionOf(QObject* calculator) override;
    std::optional<QString> CalculatorAcronymFor(qint32 level) override;
    // The governing body's calculator's last level and colour for the kind of competition.
    bool LastSavedLevel(const QString& acronym, qint32 competitionType, qint32& level, qint32& colour) override;

private:
    struct Entry {
        std::unique_ptr<QObject> object;
        QString acronym;
        std::optional<QString> types;  // GetTypes, once asked
        cIntegerList typeList;         // the same, read
        std::optional<int> interfaceVersion;
    };
    void Discover(ComponentRegistry& components);

    std::vector<Entry> all_;
    QObject* default_ = nullptr;
    bool loadedCleanly_ = true;
};

}  // namespace qm
