#pragma once
// The most of each part an event holds. The results file holds no more, so every
// command that makes one stops here, and the file's reader and writer check the same
// figures: a file the program saves is always one it opens again.

namespace qm {

// Competitor numbers carry one section letter, and the combined 16-bit number
// leaves room for no more than 26 sections.
inline constexpr int kMaxSections = 26;

// Boxes of boards: box 0 has no letter, boxes 1 to 26 are lettered A to Z, and a
// board's box is filed as a section is.
inline constexpr int kMaxBoardBox = kMaxSections;

// Sessions of one event.
inline constexpr int kMaxSessions = 99;

// Teams of one section: a team's number within its section has at most three digits.
inline constexpr int kMaxTeamsPerSection = 999;

// Pairs of one team.
inline constexpr int kMaxPairsPerTeam = 98;

}  // namespace qm
