/*
 * Declares a fake master-point calculator as a loadable component, whose factory returns a new
 * object without a parent.
 */
#include "tests/scoring/fakecalculator/FakeCalculatorComponent.h"

#include "platform/Components.h"

namespace {

QObject* CreateFakeListedCalculator()
{
    return new qmtest::FakeListedCalculator();
}

}  // namespace

QM_DECLARE_COMPONENTS({"{6D2B9E11-4C7A-4F35-8E0B-2A9C51F7D3E4}", "zelmp_Fake.Calculator.1", "zelmp_Fake.Calculator", 4,
                       &CreateFakeListedCalculator})
