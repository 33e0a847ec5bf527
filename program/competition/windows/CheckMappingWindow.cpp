/*
 * Lets the user pair old competitors with new ones in a three-column grid, using one floating edit
 * box that is moved over the clicked cell. Initialise must run before the window is used: it
 * copies and sorts the map's competitors, and the rows then index oldIDs_ and chosen_ together.
 * Edits and the row buttons change only chosen_ and the cells, and the map itself is written when
 * OK is pressed with no edit open. editRow_ says whether an edit is open, and busy_ mutes the
 * handlers while code fills the controls.
 */
#include "program/competition/windows/CheckMappingWindow.h"

#include "program/competition/Competition.h"
#include "program/competition/CompetitorMap.h"
#include "program/competition/Result.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "platform/Guard.h"
#include "program/foundation/windows/DialogParts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

namespace {
constexpr int kNamesColumn = 0;
constexpr int kWasColumn = 1;
constexpr int kNowColumn = 2;
// Twips turn into pixels at 15 to one with the fraction dropped: 600 / 15 = 40, 5000 / 15 = 333
// and 350 / 15 = 23.
constexpr int kNumberColumnWidth = 40;  // 600 twips
constexpr int kMinNamesWidth = 333;     // 5000 twips
constexpr int kNamesMargin = 23;        // 350 twips
const QColor kPink(255, 192, 192);
}  // namespace

frmCheckMapping::frmCheckMapping(const cCompetition& competition, const cResult& results, const Clock& clock,
                                 Prompter& prompter, QWidget* parent)
    : QDialog(parent), competition_(competition), results_(results), clock_(clock), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmCheckMapping"));
    setWindowTitle(QStringLiteral("Check competitor mapping"));
    resize(480, 360);
    MapGrid = new QTableWidget(0, 3, this);
    SetTabStops(*MapGrid, TabStops::EachCell);
    MapGrid->setObjectName(QStringLiteral("MapGrid"));
    MapGrid->setHorizontalHeaderLabels({QStringLiteral("Names"), QStringLiteral("Was"), QStringLiteral("Now")});
    MapGrid->verticalHeader()->hide();
    MapGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MapGrid->setSelectionMode(QAbstractItemView::NoSelection);
    // A table delivers its mouse events to the viewport, so a filter on the grid itself would miss
    // the clicks.
    MapGrid->viewport()->installEventFilter(this);
    // The box is a child of the viewport so that it shares the coordinates of the cell rectangles
    // ClickRow places it by.
    InputBox = new QLineEdit(MapGrid->viewport());
    InputBox->setObjectName(QStringLiteral("InputBox"));
    InputBox->hide();
    Warning = new QLabel(QStringLiteral("Results for any competitors highlighted in pink will be deleted."), this);
    Warning->setObjectName(QStringLiteral("Warning"));
    auto* buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    NoChange = new QPushButton(QStringLiteral("No Change"), buttons);
    ClearAll = new QPushButton(QStringLiteral("Clear All"), buttons);
    Reset = new QPushButton(QStringLiteral("Reset"), buttons);
    OK = new QPushButton(QStringLiteral("OK"), buttons);
    OK->setDefault(true);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(NoChange);
    row->addWidget(ClearAll);
    row->addWidget(Reset);
    row->addStretch();
    row->addWidget(OK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MapGrid, 1);
    layout->addWidget(Warning);
    layout->addWidget(buttons);
    layout->activate();
    // The layout alone keeps the grid growing with the window and the buttons at its
    // right edge.

    // Every command runs guarded: no failure leaves a slot.
    auto guarded = [this](const QString& title, void (frmCheckMapping::*command)()) {
        // The title and the method pointer are captured by value because the returned function
        // outlives the constructor.
        return [this, title, command] { RunGuarded(prompter_, title, [&] { (this->*command)(); }); };
    };
    connect(NoChange, &QPushButton::clicked, this,
            guarded(QStringLiteral("No Change"), &frmCheckMapping::NoChangeClicked));
    connect(ClearAll, &QPushButton::clicked, this,
            guarded(QStringLiteral("Clear All"), &frmCheckMapping::ClearAllClicked));
    connect(Reset, &QPushButton::clicked, this, guarded(QStringLiteral("Reset"), &frmCheckMapping::ResetClicked));
    connect(OK, &QPushButton::clicked, this, guarded(QStringLiteral("OK"), &frmCheckMapping::OKClicked));
    // This signal also fires when code sets the text, which is why EditChanged tests busy_.
    connect(InputBox, &QLineEdit::textChanged, this,
            guarded(QStringLiteral("Check competitor mapping"), &frmCheckMapping::EditChanged));
    SetFigureKind(*InputBox, figurekind::kCompetitor);
}

