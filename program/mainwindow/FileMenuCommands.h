#pragma once
// The File menu's results-file commands, registered with the menu bar's commands:
// New (pairs, 2-winner Mitchell, individual), Open, the ten recent results, Merge,
// Save, Save As, Recover Last Auto-save and Set Auto-save Path.

namespace qm {

class CommandContext;
class CommandRegistry;

void RegisterFileCommands(CommandRegistry& registry, const CommandContext& context);

}  // namespace qm
