// The folder chooser with a scripted dialog: what the dialog is given, and what
// Browse reports after a choice and after a cancel.
#include "components/folderchooser/BrowseForDir.h"

#include "tests/support/Scripted.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace qm {
namespace {

TEST(FolderChooser, CancelIsReportedUntilTheNextChoice)
{
    ScriptedFolderChooser dialog;
    // A null string plays the cancel and a path plays the choice; each Browse below uses up one
    // answer, in this order.
    dialog.answer(QString()).answer(QStringLiteral("/data/html"));
    BrowseForDir browse;
    browse.setChooser(&dialog);
    EXPECT_EQ(browse.Title(), QStringLiteral("Select Folder"));
    EXPECT_EQ(browse.Cancelled(), 0);
    EXPECT_EQ(browse.ErrorMessage(), QString());

    EXPECT_EQ(browse.Browse(0), QString());
    // The flag is -1 after a cancel and 0 otherwise, so callers should compare it with 0, not with
    // 1.
    EXPECT_EQ(browse.Cancelled(), -1);
    EXPECT_EQ(browse.ErrorMessage(), QStringLiteral("Cancelled by user"));

    // A later choice has to clear both the flag and the message that the cancel left behind.
    EXPECT_EQ(browse.Browse(0), QStringLiteral("/data/html"));
    EXPECT_EQ(browse.Cancelled(), 0);
    EXPECT_EQ(browse.ErrorMessage(), QString());
    ASSERT_EQ(dialog.requests().size(), 2u);
    EXPECT_EQ(dialog.requests()[1].title, QStringLiteral("Select Folder"));
}

TEST(FolderChooser, OpensAtTheInitialFolderElseAnExistingRoot)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A name inside a fresh temporary folder that is never created, so it is certain not to exist.
    const QString missing = QDir(root.path()).filePath(QStringLiteral("gone"));
    struct Case {
        QString root;
        QString initial;
        QString expectedStart;
    };
    // The initial folder wins over the root and is passed on as given: the test never creates
    // /srv/results, yet expects it back. Only the root is tested for existence.
    const Case cases[] = {
        {root.path(), QStringLiteral("/srv/results"), QStringLiteral("/srv/results")},
        {root.path(), QString(), root.path()},
        {missing, QString(), QString()},  // a root that does not exist: the whole file system
        {QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        // A new dialog and object for each case, so that request 0 belongs to this case and no
        // folder carries over.
        ScriptedFolderChooser dialog;
        dialog.answer(QStringLiteral("/chosen"));
        BrowseForDir browse;
        browse.setChooser(&dialog);
        browse.setTitle(QStringLiteral("HTML folder"));
        browse.setRootFolder(c.root);
        browse.setInitialFolder(c.initial);
        EXPECT_EQ(browse.Browse(0), QStringLiteral("/chosen"));
        ASSERT_EQ(dialog.requests().size(), 1u);
        EXPECT_EQ(dialog.requests()[0].title, QStringLiteral("HTML folder"));
        EXPECT_EQ(dialog.requests()[0].startFolder, c.expectedStart) << c.root.toStdString();
    }
}

TEST(FolderChooser, WithoutADialogBrowseSaysSo)
{
    BrowseForDir browse;
    EXPECT_EQ(browse.Browse(0), QString());
    // The empty result looks the same as a cancel; only this message and a Cancelled of 0 tell the
    // two apart.
    EXPECT_EQ(browse.ErrorMessage(), QStringLiteral("Internal Error: Unable to get pointer to shell iMalloc."));
    EXPECT_EQ(browse.Cancelled(), 0);
}

}  // namespace
}  // namespace qm