frmCheckMapping::~frmCheckMapping() = default;

void frmCheckMapping::Initialise(cCompetitorMap& map, int section)
{
    busy_ = true;
    if (competition_.UniqueNumbersAcrossSections()) {
        maxNumber_ = 9999;
        entrySections_ = 0;
    } else {
        maxNumber_ = 999;
        entrySections_ = competition_.NumberOfSections(competition_.CurrentSession());
        if (entrySections_ == 1)
            entrySections_ = 0;
    }
    entrySection_ = entrySections_ > 0 ? section : 0;
    // Only the address is kept, so the caller's map must live until OK has written to it.
    map_ = &map;

    // North-South before East-West, then by number; equal identities keep the map's order.
    oldIDs_.assign(map.Competitors.begin(), map.Competitors.end());
    std::stable_sort(oldIDs_.begin(), oldIDs_.end(),
                     [](const cCompetitorID& a, const cCompetitorID& b) { return a.CollatesBefore(b); });
    // One element more than there are competitors, so that a grid row from 1 indexes it directly.
    // The oldIDs_ list and the table's own rows start at 0 and need row - 1.
    chosen_.assign(oldIDs_.size() + 1, std::nullopt);

    MapGrid->setRowCount(static_cast<int>(oldIDs_.size()));
    for (int r = 1; r <= static_cast<int>(oldIDs_.size()); ++r) {
        const cCompetitorID& old = oldIDs_[static_cast<size_t>(r) - 1];
        // Each cell needs an item before SetRow, NowText or ColourRows touches it, as they use the
        // item pointer without a test.
        for (int c = 0; c < 3; ++c)
            MapGrid->setItem(r - 1, c, new QTableWidgetItem);
        MapGrid->item(r - 1, kWasColumn)->setText(old.ToString(competition_));
        const CompetitorPtr competitor = results_.GetCompetitor(old.SectionAndNumber(), old.EW());
        MapGrid->item(r - 1, kNamesColumn)->setText(competitor ? competitor->Name(true, false, false) : QString());
    }
    // This comes after the rows and map_ are in place: it writes the "Now" cells from the map and
    // colours the rows.
    ResetClicked();
    SizeColumns();
    busy_ = false;
    // ClickRow ignores clicks for the next 100 ms, so a mouse release left over from opening the
    // window starts no edit.
    clickGuard_ = clock_.ticksMs() + 100;
}

void frmCheckMapping::SetRow(int row, const std::optional<cCompetitorID>& chosen, const QString& text)
{
    // The choice and its cell text change together here. ColourRows judges a row by its text, so a
    // row with no choice must be given empty text, and callers recolour once their changes are
    // done.
    chosen_[static_cast<size_t>(row)] = chosen;
    MapGrid->item(row - 1, kNowColumn)->setText(text);
}

QString frmCheckMapping::NowText(int row) const
{
    return MapGrid->item(row - 1, kNowColumn)->text();
}

