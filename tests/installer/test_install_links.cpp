// Menu entries and desktop icons as desktop entry files.
#include "installer/InstallLinks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace qm {
namespace {

// Checks that menu entries and desktop icons are written as desktop entry files, read back whole
// and removed once stale. Each LinkWorld makes a temporary folder, derives the link places from an
// environment that names only that folder, and plants a program for the links to point at. Tests
// alter the request it hands out before CreateLink writes the file; LinkTarget then reads the
// target back, and DeleteLinks clears links whose target has gone. The environment is passed in as
// an object, so the links made here stay out of the real user's menu.
QProcessEnvironment HomeEnvironment(const QString& home)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("QUILLMARK_HOME"), home);
    return env;
}

struct LinkWorld {
    QTemporaryDir root;
    // The second argument tells whether the user is root. With QUILLMARK_HOME set, the user's
    // places are "applications" and "desktop" directly below that folder.
    LinkPlaces places = LinkPlaces::FromEnvironment(HomeEnvironment(root.path()), false);
    QString prefix = root.filePath(QStringLiteral("the prefix"));
    QString target = prefix + QStringLiteral("/bin/quillmark");

    // The program has to exist on disk, because DeleteLinks spares a link whose target is still
    // there.
    LinkWorld()
    {
        QDir().mkpath(prefix + QStringLiteral("/bin"));
        QFile program(target);
        if (program.open(QIODevice::WriteOnly))
            program.write("#!/bin/sh\n");
    }
    LinkRequest request(bool desktop = false) const
    {
        LinkRequest r;
        r.linkName = ZelString("Quillmark.lnk");
        r.target = ZelString(target);
        r.title = ZelString("Quillmark");
        // A desktop icon has no group, so its file lies directly in the desktop folder. The ".lnk"
        // of the link name is replaced by ".desktop" when the link is made.
        r.group = desktop ? ZelString("") : ZelString("Quillmark");
        r.desktop = desktop;
        return r;
    }
};

TEST(InstallLinks, AMenuEntryInItsGroupIsAValidDesktopEntryNamingItsTarget)
{
    LinkWorld world;
    ZelString path;
    // CreateLink returns its error text, so an empty text means success. The path of the file made
    // comes back through the last argument.
    EXPECT_STREQ(CreateLink(world.places, LinkChoice::CurrentUser, world.request(), &path).Text(), "");
    const QString expected = world.root.filePath(QStringLiteral("applications/Quillmark/Quillmark.desktop"));
    EXPECT_EQ(path.ToQString(), expected);
    QFile file(expected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole file is compared, so an added key or a changed order fails here. The program is
    // quoted in Exec because the prefix holds a space. Path is the target's own folder, as the
    // request names no folder to start in.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Quillmark\nExec=\"%1\"\nPath=%2\n")
                  .arg(world.target, world.prefix + QStringLiteral("/bin")));
    EXPECT_EQ(LinkTarget(path).ToQString(), world.target);

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // The validator must be installed: without it the test fails and is not skipped.
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-utils is not installed";
    QProcess validate;
    validate.start(validator, {expected});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
}

TEST(InstallLinks, TargetsWithQuotesDollarsAndPercentsComeBackWhole)
{
    LinkWorld world;
    LinkRequest request = world.request();
    // Quotes, dollars, percents and backslashes have a special meaning in an Exec line. The writer
    // must escape them and LinkTarget must undo exactly that, or a link's target could not be
    // recognised later. The target need not exist for the link to be made.
    request.target = ZelString("/opt/odd \"name\" $HOME 100%\\x/quillmark");
    request.startIn = ZelString("/opt");
    ZelString path;
    EXPECT_STREQ(CreateLink(world.places, LinkChoice::CurrentUser, request, &path).Text(), "");
    EXPECT_STREQ(LinkTarget(path).Text(), "/opt/odd \"name\" $HOME 100%\\x/quillmark");
    // A desktop file that is missing gives an empty target.
    EXPECT_TRUE(LinkTarget(ZelString(world.root.filePath(QStringLiteral("missing.desktop")))).IsEmpty());
}

