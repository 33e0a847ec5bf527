/*
 * Declares a class that is driven through Qt's meta-object system, by properties and invokable
 * methods. Property writes for the event land in fields_, which is handed to rules_, the source of
 * the awards. Export calls share competition_, the one competition in progress, and find their
 * open file in exports_ by the handle that StartExportFile returned. Many of the remaining answers
 * are constants given inline.
 */
#pragma once
// The EBU master-point calculator: the object the scoring program creates by ProgID
// and calls by member name. Its fields describe the event being awarded; its members
// answer the program's questions about levels, colours and strata, give the awards,
// remember the last level and colour chosen for each kind of competition, and write
// certificates and the award export file. Every member works on its own object.

#include "platform/Components.h"
#include "plugins/mp_ebu/AwardExport.h"
#include "plugins/mp_ebu/EbuRules.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <map>
#include <memory>

namespace qm {
// A declaration is enough here because the class only holds a pointer to the store and returns a
// reference to it.
class SettingsStore;
}

namespace qm::mpebu {

// QObject has to stay the first base class, as moc requires. Q_INTERFACES is what lets
// qobject_cast find ComponentSiteUser on the object. Callers look members up by name at run time,
// so renaming a property or an invokable method breaks them without a compile error.
class Calculator : public QObject, public ComponentSiteUser {
    Q_OBJECT
    Q_INTERFACES(qm::ComponentSiteUser)
    // The event, written by the host before Initialise.
    Q_PROPERTY(qint16 Competitors READ getCompetitors WRITE setCompetitors)
    Q_PROPERTY(qint16 NumberOfSections READ getNumberOfSections WRITE setNumberOfSections)
    Q_PROPERTY(qint16 CurrentSection READ getCurrentSection WRITE setCurrentSection)
    Q_PROPERTY(qint16 InitialEntry READ getInitialEntry WRITE setInitialEntry)
    Q_PROPERTY(qint16 NSCount READ getNSCount WRITE setNSCount)
    Q_PROPERTY(qint16 SCount READ getSCount WRITE setSCount)
    Q_PROPERTY(qint16 WCount READ getWCount WRITE setWCount)
    Q_PROPERTY(qint16 MinBoardCount READ getMinBoardCount WRITE setMinBoardCount)
    Q_PROPERTY(qint16 MaxBoardCount READ getMaxBoardCount WRITE setMaxBoardCount)
    Q_PROPERTY(qint16 BoardsPerOpponent READ getBoardsPerOpponent WRITE setBoardsPerOpponent)
    Q_PROPERTY(qint16 FullTables READ getFullTables WRITE setFullTables)
    Q_PROPERTY(qint16 TotalTables READ getTotalTables WRITE setTotalTables)
    Q_PROPERTY(qint16 TotalDuration READ getTotalDuration WRITE setTotalDuration)
    Q_PROPERTY(bool QualiFinal READ getQualiFinal WRITE setQualiFinal)
    Q_PROPERTY(qint16 PairsPerTeam READ getPairsPerTeam WRITE setPairsPerTeam)
    Q_PROPERTY(qint16 MinBoardsToGetMPs READ getMinBoardsToGetMPs WRITE setMinBoardsToGetMPs)
    // Answers that take no argument.
    Q_PROPERTY(qint16 InterfaceVersion READ InterfaceVersion)
    Q_PROPERTY(QString Acronym READ Acronym)
    Q_PROPERTY(QString Description READ Description)
    Q_PROPERTY(QString RegPath READ RegPath)
    Q_PROPERTY(bool CanPrint READ CanPrint)
    Q_PROPERTY(bool CanExport READ CanExport)
    Q_PROPERTY(bool SettingsChanged READ SettingsChanged)
    Q_PROPERTY(QString EventSpecificOptions READ EventSpecificOptions WRITE setEventSpecificOptions)
    Q_PROPERTY(bool UniversalMembership READ UniversalMembership)
    Q_PROPERTY(QDate UniversalMembershipStartDate READ UniversalMembershipStartDate)
    Q_PROPERTY(qint16 MaxStratum READ MaxStratum)
    Q_PROPERTY(qint16 LongestStratumDescriptionChars READ LongestStratumDescriptionChars)
    Q_PROPERTY(qint16 DefaultStratum READ DefaultStratum)

public:
    // A parent, when given, deletes the object under Qt's usual ownership rules.
    explicit Calculator(QObject* parent = nullptr);
    // Defined in the source file, where SettingsStore is a complete type; the unique_ptr below
    // could not delete it from here.
    ~Calculator() override;

