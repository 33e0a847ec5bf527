#pragma once
// Per-user settings that differ by the kind of competition: each is stored under its
// base value name followed by " Individual", " Aggregate", " Butler" or " Teams" (pairs
// take the base name), and a type without a value of its own follows the pairs value.
// Also the extended options: blank-separated two-letter codes that switch optional
// behaviour on, kept per type and carried inside each results file.
//
// An object is bound to the competition type current when it is made; callers make a
// fresh one whenever they need the current type's settings.

#include "platform/Files.h"

#include "program/foundation/ScoringMethods.h"

#include <QString>
#include <QtGlobal>

namespace qm {

class Registry;

// The competition type an object is bound to.
struct CompType {
    BasicScoring scoringMethod = BasicScoring::kMatchPoints;  // the results container's BasicScoringMethod
    bool individual = false;                                  // the competition is an individual event
};

class cCompTypeRegSettings {
public:
    // Loads the type's extended options, then turns WriteThroughUpdates on.
    cCompTypeRegSettings(Registry& registry, CompType type);

    BasicScoring ScoringMethod = BasicScoring::kMatchPoints;
    bool IsIndividual = false;
    // Every change of the extended options is stored at once.
    bool WriteThroughUpdates = false;

    // The suffix of the bound type (" Individual", " Aggregate", " Butler", " Teams" or "").
    QString Suffix() const;

    // The string setting for the bound type. An empty type default means that the type
    // falls back to the pairs value.
    QString GetString(const QString& name, const QString& defaultValue, const QString& individualDefault,
                      const QString& butlerDefault, const QString& teamsDefault, const QString& aggregateDefault) const;
    void SetString(const QString& name, const QString& text) const;
    qint32 GetLong(const QString& name, qint32 defaultValue) const;
    void SetLong(const QString& name, qint32 value) const;

    // The type's "Options" word.
    qint32 GetOptions() const;
    // The type's word becomes (old and not mask) or (value and mask); its bits under
    // 0x10003 are then copied into the words of every type.
    void SetOptions(qint32 mask, qint32 value) const;

    // True when the code stands in the extended options (whole word, any case).
    bool ExtendedOption(const QString& code) const;
    // Switches each of the blank-separated codes (any case): off removes it, on
    // appends it unless it is there already, where it keeps its place.
    void ExtendedOption(const QString& codes, bool on);
    const QString& ExtendedOptions() const { return extended_; }

    void RefreshExtendedOptions();
    void CommitExtendedOptions() const;
    // A competition not recorded in the membership database (XD) or left out of
    // handicap calculations (XH).
    void ImplementExtendedOptions(bool& recordInDatabase, bool& includeInHandicaps) const;

    // The results-file piece: the extended-option text as one archived string.
    void ArchiveExtendedOptions(BinaryWriter& file) const;
    // Reads the file's list. The wireless choice (BX, B2) stays the machine's; with the
    // own-settings option bit (16) so do the display codes PI, PN, RI, RN, RL and TL.
    // A damaged piece (cut short, or codes holding a NUL) raises and changes nothing.
    void RestoreExtendedOptions(BinaryReader& file);

private:
    Registry& registry_;
    QString extended_;
};

}  // namespace qm
