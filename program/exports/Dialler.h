#pragma once
// What the sending windows ask of the telephone dialler: the computer's dial-up
// connections, the dialling locations, dialling and hanging up. The program's own
// dialler is NoDialler: this system keeps no dial-up connections of its own (the
// network is either up or not), so it lists none and dials nothing. Tests script one.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

namespace qm {

struct DialLocation {
    QString name;
    qint32 id = 0;
};

// Where a dialler reports its progress while it dials.
class DiallerStatus {
public:
    virtual ~DiallerStatus() = default;
    virtual void StatusChange(const QString& text) = 0;
};

class Dialler {
public:
    virtual ~Dialler() = default;
    // The names of the dial-up connections, in the dialler's order.
    virtual QStringList ConnectionNames() = 0;
    virtual void setConnection(const QString& name) = 0;
    virtual QString Connection() const = 0;
    // The user name kept with the selected connection.
    virtual QString ConnectionUserName() = 0;
    virtual qint32 Location() const = 0;
    virtual void setLocation(qint32 id) = 0;
    virtual std::vector<DialLocation> ListLocations() = 0;
    // Dials the selected connection from the selected location; raises qm::Error on
    // failure. status (may be null) hears the progress.
    virtual void Dial(DiallerStatus* status) = 0;
    virtual void HangUp() = 0;
};

class NoDialler : public Dialler {
public:
    QStringList ConnectionNames() override { return {}; }
    void setConnection(const QString& name) override { connection_ = name; }
    QString Connection() const override { return connection_; }
    QString ConnectionUserName() override { return {}; }
    qint32 Location() const override { return 0; }
    void setLocation(qint32) override {}
    std::vector<DialLocation> ListLocations() override { return {}; }
    void Dial(DiallerStatus*) override {}
    void HangUp() override {}

private:
    QString connection_;
};

}  // namespace qm