TEST(InstallLinks, TheChoiceDecidesWhereAndWhetherALinkIsMade)
{
    // Under QUILLMARK_HOME even root gets no menu outside it.
    EXPECT_TRUE(
        LinkPlaces::FromEnvironment(HomeEnvironment(QStringLiteral("/tmp/h")), true).allUsersStartMenu.isEmpty());
    struct Case {
        const char* name;
        LinkChoice choice;
        bool desktop;
        bool root;
        const char* error;
        const char* made;  // under the root, or "" for none
    };
    // AllUsers insists on the shared place and fails with a message if there is none, while
    // AllUsersIfPossible falls back to the user's own. The row for a desktop icon as root still
    // fails, since having a shared menu does not provide a shared desktop. None makes nothing and
    // is no error.
    const Case cases[] = {
        {"all users, not root", LinkChoice::AllUsers, false, false, "Failed to locate all users' start menu link.", ""},
        {"all users if possible", LinkChoice::AllUsersIfPossible, false, false, "",
         "applications/Quillmark/Quillmark.desktop"},
        {"desktop for all users", LinkChoice::AllUsers, true, true, "Failed to locate all users' desktop icon.", ""},
        {"desktop if possible", LinkChoice::AllUsersIfPossible, true, false, "", "desktop/Quillmark.desktop"},
        {"none", LinkChoice::None, false, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkWorld world;
        LinkPlaces places = world.places;
        if (c.root)
            places.allUsersStartMenu = world.root.filePath(QStringLiteral("machine-menu"));
        EXPECT_STREQ(CreateLink(places, c.choice, world.request(c.desktop)).Text(), c.error);
        // Where no link is expected, even the "applications" folder must be absent: a failed
        // request may not leave empty folders behind.
        if (*c.made)
            EXPECT_TRUE(QFileInfo::exists(world.root.filePath(QString::fromUtf8(c.made))));
        else
            EXPECT_FALSE(QDir(world.root.filePath(QStringLiteral("applications"))).exists());
    }
    // Without QUILLMARK_HOME, the user's menu comes from XDG_DATA_HOME, and root also gets the
    // menu shared by the machine.
    QProcessEnvironment xdg;
    xdg.insert(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("/data/home"));
    EXPECT_EQ(LinkPlaces::FromEnvironment(xdg, true).userStartMenu, QStringLiteral("/data/home/applications"));
    EXPECT_EQ(LinkPlaces::FromEnvironment(xdg, true).allUsersStartMenu,
              QStringLiteral("/usr/local/share/applications"));
    LinkWorld world;
    // Default places are all empty, so even a link for the current user has nowhere to go.
    LinkPlaces nowhere;
    EXPECT_STREQ(CreateLink(nowhere, LinkChoice::CurrentUser, world.request()).Text(),
                 "Failed to locate current user's start menu link.");
    LinkRequest outside = world.request();
    // The group would climb two levels out of the menu folder. The refusal names the link, not the
    // group.
    outside.group = ZelString("..\\..\\elsewhere");
    EXPECT_STREQ(CreateLink(world.places, LinkChoice::CurrentUser, outside).Text(),
                 "Illegal link name in install file: Quillmark.lnk");
}

TEST(InstallLinks, StaleLinksAreDeletedAndTheirEmptiedGroupRemoved)
{
    LinkWorld world;
    LinkRequest request = world.request();
    ASSERT_STREQ(CreateLink(world.places, LinkChoice::CurrentUser, request).Text(), "");
    request.group = ZelString("Other");
    ASSERT_STREQ(CreateLink(world.places, LinkChoice::CurrentUser, request).Text(), "");
    // The keeper shares the group "Other" with a stale link but points at a program that exists,
    // so both it and its group must survive.
    LinkRequest keeper = world.request();
    keeper.group = ZelString("Other");
    keeper.linkName = ZelString("Shell");
    keeper.target = ZelString("/bin/sh");
    ASSERT_STREQ(CreateLink(world.places, LinkChoice::CurrentUser, keeper).Text(), "");
    // This folder is empty from the start. It must remain, as only folders emptied by the deletion
    // itself are removed.
    QDir().mkpath(world.places.userStartMenu + QStringLiteral("/Programs"));
    const ZelString menu(world.places.userStartMenu);

    EXPECT_EQ(DeleteLinks(ZelString("QUILLMARK"), menu, true), 0);  // the target still exists
    ASSERT_TRUE(QFile::remove(world.target));
    // The result counts the links deleted, here one in each of the two groups. The name is given
    // in capitals and must match all the same.
    EXPECT_EQ(DeleteLinks(ZelString("QUILLMARK"), menu, true), 2);
    const QDir dir(world.places.userStartMenu);
    EXPECT_FALSE(dir.exists(QStringLiteral("Quillmark")));
    EXPECT_TRUE(dir.exists(QStringLiteral("Other/Shell.desktop")));
    EXPECT_FALSE(dir.exists(QStringLiteral("Other/Quillmark.desktop")));
    EXPECT_TRUE(dir.exists(QStringLiteral("Programs")));
}

}  // namespace
}  // namespace qm
