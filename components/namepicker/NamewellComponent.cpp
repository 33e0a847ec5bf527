// The Namewell component library: the name picker, created by the program through
// the component registry.
#include "components/namepicker/NamePicker.h"

#include "platform/Components.h"

namespace {

QObject* CreateNamePicker()
{
    return new qm::NamePicker();
}

}  // namespace

QM_DECLARE_COMPONENTS({"{8D596526-5B6A-4E5B-98FE-A0621F4B0B72}", "Namewell.NamePicker.1", "Namewell.NamePicker", 1,
                       &CreateNamePicker})
