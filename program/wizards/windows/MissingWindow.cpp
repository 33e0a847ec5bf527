/*
 * Lets the director name the competitors missing from the current session and stores them in the
 * competition as one set. Initialise must run before the dialog is shown: it works out limit_,
 * which decides between a list with Add, Remove and Clear and a single box. From then on the list
 * widget holds the working set, and the competition is not touched until OKClicked reads the list
 * back. A changed set is stored and reported through markChanged_, while an unchanged one closes
 * the dialog with Cancelled still true.
 */
#include "program/wizards/windows/MissingWindow.h"

#include "platform/Error.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "platform/ui/WindowPlacement.h"
#include "program/competition/Competition.h"
#include "program/competition/CompetitorID.h"
#include "program/foundation/Text.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

#include <optional>

namespace qm {

// Builds and connects the controls but leaves the prompt empty and the limit at its default. The
// competition and the prompter are kept by reference and must outlive the dialog.
frmMissing::frmMissing(cCompetition& competition, Prompter& prompter, std::function<void()> markChanged,
                       QWidget* parent)
    : QDialog(parent), competition_(competition), prompter_(prompter), markChanged_(std::move(markChanged))
{
    setObjectName(QStringLiteral("frmMissing"));
    setWindowTitle(QStringLiteral("Pairs Missing from Movement"));
    Prompt = NamedLabel(this, QStringLiteral("Prompt"), QString(), true);
    FormatNote = NamedLabel(this, QStringLiteral("FormatNote"), QString());
    auto* numberLabel = NamedLabel(this, QStringLiteral("CompetitorLabel"), QStringLiteral("Competitor No:"));
    tbCompetitor = new QLineEdit(this);
    tbCompetitor->setObjectName(QStringLiteral("tbCompetitor"));
    SetFigureKind(*tbCompetitor, figurekind::kCompetitor);

    ListFrame = new QWidget(this);
    ListFrame->setObjectName(QStringLiteral("ListFrame"));
    Add = NamedButton(ListFrame, QStringLiteral("Add"), QStringLiteral("Add"));
    Remove = NamedButton(ListFrame, QStringLiteral("Remove"), QStringLiteral("Remove"));
    Clear = NamedButton(ListFrame, QStringLiteral("Clear"), QStringLiteral("Clear"));
    MissingList = new QListWidget(ListFrame);
    MissingList->setObjectName(QStringLiteral("MissingList"));
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(Add);
    listButtons->addWidget(Remove);
    listButtons->addWidget(Clear);
    listButtons->addStretch(1);
    auto* listLayout = new QHBoxLayout(ListFrame);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addLayout(listButtons);
    listLayout->addWidget(MissingList, 1);

    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);

