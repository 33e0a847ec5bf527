#pragma once
// The busy pointer a long command shows over the program's windows, and the hold
// that puts the pointer back on every way out of the command.

namespace qm {

class BusyPointer {
public:
    virtual ~BusyPointer() = default;
    // true: the busy pointer over every window of the program; false: the pointer
    // as it was before.
    virtual void ShowBusyPointer(bool busy) = 0;
};

// Shows the busy pointer while it lives.
class BusyPointerHold {
public:
    explicit BusyPointerHold(BusyPointer& pointer) : pointer_(pointer) { pointer_.ShowBusyPointer(true); }
    ~BusyPointerHold() { pointer_.ShowBusyPointer(false); }
    BusyPointerHold(const BusyPointerHold&) = delete;
    BusyPointerHold& operator=(const BusyPointerHold&) = delete;

private:
    BusyPointer& pointer_;
};

}  // namespace qm
