#include "platform/ui/WidgetsApplication.h"

namespace qm {

WidgetsApplication::WidgetsApplication(int& argc, char** argv) : QApplication(argc, argv), settled_(*this) {}

}  // namespace qm
