#pragma once
// The main window's commands that make an output, registered over a started event with
// the windows they would open replaced by ones that fail the test: the fixture the
// twin suites share.

#include "SetupFixture.h"
#include "TwinHarness.h"
#include "TwinOutputs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace qm {

// Every command that makes an output registered, and its windows failing the test.
class TwinFixture : public SetupWithFakes {
protected:
    void SetUp() override
    {
        SetupWithFakes::SetUp();
        outputs.Register();
    }

    static std::string Describe(const std::map<QString, QStringList>& differences)
    {
        return DescribeTwinDifferences(differences);
    }

    TwinOutputCommands outputs{program, state};
};

}  // namespace qm
