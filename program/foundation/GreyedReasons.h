#pragma once
// Why a menu item or button is greyed: the texts the program shows on a greyed item,
// in the main window's menus and in the windows opened from them alike, so the same
// cause reads the same everywhere.

namespace qm::greyed {

inline constexpr const char* kNotWhileConnected =
    "Not while connected to the wireless system: disconnect from it first (Scoring, Wireless scoring).";
inline constexpr const char* kNeedsMovement = "Load a movement first (Movement menu).";
inline constexpr const char* kNeedsClubDatabase = "Only when operating in club database mode.";
inline constexpr const char* kNeedsFullCard = "Needs a full movement card: load one first (Movement menu).";

// The sending windows' dialling boxes.
inline constexpr const char* kOnlyWhenDialling =
    "Only for a dial-up connection: the connection chosen needs no dialling.";
inline constexpr const char* kNotWhilePosting = "Not while the files are being posted.";

// The sections window's list.
inline constexpr const char* kSectionsFull = "The event has as many sections as it can hold (26).";
inline constexpr const char* kAddOnlyInOneSession = "Sections can be added only while the event has one session.";
inline constexpr const char* kNoSectionsInTeams = "Teams events run with one section in each session.";
inline constexpr const char* kDeleteOnlyInOneSession = "Sections can be deleted only while the event has one session.";
inline constexpr const char* kFirstSectionKept = "Section A is always kept: delete the sections after it instead.";
inline constexpr const char* kEarlierSessionWhileConnected =
    "An earlier session's sections cannot change while connected to the wireless system: disconnect from it "
    "first (Scoring, Wireless scoring).";
inline constexpr const char* kNotFromThisList = "Not from this list: open the sections from Competition, Sections.";
inline constexpr const char* kSectionWithoutMovement =
    "This section has no movement yet: load one or run the movement wizard for it first.";
inline constexpr const char* kSeatsOnlyInLaterSwissSession =
    "Seats are assigned from the ranking so far: only in a later session of a Swiss pairs event.";
inline constexpr const char* kCompetitorsInSeveralSections =
    "Competitors are in more than one section: click the note beside OK for a list.";

}  // namespace qm::greyed
