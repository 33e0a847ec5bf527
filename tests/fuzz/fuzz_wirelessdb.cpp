// A wireless scoring database file, as the program opens it: the structure check,
// then the reads that come first when a session is resumed (the competition's
// individual flag, whether the file is primed, the sections with their tables and
// descriptions, one round's seating). A damaged file must give a clean error.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "wirelessdb/Tabulink.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace qm::fuzz {

int FuzzWirelessDb(const uint8_t* data, size_t size)
{
    const QString folder = ScratchPath(QStringLiteral("wireless"));
    const QString name = QStringLiteral("fuzz.bws");
    QDir().mkpath(folder);
    {
        QFile file(folder + u'/' + name);
        file.remove();
        Require(file.open(QIODevice::WriteOnly), "the scratch database cannot be written");
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    SettingsStore settings;
    settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kFolderValue, folder);
    settings.setString(Hive::CurrentUser, Tabulink::kSettingsKey, Tabulink::kNameValue, name);
    const FixedClock clock(QDateTime(QDate(2014, 3, 5), QTime(18, 7, 9)));
    return Guarded([&] {
        Tabulink link(TabulinkEnvironment{settings, clock, nullptr, QStringLiteral("FUZZ-PC"), 50});
        cDatabase& db = link.Database();
        cDatabase::Hold hold(db);
        db.isIndividual();
        link.isDatabasePrimed();
        const qint16 sections = std::min<qint16>(link.NumberOfSections(), 26);
        for (qint16 section = 1; section <= sections; ++section) {
            link.NumberOfTables(section);
            link.SectionDescription(section);
        }
        qint32 south = 0;
        qint32 west = 0;
        db.ReadExtraInfoFromMovement(1, 1, 1, south, west);
    });
}

}  // namespace qm::fuzz
