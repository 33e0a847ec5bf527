#pragma once
// The master-point calculators as the program asks them: the competition finds its
// governing body's calculator by acronym, the results container and the ranking lists
// the one serving a level, the results file that calculator's acronym, and the
// scoring run has the session's awards calculated. One host serves them all; a
// calculator found is a component whose members are called by name.

#include <QString>
#include <QtGlobal>

#include <optional>

class QObject;

namespace qm {

class MasterPointHost {
public:
    virtual ~MasterPointHost() = default;

    // The installed calculator with that acronym (case ignored); when none has it,
    // nullptr if quiet, else raises "Cannot find calculator for <acronym> Master Points".
    virtual QObject* Find(const QString& acronym, bool quiet) = 0;
    // True when every installed calculator was found and loaded without error.
    virtual bool LoadedCleanly() const = 0;

    // The installed calculators in the order found: how many, the one at a 1-based
    // position (nullptr outside them), and the position of the one with that acronym
    // (case ignored; -1 when none has it). A host that lists none has none to offer.
    virtual int Count() { return 0; }
    virtual QObject* Item(int /*position*/) { return nullptr; }
    virtual int IndexOf(const QString& /*acronym*/) { return -1; }

    // The loaded calculator serving the level, or nullptr.
    virtual QObject* FindCalculatorFor(qint32 level) = 0;
    // The calculator's interface version, asked by name (raises as the call does); a
    // host may keep each calculator's answer, as every position line asks it.
    virtual int InterfaceVersionOf(QObject* calculator);
    // The acronym of the calculator serving the level; nullopt when none is installed.
    virtual std::optional<QString> CalculatorAcronymFor(qint32 level) = 0;
    // The level and colour the governing body's calculator last saved for the kind of
    // competition (the results container's master-point competition type, as the
    // options dialog saves them); false when that body has no calculator installed.
    virtual bool LastSavedLevel(const QString& acronym, qint32 competitionType, qint32& level, qint32& colour) = 0;
};

}  // namespace qm
