/*
 * Looks a player up by name in a national list and hands back the number of the row chosen. An
 * Initialise call fills the name boxes and searches, loosening the given name until something
 * turns up. Search keeps the records in matches_ and lists them, each row carrying its place in
 * matches_, and OK goes back through that place to set EBUNumber. Initialise has to run before the
 * dialog is shown, since it clears the number left from an earlier use.
 */
#include "program/names/windows/GetEBUNoWindow.h"

#include "platform/StoredValues.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "platform/Guard.h"
#include "program/foundation/Text.h"
#include "program/foundation/windows/DialogParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {
const QString kNoMatches = QStringLiteral("No matches found in EBU list.");
}  // namespace

frmGetEBUNo::frmGetEBUNo(Membership& membership, bool individual, QWidget* parent)
    : QDialog(parent), membership_(membership), individual_(individual)
{
    setObjectName(QStringLiteral("frmGetEBUNo"));
    setWindowTitle(QStringLiteral("Look-up EBU Number"));
    Heading = NamedLabel(this, QStringLiteral("Heading"), QString());
    tbGivenName = new QLineEdit(this);
    SetFigureKind(*tbGivenName, figurekind::kText);
    tbGivenName->setObjectName(QStringLiteral("tbGivenName"));
    tbSurname = new QLineEdit(this);
    SetFigureKind(*tbSurname, figurekind::kText);
    tbSurname->setObjectName(QStringLiteral("tbSurname"));
    SearchAgain = NamedButton(this, QStringLiteral("SearchAgain"), QStringLiteral("Search Again"));
    lbMatches = new QListWidget(this);
    lbMatches->setObjectName(QStringLiteral("lbMatches"));
    lbMatches->setMinimumSize(360, 160);
    lbNoMatches = NamedLabel(this, QStringLiteral("lbNoMatches"), kNoMatches);
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    MarkAsNonMember = NamedButton(this, QStringLiteral("MarkAsNonMember"), QStringLiteral("Cancel"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Given name:"), tbGivenName);
    form->addRow(QStringLiteral("Surname"), tbSurname);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SearchAgain);
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(MarkAsNonMember);
    auto* controls = new QWidget(this);
    controls->setObjectName(QStringLiteral("ControlsFrame"));
    auto* inner = new QVBoxLayout(controls);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addLayout(form);
    inner->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Heading);
    layout->addWidget(lbMatches, 1);
    layout->addWidget(lbNoMatches);
    layout->addWidget(controls);

    // surname_ follows the box through this signal, also when Initialise sets the text by code,
    // and Search reads surname_ instead of the box. The connection must therefore exist before the
    // first Search.
    connect(tbSurname, &QLineEdit::textChanged, this, [this](const QString& text) {
        surname_ = text.trimmed();
        EnableOrSayWhy(*SearchAgain, surname_.isEmpty() ? QStringLiteral("Type a surname first.") : QString());
    });
    connect(SearchAgain, &QPushButton::clicked, this, [this] { Search(); });
    connect(lbMatches, &QListWidget::itemSelectionChanged, this, [this] { FollowSelection(); });
    connect(OK, &QPushButton::clicked, this, [this] {
        const QList<QListWidgetItem*> selected = lbMatches->selectedItems();
        if (!selected.isEmpty()) {
            // Rows carry their place counted from 1, so the first row's 1 becomes index 0. A
            // stored 0 would give -1, which the range check turns away, leaving EBUNumber as it
            // was.
            const int index = StoredInt(selected.front()->data(Qt::UserRole)) - 1;
            if (index >= 0 && index < static_cast<int>(matches_.size()))
                EBUNumber = matches_[static_cast<size_t>(index)].number;
        }
        accept();
    });
    connect(MarkAsNonMember, &QPushButton::clicked, this, [this] {
        EBUNumber.clear();
        reject();
    });
}

void frmGetEBUNo::InitialiseByFullName(const QString& fullName, const QString& competitor)
{
    // The first word is the given name and the rest the surname: "Ann de Vere" gives "Ann" and "de
    // Vere". A single word is taken as a surname, and value(0) yields an empty string when there
    // are no words.
    const QStringList words = CollapseWhitespace(fullName, true).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() >= 2)
        Initialise(words.front(), words.mid(1).join(QLatin1Char(' ')), competitor);
    else
        Initialise(QString(), words.value(0), competitor);
}

void frmGetEBUNo::Initialise(const QString& givenName, const QString& surname, const QString& competitor)
{
    EBUNumber.clear();
    const QString given = givenName.trimmed();
    tbGivenName->setText(given);
    tbSurname->setText(surname.trimmed());
    Heading->setText((individual_ ? QStringLiteral("Player ") : QStringLiteral("Pair ")) + competitor
                     + QStringLiteral(": ") + given + (given.isEmpty() ? QString() : QStringLiteral(" "))
                     + surname.trimmed());
    // The given name is loosened in steps until a search finds something: "Ann", then "A", then
    // empty. The box keeps the form last searched, so the user can go on from there.
    if (Search())
        return;
    tbGivenName->setText(given.left(1));
    if (Search())
        return;
    tbGivenName->clear();
    Search();
}

bool frmGetEBUNo::Search()
{
    lbNoMatches->hide();
    lbNoMatches->setText(kNoMatches);
    // A store that cannot be read says so in place of the matches; nothing leaves the
    // button's slot.
    try {
        matches_ = membership_.SearchEBUList(tbGivenName->text(), surname_);
    } catch (const Error& e) {
        // Emptying matches_ keeps an earlier search's rows from being listed beside the failure
        // text. The false returned then sends Initialise on to its next step, as when nothing
        // matches.
        matches_.clear();
        lbNoMatches->setText(GuardedFailureText(e));
    }
    lbMatches->clear();
    for (size_t i = 0; i < matches_.size(); ++i) {
        const NationalRecord& r = matches_[i];
        auto* item = new QListWidgetItem(
            r.first + QStringLiteral(" ") + r.surname + QStringLiteral(" ") + r.club + QStringLiteral(" ") + r.number,
            lbMatches);
        item->setData(Qt::UserRole, static_cast<int>(i) + 1);
    }
    if (matches_.empty())
        lbNoMatches->show();
    // A lone match is selected at once, so OK is ready without a click.
    if (lbMatches->count() == 1)
        lbMatches->item(0)->setSelected(true);
    // Called outright because a list left with nothing selected must grey OK even if no selection
    // signal came.
    FollowSelection();
    return !matches_.empty();
}

void frmGetEBUNo::FollowSelection()
{
    EnableOrSayWhy(
        *OK, lbMatches->selectedItems().isEmpty() ? QStringLiteral("Choose a name in the list first.") : QString());
}

}  // namespace qm
