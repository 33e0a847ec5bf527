#pragma once
// The wireless session's side for tests: the expected results as a list of
// received flags, and a main window that holds no wireless object (or the one
// the test gives it).

#include "program/foundation/Seats.h"

#include <vector>

namespace qm {

class FakeExpectedResults : public ExpectedResultsView {
public:
    FakeExpectedResults() = default;
    explicit FakeExpectedResults(std::vector<bool> flags) : received(std::move(flags)) {}

    int Count() const override { return static_cast<int>(received.size()); }
    bool Received(int index) const override { return received.at(static_cast<size_t>(index)); }

    std::vector<bool> received;
};

class FakeWirelessSession : public WirelessSessionHolder {
public:
    QObject* bmPro() const override { return wireless; }
    QObject* wireless = nullptr;  // no session connected
};

}  // namespace qm
