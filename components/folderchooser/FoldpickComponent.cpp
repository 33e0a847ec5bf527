// The Foldpick component library: the folder chooser with the desktop's dialog,
// owned by the window whose id the caller passes.
#include "components/folderchooser/BrowseForDir.h"

#include "platform/Components.h"
#include "platform/ui/QtServices.h"

#include <QWidget>

namespace {

QObject* CreateBrowseForDir()
{
    auto* browse = new qm::BrowseForDir();
    browse->setChooserMaker([](qint64 ownerWindow) -> std::unique_ptr<qm::FolderChooser> {
        QWidget* owner = ownerWindow ? QWidget::find(static_cast<WId>(ownerWindow)) : nullptr;
        return std::make_unique<qm::QtFolderChooser>(owner);
    });
    return browse;
}

}  // namespace

QM_DECLARE_COMPONENTS({"{F36342CE-7E4E-4846-BE8A-5A0B1D1271F9}", "Zel.Foldpick.1", "Zel.Foldpick", 1,
                       &CreateBrowseForDir})
