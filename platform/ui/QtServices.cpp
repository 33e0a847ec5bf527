#include "platform/ui/QtServices.h"

#include "platform/Guard.h"
#include "platform/ui/DialogRunner.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/XdgEmailComposer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>
#include <QSpacerItem>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

namespace qm {

std::vector<MsgAnswer> ButtonAnswers(MsgButtons buttons)
{
    using A = MsgAnswer;
    switch (buttons) {
    case MsgButtons::OK:
        return {A::OK};
    case MsgButtons::OKCancel:
        return {A::OK, A::Cancel};
    case MsgButtons::YesNo:
        return {A::Yes, A::No};
    case MsgButtons::YesNoCancel:
        return {A::Yes, A::No, A::Cancel};
    case MsgButtons::RetryCancel:
        return {A::Retry, A::Cancel};
    case MsgButtons::AbortRetryIgnore:
        return {A::Abort, A::Retry, A::Ignore};
    case MsgButtons::YesNoDiscard:
        return {A::Yes, A::No, A::Discard};
    }
    return {A::OK};
}

MsgAnswer DismissAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK:
        return MsgAnswer::OK;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDiscard:
        return MsgAnswer::No;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Abort;
    default:
        return MsgAnswer::Cancel;
    }
}

MsgAnswer DismissAnswer(const Message& message)
{
    return message.escapeCancels ? MsgAnswer::Cancel : DismissAnswer(message.buttons);
}

MsgAnswer DefaultAnswer(const Message& message)
{
    const auto answers = ButtonAnswers(message.buttons);
    const int index = message.defaultButton - 1;
    return index >= 0 && index < static_cast<int>(answers.size()) ? answers[index] : answers.front();
}

namespace {

QMessageBox::Icon QtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton QtButton(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::OK:
        return QMessageBox::Ok;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    case MsgAnswer::Retry:
        return QMessageBox::Retry;
    case MsgAnswer::Abort:
        return QMessageBox::Abort;
    case MsgAnswer::Ignore:
        return QMessageBox::Ignore;
    case MsgAnswer::Discard:
        return QMessageBox::Discard;
    }
    return QMessageBox::Ok;
}

// A message box opens centred over the window that raised it, like the program's
// other windows. Qt centres a box before the box has sized itself to its text, so
// the box is placed again once it has.
// A box whose Esc backs out has no escape button: Esc and the close box leave it
// without a button clicked.
class PlacedMessageBox : public QMessageBox {
    Q_OBJECT
public:
    PlacedMessageBox(QWidget* parent, bool escapeCancels) : QMessageBox(parent), escapeCancels_(escapeCancels) {}

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        PlaceWindow(*this);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (escapeCancels_ && event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (escapeCancels_)
            QDialog::closeEvent(event);  // NOLINT(bugprone-parent-virtual-call): no button answers
        else
            QMessageBox::closeEvent(event);
    }

private:
    bool escapeCancels_;
};

// A box's Help button (and F1) shows its topic and leaves the question open: the
// button is taken off the box's own handling, which closes the box on any click.
void AddHelpButton(QMessageBox& box, const QString& topic, Prompter& prompter)
{
    HelpViewer* viewer = prompter.helpViewer;
    if (topic.isEmpty() || !viewer)
        return;
    QPushButton* help = box.addButton(QMessageBox::Help);
    QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(help, &QAbstractButton::clicked, &box, [viewer, topic, &prompter] {
        RunGuarded(prompter, QStringLiteral("Help"), [&] { viewer->showTopic(topic); });
    });
    auto* f1 = new QShortcut(QKeySequence::HelpContents, &box);
    QObject::connect(f1, &QShortcut::activated, help, &QAbstractButton::click);
}

QWidget* ParentOr(QWidget* parent)
{
    if (parent)
        return parent;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// A pattern entry of a "description|pattern" filter list: "*.prs" or "*.prs;*.pairs".
bool IsPatternEntry(const QString& entry)
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s()|]*[*.?][^\\s()|]*$"));
    return pattern.match(entry).hasMatch();
}

// "*.prs;*.*" to "*.prs *": "*.*" means every file, with or without a dot.
QString QtPatterns(const QString& patterns)
{
    QStringList list = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : list) {
        p = p.trimmed();
        if (p == QLatin1String("*.*"))
            p = QStringLiteral("*");
    }
    return list.join(QLatin1Char(' '));
}

}  // namespace

