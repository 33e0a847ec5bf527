#pragma once
// The wait cursor over every window of the program, as the commands' windows show
// their busy pointer.

namespace qm {

// true: the wait cursor over the program's windows; false: the cursor before it.
void ShowWaitCursor(bool busy);

}  // namespace qm
