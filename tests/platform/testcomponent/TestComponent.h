#pragma once
// Two classes for the component registry's tests: an echo object with a method,
// a property, a throwing member and a signal, and a calculator named like a
// master-point plug-in so the ProgID prefix search finds it.

#include <QObject>
#include <QString>
#include <QVariant>

namespace qmtest {

class Echo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Greeting READ greeting WRITE setGreeting NOTIFY GreetingChanged)
    Q_PROPERTY(int Calls READ calls)
public:
    QString greeting() const { return greeting_; }
    void setGreeting(const QString& text);
    int calls() const { return calls_; }

    // Repeats the text count times, joined by the greeting; emits Echoed.
    Q_INVOKABLE QString Repeat(const QString& text, int count);
    Q_INVOKABLE qint16 Add(qint16 a, qint16 b);
    Q_INVOKABLE bool IsTrue(bool value) { return value; }
    Q_INVOKABLE QVariant Pass(const QVariant& value) { return value; }
    // Raises the component's own error with the given description.
    Q_INVOKABLE void Fail(const QString& description);
    // Two members whose names differ only in case: the exact spelling wins.
    Q_INVOKABLE QString Which() { return QStringLiteral("Which"); }
    Q_INVOKABLE QString which() { return QStringLiteral("which"); }

signals:
    void Echoed(const QString& text);
    void GreetingChanged();

private:
    QString greeting_ = QStringLiteral("Hello");
    int calls_ = 0;
};

class Calculator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Acronym READ acronym)
    Q_PROPERTY(qint16 InterfaceVersion READ interfaceVersion)
public:
    QString acronym() const { return QStringLiteral("TEST"); }
    qint16 interfaceVersion() const { return 6; }
    Q_INVOKABLE QString GetAward(qint16 Position, qint16 TieCount, qint16 Field);
};

}  // namespace qmtest
