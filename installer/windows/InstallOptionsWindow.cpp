/*
 * Builds the options dialog and translates between its radio buttons and an InstallOptions value.
 * Each button's id in its group is its position in the list of texts, and that number is cast to
 * and from LinkChoice. The caller fills the controls with Initialise, runs the dialog and reads
 * options() if it was accepted; the dialog itself stores nothing but its controls.
 */
#include "installer/windows/InstallOptionsWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qm {

namespace {

QButtonGroup* InstallOptionsGroup(QDialog* dialog, QVBoxLayout* layout, const QString& title, const char* name,
                                  const QStringList& texts)
{
    auto* box = new QGroupBox(title, dialog);
    auto* boxLayout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(dialog);
    // The index serves as both the button's id and the end of its object name, such as
    // "startMenu0". Reordering the texts therefore changes which LinkChoice a button stands for.
    for (int i = 0; i < texts.size(); ++i) {
        auto* radio = new QRadioButton(texts[i], box);
        radio->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i));
        group->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    layout->addWidget(box);
    return group;
}

}  // namespace

InstallOptionsWindow::InstallOptionsWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InstallOptionsWindow"));
    setWindowTitle(QStringLiteral("Install Options"));
    auto* layout = new QVBoxLayout(this);
    startMenu_ = InstallOptionsGroup(
        this, layout, QStringLiteral("Start Menu Link"), "startMenu",
        {QStringLiteral("For all users, if possible, otherwise for current user only"), QStringLiteral("For all users"),
         QStringLiteral("Current user only"), QStringLiteral("Do not create a start menu link")});
    desktop_ = InstallOptionsGroup(
        this, layout, QStringLiteral("Desk Top Shortcut"), "desktop",
        {QStringLiteral("For all users, if possible, otherwise for current user only"), QStringLiteral("For all users"),
         QStringLiteral("Current user only"), QStringLiteral("Do not create a desktop shortcut")});
    verbose_ = new QCheckBox(QStringLiteral("Verbose"), this);
    verbose_->setObjectName(QStringLiteral("verbose"));
    layout->addWidget(verbose_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void InstallOptionsWindow::Initialise(const InstallOptions& options)
{
    // The choice must be one of the ids 0 to 3, because button() returns null for an id the group
    // does not hold.
    startMenu_->button(static_cast<int>(options.startMenu))->setChecked(true);
    desktop_->button(static_cast<int>(options.desktop))->setChecked(true);
    verbose_->setChecked(options.verbose);
}

InstallOptions InstallOptionsWindow::options() const
{
    InstallOptions options;
    // checkedId() is -1 while no button is checked. The start menu then falls back to 0, for all
    // users if possible, and the desktop to 3, no shortcut.
    options.startMenu = static_cast<LinkChoice>(startMenu_->checkedId() < 0 ? 0 : startMenu_->checkedId());
    options.desktop = static_cast<LinkChoice>(desktop_->checkedId() < 0 ? 3 : desktop_->checkedId());
    options.verbose = verbose_->isChecked();
    return options;
}

}  // namespace qm
