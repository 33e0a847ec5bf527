#pragma once
// A competitor's identity: its combined number (section and number, or the number
// alone where numbers run on across sections), an East-West flag, and whether the
// direction is part of the identity (North-South and East-West numbered apart).
// A plain value: copying it is cloning it.

#include <QString>
#include <QtGlobal>

namespace qm {

class BinaryReader;
class BinaryWriter;
class cCompetition;

class cCompetitorID {
public:
    cCompetitorID() = default;
    cCompetitorID(int sectionAndNumber, bool ew, bool directional) { SetTo(sectionAndNumber, ew, directional); }

    cCompetitorID Clone() const { return cCompetitorID(sectionAndNumber_, ew_, directional_); }

    // EW is kept only when the identity is directional. Raises overflow beyond 16 bits.
    void SetTo(int sectionAndNumber, bool ew, bool directional);

    // The 6-byte record: number, EW and directional as 16-bit values (-1 true, 0 false).
    void Save(BinaryWriter& out, int fileVersion) const;
    void Restore(BinaryReader& in, int fileVersion);

    // Reads competitor text ("A3", "b12 ew", "1012EW") against the competition.
    // With section above 0 the text is a number within that section and is not
    // checked. Raises (source "cCompetitorID") on bad text; the fields keep what
    // was set before the failing step.
    void Parse(const cCompetition& competition, const QString& text, bool directional, int session, int section,
               int offset, bool uniqueNumbers);

    bool Equals(const cCompetition& competition, const cCompetitorID& other) const;
    bool Matches(const cCompetition& competition, int sectionAndNumber, bool ew) const;
    // North-South before East-West, then by combined number.
    bool CollatesBefore(const cCompetitorID& other) const;

    int SectionAndNumber() const { return sectionAndNumber_; }
    void setSectionAndNumber(int value);
    bool EW() const { return ew_; }
    bool Directional() const { return directional_; }

    // The competition's display text of this competitor (flags: 2 no direction,
    // 4 one-letter direction, 16 no section letter).
    QString ToString(const cCompetition& competition, int flags = 0, const QString& text = QString()) const;
    // "C" followed by the display text.
    QString CollectionKey(const cCompetition& competition) const;

    // Moves the identity to another section, keeping its number within the section.
    void SetSection(const cCompetition& competition, int section);
    // Changes the number within the section, keeping the section (current session).
    void setCompNo(const cCompetition& competition, int number);

    bool operator==(const cCompetitorID&) const = default;

private:
    qint16 sectionAndNumber_ = 0;
    bool ew_ = false;
    bool directional_ = false;
};

}  // namespace qm
