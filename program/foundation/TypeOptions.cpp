/*
 * Settings are read and written under a value name plus the suffix of the bound competition type,
 * and reads fall back to the unsuffixed pairs value. On top of that sits the extended-option text,
 * held in memory as extended_: it is loaded on construction, tested and edited code by code, and
 * stored again through SetString. While WriteThroughUpdates is on, each call of the switching
 * overload ends in a store, including the calls made while restoring from a results file. The
 * Options word is not cached, so each query goes to the registry.
 */
#include "program/foundation/TypeOptions.h"

#include "platform/Error.h"

#include "program/foundation/Archive.h"
#include "program/foundation/Registry.h"
#include "program/foundation/TypeOptionBits.h"

#include <QStringList>

#include <algorithm>

namespace qm {

namespace {

const QString kExtendedOptions = QStringLiteral("Extended Options");
const QString kOptions = QStringLiteral("Options");

// Runs of blanks give no empty entries, so an empty text yields an empty list.
QStringList Codes(const QString& codes)
{
    return codes.split(u' ', Qt::SkipEmptyParts);
}

// The code, trimmed, stands in the list between spaces or the list's ends, in any case.
// Searched in place: scoring reads a code at every run.
bool HasCode(const QString& list, const QString& code)
{
    // Both views point into the caller's strings, so no copy is made. A hit counts only with a
    // blank or an end on both sides: looking for "BR" in "XBR BR", the hit at 1 fails because of
    // the X before it, and the search resumes at 2 and accepts the hit at 4.
    const QStringView text(list);
    const QStringView wanted = QStringView(code).trimmed();
    const auto spaceOrEnd = [&text](qsizetype at) { return at < 0 || at >= text.size() || text[at] == u' '; };
    for (qsizetype at = text.indexOf(wanted, 0, Qt::CaseInsensitive); at >= 0;
         at = at < text.size() ? text.indexOf(wanted, at + 1, Qt::CaseInsensitive) : -1)
        if (spaceOrEnd(at - 1) && spaceOrEnd(at + wanted.size()))
            return true;
    return false;
}

}  // namespace

// The type fields must be set before the refresh, because the value name it reads depends on them.
// The registry is held by reference and has to outlive the object.
cCompTypeRegSettings::cCompTypeRegSettings(Registry& registry, CompType type)
    : ScoringMethod(type.scoringMethod), IsIndividual(type.individual), registry_(registry)
{
    RefreshExtendedOptions();
    WriteThroughUpdates = true;
}

QString cCompTypeRegSettings::Suffix() const
{
    // The individual flag wins over the scoring method, so an individual event scored by aggregate
    // still uses " Individual". GetString picks its default in the same order, and the two must
    // stay in step.
    if (IsIndividual)
        return QStringLiteral(" Individual");
    switch (ScoringMethod) {
    case BasicScoring::kAggregate:
        return QStringLiteral(" Aggregate");
    case BasicScoring::kPairsImps:
        return QStringLiteral(" Butler");
    case BasicScoring::kTeamsImps:
    case BasicScoring::kTeamsVps:
        return QStringLiteral(" Teams");
    case BasicScoring::kMatchPoints:
        break;
    }
    return QString();
}

QString cCompTypeRegSettings::GetString(const QString& name, const QString& defaultValue,
                                        const QString& individualDefault, const QString& butlerDefault,
                                        const QString& teamsDefault, const QString& aggregateDefault) const
{
    const QString suffix = Suffix();
    // The pairs value is read first because it serves twice: as the result for a type without
    // suffix and as the fallback for the others.
    QString pairs = registry_.GetRegString(Hive::CurrentUser, kProgramKey, name, defaultValue);
    if (suffix.isEmpty())
        return pairs;
    QString typeDefault;
    if (IsIndividual)
        typeDefault = individualDefault;
    else if (ScoringMethod == BasicScoring::kAggregate)
        typeDefault = aggregateDefault;
    else if (ScoringMethod == BasicScoring::kPairsImps)
        typeDefault = butlerDefault;
    else
        typeDefault = teamsDefault;
    // With "Extended Options Teams" absent and no teams default, the result is the text under
    // "Extended Options", or defaultValue if that is absent too.
    if (typeDefault.isEmpty())
        typeDefault = pairs;
    return registry_.GetRegString(Hive::CurrentUser, kProgramKey, name + suffix, typeDefault);
}

void cCompTypeRegSettings::SetString(const QString& name, const QString& text) const
{
    registry_.SetRegString(Hive::CurrentUser, kProgramKey, name + Suffix(), text);
}

qint32 cCompTypeRegSettings::GetLong(const QString& name, qint32 defaultValue) const
{
    const qint32 pairs = registry_.GetRegLong(Hive::CurrentUser, kProgramKey, name, defaultValue);
    const QString suffix = Suffix();
    return suffix.isEmpty() ? pairs : registry_.GetRegLong(Hive::CurrentUser, kProgramKey, name + suffix, pairs);
}

void cCompTypeRegSettings::SetLong(const QString& name, qint32 value) const
{
    registry_.SetRegLong(Hive::CurrentUser, kProgramKey, name + Suffix(), value);
}

qint32 cCompTypeRegSettings::GetOptions() const
{
    return GetLong(kOptions, 0);
}

void cCompTypeRegSettings::SetOptions(qint32 mask, qint32 value) const
{
    // Bits outside the mask survive: an old word of binary 1010 with mask 0110 and value 0100
    // gives 1000 or 0100, that is 1100.
    const qint32 word = (GetOptions() & ~mask) | (value & mask);
    SetLong(kOptions, word);
    // The list must hold every suffix that Suffix can return, the empty one included; a type left
    // out would keep its old shared bits. The other bits of each word are written back as they
    // were read.
    for (const char* suffix : {" Individual", " Aggregate", " Butler", " Teams", ""}) {
        const QString name = kOptions + QLatin1String(suffix);
        const qint32 old = registry_.GetRegLong(Hive::CurrentUser, kProgramKey, name, 0);
        registry_.SetRegLong(Hive::CurrentUser, kProgramKey, name,
                             (old & ~kSharedOptionBits) | (word & kSharedOptionBits));
    }
}

bool cCompTypeRegSettings::ExtendedOption(const QString& code) const
{
    return HasCode(extended_, code);
}

// Switching off removes every copy of a code. With "BR BN" held, switching on "bn XD" leaves BN
// alone and appends XD, giving "BR BN XD".
void cCompTypeRegSettings::ExtendedOption(const QString& codes, bool on)
{
    // A code that is on already keeps its place, so that switching codes which do
    // not change leaves the text as it was (a results file writes it back as read).
    QStringList list = Codes(extended_);
    bool changed = false;
    for (const QString& code : Codes(codes)) {
        auto same = [&code](const QString& held) { return held.compare(code, Qt::CaseInsensitive) == 0; };
        if (on) {
            if (std::none_of(list.cbegin(), list.cend(), same)) {
                list << code;
                changed = true;
            }
        } else if (list.removeIf(same) > 0) {
            changed = true;
        }
    }
    // Joining reduces the gaps between codes to one blank, so it is done only when a code was
    // really added or removed.
    if (changed)
        extended_ = list.join(u' ');
    // The store does not depend on changed: RestoreExtendedOptions assigns extended_ directly and
    // relies on these calls to write the new text even when no code switches.
    if (WriteThroughUpdates)
        CommitExtendedOptions();
}

void cCompTypeRegSettings::RefreshExtendedOptions()
{
    // The empty type defaults make each type follow the pairs text; the four codes apply only
    // where neither value exists. Edits not yet committed are replaced.
    extended_ = GetString(kExtendedOptions, QStringLiteral("BR BN B2 AU"), QString(), QString(), QString(), QString())
                    .trimmed();
}

void cCompTypeRegSettings::CommitExtendedOptions() const
{
    SetString(kExtendedOptions, extended_);
}

void cCompTypeRegSettings::ImplementExtendedOptions(bool& recordInDatabase, bool& includeInHandicaps) const
{
    // Both codes are opt-outs, so a list without them gives true for both flags.
    recordInDatabase = !ExtendedOption(QStringLiteral("XD"));
    includeInHandicaps = !ExtendedOption(QStringLiteral("XH"));
}

void cCompTypeRegSettings::ArchiveExtendedOptions(BinaryWriter& file) const
{
    ArchiveString(file, extended_);
}

void cCompTypeRegSettings::RestoreExtendedOptions(BinaryReader& file)
{
    // The text is read and checked before any member is touched, so an error here leaves the
    // current options in force.
    const QString fromFile = RestoreString(file);
    // The codes go on into the machine's settings, which end a text at a NUL: such a
    // list could not be kept as read, so the piece counts as damaged.
    if (fromFile.contains(QChar(0)))
        throw Error::User(QStringLiteral("cCompTypeRegSettings"),
                          QStringLiteral("File format error - the extended options hold a NUL character"));
    // The machine's list is saved before it is overwritten, since the choices below are taken from
    // it. For example, machine "BR B2" and file "BR AU" give "BR AU B2".
    const QString machine = extended_;
    const bool ownDisplaySettings = (GetOptions() & kOwnDisplaySettings) != 0;
    extended_ = fromFile;
    if (ownDisplaySettings) {
        for (const char* code : {"PI", "PN", "RI", "RN", "RL", "TL"})
            ExtendedOption(QLatin1String(code), HasCode(machine, QLatin1String(code)));
    }
    for (const char* code : {"BX", "B2"})
        ExtendedOption(QLatin1String(code), HasCode(machine, QLatin1String(code)));
}

}  // namespace qm
