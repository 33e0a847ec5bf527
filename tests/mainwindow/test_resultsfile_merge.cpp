// Merging a results file into the current event.
#include "ResultsFileFixture.h"
