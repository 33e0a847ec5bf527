/*
 * Lets the user fill in what a BridgeWebs post needs and then runs it, the boxes being a view of
 * the BridgewebsUpload they edit. Initialise copies the upload into the boxes; from then on a
 * change of text goes through Edited into the upload, and UpdateOK enables OK or gives the first
 * reason against it. Two flags steer the handlers: filling_ silences them while the boxes are
 * loaded, and posting_ turns Cancel from closing the window into stopping the post. The upload,
 * the UI context and the hands chooser are held by reference and must outlive the dialog.
 */
#include "program/exports/windows/BridgewebsWindow.h"

#include "program/foundation/GreyedReasons.h"
#include "program/foundation/windows/DialogParts.h"
#include "platform/Guard.h"
#include "platform/Interaction.h"
#include "platform/ui/UiContext.h"
#include "program/exports/BridgewebsPost.h"
#include "program/exports/BridgewebsUpload.h"
#include "program/exports/windows/OkCancelButtons.h"
#include "program/foundation/Paths.h"
#include "program/foundation/windows/FigureBox.h"
#include "program/foundation/FigureReaders.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace qm {

QLineEdit* frmBridgewebs::Box(const char* name)
{
    // Made without a parent: the dialog takes the box over once its row is in the form.
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    SetFigureKind(*box, figurekind::kText);
    return box;
}

frmBridgewebs::frmBridgewebs(BridgewebsUpload& upload, const UiContext& ui, BridgewebsHandsChooser& hands,
                             QWidget* parent)
    : QDialog(parent), upload_(upload), ui_(ui), hands_(hands)
{
    setObjectName(QStringLiteral("frmBridgewebs"));
    setWindowTitle(QStringLiteral("Post to BridgeWebs"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    service_ = Box("ServiceAddress");
    service_->setPlaceholderText(
        QStringLiteral("e.g. results.example.org  (%1 is added)").arg(BridgewebsPost::ServicePath()));
    addressNeeded_ =
        new QLabel(QStringLiteral("The BridgeWebs service address is needed before results can be posted."));
    addressNeeded_->setObjectName(QStringLiteral("AddressNeeded"));
    // The hint keeps its line when hidden, so the rows below never move under the pointer.
    QSizePolicy keepPlace = addressNeeded_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    addressNeeded_->setSizePolicy(keepPlace);
    // The address box shows its example whole.
    service_->setMinimumWidth(service_->fontMetrics().horizontalAdvance(service_->placeholderText())
                              + service_->fontMetrics().averageCharWidth() * 4);
    club_ = Box("ClubCode");
    password_ = Box("Password");
    password_->setEchoMode(QLineEdit::Password);
    results_ = Box("ResultsFilePath");
    handsFile_ = Box("HandsFilePath");
    auto* browse = new QPushButton(QStringLiteral("Browse"));
    browse->setObjectName(QStringLiteral("BrowseResult"));
    auto* select = new QPushButton(QStringLiteral("Select"));
    select->setObjectName(QStringLiteral("SelectHands"));
    form->addRow(QStringLiteral("Service address"), service_);
    // In a line of its own, whose layout keeps the hidden hint's place.
    auto* hintLine = new QWidget;
    auto* hintLayout = new QVBoxLayout(hintLine);
    hintLayout->setContentsMargins(0, 0, 0, 0);
    hintLayout->addWidget(addressNeeded_);
    form->addRow(hintLine);
    form->addRow(QStringLiteral("Club Code"), club_);
    form->addRow(QStringLiteral("Bridgewebs Password"), password_);
    auto* resultsRow = new QHBoxLayout;
    resultsRow->addWidget(results_, 1);
    resultsRow->addWidget(browse);
    form->addRow(QStringLiteral("Results file"), resultsRow);
    auto* handsRow = new QHBoxLayout;
    handsRow->addWidget(handsFile_, 1);
    handsRow->addWidget(select);
    form->addRow(QStringLiteral("Hands file"), handsRow);

    layout->addLayout(OkCancelButtons(ok_, cancel_));

    // The filling_ test matters because Edited copies all five boxes. Without it, setting the
    // service address in Initialise would fire Edited while the club box is still blank, and that
    // blank would overwrite upload_.club before it was shown.
    const auto guarded = [this](auto f) {
        return [this, f] {
            if (!filling_)
                RunGuarded(ui_.prompter(), windowTitle(), f);
        };
    };
    for (QLineEdit* box : {service_, club_, password_, results_, handsFile_})
        connect(box, &QLineEdit::textChanged, this, guarded([this] { Edited(); }));
    connect(select, &QPushButton::clicked, this, guarded([this] { SelectHands(); }));
    connect(browse, &QPushButton::clicked, this, guarded([this] { BrowseResult(); }));
    connect(ok_, &QPushButton::clicked, this, guarded([this] { Ok(); }));
    // During a post this leaves the window open: upload_.Cancel() asks the wait to end, and Ok()
    // decides what follows when upload_.Ok() returns.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (posting_)
            upload_.Cancel();
        else
            reject();
    });
}