bool frmCheckMapping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MapGrid->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // rowAt gives -1 where there is no row, which becomes 0 here. ClickRow then ends the
            // open edit and starts no other.
            const int row = MapGrid->rowAt(mouse->position().toPoint().y()) + 1;
            RunGuarded(prompter_, windowTitle(), [&] { ClickRow(row); });
        }
        // The release is not swallowed, so the grid still handles it in its own way.
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void frmCheckMapping::ClickRow(int row)
{
    if (busy_ || clock_.ticksMs() < clickGuard_)
        return;
    // The open edit is settled before the row is checked, so a click on empty space still commits
    // it. A refused number stops here and keeps the box where it was.
    if (!CommitEdit())
        return;
    if (row < 1 || row > static_cast<int>(oldIDs_.size()))
        return;
    editRow_ = row;
    MapGrid->setCurrentCell(row - 1, kNowColumn);
    // EditChanged does nothing while busy_ is set, so loading the cell's text into the box does
    // not change the state of OK.
    busy_ = true;
    InputBox->setText(NowText(row));
    busy_ = false;
    const QRect cell = MapGrid->visualItemRect(MapGrid->item(row - 1, kNowColumn));
    InputBox->setGeometry(cell);
    InputBox->show();
    InputBox->setFocus();
    InputBox->selectAll();
}

// The number typed for the row's old competitor, within that competitor's section:
// nullopt for an empty box (no new competitor), or the reason the text is refused.
std::optional<int> frmCheckMapping::ReadTypedNumber(QString& refusal) const
{
    const QString text = InputBox->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // An edit must be open here: with editRow_ at 0 the index would wrap round.
    const cCompetitorID& old = oldIDs_[static_cast<size_t>(editRow_) - 1];
    const bool unique = competition_.UniqueNumbersAcrossSections();
    const Figure<qint16> number = ReadCompetitorNumber(competition_, text, false);
    refusal = number.reason;
    if (!number)
        return std::nullopt;
    // Section and number share one value, a thousand to each section: 2005 gives 2005 / 1000 + 1 =
    // 3, section C, number 5. With numbers unique across sections the whole value is the number,
    // and section 1 stands in.
    const int section = unique ? 1 : old.SectionAndNumber() / 1000 + 1;
    // Only a typed section letter can contradict the old competitor's section; bare digits are
    // taken within it. The text is not empty at this point, so its first character exists.
    if (!unique && text[0].isLetter() && *number / 1000 + 1 != section) {
        refusal = QStringLiteral("This competitor is in section %1").arg(QChar(u'A' + section - 1));
        return std::nullopt;
    }
    // The section part is dropped, as CommitEdit adds the old competitor's section back: 2005
    // returns 5.
    return unique ? int(*number) : *number % 1000;
}

void frmCheckMapping::EditChanged()
{
    // While the number typed does not read, OK cannot take it and says why.
    if (busy_ || editRow_ == 0)
        return;
    // The number itself is not used here; the call is made for the refusal it fills in.
    QString refusal;
    ReadTypedNumber(refusal);
    EnableOrSayWhy(*OK, refusal);
}

bool frmCheckMapping::CommitEdit()
{
    if (editRow_ == 0)
        return true;
    // A number that does not read keeps the box on its row, pink with the reason.
    QString refusal;
    // An empty box and a refused number both return nullopt, so the refusal text is what tells
    // them apart.
    const std::optional<int> typed = ReadTypedNumber(refusal);
    ShowFigureReading(*InputBox, refusal);
    if (!refusal.isEmpty())
        return false;
    // An empty box counts as 0 and clears the row, as does a typed 0.
    const int n = typed.value_or(0);
    const cCompetitorID& old = oldIDs_[static_cast<size_t>(editRow_) - 1];
    if (n < 1) {
        SetRow(editRow_, std::nullopt, QString());
    } else {
        // The typed number within the old competitor's section, on its side.
        const int section = competition_.UniqueNumbersAcrossSections() ? 1 : old.SectionAndNumber() / 1000 + 1;
        // Side and direction come from the old competitor, so typing 12 for an old 2005 gives
        // number 12 in section 3 on the same side.
        const cCompetitorID chosen(competition_.MakeSectionAndNumber(section, n), old.EW(), old.Directional());
        SetRow(editRow_, chosen, QString::number(n));
        // One new competitor is never given to two old ones.
        for (int r = 1; r <= static_cast<int>(oldIDs_.size()); ++r)
            if (r != editRow_ && chosen_[static_cast<size_t>(r)] == chosen)
                SetRow(r, std::nullopt, QString());
    }
    // The box is closed after the rows are written, because HideEditBox sets editRow_ to 0 and the
    // lines above still index by it.
    HideEditBox();
    ColourRows();
    return true;
}

