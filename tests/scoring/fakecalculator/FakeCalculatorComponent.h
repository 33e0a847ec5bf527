#pragma once
// A master-point calculator component that serves level 7 and supports no strata.

#include <QObject>
#include <QString>

namespace qmtest {

class FakeListedCalculator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Acronym READ Acronym)
    Q_PROPERTY(int InterfaceVersion READ InterfaceVersion)
public:
    QString Acronym() const { return QStringLiteral("FAKE"); }
    int InterfaceVersion() const { return 4; }
    Q_INVOKABLE QString GetTypes() const { return QStringLiteral("7"); }
    Q_INVOKABLE int LastSavedLevel(int type) const { return type == 1 ? 7 : 0; }
    Q_INVOKABLE int LastSavedColour(int, int level) const { return level == 7 ? 2 : 0; }
};

}  // namespace qmtest
