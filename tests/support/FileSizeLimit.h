#pragma once
// Runs a call with the process's file-size limit lowered, so that a write fails
// part way as on a full disk (the limit's signal is ignored meanwhile). True when
// the call raised a qm::Error.

#include "platform/Error.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace qm {

template <class F>
bool RaisesUnderFileSizeLimit(rlim_t bytes, F&& call)
{
    struct rlimit saved {};
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) {
        ADD_FAILURE() << "getrlimit failed";
        return false;
    }
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        call();
    } catch (const Error&) {
        raised = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return raised;
}

}  // namespace qm
