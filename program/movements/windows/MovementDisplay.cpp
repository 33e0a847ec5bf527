/*
 * Shows a movement's own text listing in a read-only box, with two tick boxes that change its
 * form. Initialise looks the movement up, sets the tick boxes to what it supports and calls
 * Refresh; later ticks call Refresh again on the same movement. The loading_ flag separates ticks
 * made by Initialise from those made by the user.
 */
#include "program/movements/windows/MovementDisplay.h"

#include "program/competition/Competition.h"
#include "program/foundation/Keys.h"
#include "program/foundation/GreyedReasons.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/movements/Movement.h"
#include "platform/Guard.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

frmMovementDisplay::frmMovementDisplay(cCompetition& competition, Prompter& prompter, QWidget* parent)
    : QDialog(parent), competition_(competition), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmMovementDisplay"));
    Description = new QPlainTextEdit(this);
    Description->setObjectName(QStringLiteral("Description"));
    Description->setReadOnly(true);
    // Without wrapping, each row of the listing stays on one line, so its columns line up in the
    // fixed-width font.
    Description->setLineWrapMode(QPlainTextEdit::NoWrap);
    Description->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    Buttons = new QFrame(this);
    Buttons->setObjectName(QStringLiteral("Buttons"));
    cbEBU = new QCheckBox(QStringLiteral("EBU format"), Buttons);
    cbEBU->setObjectName(QStringLiteral("cbEBU"));
    cbShowTeamNos = new QCheckBox(QStringLiteral("Show team nos."), Buttons);
    cbShowTeamNos->setObjectName(QStringLiteral("cbShowTeamNos"));
    auto* ok = NamedButton(Buttons, QStringLiteral("OK"), QStringLiteral("OK"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout(Buttons);
    buttons->addWidget(cbEBU);
    buttons->addWidget(cbShowTeamNos);
    buttons->addStretch(1);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Description, 1);
    layout->addWidget(Buttons);
    resize(640, 480);

    // OK merely hides the window, which keeps its contents and its hold on the movement.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
    for (QCheckBox* box : {cbEBU, cbShowTeamNos})
        connect(box, &QCheckBox::toggled, this, [this] {
            // Without a movement Refresh would dereference null; during loading the two boxes may
            // not yet match the movement.
            if (!movement_ || loading_)
                return;
            RunGuarded(prompter_, windowTitle(), [this] { Refresh(); });
        });
}

void frmMovementDisplay::Initialise(int section)
{
    section_ = section;
    // The shared pointer keeps this movement alive for later ticks, even if the competition lets
    // go of it meanwhile. No movement, or one of another type, gives null.
    movement_ = std::dynamic_pointer_cast<cMovement>(competition_.GetMovement(section, competition_.CurrentSession()));
    if (!movement_) {
        setWindowTitle(QStringLiteral("No movement selected"));
        Description->clear();
        EnableOrSayWhy(*cbEBU, QString::fromLatin1(greyed::kNeedsMovement));
        EnableOrSayWhy(*cbShowTeamNos, QString::fromLatin1(greyed::kNeedsMovement));
        return;
    }
    const QString name = movement_->MovementName();
    setWindowTitle(competition_.NumberOfSections(competition_.CurrentSession()) <= 1
                       ? name
                       : QStringLiteral("Section ") + SectionLetter(section) + QStringLiteral(": ") + name);
    // setChecked emits toggled when the state changes, which would draw the text with one box
    // still set for the previous movement. With the flag up, the text is drawn once, by the
    // Refresh at the end.
    loading_ = true;
    const bool teams = movement_->PairsPerTeam() >= 1;
    EnableOrSayWhy(*cbShowTeamNos, teams ? QString() : QStringLiteral("Only for a teams movement."));
    // Set afresh at each use: ticked for a teams movement, cleared for any other.
    cbShowTeamNos->setChecked(teams);
    const bool full = movement_->IsFullMovement();
    EnableOrSayWhy(*cbEBU, full ? QString() : QString::fromLatin1(greyed::kNeedsFullCard));
    // Disabling the box does not untick it, and Refresh reads the tick alone, so one left from an
    // earlier movement has to be cleared. For a full movement the user's last choice stands.
    if (!full)
        cbEBU->setChecked(false);
    loading_ = false;
    Refresh();
}

// Needs a movement; both callers check for one first. A tick runs it under RunGuarded, whereas
// from Initialise an exception passes to whoever called that.
void frmMovementDisplay::Refresh()
{
    // The listing's lines end in CR LF; the text box breaks lines at LF alone.
    QString text = movement_->Details(cbEBU->isChecked(), cbShowTeamNos->isChecked());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Description->setPlainText(text);
}

}  // namespace qm
