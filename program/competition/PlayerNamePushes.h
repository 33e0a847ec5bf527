#pragma once
// What the names and membership windows tell the table terminals: a competitor's
// names as they change, and every player's membership number after a check.

namespace qm {

class cCompetitor;

class PlayerNamePushes {
public:
    virtual ~PlayerNamePushes() = default;
    virtual void SetBridgematePlayerName(const cCompetitor& competitor) = 0;
    virtual void UpdateBridgematePlayerNos() = 0;
};

class NoPlayerNamePushes : public PlayerNamePushes {
public:
    void SetBridgematePlayerName(const cCompetitor&) override {}
    void UpdateBridgematePlayerNos() override {}
};

}  // namespace qm
