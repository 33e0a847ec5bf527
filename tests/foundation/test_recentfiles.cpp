// The recent-file list kept in the per-user settings.
#include "program/foundation/RecentFiles.h"
#include "program/foundation/Registry.h"
#include "tests/support/TestContext.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// This is the child key under kProgramKey. The tests hand the list kProgramKey alone, so the list
// has to append this last level itself for store() and stored() to look in the same place.
const QString kRecentKey = kProgramKey + QStringLiteral("\\RecentFiles");

class RecentFiles : public ::testing::Test {
protected:
    TestContext t;
    Registry registry{t.app->folders(), t.settings};
    // Members are built in the order declared: the registry needs the context's folders and
    // settings, and the list needs the registry.
    RecentFileList list{registry};

    // Writes straight to the settings, past the list, so a test must call LoadRecentFiles
    // afterwards for the list to see it.
    void store(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, text] : values)
            t.settings.setString(Hive::CurrentUser, kRecentKey, QString::fromLatin1(name), QString::fromLatin1(text));
    }
    QStringList held() const
    {
        QStringList names;
        for (qint16 slot = 1; slot <= 10; ++slot)
            names << list.RecentFile(slot);
        return names;
    }
    QStringList stored() const
    {
        QStringList names;
        // The fallback text tells a value that is missing from one stored as empty. Comparing with
        // Padded, which fills with empty strings, therefore proves that unused slots were written
        // too.
        for (int slot = 1; slot <= 10; ++slot)
            names << t.settings.stringValue(Hive::CurrentUser, kRecentKey, QStringLiteral("F%1").arg(slot),
                                            QStringLiteral("<absent>"));
        return names;
    }
    static QStringList Padded(QStringList names)
    {
        while (names.size() < 10)
            names << QString();
        return names;
    }
};

TEST_F(RecentFiles, LoadingClosesGaps)
{
    // The empty F2 is a gap: b.prs is stored third but must be held in slot 2.
    store({{"F1", "a.prs"}, {"F2", ""}, {"F3", "b.prs"}});
    list.LoadRecentFiles(kProgramKey);
    EXPECT_EQ(held(), Padded({QStringLiteral("a.prs"), QStringLiteral("b.prs")}));
    // Slots run from 1 to 10, and a number on either side gives an empty name.
    EXPECT_EQ(list.RecentFile(0), QString());
    EXPECT_EQ(list.RecentFile(11), QString());
}

TEST_F(RecentFiles, AddingMovesTheNameFirstAndWritesAllTen)
{
    store({{"F1", "a.prs"}, {"F2", ""}, {"F3", "b.prs"}});
    list.LoadRecentFiles(kProgramKey);
    list.AddRecentFile(kProgramKey, QStringLiteral("b.prs"));
    const QStringList expected = Padded({QStringLiteral("b.prs"), QStringLiteral("a.prs")});
    EXPECT_EQ(held(), expected);
    EXPECT_EQ(stored(), expected);

    // A name differing only by case is another file, with a slot of its own.
    list.AddRecentFile(kProgramKey, QStringLiteral("B.PRS"));
    const QStringList both = Padded({QStringLiteral("B.PRS"), QStringLiteral("b.prs"), QStringLiteral("a.prs")});
    EXPECT_EQ(held(), both);
    EXPECT_EQ(stored(), both);
}

TEST_F(RecentFiles, NameAlreadyFirstWritesNothing)
{
    store({{"F1", "a.prs"}});
    list.LoadRecentFiles(kProgramKey);
    // With the key gone, a single write by AddRecentFile would bring it back, which makes an
    // unneeded save visible.
    t.settings.deleteKey(Hive::CurrentUser, kRecentKey);
    list.AddRecentFile(kProgramKey, QStringLiteral("a.prs"));
    EXPECT_FALSE(t.settings.keyExists(Hive::CurrentUser, kRecentKey));
    EXPECT_EQ(list.RecentFile(1), QStringLiteral("a.prs"));
}

TEST_F(RecentFiles, FullListDropsItsTenth)
{
    QStringList names;
    for (int i = 1; i <= 10; ++i) {
        names << QStringLiteral("r%1.prs").arg(i);
        t.settings.setString(Hive::CurrentUser, kRecentKey, QStringLiteral("F%1").arg(i), names.back());
    }
    list.LoadRecentFiles(kProgramKey);
    list.AddRecentFile(kProgramKey, QStringLiteral("new.prs"));
    // The expected list loses r10.prs at the end and gains new.prs in front, so it still has ten
    // names.
    names.removeLast();
    names.prepend(QStringLiteral("new.prs"));
    EXPECT_EQ(held(), names);
    EXPECT_EQ(stored(), names);
}

TEST_F(RecentFiles, ReloadingClearsWhatIsNoLongerStored)
{
    store({{"F1", "a.prs"}, {"F2", "b.prs"}});
    list.LoadRecentFiles(kProgramKey);
    t.settings.deleteKey(Hive::CurrentUser, kRecentKey);
    // Only F4 is stored now, so c.prs closes up to slot 1 and b.prs must not linger in slot 2 from
    // the first load.
    store({{"F4", "c.prs"}});
    list.LoadRecentFiles(kProgramKey);
    EXPECT_EQ(held(), Padded({QStringLiteral("c.prs")}));
}

}  // namespace
}  // namespace qm