    auto* entry = new QHBoxLayout;
    entry->addWidget(numberLabel, 0, Qt::AlignTop);
    entry->addWidget(tbCompetitor, 0, Qt::AlignTop);
    entry->addWidget(ListFrame, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Prompt);
    layout->addWidget(FormatNote);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    // The window keeps to the layout's size hint, so it shrinks when ListFrame is hidden and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Turns a private method into a slot that runs under RunGuarded. The inner closure copies the
    // method pointer, so it still works after this constructor returns, and it reads the window
    // title when the command runs because Initialise changes that title.
    auto guarded = [this](void (frmMissing::*command)()) {
        return [this, command] { RunGuarded(prompter_, windowTitle(), [&] { (this->*command)(); }); };
    };
    connect(tbCompetitor, &QLineEdit::textChanged, this, guarded(&frmMissing::CompetitorChanged));
    OnFigureCommit(*tbCompetitor, *this, [this] { ShowFigureReading(*tbCompetitor, Refusal()); });
    connect(Add, &QPushButton::clicked, this, guarded(&frmMissing::AddClicked));
    // Deleting a QListWidgetItem takes it out of its list. With no current item the pointer is
    // null and the delete does nothing.
    connect(Remove, &QPushButton::clicked, this, [this] { delete MissingList->currentItem(); });
    connect(Clear, &QPushButton::clicked, MissingList, &QListWidget::clear);
    connect(OK, &QPushButton::clicked, this, guarded(&frmMissing::OKClicked));
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmMissing::~frmMissing() = default;

// The order matters: the box is emptied quietly, limit_ is set, the list is filled up to that
// limit, and the box is filled last so that CompetitorChanged judges it by the new limit and list.
void frmMissing::Initialise()
{
    // Keeps CompetitorChanged from running on the clear below, while limit_ and the list may still
    // belong to an earlier showing.
    filtering_ = true;
    // Every way out of the dialog except a successful store in OKClicked leaves this true.
    Cancelled = true;
    tbCompetitor->clear();
    const QString hint = competition_.CompetitorNoFormatReminder();
    FormatNote->setText(QStringLiteral("Competitor number format: ") + hint);
    FormatNote->setVisible(!hint.isEmpty());
    filtering_ = false;

    const int session = competition_.CurrentSession();
    const int sections = competition_.NumberOfSections(static_cast<qint16>(session));
    const QString title =
        competition_.NumberOfSessions() >= 2 ? SessionTitle(session, false) : QStringLiteral("Movement");
    const std::vector<cCompetitorID> current = competition_.AllMissingCompetitors(session);
    MissingList->clear();
    if (competition_.Individual()) {
        // An individual competition allows three for each section, so two sections give a limit of
        // 6.
        limit_ = 3 * sections;
        setWindowTitle(QStringLiteral("Players Missing from ") + title);
        Prompt->setText(sections == 1
                            ? QStringLiteral("You can have a maximum of three missing players in all.")
                            : QStringLiteral("You can have up to three missing players per section, which means a "
                                             "maximum of ")
                                  + QString::number(limit_) + QStringLiteral(" in all."));
        ShowList(true);
    } else if (sections == 1) {
        // The list is hidden in this case but still used: it holds the one missing pair, and
        // OKClicked refills it from the box.
        limit_ = 1;
        setWindowTitle(QStringLiteral("Pair Missing from Movement"));
        Prompt->setText(QStringLiteral("You can only have one missing pair in this competition."));
        ShowList(false);
    } else {
        limit_ = sections;
        setWindowTitle(QStringLiteral("Pairs Missing from ") + title);
        Prompt->setText(QStringLiteral("You can have at most one missing pair per section, which means a maximum of ")
                        + QString::number(limit_) + QStringLiteral(" in all."));
        ShowList(true);
    }
    // The window's size follows its contents: they keep it as wide as its title.
    const QMargins margins = layout()->contentsMargins();
    // The prompt sits inside the layout's margins, so they come off the title's width: a title bar
    // needing 300 with margins of 10 on each side gives a prompt of at least 280. The max keeps
    // the width from going negative.
    Prompt->setMinimumWidth(std::max(0, TitleBarWidth(*this) - margins.left() - margins.right()));
    for (const cCompetitorID& id : current) {
        // Keeps the list within limit_, the same bound AddClicked holds to.
        if (MissingList->count() >= limit_)
            break;
        auto* item = new QListWidgetItem(id.ToString(competition_), MissingList);
        item->setData(Qt::UserRole, id.SectionAndNumber());
    }
    // With one pair allowed, the stored pair is shown in the box for editing. Setting the text
    // runs CompetitorChanged, which brings OK up to date.
    if (limit_ == 1 && MissingList->count() > 0)
        tbCompetitor->setText(MissingList->item(0)->text());
}

// Return follows the default button: it adds a number while the list is shown and presses OK when
// there is just the box.
void frmMissing::ShowList(bool show)
{
    ListFrame->setVisible(show);
    OK->setDefault(!show);
    Add->setDefault(show);
    adjustSize();
}

// Compares with the text shown in the list. Callers must pass the ToString form and not the typed
// text, or two spellings of one number would not match.
bool frmMissing::IsListed(const QString& text) const
{
    for (int k = 0; k < MissingList->count(); ++k)
        if (MissingList->item(k)->text() == text)
            return true;
    return false;
}

// Typed and Refusal read the box afresh through the same reader and session, so the value and the
// reason come from the same text.
std::optional<cCompetitorID> frmMissing::Typed() const
{
    return competition_.ReadSessionCompetitor(tbCompetitor->text(), competition_.CurrentSession()).value;
}

QString frmMissing::Refusal() const
{
    // An empty box is no error: it means nothing more to add or, with a limit of one, that no pair
    // is missing.
    const QString text = tbCompetitor->text();
    return text.trimmed().isEmpty() ? QString()
                                    : competition_.ReadSessionCompetitor(text, competition_.CurrentSession()).reason;
}

void frmMissing::CompetitorChanged()
{
    if (filtering_)
        return;
    const bool named = Typed().has_value();
    // A full list switches Add off whatever is typed: with a limit of 3 and three listed, even a
    // valid number cannot be added. With a limit of 1, fullness does not count, because a new pair
    // replaces the old one.
    Add->setEnabled(limit_ >= 2 && MissingList->count() >= limit_ ? false : named);
    if (limit_ > 1) {
        // Return adds the number while it can be added and otherwise presses OK, so the director
        // can type number after number and finish from the keyboard.
        Add->setDefault(Add->isEnabled());
        OK->setDefault(!Add->isEnabled());
    }
    // A number that reads as no competitor is not taken: with one missing pair OK
    // would store the list without it.
    if (FigureRefusal(*tbCompetitor).isEmpty() || Refusal().isEmpty())
        ShowFigureReading(*tbCompetitor, QString());
    EnableOrSayWhy(*OK, Refusal());
}

// Also called by OKClicked when one pair is allowed. A text that names no competitor, a full list
// or a number already listed adds nothing.
void frmMissing::AddClicked()
{
    const std::optional<cCompetitorID> id = Typed();
    if (!id)
        return;
    // The old pair goes first; otherwise the count would already be at the limit and the new pair
    // would be turned away.
    if (limit_ == 1)
        MissingList->clear();
    const QString text = id->ToString(competition_);
    if (MissingList->count() < limit_ && !IsListed(text)) {
        auto* item = new QListWidgetItem(text, MissingList);
        item->setData(Qt::UserRole, id->SectionAndNumber());
    }
    // Emptying the box raises textChanged, so CompetitorChanged resets Add and the default button
    // for the next number. With one pair allowed, the box keeps its text, since the box is what
    // the director sees.
    if (limit_ > 1)
        tbCompetitor->clear();
}

void frmMissing::OKClicked()
{
    ShowFigureReading(*tbCompetitor, Refusal());
    if (!Refusal().isEmpty())
        return;
    // The box is the whole answer here, so the hidden list is rebuilt from it. An empty box leaves
    // the list empty, which stores that nobody is missing.
    if (limit_ == 1) {
        MissingList->clear();
        AddClicked();
    }
    const int session = competition_.CurrentSession();
    std::vector<cCompetitorID> chosen;
    QSet<QString> chosenKeys;
    for (int k = 0; k < MissingList->count(); ++k) {
        cCompetitorID id;
        // The identity is read back from each item's text, and the collection key then drops any
        // competitor already taken.
        id.Parse(competition_, MissingList->item(k)->text(), competition_.ForcedMitchell(), session, 0, 0, false);
        const QString key = id.CollectionKey(competition_);
        if (chosenKeys.contains(key))
            continue;
        chosenKeys.insert(key);
        chosen.push_back(id);
    }
    QSet<QString> currentKeys;
    for (const cCompetitorID& id : competition_.AllMissingCompetitors(session))
        currentKeys.insert(id.CollectionKey(competition_));
    // The keys are compared as sets, so the order of the list does not matter: 3, 7 against a
    // stored 7, 3 is no change. Nothing is stored, and Cancelled tells the caller so although the
    // dialog is accepted.
    if (chosenKeys == currentKeys) {
        Cancelled = true;
        accept();
        return;
    }
    try {
        competition_.SetAllMissingCompetitors(session, chosen);
    } catch (const Error& e) {
        // The old marks are all still in place; the director corrects the list.
        prompter_.warn(QStringLiteral("Error in list"), e.description());
        return;
    }
    // Reached only once the competition has taken the set, so a refused list does not mark the
    // results as changed. The callback may be empty.
    if (markChanged_)
        markChanged_();
    Cancelled = false;
    accept();
}

}  // namespace qm
