/*
 * Passes each request by name to a component object and converts the answer to a plain type.
 * Create makes the component, and the object then owns it for all later calls.
 */
#include "program/wizards/JeanieWizard.h"

#include "program/movements/JeanieLibrary.h"
#include "platform/Components.h"
#include "platform/Error.h"

#include <QObject>
#include <QVariant>

namespace qm {

JeanieComponentWizard::JeanieComponentWizard(std::unique_ptr<QObject> library) : library_(std::move(library)) {}

// Defined here, where QObject is a complete type, as deleting library_ requires.
JeanieComponentWizard::~JeanieComponentWizard() = default;

int JeanieComponentWizard::Present()
{
    return CallByName(library_.get(), QStringLiteral("Present")).toInt();
}

int JeanieComponentWizard::LibraryCount()
{
    return CallByName(library_.get(), QStringLiteral("LibraryCount")).toInt();
}

QString JeanieComponentWizard::LibraryName(int i)
{
    return CallByName(library_.get(), QStringLiteral("LibraryName"), {i}).toString();
}

void JeanieComponentWizard::SelectLibrary(const QString& name)
{
    CallByName(library_.get(), QStringLiteral("SelectLibrary"), {name});
}

int JeanieComponentWizard::MovementCount()
{
    return CallByName(library_.get(), QStringLiteral("MovementCount")).toInt();
}

// The movement gets a bare pointer to the library, which this object still owns, so it must be
// destroyed first.
std::unique_ptr<JeanieMovement> JeanieComponentWizard::Movement(int i)
{
    return std::make_unique<JeanieLibraryMovement>(library_.get(), i);
}

std::unique_ptr<JeanieWizard> JeanieComponentWizard::Create(const ComponentRegistry& components)
{
    // Only Error is turned into null; any other exception passes to the caller.
    try {
        return std::make_unique<JeanieComponentWizard>(components.create(kJeanieLibraryProgId));
    } catch (const Error&) {
        return nullptr;
    }
}

}  // namespace qm
