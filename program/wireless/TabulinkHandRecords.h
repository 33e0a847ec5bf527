#pragma once
// The wireless database's hand records as the hand set fills them: each deal made in
// the records, its four hands set through the records' own card checks.

#include "program/hands/HandSet.h"
#include "wirelessdb/HandRecords.h"

#include <QString>

#include <vector>

namespace qm {

class ErrorListWindow;
class Prompter;
class Trace;

// The deals into the records (section 1); every error the records raise (a card they
// refuse, a board already there) passes through.
void AddToHandRecords(const std::vector<WirelessDeal>& deals, bmHandRecords& records);

// Reads a hand file and hands its deals to the records. Any failure raises "Unable to
// read hands file <name>" with the reason (source "readHandRecords").
void ReadHandRecords(const QString& path, bmHandRecords& records, ErrorListWindow* errorWindow, Prompter* prompter,
                     const Trace* trace = nullptr);

}  // namespace qm