void frmBridgewebs::Initialise()
{
    filling_ = true;
    service_->setText(upload_.serviceUrl);
    club_->setText(upload_.club);
    password_->setText(upload_.password);
    results_->setText(upload_.resultsFile);
    handsFile_->setText(upload_.handsFile);
    filling_ = false;
    // Called directly, since the handlers that normally lead here were silenced during the fill.
    UpdateOK();
}

// The reasons follow the order of the form, so the user is led from the top box down. With a valid
// address, a club and a password but a folder typed as the results file, isFile() is false and the
// Browse reason shows. The last reason is what remains when the upload refuses although those four
// checks pass. An empty reason enables OK.
void frmBridgewebs::UpdateOK()
{
    QString whyNot;
    if (!upload_.OkEnabled()) {
        if (upload_.AddressNeeded())
            whyNot = QStringLiteral("Type the BridgeWebs service address first.");
        else if (upload_.club.isEmpty())
            whyNot = QStringLiteral("Type the club code first.");
        else if (upload_.password.isEmpty())
            whyNot = QStringLiteral("Type the BridgeWebs password first.");
        else if (!QFileInfo(upload_.resultsFile).isFile())
            whyNot = QStringLiteral("The results file is not there: choose it with Browse.");
        else
            whyNot = QStringLiteral("The results are being posted.");
    }
    EnableOrSayWhy(*ok_, whyNot);
    addressNeeded_->setVisible(upload_.AddressNeeded());
}

void frmBridgewebs::Edited()
{
    upload_.serviceUrl = service_->text();
    upload_.club = club_->text();
    upload_.password = password_->text();
    upload_.resultsFile = results_->text();
    upload_.handsFile = handsFile_->text();
    UpdateOK();
}

// Setting the box fires textChanged, so Edited carries the choice into the upload. With no choice
// the earlier path stays.
void frmBridgewebs::SelectHands()
{
    if (const std::optional<QString> chosen = hands_.ChooseHandsFile())
        handsFile_->setText(*chosen);
}

void frmBridgewebs::BrowseResult()
{
    FileRequest request;
    request.title = QStringLiteral("Results file");
    request.filter = QStringLiteral("XML Files (*.xml)|All Files (*)");
    // The chooser opens at the file already named in the box.
    request.folder = FolderOf(results_->text());
    request.fileName = FileNameOf(results_->text());
    request.mustExist = true;
    const QString chosen = ui_.services().fileChooser->choose(request);
    if (!chosen.isEmpty())
        results_->setText(chosen);
}

// QDialog also sends the title bar's close button through here, so that cannot end the dialog
// during a post either.
void frmBridgewebs::reject()
{
    if (!posting_)
        QDialog::reject();
}

void frmBridgewebs::Ok()
{
    // The post waits for the service with the window's events running: nothing may
    // close or start it again meanwhile; Cancel ends the wait.
    EnableOrSayWhy(*ok_, QString::fromLatin1(greyed::kNotWhilePosting));
    posting_ = true;
    // Clears the flag on every way out, an exception included, so that Cancel closes the window
    // again afterwards.
    const auto again = qScopeGuard([this] { posting_ = false; });
    const bool posted = upload_.Ok();
    // The flag is still set here, which does not matter: accept() does not pass through reject().
    // A post that did not succeed keeps the window open with its entries, and UpdateOK replaces
    // the posting reason set above.
    if (posted)
        accept();
    else
        UpdateOK();
}

}  // namespace qm
