// The installer's menu entries and desktop icons. The bytes, split at NUL, are a
// desktop entry file found in the menu, then a link's name, target, group and title as
// an install script gives them. The entry found is read for its program and the menu
// tidied of links to that program (which does not exist): nothing outside the menu may
// change. The link asked for is made inside the menu's folder or refused, and reads
// back naming its target.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "installer/InstallLinks.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

namespace qm::fuzz {
namespace {

ZelString LinkPart(const QList<QByteArray>& parts, qsizetype index)
{
    return ZelString(QString::fromUtf8(parts.value(index)));
}

void FoundLink(const QString& root, const QByteArray& entry)
{
    const QString menu = root + QStringLiteral("/menu");
    const QString outside = root + QStringLiteral("/outside.desktop");
    QDir().mkpath(menu + QStringLiteral("/Group"));
    WriteFileAtomically(menu + QStringLiteral("/Group/found.desktop"), entry);
    WriteFileAtomically(menu + QStringLiteral("/keep.txt"), "keep\n");
    WriteFileAtomically(outside, entry);
    const ZelString target = LinkTarget(ZelString(menu + QStringLiteral("/Group/found.desktop")));
    Require(LinkTarget(ZelString(outside)).ToQString() == target.ToQString(), "the same entry names two programs");
    const QString name = QFileInfo(target.ToQString()).fileName();
    if (name.isEmpty())
        return;
    const int deleted = DeleteLinks(ZelString(name), ZelString(menu), true);
    Require(deleted <= 1, "more links deleted than the menu held");
    Require(ReadWholeFile(outside) == entry && ReadWholeFile(menu + QStringLiteral("/keep.txt")) == "keep\n",
            "tidying the menu changed a file that is no link in it");
}

void MadeLink(const QString& root, const QList<QByteArray>& parts)
{
    LinkPlaces places;
    places.userStartMenu = root + QStringLiteral("/applications");
    places.userDesktop = root + QStringLiteral("/desktop");
    LinkRequest request;
    request.linkName = LinkPart(parts, 1);
    request.target = LinkPart(parts, 2);
    request.group = LinkPart(parts, 3);
    request.title = LinkPart(parts, 4);
    request.desktop = parts.value(5).startsWith('d');
    ZelString made;
    const ZelString error = CreateLink(places, LinkChoice::CurrentUser, request, &made);
    if (!error.IsEmpty())
        return;
    const QString folder = request.desktop ? places.userDesktop : places.userStartMenu;
    Require(QDir::cleanPath(made.ToQString()).startsWith(folder + u'/'), "a link made outside its folder");
    Require(LinkTarget(made).ToQString() == request.target.ToQString(), "a link reads back naming another program");
}

}  // namespace

int FuzzInstallerLinks(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        const QString root = ScratchPath(QStringLiteral("installerlinks"));
        QDir(root).removeRecursively();
        QDir().mkpath(root);
        const QByteArray bytes = Bytes(data, size);
        const QList<QByteArray> parts = bytes.split('\0');
        FoundLink(root, parts.value(0));
        MadeLink(root, parts);
    });
}

}  // namespace qm::fuzz
