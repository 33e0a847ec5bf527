/*
 * Asks for a team size and a number of teams, leaving the answer in PairsPerTeam, nTeams and
 * Cancelled. Initialise sets the starting state before the dialog is shown. Each edit of the
 * number then passes through TeamsChanged, which keeps nTeams and the OK button in step with the
 * text. OKClicked reads both controls again, raises a number below two, and only then clears
 * Cancelled and accepts.
 */
#include "program/wizards/windows/PlayersPerTeamWindow.h"

#include "platform/StoredValues.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "program/competition/EventLimits.h"
#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/foundation/windows/FigureBox.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace qm {

frmPlayersPerTeam::frmPlayersPerTeam(Prompter& prompter, QWidget* parent) : QDialog(parent), prompter_(prompter)
{
    setObjectName(QStringLiteral("frmPlayersPerTeam"));
    setWindowTitle(QStringLiteral("Choose teams competition format"));
    TeamOptions = new QListWidget(this);
    TeamOptions->setObjectName(QStringLiteral("TeamOptions"));
    // Two pairs a team and up by two: no teams of six players.
    for (int pairs = 2; pairs <= 20; pairs += 2) {
        // The label counts players while the item's data holds pairs: with pairs at 4 the row
        // reads "Teams of 8" and stores 4.
        auto* item = new QListWidgetItem(QStringLiteral("Teams of ") + QString::number(2 * pairs), TeamOptions);
        item->setData(Qt::UserRole, pairs);
    }
    // Row 0 starts out chosen, so OK works without a click in the list and gives two pairs a team.
    TeamOptions->setCurrentRow(0);
    Label5 = NamedLabel(this, QStringLiteral("Label5"), QStringLiteral("Total number of teams:"));
    tbnTeams = new QLineEdit(this);
    tbnTeams->setObjectName(QStringLiteral("tbnTeams"));
    Label1 = NamedLabel(this, QStringLiteral("Label1"), QStringLiteral("You can add or remove teams later."));
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));

    auto* teams = new QHBoxLayout;
    teams->addWidget(Label5);
    teams->addWidget(tbnTeams);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TeamOptions, 1);
    layout->addLayout(teams);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    // Wide enough for the whole title in the title bar's bold face beside the bar's
    // icon and buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int bar = std::max(style()->pixelMetric(QStyle::PM_TitleBarHeight), fontMetrics().height() * 2);
    // With a title 200 pixels wide and a bar of 30, the width is at least 200 + 5 * 30 = 350.
    setMinimumWidth(
        std::max(minimumSizeHint().width(), QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 5 * bar));

    connect(TeamOptions, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item)
            PairsPerTeam = StoredInt(item->data(Qt::UserRole));
    });
    // Connected before Initialise fills the box, so that its "2" also reaches nTeams through
    // TeamsChanged.
    connect(tbnTeams, &QLineEdit::textChanged, this,
            [this] { RunGuarded(prompter_, windowTitle(), [&] { TeamsChanged(); }); });
    SetFigureKind(*tbnTeams, figurekind::kCount);
    // A fault in the text is shown at the box on commit, not at each keystroke.
    OnFigureCommit(*tbnTeams, *this, [this] { ShowFigureReading(*tbnTeams, ReadTeams().reason); });
    connect(OK, &QPushButton::clicked, this, [this] { RunGuarded(prompter_, windowTitle(), [&] { OKClicked(); }); });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmPlayersPerTeam::~frmPlayersPerTeam() = default;

void frmPlayersPerTeam::Initialise()
{
    // Closing by any way other than a completed OK leaves this true.
    Cancelled = true;
    tbnTeams->setText(QStringLiteral("2"));
}

// The number of teams typed; an empty box is none, raised to the minimum by OK.
Figure<int> frmPlayersPerTeam::ReadTeams() const
{
    const QString text = tbnTeams->text();
    // Blank text reads as 0 without a fault, so it does not block OK; 0 and 1 are also accepted
    // here and raised later.
    return text.trimmed().isEmpty() ? Figure<int>::Read(0) : ReadCount(text, 0, kMaxTeamsPerSection);
}

void frmPlayersPerTeam::TeamsChanged()
{
    // The number of teams is read whole; OK is greyed while it does not read.
    const Figure<int> teams = ReadTeams();
    nTeams = teams.value.value_or(0);
    EnableOrSayWhy(*OK, teams.reason);
    // Only clears an earlier fault; a new one waits for the commit or OK.
    if (teams)
        ShowFigureReading(*tbnTeams, QString());
}

void frmPlayersPerTeam::OKClicked()
{
    const Figure<int> teams = ReadTeams();
    ShowFigureReading(*tbnTeams, teams.reason);
    if (!teams)
        return;
    const QListWidgetItem* chosen = TeamOptions->currentItem();
    // The current row can be unselected, for instance after a Ctrl+click, and then the dialog
    // stays open.
    if (!chosen || !chosen->isSelected())
        return;
    // Taken from the list again because itemClicked does not report the initial row or a move by
    // keyboard.
    PairsPerTeam = StoredInt(chosen->data(Qt::UserRole));
    // A typed 1 or an empty box (0) brings the message and becomes 2; the text in the box is left
    // as it was.
    if (nTeams < 2) {
        prompter_.ask(QStringLiteral("Number of teams set to 2"),
                      QStringLiteral("The number of teams has been decreased below two, which is the ")
                          + QStringLiteral("minimum."),
                      MsgIcon::Information, MsgButtons::OK);
        nTeams = 2;
    }
    Cancelled = false;
    accept();
}

}  // namespace qm
