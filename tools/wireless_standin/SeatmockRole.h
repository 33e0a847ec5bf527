#pragma once
// The stand-in as the simulated-terminal program: reads the movement files of the
// exchange folder and writes results files from its script. Returns the exit code.

#include <QStringList>

int RunSeatmockRole(const QStringList& args);
