// The Blurnest component library: the fuzzy name key, created through the component
// registry.
#include "components/fuzzyname/FuzzCtl.h"

#include "platform/Components.h"

namespace {

QObject* CreateFuzzCtl()
{
    return new qm::FuzzCtl();
}

}  // namespace

QM_DECLARE_COMPONENTS({"{53C94761-61DE-482E-A2A1-99D2D867CFB7}", "FuzzCtl.FuzzCtl.1", "FuzzCtl.FuzzCtl", 1,
                       &CreateFuzzCtl})
