#pragma once
// Headers every test program includes, compiled once for all of them when the build
// uses precompiled headers (QUILLMARK_PCH). Test sources still include what they use.
// QtTest is parsed as a program without Qt Network sees it (its network printers are
// left out); every test program links Qt Widgets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "platform/ui/PrecompiledWidgets.h"