    // Settings come from the site; without one the object keeps its own in memory.
    void setComponentSite(ComponentSite* site) override;

// Generates the getter and setter that the Q_PROPERTY lines above name, so "Competitors" yields
// getCompetitors() and setCompetitors(). The name must also be a member of EventFields. Values are
// stored as given, with no range check.
#define QM_MPEBU_FIELD(type, name) \
    type get##name() const         \
    {                              \
        return fields_.name;       \
    }                              \
    void set##name(type value)     \
    {                              \
        fields_.name = value;      \
    }
    // A new field needs three matching entries: a member in EventFields, a line here and a
    // Q_PROPERTY with the same type and name.
    QM_MPEBU_FIELD(qint16, Competitors)
    QM_MPEBU_FIELD(qint16, NumberOfSections)
    QM_MPEBU_FIELD(qint16, CurrentSection)
    QM_MPEBU_FIELD(qint16, InitialEntry)
    QM_MPEBU_FIELD(qint16, NSCount)
    QM_MPEBU_FIELD(qint16, SCount)
    QM_MPEBU_FIELD(qint16, WCount)
    QM_MPEBU_FIELD(qint16, MinBoardCount)
    QM_MPEBU_FIELD(qint16, MaxBoardCount)
    QM_MPEBU_FIELD(qint16, BoardsPerOpponent)
    QM_MPEBU_FIELD(qint16, FullTables)
    QM_MPEBU_FIELD(qint16, TotalTables)
    QM_MPEBU_FIELD(qint16, TotalDuration)
    QM_MPEBU_FIELD(bool, QualiFinal)
    QM_MPEBU_FIELD(qint16, PairsPerTeam)
    QM_MPEBU_FIELD(qint16, MinBoardsToGetMPs)
#undef QM_MPEBU_FIELD

    qint16 InterfaceVersion() const
    {
        return 6;
    }
    QString Acronym() const
    {
        return QStringLiteral("EBU");
    }
    QString Description() const
    {
        return QStringLiteral("English Bridge Union");
    }
    // SelectionKey() appends its sub-key to this path, so changing it would make selections
    // already stored under the old path unreachable.
    QString RegPath() const
    {
        return QStringLiteral("Software\\Vantrow\\Quillmark\\MP Plugins\\EBU");
    }
    bool CanPrint() const
    {
        return true;
    }
    bool CanExport() const
    {
        return true;
    }
    // Stays false because SetSetting() stores nothing, so there is never a change to commit or
    // cancel.
    bool SettingsChanged() const
    {
        return false;
    }
    QString EventSpecificOptions() const
    {
        return QString();
    }
    // The property can be written, but the value is dropped and reading it still gives an empty
    // string.
    void setEventSpecificOptions(const QString&) {}
    bool UniversalMembership() const
    {
        return true;
    }
    QDate UniversalMembershipStartDate() const
    {
        return QDate(2010, 4, 1);
    }
    // The highest stratum number; StratumDescription() answers "?" for anything above it or below
    // 1.
    qint16 MaxStratum() const
    {
        return kStrata;
    }
    // Has to cover the longest text StratumDescription() returns, which is one letter or "?".
    qint16 LongestStratumDescriptionChars() const
    {
        return 1;
    }
    // PairStratum() puts this in place of a 0, so it should remain a number that
    // StratumDescription() can name.
    qint16 DefaultStratum() const
    {
        return 1;
    }

    // Awards.
    Q_INVOKABLE bool Initialise(qint16 CompetitionType, qint16 SessionNo, qint16 NumberOfSessions,
                                qint16 MasterPointsType, qint16 DefaultMPColour);
    // Part of the interface the host calls; the result is true for any pole.
    Q_INVOKABLE bool NextPole(const QString& Pole);
    Q_INVOKABLE QString GetAward(qint16 Position, qint16 TieCount, qint16 Field);
    // The two lists are handed to the rules unchanged, so their length and order are a matter for
    // EbuRules.
    Q_INVOKABLE QString GetAwardStrat(qint16 CompetitorStratum, const QVariantList& PositionInStratum,
                                      const QVariantList& TieCountInStratum);
    Q_INVOKABLE QString GetMatchAwards(const QString& MatchWins, const QString& ThreesomeWins);

    // Levels and colours.
    Q_INVOKABLE qint16 DefaultType() const
    {
        // The first of the levels GetTypes() lists, so IsValidMPType() accepts it.
        return 1;
    }
    // The result is a list in the text form of cIntegerList; LastSavedColour() parses it again to
    // check a stored colour.
    Q_INVOKABLE QString GetColoursForType(qint16 MPType) const;
    Q_INVOKABLE qint16 DefaultColourForType(qint16 MPType) const;
    Q_INVOKABLE QString GetTypes() const;
    Q_INVOKABLE QString ColourDescription(qint16 Colour) const;
    Q_INVOKABLE QString ColourAbbreviation(qint16 Colour) const;
    Q_INVOKABLE bool IsValidMPType(qint16 MPType) const;
    Q_INVOKABLE qint32 GetMPTextColour(qint16 MPColour) const;
    Q_INVOKABLE QString GetMPLevelDescription(qint16 Level) const;
    Q_INVOKABLE QString GetMPLevelAbbreviation(qint16 Level) const;
    Q_INVOKABLE bool HasColourVariants(qint16 Level) const;
    // Derived from MaxDecimalPlaces() so that the two answers cannot disagree. That method gives 0
    // for every colour, so this is true for every colour.
    Q_INVOKABLE bool MustBeInteger(qint16 Colour) const
    {
        return MaxDecimalPlaces(Colour) <= 0;
    }
    Q_INVOKABLE qint16 MaxDecimalPlaces(qint16 Colour) const;
    Q_INVOKABLE qint16 MinDecimalPlaces(qint16 Colour) const;

