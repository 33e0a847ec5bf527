#pragma once
// FuzzCtl (Blurnest): turns a personal name into a short phonetic key, so that names
// that sound alike, and the common short forms of Christian names, compare equal. A
// caller sets NameType and Name and reads FuzzedName; the key is worked out on every
// change, so reading it does no work.
//
// Key alphabet: upper-case letters, "~" for a vowel sound, and any other character
// of the name that no rule removes (a hyphen, a digit).

#include <QObject>
#include <QString>

namespace qm {

class FuzzCtl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE setName)
    Q_PROPERTY(short NameType READ NameType WRITE setNameType)
    Q_PROPERTY(QString FuzzedName READ FuzzedName)
    Q_PROPERTY(short TypeSurname READ TypeSurname CONSTANT)
    Q_PROPERTY(short TypeChristianName READ TypeChristianName CONSTANT)
    Q_PROPERTY(short TypeNotAName READ TypeNotAName CONSTANT)

public:
    enum : short { kTypeNotAName = 0, kTypeChristianName = 1, kTypeSurname = 2 };

    explicit FuzzCtl(QObject* parent = nullptr);

    QString Name() const { return name_; }
    void setName(const QString& name);  // stored trimmed at both ends
    short NameType() const { return nameType_; }
    void setNameType(short type);
    QString FuzzedName() const { return fuzzed_; }
    short TypeSurname() const { return kTypeSurname; }
    short TypeChristianName() const { return kTypeChristianName; }
    short TypeNotAName() const { return kTypeNotAName; }

    // The key of a name for a kind, as the object would give it.
    static QString Key(const QString& name, short type);

private:
    QString name_;
    short nameType_ = kTypeNotAName;
    QString fuzzed_;
};

}  // namespace qm
