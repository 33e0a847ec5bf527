#pragma once
// The outside movement wizard as the wizard's Jeanie page reaches it: whether it is
// installed, its libraries by name, and the movements of the library selected on
// it, numbered from 1. Any of these may raise (qm::Error) when the outside wizard
// fails. JeanieComponentWizard reaches it as a component made by ProgID.

#include <QString>

#include <memory>

class QObject;

namespace qm {

class ComponentRegistry;
class JeanieMovement;

class JeanieWizard {
public:
    virtual ~JeanieWizard() = default;
    // Not 0 when the outside wizard is installed.
    virtual int Present() = 0;
    virtual int LibraryCount() = 0;
    // Library i, from 1.
    virtual QString LibraryName(int i) = 0;
    virtual void SelectLibrary(const QString& name) = 0;
    // The movements of the library selected.
    virtual int MovementCount() = 0;
    // Movement i, from 1, of the library selected; it must not outlive this object,
    // and stands for movement i of whichever library is selected.
    virtual std::unique_ptr<JeanieMovement> Movement(int i) = 0;
};

class JeanieComponentWizard : public JeanieWizard {
public:
    explicit JeanieComponentWizard(std::unique_ptr<QObject> library);
    ~JeanieComponentWizard() override;

    int Present() override;
    int LibraryCount() override;
    QString LibraryName(int i) override;
    void SelectLibrary(const QString& name) override;
    int MovementCount() override;
    std::unique_ptr<JeanieMovement> Movement(int i) override;

    // The outside wizard's library made by its ProgID; null when it cannot be made
    // (not installed, not loadable).
    static std::unique_ptr<JeanieWizard> Create(const ComponentRegistry& components);

private:
    std::unique_ptr<QObject> library_;
};

}  // namespace qm