    // Last selections, kept in the machine-wide settings.
    Q_INVOKABLE void SaveLastSelection(qint16 CompetitionType, qint16 Level, qint16 Colour);
    // Not const, because settings() may create the object's own store and the lookup may create
    // the key. The answer is 0 when no usable level is stored.
    Q_INVOKABLE qint16 LastSavedLevel(qint16 CompetitionType);
    // Level decides which colours are allowed, but the key depends on the competition type alone,
    // so one colour is remembered for all levels of a type.
    Q_INVOKABLE qint16 LastSavedColour(qint16 CompetitionType, qint16 Level);

    // Certificate and export.
    Q_INVOKABLE QString GetCertificate(const QString& CertificateNo, const QDate& AwardDate, double Points,
                                       qint16 Colour, const QString& NatAssocNo, const QString& PlayerName,
                                       const QString& ClubName, const QString& ClubNo) const;
    // The handle returned is needed for the later export calls. A file that cannot be created
    // raises an error and uses up no handle.
    Q_INVOKABLE qint32 StartExportFile(const QString& FullPath, const QString& ClubName, const QString& ClubNo);
    // Call it before the first AddToExport() of each competition: it replaces the shared details
    // and restarts the count of award rows.
    Q_INVOKABLE void StartExportCompetition(qint32 Handle, const QString& CompetitionName, const QDate& CompetitionDate,
                                            qint16 CompetitionType, qint16 MPType, qint16 DefaultMPColour,
                                            qint16 NumberOfTables, qint16 NumberOfWinners, bool QualiFinal);
    // Writes the competition's summary row from the details last given to
    // StartExportCompetition(), so it must come before the next competition starts.
    Q_INVOKABLE void EndExportCompetition(qint32 Handle, qint16 AwardsSent, qint16 AwardsPrinted);
    Q_INVOKABLE void AddToExport(qint32 Handle, const QString& NatAssocNo, qint32 PlayerClubNo,
                                 const QString& FirstName, const QString& LastName, double Points, qint16 Colour);
    // The handle is invalid afterwards even when this raises an error, so a failed close cannot be
    // repeated with it.
    Q_INVOKABLE void CloseExportFile(qint32 Handle, qint32 TotalSent, qint32 TotalPrinted);
    Q_INVOKABLE QString GetExportFilename(const QString& ExportFolder, const QString& ClubNumber,
                                          qint32 NextUploadNumber, const QString& ClubName) const;
    Q_INVOKABLE QString GetExportFilenames(const QString& ExportFolder, const QString& ClubNumber,
                                           qint32 NextUploadNumber, const QString& ClubName, const QDate& FirstCompDate,
                                           const QDate& LastCompDate) const;
    Q_INVOKABLE QString EmailSubmissionAddress();

    // Settings of the plug-in's own: it has none.
    Q_INVOKABLE qint16 SettingsCount() const
    {
        return 0;
    }
    // moc also registers the shorter forms that the default arguments allow, so the method can be
    // invoked by name with one to four arguments.
    Q_INVOKABLE QString GetSetting(qint16 SettingNo, const QString& Description = QString(),
                                   const QString& SettingType = QString(),
                                   const QString& PossibleValues = QString()) const;
    Q_INVOKABLE void SetSetting(qint16 SettingNo, const QString& NewSetting);
    Q_INVOKABLE void CommitSettings() {}
    Q_INVOKABLE void CancelSettings() {}

    // Strata.
    Q_INVOKABLE QString StratumDescription(qint16 StratumNo) const;
    // Gives the lower-numbered stratum of the two players, with 0 replaced by DefaultStratum().
    Q_INVOKABLE qint16 PairStratum(qint16 Player1Stratum, qint16 Player2Stratum) const;
    Q_INVOKABLE void SetStratified();
    Q_INVOKABLE void SetFieldInStratum(qint16 Stratum, qint16 NSField, qint16 EWField);
    Q_INVOKABLE bool QuorumInStratum(qint16 Stratum) const;

private:
    // The one way to the settings: code that used ownSettings_ directly would miss the site's
    // store.
    SettingsStore& settings();
    QString SelectionKey(qint16 competitionType) const;
    ExportFile& OpenExport(qint32 handle);

    // Must stay above rules_: members are initialised in the order of their declaration, and
    // rules_ takes fields_ in its initialiser.
    EventFields fields_;
    EbuRules rules_{fields_};
    // Not owned and never deleted here. It has to stay alive while it is set, because settings()
    // calls through it.
    ComponentSite* site_ = nullptr;
    std::unique_ptr<SettingsStore> ownSettings_;
    // Holds the details from the latest StartExportCompetition() and the running row count; it is
    // not tied to a handle.
    ExportCompetition competition_;
    // Owns the open files. Destroying the calculator destroys those not yet closed, without
    // committing them.
    std::map<qint32, std::unique_ptr<ExportFile>> exports_;
};

}  // namespace qm::mpebu
