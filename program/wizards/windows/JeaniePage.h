#pragma once
// The movement wizard's Jeanie page: the outside movement wizard's libraries and the
// movements of the library chosen, or, when it is not installed, where to get it.
// It shows the page's state and hands the director's choices to the wizard.

#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;

namespace qm {

class JeaniePageState;

class JeaniePageWidget : public QWidget {
    Q_OBJECT
public:
    // A library or a movement chosen, by its row.
    using Chooser = std::function<void(int)>;
    JeaniePageWidget(const JeaniePageState& state, Chooser libraryChosen, Chooser movementChosen,
                     QWidget* parent = nullptr);

    // Shows every value of the page's state.
    void Show();

    QWidget* GotJeanieFrame;
    QListWidget* lbJeanieLibraries;
    QLabel* MovementListCaption;
    QListWidget* lbJeanieMovements;
    QWidget* NoJeanieFrame;

private:
    const JeaniePageState& state_;
};

}  // namespace qm
