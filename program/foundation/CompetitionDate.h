#pragma once
// The competition date: whole days only, the one copy the program keeps. The
// competition reads and writes it through the main window; the header's date box
// and default file names show it as "Mar 5, 2012" whatever the desktop's language.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace qm {

class CompetitionDate {
public:
    QDate Get() const { return date_; }
    // The time of day is cut off.
    void Set(const QDateTime& moment) { date_ = moment.date(); }
    void Set(const QDate& date) { date_ = date; }

    // "mmm d, yyyy" in English month abbreviations: "Mar 5, 2012".
    QString Text() const { return Format(date_); }
    static QString Format(const QDate& date);

private:
    QDate date_;
};

}  // namespace qm
