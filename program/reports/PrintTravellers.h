#pragma once
// A section's travellers and table cards, several to a sheet. A traveller travels
// with a board: its label, the caption (and the section's label when the session has
// several), the column headings and one ruled row for each time the board is
// played, with the competitors who play it filled in. A table card stays on a table:
// its number, the caption, a row a round with who sits where and the boards played
// (arrow-switch rounds, or every second group of three rounds in triples, in their
// own colour; the last use of a board set marked), and the table's movement
// instructions below. Each run of a job prints one document on a fresh surface.

#include "program/foundation/Geometry.h"
#include "program/foundation/IntegerList.h"
#include "program/reports/CardSheet.h"
#include "program/reports/PrintRunner.h"
#include "program/reports/PrintSettings.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

class cCompetition;
class cMovement;
struct ScoringEnv;

// A board of a session: its number and box.
struct SessionBoard {
    int board = 0;
    int box = 0;
    bool operator==(const SessionBoard&) const = default;
};

// The boards the section's movement plays in the session, in the board index's order:
// a section's travellers are for its own boards, not for those of the other sections.
std::vector<SessionBoard> SessionBoards(const ScoringEnv& env, int session, int section);

struct TravellerOptions {
    QString caption;
    QString headings;
    int copies = 1;
    quint32 background = kPrintWhite;
};

struct TableCardOptions {
    QString caption;
    bool byTeam = false;
    quint32 background = kPrintWhite;
    quint32 arrowColour = kPrintWhite;
    quint32 lastUseColour = kPrintWhite;
    QString lastUseNote;
};

class TravellerJob : public PrintJob {
public:
    // boards: the session's boards; the travellers come in their order.
    TravellerJob(PrintSettings& settings, const cCompetition& competition, const cMovement& movement, int session,
                 int section, std::vector<SessionBoard> boards, TravellerOptions options, QString fontName);
    void Print(PrintSurface& surface) override;

    // "Section B" when the session has two or more sections, else "".
    QString SectionCaption() const;

private:
    struct Layout;
    void Measure(CardSheet& sheet, Layout& layout) const;
    int MostPlays() const;
    qint32 TravellerHeight(const Layout& layout, const SessionBoard& board) const;
    void PrintTraveller(CardSheet& sheet, const Layout& layout, const SessionBoard& board, qint32 x, qint32 y) const;
    void PrintTravellerTitle(CardSheet& sheet, const Layout& layout, const cRect& t, const SessionBoard& board) const;

    PrintSettings& settings_;
    const cCompetition& competition_;
    const cMovement& movement_;
    int session_;
    int section_;
    std::vector<SessionBoard> boards_;
    TravellerOptions options_;
    QString fontName_;
};

class TableCardJob : public PrintJob {
public:
    // tables: the tables to print; none, every table.
    TableCardJob(PrintSettings& settings, const cCompetition& competition, const cMovement& movement,
                 std::optional<cIntegerList> tables, TableCardOptions options, QString fontName);
    void Print(PrintSurface& surface) override;

private:
    struct Layout;
    bool Chosen(int table) const;
    void Measure(CardSheet& sheet, Layout& layout) const;
    void MeasureColumns(CardSheet& sheet, Layout& layout) const;
    void PrintTableCard(CardSheet& sheet, const Layout& layout, int table, qint32 x, qint32 y) const;
    void PrintCardTitle(CardSheet& sheet, const Layout& layout, const cRect& k, int table) const;
    void PrintCardRound(CardSheet& sheet, const Layout& layout, const cRect& k, int table, int round, cRect& c) const;
    void PrintInstructions(CardSheet& sheet, const Layout& layout, const cRect& k, int table, qint32 top) const;

    PrintSettings& settings_;
    const cCompetition& competition_;
    // The movement printed: a copy with the triples instructions filled in, or the
    // caller's own.
    std::shared_ptr<cMovement> own_;
    const cMovement* movement_;
    bool triples_;
    cIntegerList tables_;
    TableCardOptions options_;
    QString fontName_;
};

}  // namespace qm
