#pragma once
// A primed wireless scoring database in a folder of its own, for the benchmarks of the
// wireless database: the link is made and the empty database built.

#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "wirelessdb/Tabulink.h"

#include <QTemporaryDir>

#include <memory>

namespace bench {

struct PrimedWireless {
    QTemporaryDir home;
    qm::SettingsStore store;
    qm::SystemClock clock;
    std::unique_ptr<qm::Tabulink> wireless;

    PrimedWireless()
    {
        store.setString(qm::Hive::CurrentUser, qm::Tabulink::kSettingsKey, qm::Tabulink::kFolderValue,
                        home.path() + u'/');
        wireless = std::make_unique<qm::Tabulink>(qm::TabulinkEnvironment{store, clock, nullptr, QStringLiteral("PC")});
        wireless->PrimeDatabase();
    }
};

}  // namespace bench
