// The club database manager's import window.
#include "program/names/windows/ImportMembersWindow.h"

#include "program/names/MemberListImport.h"
#include "program/names/Membership.h"

#include "platform/Error.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

// The four references are kept, not copied, so the members, store, file chooser and prompter must
// outlive the window. The widgets are children of the dialog, which deletes them.
ImportMembersWindow::ImportMembersWindow(Membership& members, MembershipStore& store, FileChooser& files,
                                         Prompter& prompter, QWidget* parent)
    : QDialog(parent), members_(members), store_(store), files_(files), prompter_(prompter),
      database_(new QLabel(this)), import_(new QPushButton(QStringLiteral("&Import Member List..."), this)),
      report_(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Ledgerhall"));
    database_->setText(QStringLiteral("Club database: ") + members_.DatabaseFileName());
    database_->setWordWrap(true);
    report_->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(database_);
    layout->addWidget(import_);
    layout->addWidget(report_);
    layout->addWidget(buttons);
    // ImportList has no error handling of its own, and an exception must not escape a slot into
    // Qt's event loop, so the click runs it inside RunGuarded. Code calling ImportList directly
    // has to handle errors itself.
    connect(import_, &QPushButton::clicked, this,
            [this] { RunGuarded(prompter_, QStringLiteral("Import Member List"), [this] { ImportList(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void ImportMembersWindow::ImportList()
{
    FileRequest request;
    request.title = QStringLiteral("Import member list");
    request.filter = QStringLiteral("Member lists (*.csv)|All Files (*)");
    request.mustExist = true;
    const QString fileName = files_.choose(request);
    // An empty name means no file was chosen: nothing is imported or saved, and the report of the
    // previous import stays on show.
    if (fileName.isEmpty())
        return;
    // The order matters: if the import throws, both the save and the new report are skipped.
    const MemberImportReport result = ImportMemberListFile(store_, fileName);
    members_.Save();
    report_->setPlainText(ImportReportText(result));
}

}  // namespace qm
