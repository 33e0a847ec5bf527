#pragma once
// The section commands: splitting the current session into sections, and reviewing
// its sections in the sections window (Session/Sections "View sections" and
// Competition "Sections"). After the window closes, the menus follow the number of
// sections and the sections whose movements changed are mapped and rescored.

namespace qm {

class CommandContext;
class MainState;
class MenuBarModel;
class MovementCommands;

class SectionCommands {
public:
    SectionCommands(MainState& host, const CommandContext& context, MovementCommands& movements)
        : host_(host), context_(context), movements_(movements)
    {}

    void RegisterCommands(MenuBarModel& menus);

    // "Split into sections": a full card first, the numbering scheme while there is
    // one session, then a section more and the sections window; Cancel there leaves
    // the session with the sections and the numbering scheme it had.
    void Split();
    // The sections window over the current session; false when it was cancelled.
    bool ViewSections();

private:
    // The menus and the wireless movements follow the sections of the session.
    void SectionsChanged();
    // Puts the numbering scheme back while it may still change.
    void RestoreScheme(bool unique);

    MainState& host_;
    const CommandContext& context_;
    MovementCommands& movements_;
};

}  // namespace qm
