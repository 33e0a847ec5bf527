#pragma once
// The names window's own state, apart from its widgets: the entries of the
// competitors, the phase (North-South, then East-West, when the directions are
// numbered apart), the current entry with its boxes, and the window's commands.
// Entries reach the competitors only through Done. The window mirrors the boxes
// and the list from here after every command.

#include "program/competition/GetNamesCompetitorInfo.h"
#include "program/competition/PlayerNamePushes.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace qm {

class Membership;
class Prompter;
class cCompetition;
class cCompetitor;
class cResult;

// The name formats a competitor can be given, in the order the window lists them.
struct NameFormatChoice {
    QString text;
    qint16 code = 0;
};
const std::vector<NameFormatChoice>& NameFormatChoices();

// One line of the competitors' list and the number it stands for.
struct NamesEntryLine {
    QString text;
    int number = 0;
};

// What the picker lists: the club's members and, outside individual events, the
// regular pairs (each twice, the second time reversed, when duplicates are shown).
struct PickerPlayer {
    QString name;
    qint32 id = -1;
    double parScore = 50.0;
};
struct PickerPair {
    QString pairName;
    qint32 id1 = -1;
    QString name1;
    qint32 id2 = -1;
    QString name2;
    double parScore = 50.0;
};
struct PickerContents {
    std::vector<PickerPlayer> players;
    std::vector<PickerPair> pairs;
};

class NamesEntry {
public:
    enum class Focus { kNone, kNames, kPlayer2 };

    NamesEntry(cResult& result, Membership& membership, Prompter& prompter, PlayerNamePushes& pushes);

    // ---- What the window shows ----
    QString PairNo;  // the number box
    QString Name1;   // the first (or only) player's name box
    QString Name2;   // the second player's
    int ActiveBox = 1;
    int FormatIndex = 0;  // into NameFormatChoices
    int SelectedLine = -1;
    bool SomeChanges = false;
    // Where the window is to put the focus next; it clears it.
    Focus focus = Focus::kNone;

    // Prepares for the current competition and goes to its first competitor.
    void Initialise();
    int Phase() const { return phase_; }  // 1 NS of a forced Mitchell, 2 its EW, 3 all others
    bool EW() const { return ew_; }
    bool Individual() const;
    bool DatabaseMode() const;
    QString Caption() const;
    QString NamesCaption() const;
    QString KnownPrompt() const;
    QString ListCaption() const;
    QString DoneCaption() const { return phase_ == 1 ? QStringLiteral("-> EW") : QStringLiteral("Done"); }
    QString PoleReminder() const;

    const std::vector<cGetNamesCompetitorInfo>& Entries() const { return entries_; }
    std::vector<NamesEntryLine> Lines() const;
    QString EntryLineText(const cGetNamesCompetitorInfo& entry) const;

    // ---- The picker ----
    PickerContents KnownList() const;
    // A member's name as the picker lists it.
    QString PickerName(qint32 id) const;
    bool IncludeDuplicates() const;
    // The box clicked: stores the choice; the picker is to be filled again.
    void SetIncludeDuplicates(bool on);
    // Changes whenever the picker is to be filled again.
    int PickerGeneration() const { return pickerGeneration_; }

    // ---- The current competitor ----
    void NumberTyped(const QString& text);
    // Why the number box's text reads as no competitor's number; empty when it reads
    // or the box is empty.
    QString NumberRefusal() const;
    void LineClicked(int line);
    void GoToNextCompetitor();
    void GoToFirstCompetitor();
    qint32 MemberId(int box) const { return box == 2 ? id2_ : id1_; }
    double Handicap(int box) const { return box == 2 ? handicap2_ : handicap1_; }
    bool AddEnabled() const;
    bool DeleteEnabled() const;
    bool RegularEnabled() const { return regularEnabled_; }
    bool RegularChecked() const { return regularChecked_; }

    // ---- Editing ----
    // A name box edited by the director: the player becomes a typed one.
    void NameTyped(int box, const QString& text);
    void EnterBox(int box) { ActiveBox = box; }
    void FillFromPlayer(const QString& name, qint32 id, double parScore);
    void FillFromPair(qint32 id1, const QString& name1, qint32 id2, const QString& name2);
    // The chosen (double-clicked) events: fill, then store.
    void PlayerChosen(const QString& name, qint32 id, double parScore);
    void PairChosen(qint32 id1, const QString& name1, qint32 id2, const QString& name2);
    void FormatChosen(int index);
    void RegularClicked(bool checked);

    // ---- Commands ----
    void Add();
    void Delete();
    // The Delete key on a line of the list: empties the names and stores them unasked.
    void DeleteKey();
    void MoveUp();
    void MoveDown();
    // Applies the entries; true when the window is to close (false: on to East-West).
    bool Done();
    void ApplyEntries();

private:
    cCompetition& competition() const;
    int NumberInBox() const;
    void LoadEntries();
    void LoadEntry(int number);
    cGetNamesCompetitorInfo* FindEntry(int number);
    void UpdateEntryButtons();
    void SetName(int box, const QString& text);
    bool AskIfVisitor(const QString& name) const;
    // A member already in another entry is entered again only at the director's word.
    bool AskIfEnteredElsewhere(qint32 id, const QString& name, int number) const;
    QString NameWithId(const QString& name, qint32 id) const;
    void Exchange(int line, int other);
    void RegisterTypedNames();
    qint32 FindOrAddMember(const QString& name);
    void StartPhase();

    cResult& result_;
    Membership& membership_;
    Prompter& prompter_;
    PlayerNamePushes& pushes_;
    std::vector<cGetNamesCompetitorInfo> entries_;
    int phase_ = 3;
    bool ew_ = false;
    qint32 id1_ = -1;
    qint32 id2_ = -1;
    double handicap1_ = 50.0;
    double handicap2_ = 50.0;
    bool changed1_ = false;
    bool changed2_ = false;
    bool regularEnabled_ = false;
    bool regularChecked_ = false;
    int pickerGeneration_ = 0;
};

}  // namespace qm
