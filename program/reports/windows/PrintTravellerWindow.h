#pragma once
// The settings for printing a section's travellers or its table cards: the caption,
// the traveller headings and copies, or which tables; the background colour (and,
// for table cards, the colours of arrow-switch rounds and of a board set's last
// use, with a note), the margins in inches and the printer. Each kind keeps its own
// settings. The window is kept between uses: the copies stay as last set. OK stores
// what it shows and sets the card margins and the printer of the print settings.

#include "program/foundation/TypeOptions.h"
#include "program/foundation/windows/CountSpin.h"
#include "program/reports/CardPrintOptions.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace qm {

class ColourSwatch;
class Registry;
class cCompetition;
class cMovement;
struct PrintSettings;

class PrintTravellerWindow : public QDialog {
    Q_OBJECT
public:
    PrintTravellerWindow(Registry& registry, CompType type, PrintSettings& settings, QWidget* parent = nullptr);

    // The competition type whose traveller headings are shown and kept.
    void SetCompType(CompType type) { type_ = type; }
    // Sets the window up for the movement's travellers or its table cards.
    void Initialise(const cCompetition& competition, const cMovement& movement, bool forTableCards);
    // Fills the window from the kept settings.
    void ResetTexts();

    bool Cancelled() const { return cancelled_; }
    // Table cards of a movement played in triples.
    bool IsTriplesMovement() const { return triples_; }
    // White when "White" is ticked.
    quint32 GetBgColour() const;
    quint32 GetArrowColour() const;
    quint32 GetLastUseColour() const;
    // The note when the last use has its own colour and "White" is not ticked.
    QString GetLastUseText() const;
    QString Caption() const;
    QString Headings() const;
    int Copies() const;
    bool ByTeam() const;
    bool SelectedTablesOnly() const;

    QLineEdit* CardCaption() const { return caption_; }
    QLineEdit* ColumnHeadings() const { return headings_; }
    QLabel* NotEnoughColumnHeadings() const { return notEnough_; }
    CountSpin* CopiesBox() const { return copies_; }
    QLabel* CopiesText() const { return copiesText_; }
    QRadioButton* AllTables() const { return allTables_; }
    QRadioButton* SelectedTables() const { return selectedTables_; }
    QCheckBox* ByTeamBox() const { return byTeam_; }
    ColourSwatch* Background() const { return background_; }
    ColourSwatch* ArrowColour() const { return arrow_; }
    ColourSwatch* LastUseColour() const { return lastUse_; }
    QCheckBox* ArrowRoundsDifferent() const { return arrowDifferent_; }
    QCheckBox* LastUseDifferent() const { return lastUseDifferent_; }
    QLineEdit* LastUseNote() const { return lastUseText_; }
    QLabel* LastUsePrompt() const { return lastUsePrompt_; }
    QCheckBox* White() const { return white_; }
    QLineEdit* Overfill() const { return overfill_; }
    QLineEdit* MarginBox(CardMargin m) const { return margins_[static_cast<size_t>(m)]; }
    QComboBox* PrinterSelection() const { return printers_; }
    QPushButton* OkButton() const { return ok_; }

    void accept() override;
    void reject() override;

private:
    void BuildColours(QWidget* parent, QVBoxLayout* layout);
    void BuildMeasurements(QVBoxLayout* layout);
    void HeadingsChanged();
    // Shows the boxes' texts as they stand (put there by the window, not typed).
    void ClearReadings();
    QList<QWidget*> MeasuredBoxes() const;
    void GreyOk();
    void WhiteChanged();
    void LastUseBoxChanged();
    void SyncColours();
    void CopiesChanged();
    void UseDefaults();

    Registry& registry_;
    CompType type_;
    PrintSettings& settings_;
    bool tableCards_ = false;
    bool triples_ = false;
    bool cancelled_ = true;
    QLineEdit* caption_ = nullptr;
    QGroupBox* headingsFrame_ = nullptr;
    QLineEdit* headings_ = nullptr;
    QLabel* notEnough_ = nullptr;
    QWidget* copiesRow_ = nullptr;
    CountSpin* copies_ = nullptr;
    QLabel* copiesText_ = nullptr;
    QGroupBox* whichTables_ = nullptr;
    QRadioButton* allTables_ = nullptr;
    QRadioButton* selectedTables_ = nullptr;
    QCheckBox* byTeam_ = nullptr;
    QWidget* normalRow_ = nullptr;
    QWidget* arrowRow_ = nullptr;
    QWidget* lastUseRow_ = nullptr;
    ColourSwatch* background_ = nullptr;
    ColourSwatch* arrow_ = nullptr;
    ColourSwatch* lastUse_ = nullptr;
    QCheckBox* arrowDifferent_ = nullptr;
    QCheckBox* lastUseDifferent_ = nullptr;
    QLabel* lastUsePrompt_ = nullptr;
    QLineEdit* lastUseText_ = nullptr;
    QCheckBox* white_ = nullptr;
    QLineEdit* overfill_ = nullptr;
    std::array<QLineEdit*, kCardMarginCount> margins_{};
    QComboBox* printers_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace qm
