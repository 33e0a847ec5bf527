#pragma once
// Every window and dialog the program opens, each with a way to build one over the
// program's current event as the program builds it. Checks that must hold for all
// of them (where each opens, that its contents fit) walk this list, so a window or
// dialog added here is covered by them at once.

#include "program/entry/EntryController.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace qm {

class Beeper;
class ProgramContext;
struct AdjustmentWindowContext;
struct UiContext;

struct ProgramWindow {
    enum class Opens {
        OverOwner,  // centred over the window that opens it
        Maximised,  // the main window
    };
    QString name;  // the window's object name or title
    Opens opens = Opens::OverOwner;
    // A new window over the program's current event, owned by owner (null: none).
    std::function<std::unique_ptr<QWidget>(UiContext& ui, ProgramContext& program, QWidget* owner)> make;
};

std::vector<ProgramWindow> ProgramWindows();

// What the result entry window reaches of the program's current event.
EntryServices ResultEntryServices(ProgramContext& program, Beeper* beeper);

// What the director's adjustment windows reach of the program's current event; the main
// window adds its changed flags and its score-up command.
AdjustmentWindowContext AdjustmentServices(UiContext& ui, ProgramContext& program);

}  // namespace qm
