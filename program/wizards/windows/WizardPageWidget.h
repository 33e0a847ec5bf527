#pragma once
// What the wizard's pages share: the state they show, and the road a change of
// the director's takes (run on the state with any failure shown, never thrown
// out of the slot; then changed(), after which the wizard shows the state again).
// While busy, the page is writing its own controls and ignores their signals.

#include "platform/Guard.h"

#include <QWidget>

#include <utility>

namespace qm {

class MovementWizardState;
class Prompter;

class WizardPageWidget : public QWidget {
    Q_OBJECT
public:
    WizardPageWidget(MovementWizardState& state, Prompter& prompter, QWidget* parent)
        : QWidget(parent), state_(state), prompter_(prompter)
    {}

signals:
    void changed();

protected:
    template <class F>
    void Forward(F&& change)
    {
        if (busy_)
            return;
        busy_ = true;
        RunGuarded(prompter_, window()->windowTitle(), std::forward<F>(change));
        busy_ = false;
        emit changed();
    }

    MovementWizardState& state_;
    Prompter& prompter_;
    bool busy_ = false;
};

}  // namespace qm
