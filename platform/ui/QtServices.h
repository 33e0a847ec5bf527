#pragma once
// The Qt Widgets implementations of the desktop seams.
#include "platform/AppContext.h"

namespace qm {
// Fills every seam with its Qt implementation.
Services MakeQtServices();
}
