#include "tests/support/TestContext.h"