QString QtFilterList(const QString& filter)
{
    const QStringList entries = filter.split(QLatin1Char('|'));
    if (filter.isEmpty())
        return QString();
    bool pairs = entries.size() % 2 == 0;
    for (int i = 0; pairs && i < entries.size(); ++i)
        pairs = IsPatternEntry(entries[i]) == (i % 2 == 1);
    if (!pairs)
        return entries.join(QStringLiteral(";;"));

    // Windows pairs: the description is shown, the pattern entry is what filters.
    static const QRegularExpression trailingGroup(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList result;
    for (int i = 0; i < entries.size(); i += 2) {
        QString description = entries[i];
        description.remove(trailingGroup);
        result << description.trimmed() + QStringLiteral(" (") + QtPatterns(entries[i + 1]) + QLatin1Char(')');
    }
    return result.join(QStringLiteral(";;"));
}

QString WithDefaultExtension(const QString& path, const QString& defaultExtension)
{
    QString extension = defaultExtension;
    while (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    if (path.isEmpty() || extension.isEmpty() || path.endsWith(QLatin1Char('/')))
        return path;
    if (QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + extension;
}

MsgAnswer QtPrompter::ask(const Message& message)
{
    PlacedMessageBox box(ParentOr(parent_), message.escapeCancels);
    // A box without a title carries the program's name, as a Windows one does.
    box.setWindowTitle(message.title.isEmpty() ? QGuiApplication::applicationDisplayName() : message.title);
    box.setTextFormat(Qt::PlainText);  // a message may quote names holding "<" or "&"
    box.setText(message.text);
    box.setIcon(QtIcon(message.icon));

    const auto answers = ButtonAnswers(message.buttons);
    const MsgAnswer byDefault = DefaultAnswer(message);
    const MsgAnswer onEscape = DismissAnswer(message);
    std::vector<QAbstractButton*> buttons;
    for (MsgAnswer answer : answers) {
        QPushButton* button = box.addButton(QtButton(answer));
        buttons.push_back(button);
        if (answer == byDefault)
            box.setDefaultButton(button);
        if (answer == onEscape && !message.escapeCancels)
            box.setEscapeButton(button);
    }
    AddHelpButton(box, message.helpTopic, *this);
    // The box is at least as wide as its title, which a short question would cut.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // A box asked while the busy pointer shows waits for the director: the ordinary one.
    const bool busy = QGuiApplication::overrideCursor() != nullptr;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    ExecGivingKeysBack(box);
    if (busy)
        QGuiApplication::restoreOverrideCursor();

    QAbstractButton* clicked = box.clickedButton();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == clicked)
            return answers[i];
    }
    return onEscape;
}

namespace {

// The folder itself, or the nearest one above it that is there: a dialog given a
// missing folder would otherwise open in the program's working folder.
QString ExistingFolder(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo(path).isDir()) {
        const QString above = QFileInfo(path).path();
        if (above == path)
            return QString();
        path = above;
    }
    return path;
}

}  // namespace

namespace {

// The file list's size, type and date each as wide as what it shows, the name taking
// what is left, in a dialog wide enough for them: at its first size the list cuts
// them short ("16 Dec...:02:30"). The system's own dialog, where one is used, sizes
// itself.
void FitFileList(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list)
        return;
    QHeaderView* header = list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    constexpr int kWidth = 800;
    int width = std::max(dialog.width(), kWidth);
    if (const QScreen* screen = dialog.screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    dialog.resize(std::max(width, dialog.width()), dialog.height());
}

}  // namespace

QString QtFileChooser::choose(const FileRequest& request)
{
    QFileDialog dialog(ParentOr(parent_), request.title, ExistingFolder(request.folder));
    const bool save = request.mode == FileRequest::Mode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(save && request.confirmOverwrite));
    const QString filters = QtFilterList(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters.split(QStringLiteral(";;")));
    QString extension = request.defaultExtension;
    while (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    if (!extension.isEmpty())
        dialog.setDefaultSuffix(extension);
    if (!request.fileName.isEmpty()) {
        // A proposed full path opens the dialog in its folder with its name; when that
        // folder is not there the name alone is proposed in the starting folder, never
        // the path as a name relative to it.
        const QFileInfo proposed(request.fileName);
        if (proposed.isAbsolute() && QFileInfo(proposed.absolutePath()).isDir())
            dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.isAbsolute() ? proposed.fileName() : request.fileName);
    }
    FitFileList(dialog);
    if (ExecGivingKeysBack(dialog) != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return QString();
    QString path = WithDefaultExtension(chosen.front(), extension);
    if (!save && request.mustExist && !QFileInfo(path).isFile())
        return QString();
    return path;
}

QString QtFolderChooser::chooseFolder(const QString& title, const QString& startFolder)
{
    QFileDialog dialog(ParentOr(parent_), title, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    FitFileList(dialog);
    if (ExecGivingKeysBack(dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

void QtBeeper::beep(int, int)
{
    QApplication::beep();
}

bool QtProcessLauncher::start(const QString& program, const QStringList& arguments, const QString& workingFolder,
                              qint64* pid)
{
    return QProcess::startDetached(program, arguments, workingFolder, pid);
}

bool QtDesktopOpener::open(const QString& fileOrUrl)
{
    if (fileOrUrl.isEmpty())
        return false;
    // A scheme of one letter is a drive letter, not a URL.
    const QUrl url(fileOrUrl, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)
        return QDesktopServices::openUrl(url);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath()));
}

void QtClipboard::setText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

Services MakeQtServices()
{
    Services services;
    services.prompter = std::make_unique<QtPrompter>();
    services.fileChooser = std::make_unique<QtFileChooser>();
    services.folderChooser = std::make_unique<QtFolderChooser>();
    services.clock = std::make_unique<SystemClock>();
    services.beeper = std::make_unique<QtBeeper>();
    services.launcher = std::make_unique<QtProcessLauncher>();
    services.opener = std::make_unique<QtDesktopOpener>();
    services.clipboard = std::make_unique<QtClipboard>();
    services.mailer = std::make_unique<XdgEmailComposer>();
    return services;
}

}  // namespace qm

#include "QtServices.moc"
