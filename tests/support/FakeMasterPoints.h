#pragma once
// The master-point host for tests: a plain calculator for each acronym it was given
// (or one the test owns), one calculator with an interface version and a pair-stratum
// rule serving one level, the level last saved, and a count of the award runs.

#include "platform/Components.h"
#include "platform/Error.h"
#include "program/competition/MasterPoints.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace qm {

class FakePairStratumCalculator : public QObject {
    Q_OBJECT
    Q_PROPERTY(int InterfaceVersion READ interfaceVersion)
public:
    int version = 5;
    bool fails = false;
    int interfaceVersion() const { return version; }
    // The larger of the two strata, times ten, so a test can tell it was asked.
    Q_INVOKABLE int PairStratum(int s1, int s2) const
    {
        if (fails)
            throw Error::User(QStringLiteral("FakePairStratumCalculator"), QStringLiteral("Calculator failed"));
        return 10 * std::max(s1, s2);
    }
};

// A calculator that names its colours from tables the test fills.
class FakeColourCalculator : public QObject {
    Q_OBJECT
public:
    QMap<int, QString> abbreviations;
    QMap<int, QString> descriptions;
    Q_INVOKABLE QString ColourAbbreviation(int colour) const { return abbreviations.value(colour); }
    Q_INVOKABLE QString ColourDescription(int colour) const { return descriptions.value(colour); }
};

// A calculator as the competition options dialog asks it: its levels, colours and
// settings are tables the test fills, and it records what it was told.
class FakeOptionsCalculator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Acronym READ acronym)
    Q_PROPERTY(QString Description READ description)
    Q_PROPERTY(int InterfaceVersion READ interfaceVersion)
    Q_PROPERTY(bool SettingsChanged READ settingsChanged)
    Q_PROPERTY(QString EventSpecificOptions READ eventOptions WRITE setEventOptions)
    Q_PROPERTY(int NumberOfSections READ numberOfSections WRITE setNumberOfSections)
    Q_PROPERTY(int CurrentSection READ currentSection WRITE setCurrentSection)
public:
    struct Setting {
        QString value, description, type, possibleValues;
    };
    explicit FakeOptionsCalculator(QString acronym = QStringLiteral("XYZ"), QString body = QStringLiteral("Xyz Bridge"))
        : acronym_(std::move(acronym)), description_(std::move(body))
    {}

    int version = 6;
    QString types = QStringLiteral("1&2");
    QMap<int, QString> levels{{1, QStringLiteral("Club")}, {2, QStringLiteral("Regional")}};
    QMap<int, QString> colourLists{{1, QStringLiteral("1&2")}, {2, QStringLiteral("3")}};
    QMap<int, QString> colourNames{
        {1, QStringLiteral("Black")}, {2, QStringLiteral("Red")}, {3, QStringLiteral("Green")}};
    int defaultColour = 1;
    QString options;  // the event's option string
    std::vector<Setting> settings;
    QStringList set;  // "n=value", each SetSetting in turn
    int commits = 0, cancels = 0;
    bool changed = false;
    bool saveFails = false;
    QList<int> saved;  // type, level and colour of the last SaveLastSelection
    int sections = 0, section = 0;

    QString acronym() const { return acronym_; }
    QString description() const { return description_; }
    int interfaceVersion() const { return version; }
    bool settingsChanged() const { return changed; }
    QString eventOptions() const { return options; }
    void setEventOptions(const QString& text) { options = text; }
    int numberOfSections() const { return sections; }
    void setNumberOfSections(int n) { sections = n; }
    int currentSection() const { return section; }
    void setCurrentSection(int n) { section = n; }

    Q_INVOKABLE QString GetTypes() const { return types; }
    Q_INVOKABLE QString GetMPLevelDescription(int level) const { return levels.value(level); }
    Q_INVOKABLE QString GetColoursForType(int type) const { return colourLists.value(type); }
    Q_INVOKABLE QString ColourDescription(int colour) const { return colourNames.value(colour); }
    Q_INVOKABLE int DefaultColourForType(int) const { return defaultColour; }
    Q_INVOKABLE int GetMPTextColour(int) const { return 0x0000C0; }  // dark red, stored blue-green-red
    Q_INVOKABLE int SettingsCount() const { return static_cast<int>(settings.size()); }
    Q_INVOKABLE QVariantMap GetSetting(int n) const
    {
        const Setting& s = settings.at(static_cast<size_t>(n - 1));
        return {{QStringLiteral("Value"), s.value},
                {QStringLiteral("Description"), s.description},
                {QStringLiteral("SettingType"), s.type},
                {QStringLiteral("PossibleValues"), s.possibleValues}};
    }
    Q_INVOKABLE void SetSetting(int n, const QString& value)
    {
        set << QString::number(n) + QLatin1Char('=') + value;
        settings.at(static_cast<size_t>(n - 1)).value = value;
        changed = true;
    }
    Q_INVOKABLE void CommitSettings()
    {
        ++commits;
        changed = false;
    }
    Q_INVOKABLE void CancelSettings()
    {
        ++cancels;
        changed = false;
    }
    Q_INVOKABLE void SaveLastSelection(int type, int level, int colour)
    {
        if (saveFails)
            throw Error::Runtime(438, QStringLiteral("Calculator"));
        saved = {type, level, colour};
    }

