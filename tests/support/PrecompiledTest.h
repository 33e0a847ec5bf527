#pragma once
// Headers every test program includes, compiled once for all of them when the build
// uses precompiled headers (QUILLMARK_PCH). Test sources still include what they use.
// Every test program links Qt Widgets (through the test main), and most include its
// headers through a window, a dialog runner or the program's context: the widgets'
// common headers are parsed here once instead of in each program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/PrecompiledWidgets.h"
