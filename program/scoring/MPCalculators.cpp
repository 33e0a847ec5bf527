/*
 * Collects the master-point calculators found among the registered components and picks one by
 * acronym or by the level it serves. The constructor fills the list before it chooses the default,
 * since the choice is made from that list. Each entry owns its object, so the plain pointers
 * handed out last only as long as the list does. The levels served and the interface version are
 * asked for when first needed and then kept in the entry.
 */
#include "program/scoring/MPCalculators.h"

#include "platform/Components.h"
#include "platform/Error.h"
#include "program/foundation/IntegerList.h"
#include "program/foundation/Registry.h"

namespace qm {

namespace {

const QString kMPCalculatorsSource = QStringLiteral("cMPCalculators");
const QString kMPCalculatorPrefix = QStringLiteral("ZelMP_");
const QString kMPCalculatorsDefaultBody = QStringLiteral("EBU");

}  // namespace

cMPCalculators::cMPCalculators(ComponentRegistry& components, const Registry& registry)
{
    Discover(components);
    SetDefaultGovAcronym(registry.GetRegString(Hive::CurrentUser,
                                               QStringLiteral("Software\\Vantrow\\Bridge\\ClubDatabase"),
                                               QStringLiteral("Governing Body"), kMPCalculatorsDefaultBody));
}

cMPCalculators::~cMPCalculators() = default;

void cMPCalculators::Discover(ComponentRegistry& components)
{
    for (const ComponentInfo& info : components.classes()) {
        if (info.libraryPath.isEmpty() || !info.progId.startsWith(kMPCalculatorPrefix, Qt::CaseInsensitive))
            continue;
        try {
            std::unique_ptr<QObject> object = components.create(info.progId);
            const QString acronym = GetProperty(object.get(), QStringLiteral("Acronym")).toString();
            // A calculator without an acronym, or with one already listed in any letter case, is
            // dropped, so the first found keeps the name.
            if (acronym.isEmpty() || IndexOf(acronym) != -1) {
                loadedCleanly_ = false;
                continue;
            }
            all_.push_back(Entry{std::move(object), acronym, std::nullopt, cIntegerList(), std::nullopt});
        } catch (const Error&) {
            // One calculator that fails to load is left out and noted in the flag; the search goes
            // on with the rest.
            loadedCleanly_ = false;
        }
    }
}

QString cMPCalculators::DefaultGovAcronym() const
{
    for (const Entry& entry : all_)
        if (entry.object.get() == default_)
            return entry.acronym;
    // Reached when there is no default, as with an empty list.
    return kMPCalculatorsDefaultBody;
}

void cMPCalculators::SetDefaultGovAcronym(const QString& acronym)
{
    // The acronym asked for is tried first, then the built-in one, then the first calculator
    // found. The default is null only when the list is empty.
    default_ = Find(acronym, true);
    if (!default_)
        default_ = Find(kMPCalculatorsDefaultBody, true);
    if (!default_ && !all_.empty())
        default_ = all_.front().object.get();
}

QObject* cMPCalculators::Find(const QString& acronym, bool quiet)
{
    const int position = IndexOf(acronym);
    // Positions count from 1, and IndexOf gives -1 for an unknown acronym.
    if (position > 0)
        return Item(position);
    if (quiet)
        return nullptr;
    throw Error::User(kMPCalculatorsSource,
                      QStringLiteral("Cannot find calculator for ") + acronym + QStringLiteral(" Master Points"));
}

QObject* cMPCalculators::Item(int position)
{
    if (position < 1 || position > Count())
        return nullptr;
    return all_[static_cast<size_t>(position - 1)].object.get();
}

int cMPCalculators::IndexOf(const QString& acronym)
{
    for (size_t i = 0; i < all_.size(); ++i)
        if (all_[i].acronym.compare(acronym, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i) + 1;
    return -1;
}

// When several calculators serve a level, the one discovered first is returned.
QObject* cMPCalculators::FindCalculatorFor(qint32 level)
{
    for (Entry& entry : all_) {
        try {
            if (!entry.types) {
                const QString types = CallByName(entry.object.get(), QStringLiteral("GetTypes")).toString();
                entry.typeList.SetTo(types);
                // Set last, so a calculator whose call fails stays unanswered and is asked again
                // at the next lookup.
                entry.types = types;
            }
            // The range is tested before narrowing to 16 bits; otherwise 65537 would pass for
            // level 1.
            if (level >= -32768 && level <= 32767 && entry.typeList.Contains(static_cast<qint16>(level)))
                return entry.object.get();
        } catch (const Error&) {
            // A calculator that cannot say what it serves serves nothing.
        }
    }
    return nullptr;
}

int cMPCalculators::InterfaceVersionOf(QObject* calculator)
{
    for (Entry& entry : all_) {
        if (entry.object.get() != calculator)
            continue;
        if (!entry.interfaceVersion)
            entry.interfaceVersion = MasterPointHost::InterfaceVersionOf(calculator);
        return *entry.interfaceVersion;
    }
    // A calculator outside the list has no entry to keep the answer in, so it is asked every time.
    return MasterPointHost::InterfaceVersionOf(calculator);
}

std::optional<QString> cMPCalculators::CalculatorAcronymFor(qint32 level)
{
    QObject* calculator = FindCalculatorFor(level);
    if (!calculator)
        return std::nullopt;
    for (const Entry& entry : all_)
        if (entry.object.get() == calculator)
            return entry.acronym;
    return std::nullopt;
}

// Returns false only when no calculator has that acronym, and then leaves level and colour
// untouched.
bool cMPCalculators::LastSavedLevel(const QString& acronym, qint32 competitionType, qint32& level, qint32& colour)
{
    QObject* calculator = Find(acronym, true);
    if (!calculator)
        return false;
    try {
        const qint32 savedLevel = CallByName(calculator, QStringLiteral("LastSavedLevel"), {competitionType}).toInt();
        const qint32 savedColour =
            CallByName(calculator, QStringLiteral("LastSavedColour"), {competitionType, savedLevel}).toInt();
        // Both values are assigned only after both calls succeed, so a level never comes back with
        // another level's colour.
        level = savedLevel;
        colour = savedColour;
        return true;
    } catch (const Error&) {
        // A calculator that cannot answer still counts as found, with level and colour both 0.
        level = 0;
        colour = 0;
        return true;
    }
}

}  // namespace qm