void frmCheckMapping::HideEditBox()
{
    InputBox->hide();
    editRow_ = 0;
    EnableOrSayWhy(*OK, QString());
}

void frmCheckMapping::ColourRows()
{
    bool anyPink = false;
    for (int r = 1; r <= static_cast<int>(oldIDs_.size()); ++r) {
        const bool pink = NowText(r).isEmpty();
        anyPink = anyPink || pink;
        // Rows that are no longer pink are painted with the normal background again, since an item
        // keeps its earlier brush.
        const QBrush brush = pink ? QBrush(kPink) : palette().base();
        for (int c = 0; c < 3; ++c)
            MapGrid->item(r - 1, c)->setBackground(brush);
    }
    Warning->setVisible(anyPink);
}

void frmCheckMapping::ResetClicked()
{
    // Hiding the box first throws away a number still being typed, without committing it. The
    // other two row buttons do the same.
    HideEditBox();
    for (int r = 1; r <= static_cast<int>(oldIDs_.size()); ++r) {
        // The mapping is asked of the map afresh, and the map is unchanged until OK, so this
        // returns to the state Initialise showed. A mapping whose number is below 1 counts as
        // none.
        const cCompetitorID* mapped = map_ ? map_->MappingFor(oldIDs_[static_cast<size_t>(r) - 1]) : nullptr;
        if (mapped && mapped->SectionAndNumber() >= 1)
            SetRow(r, *mapped, mapped->ToString(competition_));
        else
            SetRow(r, std::nullopt, QString());
    }
    ColourRows();
}

void frmCheckMapping::ClearAllClicked()
{
    HideEditBox();
    for (int r = 1; r <= static_cast<int>(oldIDs_.size()); ++r)
        SetRow(r, std::nullopt, QString());
    ColourRows();
}

void frmCheckMapping::NoChangeClicked()
{
    HideEditBox();
    for (int r = 1; r <= static_cast<int>(oldIDs_.size()); ++r) {
        const cCompetitorID& old = oldIDs_[static_cast<size_t>(r) - 1];
        // Each old competitor is chosen as its own replacement, so its identity stays the same.
        SetRow(r, old, old.ToString(competition_, 4));
    }
    ColourRows();
}

void frmCheckMapping::OKClicked()
{
    // The first press only takes the typed number, so the user sees the resulting colours before
    // the map changes. A second press, with no edit open, writes the map and closes.
    if (editRow_ > 0) {  // the edit box is up
        CommitEdit();
        return;
    }
    if (map_) {
        for (int r = 1; r <= static_cast<int>(oldIDs_.size()); ++r) {
            std::optional<cCompetitorID> chosen = chosen_[static_cast<size_t>(r)];
            // Rows without a choice are passed on too, as nullopt, so a pink row is put to the map
            // as well.
            map_->ForceMapping(oldIDs_[static_cast<size_t>(r) - 1], chosen);
        }
    }
    accept();
}

void frmCheckMapping::keyReleaseEvent(QKeyEvent* event)
{
    // The Enter press already clicks OK while that is enabled, and this then finds no edit open.
    // With OK greyed the press does nothing, and the release comes here to show the refusal on the
    // box.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        RunGuarded(prompter_, windowTitle(), [&] { CommitEdit(); });
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void frmCheckMapping::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    RunGuarded(prompter_, windowTitle(), [&] { SizeColumns(); });
}

void frmCheckMapping::SizeColumns()
{
    MapGrid->setColumnWidth(kWasColumn, kNumberColumnWidth);
    MapGrid->setColumnWidth(kNowColumn, kNumberColumnWidth);
    // The names take the width the two number columns leave: a grid of 460 gives 460 - 80 - 23 =
    // 357. A grid of 400 would leave 297, so the minimum of 333 holds and the columns run wider
    // than the grid.
    MapGrid->setColumnWidth(kNamesColumn,
                            std::max(kMinNamesWidth, MapGrid->width() - 2 * kNumberColumnWidth - kNamesMargin));
}

}  // namespace qm
