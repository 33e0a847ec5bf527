#pragma once
// The club and event details the eCats files carry and the folder they go to, kept
// between runs under the program's key and "Ecats". Seven of the twelve are required:
// the folder, the session number, the club, the country, the contact, the phone and
// the address the files are mailed to.

#include <QString>

#include <vector>

namespace qm {

class Registry;

// The address the files are mailed to ships empty: the director enters it, and the
// settings are not complete without it.
enum class EcatsRequired { Folder, Session, Club, Country, Contact, Phone, EcatsEmail };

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
