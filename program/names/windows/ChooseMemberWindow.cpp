#include "program/names/windows/ChooseMemberWindow.h"

#include "components/namepicker/NamePicker.h"
#include "platform/Error.h"
#include "platform/Guard.h"
#include "program/foundation/windows/DialogParts.h"
#include "program/names/Membership.h"
#include "program/names/windows/LetteredPicker.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace qm {

frmChooseMember::frmChooseMember(Membership& membership, QWidget* parent) : QDialog(parent), membership_(membership)
{
    setObjectName(QStringLiteral("frmChooseMember"));
    setWindowTitle(QStringLiteral("Select existing club member"));
    Prompt = NamedLabel(this, QStringLiteral("Prompt"), QString(), true);
    const LetteredPicker picker = MakeLetteredPicker(this, QStringLiteral("Matches"), QSize(360, 200));
    Letter = picker.letters;
    Matches = picker.picker;
    SortByFirstname = new QCheckBox(QStringLiteral("Sort by first name"), this);
    SortByFirstname->setObjectName(QStringLiteral("SortByFirstname"));
    OK = NamedButton(this, QStringLiteral("OK"), QStringLiteral("OK"));
    OK->setDefault(true);  // Enter takes the dialog's work, whichever button was made first
    Cancel = NamedButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SortByFirstname);
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Prompt);
    layout->addWidget(Letter);
    layout->addWidget(Matches, 1);
    layout->addLayout(buttons);

    // OK follows the picker's selection: a clicked member can be confirmed.
    const auto follow = [this] { ShowOk(); };
    connect(Matches, &NamePicker::PlayerClicked, this, follow);
    connect(Matches, &NamePicker::PlayerChosen, this, [this](const QString&, int id, double) { Choose(id); });
    connect(Letter, &QTabBar::tabBarClicked, this, follow);
    Matches->installEventFilter(this);
    connect(SortByFirstname, &QCheckBox::clicked, this, &frmChooseMember::SortOrderClicked);
    connect(OK, &QPushButton::clicked, this, [this] {
        const int index = Matches->SelectedItem();
        if (index >= 0)
            Choose(Matches->MemberID(index));
    });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmChooseMember::eventFilter(QObject* watched, QEvent* event)
{
    // The arrow keys move the picker's selection without a signal: OK follows after.
    if (watched == Matches && event->type() == QEvent::KeyPress)
        QMetaObject::invokeMethod(
            this, [this] { ShowOk(); }, Qt::QueuedConnection);
    return QDialog::eventFilter(watched, event);
}

void frmChooseMember::ShowOk()
{
    EnableOrSayWhy(*OK,
                   Matches->SelectedItem() >= 0 ? QString() : QStringLiteral("Choose a member in the list first."));
}

void frmChooseMember::Initialise(const QString& enteredName, const std::vector<qint32>& candidates, bool allMembers)
{
    Cancelled = true;
    candidates_ = candidates;
    allMembers_ = allMembers;
    Prompt->setText(QStringLiteral("Please select correct match for \"") + enteredName
                    + QStringLiteral("\" from this list:"));
    SortByFirstname->setChecked(true);
    FillList();
}

void frmChooseMember::FillList()
{
    // The names are read whole before the list changes, so a store that fails half way
    // leaves the list as it was.
    const qint32 format = SortByFirstname->isChecked() ? 7 : 10;
    std::vector<MemberListing> listed;
    if (allMembers_) {
        listed = membership_.AllMembers(format);
    } else {
        for (qint32 id : candidates_)
            listed.push_back({id, membership_.GetMemberName(id, format, QString()), 50.0});
    }
    Matches->Clear();
    for (const MemberListing& m : listed)
        Matches->AddPlayer(m.name, m.id, m.parScore);
    ShowOk();
}

void frmChooseMember::SortOrderClicked()
{
    // The names are read again in the other order: a store that cannot be read says so
    // in the prompt, and nothing leaves the check box's slot.
    try {
        FillList();
    } catch (const Error& e) {
        Prompt->setText(GuardedFailureText(e));
    }
}

void frmChooseMember::Choose(qint32 id)
{
    ChosenMember = id;
    Cancelled = false;
    accept();
}

}  // namespace qm
