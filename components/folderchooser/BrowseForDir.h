#pragma once
// BrowseForDir (Foldpick): asks the user for a folder. A window sets a title and a
// starting folder, calls Browse and reads the chosen path unless the user cancelled.
// The settings stay between calls; Cancelled and ErrorMessage describe the last
// Browse only.
//
// The dialog is the desktop's folder chooser. It has no root of its own: it opens
// at InitialFolder, else at RootFolder when that folder exists; the user may leave
// the root (a root that does not exist shows the whole file system).

#include "platform/Interaction.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace qm {

class BrowseForDir : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString ErrorMessage READ ErrorMessage)
    Q_PROPERTY(QString RootFolder READ RootFolder WRITE setRootFolder)
    Q_PROPERTY(int Cancelled READ Cancelled)  // True is -1
    Q_PROPERTY(QString InitialFolder READ InitialFolder WRITE setInitialFolder)

public:
    // Gives the dialog for an owner window (its winId(), 0 for none).
    using ChooserMaker = std::function<std::unique_ptr<FolderChooser>(qint64 ownerWindow)>;

    explicit BrowseForDir(QObject* parent = nullptr);
    ~BrowseForDir() override;

    // Where Browse shows its dialog: a chooser the caller keeps (tests), or a maker
    // asked on each Browse. Without either, Browse fails.
    void setChooser(FolderChooser* chooser) { chooser_ = chooser; }
    void setChooserMaker(ChooserMaker maker) { maker_ = std::move(maker); }

    QString Title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString ErrorMessage() const { return errorMessage_; }
    QString RootFolder() const { return rootFolder_; }
    void setRootFolder(const QString& folder) { rootFolder_ = folder; }
    int Cancelled() const { return cancelled_ ? -1 : 0; }
    QString InitialFolder() const { return initialFolder_; }
    void setInitialFolder(const QString& folder) { initialFolder_ = folder; }

    // Shows the dialog and returns the chosen folder, or "" when the user cancelled.
    Q_INVOKABLE QString Browse(qint64 hWndOwner);

private:
    QString title_ = QStringLiteral("Select Folder");
    QString rootFolder_;
    QString initialFolder_;
    QString errorMessage_;
    bool cancelled_ = false;
    FolderChooser* chooser_ = nullptr;
    ChooserMaker maker_;
};

}  // namespace qm
