/*
 * Collects a folder for the communications files and the paths of two server programs, and keeps
 * them through config_. The constructor fills the boxes from config_; from then on a change to a
 * box, typed or chosen with a Browse button, runs Validate, which copies the three texts back into
 * config_ and lets it decide whether OK is enabled. OKClicked then has config_ accept the values,
 * and the dialog closes as accepted when that raises no Error.
 */
#include "program/wireless/windows/ConfigureDBWindow.h"

#include "program/foundation/FigureReaders.h"
#include "program/foundation/windows/FigureBox.h"
#include "platform/Error.h"
#include "platform/ui/UiContext.h"
#include "program/foundation/Paths.h"
#include "program/foundation/windows/DialogParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

namespace {

QLabel* ConfigureDBWrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

// The window is ready to run once constructed, with no separate filling step. ui is held by
// reference and has to outlive it.
frmConfigureDB::frmConfigureDB(const UiContext& ui, WirelessConfigurationStore& store, const QString& defaultFolder,
                               const QString& defaultProPath, const QString& defaultPadPath, const QString& reason,
                               QWidget* parent)
    : QDialog(parent), ui_(ui), config_(store, defaultFolder), defaultProPath_(defaultProPath),
      defaultPadPath_(defaultPadPath)
{
    setObjectName(QStringLiteral("frmConfigureDB"));
    setWindowTitle(QStringLiteral("Configure Wireless Scoring"));

    Reason = ConfigureDBWrappedLabel(reason, this);
    Reason->setStyleSheet(QStringLiteral("color: red"));
    Reason->setVisible(!reason.isEmpty());
    dbFolder = new QLineEdit(this);
    SetFigureKind(*dbFolder, figurekind::kText);
    BrowseFolder = new QPushButton(QStringLiteral("Browse..."), this);
    ServerApp = new QLineEdit(this);
    SetFigureKind(*ServerApp, figurekind::kText);
    BrowseApp = new QPushButton(QStringLiteral("Browse..."), this);
    PadServerApp = new QLineEdit(this);
    SetFigureKind(*PadServerApp, figurekind::kText);
    BrowsePadApp = new QPushButton(QStringLiteral("Browse..."), this);
    NotFoundError = new QLabel(this);
    NotFoundError->setStyleSheet(QStringLiteral("color: red"));
    for (QLineEdit* box : {dbFolder, ServerApp, PadServerApp})
        box->setMinimumWidth(360);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Reason);
    layout->addWidget(ConfigureDBWrappedLabel(
        QStringLiteral("Quillmark uses a communications file to exchange information with the wireless system.  A new "
                       "file is created automatically every time you start a new wireless session.  All you need to "
                       "do is provide the name of a folder (directory) in which these files can be created."),
        this));
    auto* grid = new QGridLayout;
    // Entry r takes two grid rows: the caption on row 2r across both columns, the box and its
    // button on row 2r + 1. The Bridgepad entry, r = 2, therefore sits on rows 4 and 5.
    const auto row = [&](int r, const QString& caption, QLineEdit* box, QPushButton* browse) {
        grid->addWidget(new QLabel(caption, this), 2 * r, 0, 1, 2);
        grid->addWidget(box, 2 * r + 1, 0);
        grid->addWidget(browse, 2 * r + 1, 1);
    };
    row(0, QStringLiteral("Folder for communications files (this will be created if it does not already exist):"),
        dbFolder, BrowseFolder);
    row(1, QStringLiteral("Path to Bridgemate Pro server application:"), ServerApp, BrowseApp);
    row(2, QStringLiteral("Path to Bridgepad server application:"), PadServerApp, BrowsePadApp);
    layout->addLayout(grid);
    layout->addWidget(NotFoundError);
    layout->addWidget(ConfigureDBWrappedLabel(
        QStringLiteral("It is a good idea to delete old communications files occasionally, to release disk space.  "
                       "The communications files have a file type of .bws"),
        this));
    AddWirelessDialogButtons(*this, *layout, OK, Cancel, Cancelled);

    // The boxes are filled before their textChanged is connected. Otherwise the first setText
    // would call Validate, and without the loading_ guard that would overwrite the paths in
    // config_ with the text of boxes still empty.
    dbFolder->setText(config_.dbFolder);
    ServerApp->setText(config_.ServerApp);
    PadServerApp->setText(config_.PadServerApp);
    for (QLineEdit* box : {dbFolder, ServerApp, PadServerApp})
        connect(box, &QLineEdit::textChanged, this, [this] { Validate(); });
    connect(BrowseFolder, &QPushButton::clicked, this, [this] {
        const QString chosen = ui_.services().folderChooser->chooseFolder(
            QStringLiteral("Folder for communications files"), dbFolder->text());
        // An empty answer leaves the folder in the box alone; a new one runs Validate through
        // textChanged.
        if (!chosen.isEmpty())
            dbFolder->setText(chosen);
    });
    // The click comes after the constructor has returned, so the lambda uses the member copies of
    // the default paths, not the parameters.
    connect(BrowseApp, &QPushButton::clicked, this,
            [this] { ChooseProgram(QStringLiteral("Bridgemate Pro"), ServerApp, defaultProPath_); });
    connect(BrowsePadApp, &QPushButton::clicked, this,
            [this] { ChooseProgram(QStringLiteral("Bridgepad"), PadServerApp, defaultPadPath_); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClicked(); });
    // Validate does nothing while this is true, so the call that sets the first state of OK has to
    // come after.
    loading_ = false;
    Validate();
}

void frmConfigureDB::Validate()
{
    if (loading_)
        return;
    config_.dbFolder = dbFolder->text();
    config_.ServerApp = ServerApp->text();
    config_.PadServerApp = PadServerApp->text();
    const QString error = config_.NotFoundError();
    NotFoundError->setText(error);
    NotFoundError->setVisible(!error.isEmpty());
    // The error from config_ comes first, then the missing folder. This text reaches the button
    // only when OKEnabled() says no, while the red label shows the error either way.
    const QString whyNot = !error.isEmpty()             ? error
                           : config_.dbFolder.isEmpty() ? QStringLiteral("Choose the database folder first.")
                                                        : QString();
    EnableOrSayWhy(*OK, config_.OKEnabled() ? QString() : whyNot);
}

void frmConfigureDB::ChooseProgram(const QString& name, QLineEdit* box, const QString& defaultPath)
{
    FileRequest request;
    request.title = QStringLiteral("Locate ") + name + QStringLiteral(" Application");
    // Linux programs carry no extension: every file is offered first.
    request.filter = QStringLiteral("All Files (*.*)|*.*|Applications (*.exe)|*.exe");
    request.folder = FolderOf(box->text());
    // The chooser starts from the program already entered; an empty box, or a path that yields no
    // folder, falls back to the default program's folder.
    if (box->text().isEmpty() || request.folder.isEmpty())
        request.folder = FolderOf(defaultPath);
    request.fileName = FileNameOf(defaultPath);
    request.mustExist = true;
    const QString chosen = ui_.services().fileChooser->choose(request);
    if (!chosen.isEmpty())
        box->setText(chosen);
}

void frmConfigureDB::OKClicked()
{
    try {
        config_.Accept();
    } catch (const Error& e) {
        // Cancelled is still true here and the dialog stays open, so the director can choose
        // another folder or cancel.
        ui_.prompter().ask(QStringLiteral("Failed to create database folder"), e.description(), MsgIcon::Exclamation);
        return;
    }
    Cancelled = false;
    accept();
}

}  // namespace qm