private:
    QString acronym_, description_;
};

class FakeMasterPoints : public MasterPointHost {
public:
    explicit FakeMasterPoints(QStringList acronyms = {QStringLiteral("EBU")}, bool loadedCleanly = true)
        : loadedCleanly_(loadedCleanly)
    {
        for (const QString& a : acronyms) {
            auto plain = std::make_unique<QObject>();
            plain->setObjectName(a);
            byAcronym_[a.toUpper()] = std::move(plain);
        }
    }

    // By level.
    FakePairStratumCalculator calculator;
    QObject* levelCalculator = nullptr;                      // when set, it serves servedLevel instead
    qint32 servedLevel = 1;                                  // the level the calculator serves
    std::optional<QString> acronym = QStringLiteral("EBU");  // of the calculator serving any level
    bool hasSavedLevel = false;
    qint32 savedLevel = 0;
    qint32 savedColour = 0;
    std::pair<QString, qint32> savedLevelAsked;  // the governing body and competition type last asked

    // The calculators the options dialog lists, in order; the test owns them.
    std::vector<QObject*> installed;
    int Count() override { return static_cast<int>(installed.size()); }
    QObject* Item(int position) override
    {
        return position >= 1 && position <= Count() ? installed[static_cast<size_t>(position - 1)] : nullptr;
    }
    int IndexOf(const QString& name) override
    {
        for (int i = 1; i <= Count(); ++i)
            if (GetProperty(Item(i), QStringLiteral("Acronym")).toString().compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // Answers the acronym with a calculator the test owns, ahead of the plain ones.
    void Put(const QString& name, QObject* owned) { owned_[name.toUpper()] = owned; }

    QObject* Find(const QString& name, bool quiet) override
    {
        if (auto own = owned_.find(name.toUpper()); own != owned_.end())
            return own->second;
        if (auto it = byAcronym_.find(name.toUpper()); it != byAcronym_.end())
            return it->second.get();
        if (quiet)
            return nullptr;
        throw Error::User(QStringLiteral("cMPCalculators"),
                          QStringLiteral("Cannot find calculator for ") + name + QStringLiteral(" Master Points"));
    }
    bool LoadedCleanly() const override { return loadedCleanly_; }
    QObject* FindCalculatorFor(qint32 level) override
    {
        if (level != servedLevel)
            return nullptr;
        return levelCalculator ? levelCalculator : &calculator;
    }
    std::optional<QString> CalculatorAcronymFor(qint32) override { return acronym; }
    bool LastSavedLevel(const QString& body, qint32 competitionType, qint32& level, qint32& colour) override
    {
        savedLevelAsked = {body, competitionType};
        if (!hasSavedLevel)
            return false;
        level = savedLevel;
        colour = savedColour;
        return true;
    }

private:
    std::map<QString, std::unique_ptr<QObject>> byAcronym_;
    std::map<QString, QObject*> owned_;
    bool loadedCleanly_;
};

}  // namespace qm
