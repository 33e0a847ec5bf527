#pragma once
// The texts of the Trickpost exchange: the competition ID that binds every file to one
// event, the escaping of names in its XML, and the small names and codes its files use.

#include <QDate>
#include <QString>

namespace qm::trickpost {

// The letters and digits of the name, in order, then the date as "ddMMyy".
QString CompetitionID(const QDate& date, const QString& name);
// A name as the app reads it: letters, digits and a few signs as they stand, a tab as
// a blank, "<", ">", "&" and the double quote as entities, accented Latin letters as
// named entities; every other character dropped.
QString XmlEscapeName(const QString& text);
// The same, appended to out.
void AppendXmlEscapedName(QString& out, QStringView text);
// An attribute of the exchange's XML: name="value", the value's "&", "<", ">" and
// double quote as entities, so that whatever a name or a number typed holds the file
// stays well formed.
QString XmlAttribute(const QString& name, QStringView value);
// The same, appended to out.
void AppendXmlAttribute(QString& out, QLatin1StringView name, QStringView value);
// An attribute holding a name as the app reads names: XmlEscapeName's text, which
// needs no escaping more.
QString XmlNameAttribute(const QString& name, const QString& text);
// Blanks removed; unless it starts with "X" every "x" becomes "*" (a doubled contract).
QString ContractText(const QString& text);
// 1 "Release", 2 "Free", 3 "Beta", 4 "Development", else "Unknown".
QString ReleaseTypeName(int number);
// An owner (device) ID fit to name a file: 1 to 64 letters, digits, "-", "_", "{", "}".
bool IsPassableOwnerID(const QString& owner);
// "audit_" + text + ".txt".
QString AuditFileName(const QString& text);
// "tpErr-" + device ID + ".txt".
QString DeviceErrorFileName(const QString& deviceID);
// The name followed by ".skTemp".
QString TempFileName(const QString& name);

}  // namespace qm::trickpost
