#pragma once
// Headers every test program includes, compiled once for all of them when the build
// uses precompiled headers (QUILLMARK_PCH). Test sources still include what they use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/PrecompiledCore.h"
