// The ZelMP_EBU component library: the EBU master-point calculator, found by the
// program among the classes whose ProgIDs begin "ZelMP_".
#include "plugins/mp_ebu/Calculator.h"

#include "platform/Components.h"

namespace {

QObject* CreateCalculator()
{
    return new qm::mpebu::Calculator();
}

}  // namespace

QM_DECLARE_COMPONENTS({"{3E7A1C52-8B4F-4D2E-9A61-C0F5B7D84E19}", "ZelMP_EBU.Calculator.1", "ZelMP_EBU.Calculator", 6,
                       &CreateCalculator})
