/*
 * Puts the competition's name in a line edit and writes it back through SetName when OK is
 * pressed; Cancel leaves the competition as it was. Initialise loads the stored name, and the
 * textChanged handler made in the constructor then decides, at each change of the text, whether OK
 * can be pressed. The competition is held by reference, so it must outlive the dialog.
 */
#include "program/names/windows/CompNameWindow.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/competition/Competition.h"
#include "program/foundation/windows/DialogParts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

frmCompName::frmCompName(cCompetition& competition, QWidget* parent) : QDialog(parent), competition_(competition)
{
    setObjectName(QStringLiteral("frmCompName"));
    setWindowTitle(QStringLiteral("Competition Name"));
    CompName = new QLineEdit(this);
    SetFigureKind(*CompName, figurekind::kText);
    CompName->setObjectName(QStringLiteral("CompName"));
    CompName->setMinimumWidth(320);
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Competition name:"), CompName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(NamedLabel(this, QStringLiteral("lDate"),
                                 QStringLiteral("You do not need to include a date in the competition name as this "
                                                "will be appended automatically."),
                                 true));
    layout->addWidget(NamedLabel(this, QStringLiteral("lHelp"),
                                 QStringLiteral("Until the results have been saved, the competition name also names "
                                                "the file they are offered to be saved as."),
                                 true));
    layout->addLayout(buttons);
    connect(OK, &QPushButton::clicked, this, [this] {
        // The text goes over as typed: the trimming in the check below works on a copy.
        competition_.SetName(CompName->text());
        accept();
    });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A name of stray signs alone ("=" from a result typed on) is no name: OK, and so
    // Enter, waits for a letter or digit. An empty name may still be stored.
    connect(CompName, &QLineEdit::textChanged, this, [this](const QString& text) {
        // "=" has no letter or digit and greys OK, "Pairs 2" passes at its "P", and blanks alone
        // trim to empty and pass as an empty name.
        const QString name = text.trimmed();
        const bool named =
            name.isEmpty() || std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetterOrNumber(); });
        EnableOrSayWhy(*OK, named ? QString() : QStringLiteral("A name needs at least one letter or digit."));
    });
}

void frmCompName::Initialise()
{
    // A stored name that differs from the box's text fires textChanged, so one made of signs alone
    // greys OK before the user types.
    CompName->setText(competition_.Name());
}

}  // namespace qm
