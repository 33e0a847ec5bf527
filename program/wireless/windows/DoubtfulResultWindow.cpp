/*
 * Explains a damaged result record and takes a Yes or No on whether to repair it. Initialise puts
 * the record's text in the window before it is shown; Answer records the reply and closes it,
 * leaving YesResponse, ClosedTidily and the tick in cbRepeat for the caller to read.
 */
#include "program/wireless/windows/DoubtfulResultWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

frmSuspectResult::frmSuspectResult(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Suspicious Result Read"));
    auto* layout = new QVBoxLayout(this);
    for (const QString& text :
         {QStringLiteral("There is a problem with some table units when results are read directly from the table unit "
                         "using the \"Read Locally\" feature."),
          QStringLiteral("The effect is that the round number setting is lost and the NS/EW pair numbers are always "
                         "reported as 1 and 2 respectively."),
          QStringLiteral("Quillmark is able to repair the incorrect data by referencing the movement information and "
                         "deducing the correct round, NS and EW values."),
          QStringLiteral("The following result record appears to be suffering from the problem.  Would you like "
                         "Quillmark to fix it?")}) {
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    WhichOne = new QLabel(this);
    WhichOne->setObjectName(QStringLiteral("WhichOne"));
    layout->addWidget(WhichOne);
    cbRepeat = new QCheckBox(QStringLiteral("Repeat this answer for any further suspicious results"), this);
    cbRepeat->setObjectName(QStringLiteral("cbRepeat"));
    layout->addWidget(cbRepeat);
    auto* buttons = new QHBoxLayout;
    YesButton = new QPushButton(QStringLiteral("Yes"), this);
    YesButton->setObjectName(QStringLiteral("YesButton"));
    NoButton = new QPushButton(QStringLiteral("No"), this);
    NoButton->setObjectName(QStringLiteral("NoButton"));
    buttons->addStretch();
    buttons->addWidget(YesButton);
    buttons->addWidget(NoButton);
    layout->addLayout(buttons);
    connect(YesButton, &QPushButton::clicked, this, [this] { Answer(true); });
    connect(NoButton, &QPushButton::clicked, this, [this] { Answer(false); });
}

// Resets ClosedTidily but neither YesResponse nor cbRepeat: on a window used again these keep
// their last state, so YesResponse counts only once ClosedTidily is true.
void frmSuspectResult::Initialise(const QString& text)
{
    ClosedTidily = false;
    WhichOne->setText(text);
}

// Both answers end in accept(), so the dialog's result code does not tell Yes from No; YesResponse
// does. Closing the window by its frame skips this method and leaves ClosedTidily false.
void frmSuspectResult::Answer(bool yes)
{
    YesResponse = yes;
    ClosedTidily = true;
    accept();
}

}  // namespace qm
