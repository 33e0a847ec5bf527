/*
 * The code answers property reads, property writes and invokable calls through Qt's meta-object,
 * and keeps a trace of them for a test to compare. Numbers written to the properties collect in
 * one private map, and Initialise copies that map into a public snapshot, so a caller must write
 * its fields before that call for them to show there. Initialise, NextPole and GetAward also
 * append their arguments to one shared list, which shows how poles and awards were interleaved.
 * The answers come from public members that the test fills beforehand.
 */
#pragma once
// A master-point calculator that records what the award run tells and asks it: the
// fields set before each Initialise, every call in order, and the award texts it
// hands back by position (none past the table).

#include "platform/Error.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace qm {

// Calls by name match the property and method names as strings at run time, so a renamed one still
// compiles while the caller no longer reaches it. Q_OBJECT requires moc to process this header.
class FakeAwardCalculator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Acronym READ acronym)
    Q_PROPERTY(int InterfaceVersion READ interfaceVersion)
    Q_PROPERTY(QString EventSpecificOptions READ eventOptions WRITE setEventOptions)
    Q_PROPERTY(int MinBoardsToGetMPs READ minBoardsToGetMPs)
    Q_PROPERTY(int Competitors READ competitors WRITE setCompetitors)
    Q_PROPERTY(int MinBoardCount READ minBoardCount WRITE setMinBoardCount)
    Q_PROPERTY(int MaxBoardCount READ maxBoardCount WRITE setMaxBoardCount)
    Q_PROPERTY(int InitialEntry READ initialEntry WRITE setInitialEntry)
    Q_PROPERTY(int NSCount READ nsCount WRITE setNSCount)
    Q_PROPERTY(int NumberOfSections READ numberOfSections WRITE setNumberOfSections)
    Q_PROPERTY(int CurrentSection READ currentSection WRITE setCurrentSection)
    Q_PROPERTY(int FullTables READ fullTables WRITE setFullTables)
    Q_PROPERTY(int TotalTables READ totalTables WRITE setTotalTables)
    Q_PROPERTY(int TotalDuration READ totalDuration WRITE setTotalDuration)
    Q_PROPERTY(int BoardsPerOpponent READ boardsPerOpponent WRITE setBoardsPerOpponent)

public:
    QString name = QStringLiteral("FAKE");
    int version = 6;
    int minBoards = 0;
    QMap<int, QString> awards;  // by position
    QString matchAwards;        // every GetMatchAwards
    bool ready = true;          // what Initialise answers for a session
    bool readyForEvent = true;  // ... and for the event (session -1)
    QStringList calls;          // "Initialise(1,1,1,1,0)", "GetAward(2,2,6)", "NextPole(EW)"
    QVariantMap fields;         // the fields as Initialise found them
    QString options;

// Each use defines a getter and setter pair over values_, and the pair's names must match the READ
// and WRITE names declared above. A field nobody has written reads as 0, because a missing entry
// gives an invalid QVariant, yet it stays absent from the map, so a test can tell unset from zero.
#define QM_FAKE_AWARD_FIELD(getter, setter, name)           \
    int getter() const                                      \
    {                                                       \
        return values_.value(QStringLiteral(name)).toInt(); \
    }                                                       \
    void setter(int v)                                      \
    {                                                       \
        values_[QStringLiteral(name)] = v;                  \
    }
    QM_FAKE_AWARD_FIELD(competitors, setCompetitors, "Competitors")
    QM_FAKE_AWARD_FIELD(minBoardCount, setMinBoardCount, "MinBoardCount")
    QM_FAKE_AWARD_FIELD(maxBoardCount, setMaxBoardCount, "MaxBoardCount")
    QM_FAKE_AWARD_FIELD(initialEntry, setInitialEntry, "InitialEntry")
    QM_FAKE_AWARD_FIELD(nsCount, setNSCount, "NSCount")
    QM_FAKE_AWARD_FIELD(numberOfSections, setNumberOfSections, "NumberOfSections")
    QM_FAKE_AWARD_FIELD(currentSection, setCurrentSection, "CurrentSection")
    QM_FAKE_AWARD_FIELD(fullTables, setFullTables, "FullTables")
    QM_FAKE_AWARD_FIELD(totalTables, setTotalTables, "TotalTables")
    QM_FAKE_AWARD_FIELD(totalDuration, setTotalDuration, "TotalDuration")
    QM_FAKE_AWARD_FIELD(boardsPerOpponent, setBoardsPerOpponent, "BoardsPerOpponent")
#undef QM_FAKE_AWARD_FIELD

    QString acronym() const
    {
        return name;
    }
    int interfaceVersion() const
    {
        return version;
    }
    QString eventOptions() const
    {
        return options;
    }
    void setEventOptions(const QString& text)
    {
        options = text;
    }
    int minBoardsToGetMPs() const
    {
        return minBoards;
    }

    Q_INVOKABLE bool Initialise(int type, int session, int sessions, int level, int colour)
    {
        calls
            << QStringLiteral("Initialise(%1,%2,%3,%4,%5)").arg(type).arg(session).arg(sessions).arg(level).arg(colour);
        // This is a copy, so with Competitors at 12 here, a later write of 14 leaves 12 in the
        // snapshot until the next Initialise replaces it whole. The event options live outside
        // values_ and are not part of it.
        fields = values_;
        // Session 0 takes the event's answer too, as does any other number below 1.
        return session < 1 ? readyForEvent : ready;
    }
    Q_INVOKABLE bool NextPole(const QString& pole)
    {
        calls << QStringLiteral("NextPole(") + pole + u')';
        return true;
    }
    Q_INVOKABLE QString GetAward(int position, int ties, int field)
    {
        calls << QStringLiteral("GetAward(%1,%2,%3)").arg(position).arg(ties).arg(field);
        // Only the position picks the text; ties and field are just logged. QMap::value gives an
        // empty string for a position without an entry and does not add one.
        return awards.value(position);
    }
    Q_INVOKABLE QString GetMatchAwards(const QString&, const QString&)
    {
        return matchAwards;
    }
    Q_INVOKABLE QString GetTypes() const
    {
        return QStringLiteral("1-3");
    }
    Q_INVOKABLE QString GetMPLevelDescription(int level) const
    {
        return QStringLiteral("Level %1").arg(level);
    }

private:
    QVariantMap values_;
};

}  // namespace qm
