/*
 * Asks whether the database's membership number should replace the one in the file and leaves the
 * reply in Answer, where the caller reads it after the dialog closes. Initialise only changes the
 * texts, so one window can serve many players while Answer and the repeat box carry over. Yes
 * accepts the dialog, and the other ways out go through the reject override.
 */
#include "program/names/windows/MembershipNumberMismatchWindow.h"

#include "program/foundation/windows/DialogParts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

frmMembershipNumberMismatch::frmMembershipNumberMismatch(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMembershipNumberMismatch"));
    setWindowTitle(QStringLiteral("Membership Number Mismatch"));
    lPlayer = NamedLabel(this, QStringLiteral("lPlayer"), QString(), true);
    lInFile = NamedLabel(this, QStringLiteral("lInFile"), QString());
    lInDatabase = NamedLabel(this, QStringLiteral("lInDatabase"), QString());
    QLabel* question = NamedLabel(this, QStringLiteral("lQuestion"),
                                  QStringLiteral("Do you wish to use the membership number in the database? Note: If "
                                                 "you choose No, this player will be marked as a guest."),
                                  true);
    cbRepeat = new QCheckBox(
        QStringLiteral("If there are more such discrepancies, repeat the same action without asking again."), this);
    cbRepeat->setObjectName(QStringLiteral("cbRepeat"));
    Yes = NamedButton(this, QStringLiteral("Yes"), QStringLiteral("&Yes"));
    No = NamedButton(this, QStringLiteral("No"), QStringLiteral("&No"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Yes);
    buttons->addWidget(No);
    auto* layout = new QVBoxLayout(this);
    // The list's type is spelled out because labels and a check box have different pointer types,
    // from which a plain braced list could not be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{lPlayer, lInFile, lInDatabase, question, cbRepeat})
        layout->addWidget(w);
    layout->addLayout(buttons);
    // Answer is set before accept closes the dialog, so it is ready as soon as the modal run
    // returns.
    connect(Yes, &QPushButton::clicked, this, [this] {
        Answer = 6;
        accept();
    });
    // reject is virtual, so this connection reaches the override below, as do the Escape key and
    // the title bar's close button.
    connect(No, &QPushButton::clicked, this, &QDialog::reject);
}

void frmMembershipNumberMismatch::reject()
{
    // Closed any way but Yes: the player becomes a guest.
    Answer = 7;
    QDialog::reject();
}

// Both numbers have the same type, so swapping them would compile and mislabel them: the file's
// number comes first. Answer and cbRepeat are deliberately left alone, since the caller relies on
// them between questions.
void frmMembershipNumberMismatch::Initialise(const QString& name, qint32 inFile, qint32 inDatabase)
{
    lPlayer->setText(QStringLiteral("Player ") + name
                     + QStringLiteral(" exists in the membership database but the membership number does not match "
                                      "that in the file being read."));
    lInFile->setText(QStringLiteral("Membership number in file: ") + QString::number(inFile));
    lInDatabase->setText(QStringLiteral("Membership number in database: ") + QString::number(inDatabase));
}

}  // namespace qm
