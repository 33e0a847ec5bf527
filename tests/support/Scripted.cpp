#include "tests/support/Scripted.h"
