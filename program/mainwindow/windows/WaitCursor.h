#pragma once
// The wait cursor over every window of the program, as the commands' windows show
// their busy pointer.

namespace qm {

// true: the wait cursor over the program's windows; false: the cursor before it.
void ShowWaitCursor(bool busy);

// While it lives, the ordinary pointer over a window that waits for the director in
// the middle of a busy command; nothing changes when no busy pointer shows.
class OrdinaryPointer {
public:
    OrdinaryPointer();
    ~OrdinaryPointer();
    OrdinaryPointer(const OrdinaryPointer&) = delete;
    OrdinaryPointer& operator=(const OrdinaryPointer&) = delete;

private:
    bool busy_;
};

}  // namespace qm
