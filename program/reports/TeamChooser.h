#pragma once
// What the team and competitor chooser holds: the teams, or the competitors of the
// event (or of the current session's movements), one entry each; the director's
// selection and focus; the folder the pages go into; and, for movement cards, the
// font size and the two placing ticks. OK takes the selection (the focused entry when
// nothing is selected) and keeps the folder as the HTML folder.

#include "program/competition/Competitor.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qm {

class FolderChooser;
class Registry;
class cCompetition;
class cResult;

class TeamChooser {
public:
    TeamChooser(cResult& result, cCompetition& competition, Registry& registry)
        : result_(result), competition_(competition), registry_(registry)
    {}

    struct Entry {
        QString text;
        int data = 0;  // the team number, or the competitor's place among the candidates from 1
    };

    // ---- What the window shows ----
    QString Caption;
    std::vector<Entry> Entries;
    std::vector<bool> Selected;  // by entry
    int Focused = -1;            // the entry with the focus; -1 none
    bool OkEnabled = false;
    QString DestFolder;
    bool FontSizeVisible = true;
    bool TwoPerVisible = true;
    int FontIndex = 0;  // into FontSizes()
    bool TwoPer = false;
    bool TwoRows = false;

    // ---- What the caller reads ----
    bool Cancelled = true;
    std::vector<int> ChosenTeamNos;  // ascending
    std::vector<CompetitorPtr> ChosenCompetitors;

    // "Normal", "14pt", "16pt", "18pt".
    static QStringList FontSizes();

    // Fills the chooser for one use; htmlFolder starts the destination folder.
    void Initialise(bool competitors, bool inMovementOnly, bool showTwoPer, bool showFontSize,
                    const QString& htmlFolder);
    // The list was clicked: OK follows whether an entry has the focus or is selected.
    void ListClicked();
    void SelectAll();
    void SelectNone();
    // The folder chooser from the destination folder; kept when cancelled.
    void Browse(FolderChooser& chooser);
    // The destination folder lost the focus: blank, it is the HTML folder again.
    void DestFolderLeft();
    // Takes the selection; false (and Cancelled) when nothing was chosen. The folder
    // is stored as the "HTML Folder" setting either way.
    bool Ok();
    // The font size in points; 0 for "Normal".
    int ReportFontSize() const;
    bool CompetitorMode() const { return competitors_; }

private:
    cResult& result_;
    cCompetition& competition_;
    Registry& registry_;
    bool competitors_ = false;
    QString htmlFolder_;
    std::vector<CompetitorPtr> candidates_;
};

}  // namespace qm
