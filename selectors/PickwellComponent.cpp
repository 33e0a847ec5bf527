// The Pickwell component library: the date, time and text selectors, created by
// hosts through the component registry.
#include "platform/Components.h"
#include "selectors/DateSelector.h"
#include "selectors/TextSelector.h"
#include "selectors/TimeSelector.h"

namespace {

QObject* CreateDateSelector()
{
    return new qm::DateSelector();
}

QObject* CreateTimeSelector()
{
    return new qm::TimeSelector();
}

QObject* CreateTextSelector()
{
    return new qm::TextSelector();
}

}  // namespace

QM_DECLARE_COMPONENTS({"{6CB3DD86-B18A-4C5D-99CC-810F0792CEE7}", "Pickwell.DateSelector.1", "Pickwell.DateSelector", 1,
                       &CreateDateSelector},
                      {"{0E03DDA0-766D-4AED-8591-D928741D53B4}", "Pickwell.TimeSelector.1", "Pickwell.TimeSelector", 1,
                       &CreateTimeSelector},
                      {"{6C22C8BA-1B05-4FFD-AD78-110B5328D979}", "Pickwell.TextSelector.1", "Pickwell.TextSelector", 1,
                       &CreateTextSelector})
