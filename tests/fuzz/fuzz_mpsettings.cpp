// The master-point plug-in's stored settings: the last level and colour chosen for
// each kind of competition and the submission address, as another program or an
// older version may have left them. The bytes are records (key, value, kind, length,
// payload): a number of any 32 bits or a text. Whatever is stored, the level read is
// one the calculator serves (or none), the colour one of that level's colours, and
// the address some text; a selection saved over them reads back as saved.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/FuzzTargets.h"

#include "platform/Components.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "plugins/mp_ebu/Calculator.h"
#include "program/foundation/IntegerList.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>

namespace qm::fuzz {

namespace {

struct MemorySite : ComponentSite {
    SettingsStore store;
    FolderMap folderMap = FolderMap::UnderRoot(ScratchPath(QStringLiteral("mpsettings")));
    FixedClock fixedClock{QDateTime(QDate(2014, 3, 12), QTime(10, 0))};
    SettingsStore& settings() override { return store; }
    const FolderMap& folders() const override { return folderMap; }
    Clock& clock() override { return fixedClock; }
};

const QString kPlugin = QStringLiteral("Software\\Vantrow\\Quillmark\\MP Plugins\\EBU");
const QString kMpsettingsKeys[] = {kPlugin,
                                   kPlugin + QStringLiteral("\\Pairs"),
                                   kPlugin + QStringLiteral("\\Butler"),
                                   kPlugin + QStringLiteral("\\Individual"),
                                   kPlugin + QStringLiteral("\\Swiss"),
                                   kPlugin + QStringLiteral("\\SwissTeams"),
                                   kPlugin + QStringLiteral("\\Teams"),
                                   kPlugin + QStringLiteral("\\MatchPlay"),
                                   QStringLiteral("Software\\Vantrow\\Bridge\\MPCalculatorsData\\EBU")};
const QString kValues[] = {QStringLiteral("Masterpoints"), QStringLiteral("Master Point Colour"),
                           QStringLiteral("EBU Email")};

void Store(SettingsStore& store, const uint8_t* data, size_t size)
{
    size_t at = 0;
    while (at + 4 <= size) {
        const QString& key = kMpsettingsKeys[data[at] % std::size(kMpsettingsKeys)];
        const QString& name = kValues[data[at + 1] % std::size(kValues)];
        const bool text = data[at + 2] & 1;
        const size_t length = std::min<size_t>(data[at + 3], size - at - 4);
        const uint8_t* payload = data + at + 4;
        if (text) {
            store.setString(Hive::LocalMachine, key, name, Text1252(payload, length));
        } else {
            quint32 number = 0;
            std::memcpy(&number, payload, std::min(sizeof number, length));
            store.setDword(Hive::LocalMachine, key, name, number);
        }
        at += 4 + length;
    }
}

}  // namespace

int FuzzMpSettings(const uint8_t* data, size_t size)
{
    return Guarded([&] {
        MemorySite site;
        Store(site.store, data, size);
        mpebu::Calculator calculator;
        calculator.setComponentSite(&site);
        calculator.EmailSubmissionAddress();
        for (qint16 type = -1; type <= 12; ++type) {
            const qint16 level = calculator.LastSavedLevel(type);
            Require(level == 0 || calculator.IsValidMPType(level), "a stored level reads as one not served");
            const qint16 colour = calculator.LastSavedColour(type, level);
            cIntegerList colours;
            colours.SetTo(calculator.GetColoursForType(level));
            Require(colours.Contains(colour), "a stored colour reads as one the level does not have");
            calculator.SaveLastSelection(type, level, colour);
            Require(calculator.LastSavedLevel(type) == level, "a saved level reads back changed");
            Require(calculator.LastSavedColour(type, level) == colour, "a saved colour reads back changed");
        }
    });
}

}  // namespace qm::fuzz
