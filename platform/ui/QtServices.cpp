#include "platform/ui/QtServices.h"
// Placeholder until the Qt seams land.
namespace qm {
Services MakeQtServices() { return Services{}; }
}
