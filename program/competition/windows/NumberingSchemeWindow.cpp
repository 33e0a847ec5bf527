/*
 * Offers two radio buttons for how competitors are numbered across sections and stores the choice
 * in the user's settings. The constructor builds the controls with their fixed texts; Initialise
 * supplies the wording that depends on the competition and selects the stored choice, so it must
 * run before the window is shown. OK copies the selection into the public fields before closing,
 * and Cancel leaves those fields alone.
 */
#include "program/competition/windows/NumberingSchemeWindow.h"

#include "program/foundation/CompetitionView.h"
#include "program/foundation/Registry.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {
const QString kUniqueNumbering = QStringLiteral("Unique Numbering");

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}
}  // namespace

frmNumberingScheme::frmNumberingScheme(const CompetitionView& competition, const Registry& registry, QWidget* parent)
    : QDialog(parent), competition_(competition), registry_(registry)
{
    setObjectName(QStringLiteral("frmNumberingScheme"));
    setWindowTitle(QStringLiteral("Select Competitor Numbering Scheme"));
    oUnique = new QRadioButton(this);
    UniqueEx = new QLabel(this);
    oNonUnique = new QRadioButton(this);
    NonUniqueEx = new QLabel(this);
    NUfurther = WrappedLabel(QString(), this);
    OK = new QPushButton(QStringLiteral("OK"), this);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    OK->setDefault(true);
    // The group lets only one of the two buttons be checked, so OKClicked needs to read just
    // oUnique.
    auto* group = new QButtonGroup(this);
    group->addButton(oUnique);
    group->addButton(oNonUnique);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WrappedLabel(
        QStringLiteral("Please choose your preferred method for numbering competitors across sections:"), this));
    layout->addWidget(oUnique);
    layout->addWidget(UniqueEx);
    layout->addWidget(WrappedLabel(
        QStringLiteral("In section A, numbers will start at 1.  Subsequent sections use higher competitor numbers."),
        this));
    layout->addWidget(WrappedLabel(QStringLiteral("Note that if you wish to run more than one session then you MUST "
                                                  "choose the first option to ensure competitor numbers are "
                                                  "unambiguous across all sections."),
                                   this));
    layout->addWidget(oNonUnique);
    layout->addWidget(NonUniqueEx);
    layout->addWidget(NUfurther);
    layout->addWidget(
        WrappedLabel(QStringLiteral("This option is not suitable for events run over more than one session."), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons);

    connect(OK, &QPushButton::clicked, this, [this] { OKClicked(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void frmNumberingScheme::Initialise()
{
    // When the two directions are numbered separately, 12NS and 12EW are different competitors, so
    // the texts and examples carry the direction. Each text is set in both cases, so the window
    // can be initialised again for another competition.
    const bool twoWinner = competition_.ForcedMitchell();
    oUnique->setText(twoWinner ? QStringLiteral("Player numbers will be up to 4 digits followed by NS or EW.")
                               : QStringLiteral("Player numbers will be up to 4 digits."));
    UniqueEx->setText(twoWinner ? QStringLiteral("For example: 12NS") : QStringLiteral("For example: 12"));
    oNonUnique->setText(twoWinner ? QStringLiteral(
                            "Competitor numbers comprise section letter and up to 3 digits, followed by NS or EW.")
                                  : QStringLiteral("Competitor numbers comprise section letter and up to 3 digits."));
    NonUniqueEx->setText(twoWinner ? QStringLiteral("For example: B1NS") : QStringLiteral("For example: B1"));
    NUfurther->setText(twoWinner ? QStringLiteral("In each section, numbers start at 1.  For example A1NS and B1NS are "
                                                  "different competitors")
                                 : QStringLiteral("In each section, numbers start at 1.  For example A1 and B1 are "
                                                  "different competitors"));
    // The last argument makes unique numbering the choice when nothing is stored. A stored value
    // other than 0 also selects it.
    const bool unique = registry_.GetRegLong(Hive::CurrentUser, kProgramKey, kUniqueNumbering, 1) != 0;
    (unique ? oUnique : oNonUnique)->setChecked(true);
    // Set on each call, so that a window used again does not carry false over from an earlier OK.
    Cancelled = true;
}

void frmNumberingScheme::OKClicked()
{
    // This is the one place the choice is copied out. After Cancel, ChoseUnique still holds its
    // earlier value and says nothing about the buttons.
    ChoseUnique = oUnique->isChecked();
    registry_.SetRegLong(Hive::CurrentUser, kProgramKey, kUniqueNumbering, ChoseUnique ? 1 : 0);
    // The fields are set before accept, because the caller reads them once the modal window ends.
    Cancelled = false;
    accept();
}

}  // namespace qm
