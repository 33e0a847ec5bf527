/*
 * Serves secrets from a map that the test owns and passes in by reference, so the entries can be
 * inspected from outside and outlast the backend, but the map must live at least as long.
 */
#pragma once
// A keyring in memory for tests; it can be switched off or made to fail.

#include "platform/Error.h"
#include "platform/Secrets.h"

#include <QString>

#include <map>
#include <optional>

namespace qm {

class MemorySecretBackend : public SecretBackend {
public:
    explicit MemorySecretBackend(std::map<QString, QString>& entries) : entries_(entries) {}
    bool available() const override { return up; }
    std::optional<QString> read(const QString& id) override
    {
        failIfBroken();
        const auto it = entries_.find(id);
        // A stored empty secret comes back as an empty string, distinct from the nullopt of an
        // unknown id.
        return it == entries_.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    void write(const QString& id, const QString& secret) override
    {
        failIfBroken();
        entries_[id] = secret;
    }
    void remove(const QString& id) override
    {
        failIfBroken();
        entries_.erase(id);
    }
    // Only available() looks at this; the other calls depend on broken alone.
    bool up = true;
    bool broken = false;

private:
    void failIfBroken() const
    {
        if (broken)
            throw Error::User("MemorySecretBackend", "locked");
    }
    std::map<QString, QString>& entries_;
};

}  // namespace qm
