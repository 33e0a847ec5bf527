#pragma once
// The club and event details the eCats files carry and the folder they go to, kept
// between runs under the program's key and "Ecats". Six of the twelve are required:
// the folder, the session number, the club, the country, the contact and the phone.

#include <QString>

#include <vector>

namespace qm {

class Registry;

// Where the files are mailed unless the director gives another address: a placeholder
// until the service's address is settled.
inline const QString kEcatsDefaultAddress = QStringLiteral("results@ecats.invalid");

enum class EcatsRequired { Folder, Session, Club, Country, Contact, Phone };

class EcatsSettings {
public:
    // The settings key: the program's key and "Ecats".
    static QString Key();

    // Fills the values from the settings; Cancelled becomes true.
    void Initialise(const Registry& registry, const QString& defaultDirectory);
    // Stores every value; a folder that is the default data folder is stored as none,
    // so a later change of the default is followed.
    void Save(const Registry& registry, const QString& defaultDirectory) const;
    // The session box's text: SessionNumber follows it (the number it holds; 0 for
    // none that can be read).
    void SetSessionText(const QString& text);
    // The required values still empty, in the order above.
    std::vector<EcatsRequired> Missing() const;
    bool Complete() const { return Missing().empty(); }

    bool Cancelled = true;
    int SessionNumber = -1;
    QString sessionText;
    QString folder;
    QString eventName;
    QString club;
    QString town;
    QString county;
    QString country;
    QString contact;
    QString phone;
    QString fax;
    QString email;
    QString ecatsEmail;
};

}  // namespace qm
