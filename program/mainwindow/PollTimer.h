#pragma once
// The main window's poll timer as its state switches it: off while a change must not
// meet a poll, on again after.

namespace qm {

class PollTimer {
public:
    virtual ~PollTimer() = default;
    virtual void SetPollTimer(bool on) = 0;
};

}  // namespace qm
