#pragma once
// The eCats simultaneous-pairs return: four tab-separated text files, "c.txt" (the
// club and event), "p.txt" (the pairs), "r.txt" (the results) and "e.txt" (the end),
// written into the folder the director chooses and handed to the mail program as one
// message to the eCats address. Only a one-session match-pointed pairs event played
// with one physical board set can be exported.

#include "program/exports/EcatsSettings.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

class Clock;
class EventModel;
class MailComposer;
class Prompter;
class Registry;

// What the export asks of the main window.
class EcatsHost {
public:
    virtual ~EcatsHost() = default;
    // Scores the event and refreshes the panes.
    virtual void ScoreUp() = 0;
    // Clears the section filter, scores and refreshes.
    virtual void ClearSectionFilter() = 0;
    // The players' national numbers window (checked against the club database,
    // without the rate column); whatever the director does there, the export goes on.
    virtual void ShowPlayerNumbers() = 0;
    // The settings window, filled by settings.Initialise; false when cancelled.
    virtual bool ShowEcatsSettings(EcatsSettings& settings) = 0;
};

struct EcatsSources {
    EventModel* event = nullptr;
    const Registry* registry = nullptr;
    Prompter* prompter = nullptr;
    const Clock* clock = nullptr;
    MailComposer* mailer = nullptr;  // none: the mail step fails
    QDate competitionDate;           // invalid: the clock's today
    QString programVersion;          // major.minor.revision
};

class EcatsExport {
public:
    EcatsExport(const EcatsSources& sources, EcatsHost& host) : sources_(sources), host_(host) {}

    // Export > "&ECats Sims Files" up to its files: the refusals, the filter, the
    // players' numbers and the settings window, the folder made if the director
    // agrees. The settings as the window left them; none when the export stops.
    std::optional<EcatsSettings> AskSettings();
    // The four files written into folder, with the settings given (none: as stored),
    // for the event as it is shown. Raises what refuses the event (one section shown
    // among others included: the files hold the whole event) or stops the writing.
    // For the director (after AskSettings) it goes on to warn of names in other
    // letters, to ask about unsupported awards and to mail the files; a file it could
    // not write it has told the director of, and it stops quietly.
    void WriteOutput(const QString& folder, const EcatsSettings* chosen = nullptr, bool director = false);

    // A double-quoted field: the text with its double quotes removed.
    static QString EcatsQuote(const QString& text);
    // "true" or "false", quoted.
    static QString EcatsBoolean(bool flag);

    // The files' texts for the details given, lines ending CR LF.
    QString ClubText(const EcatsSettings& settings) const;
    QString PairsText() const;
    // minorErrors is set when an award cannot be given as percentages.
    QString ResultsText(const EcatsSettings& settings, bool& minorErrors) const;
    static QString EndText();

    // The four files' paths in the folder, in the order they are written and mailed.
    static QStringList FilePaths(const QString& folder);

private:
    struct Refusal {
        QString title;
        QString text;
    };
    // What the files cannot hold: an individual, a scoring method other than match
    // points, more than one session, more than one box of boards.
    std::optional<Refusal> FormRefusal() const;
    // Steps before any file: the refusals, the filter, the check and the scoring.
    bool Refused();
    // Writes the four files; false after telling the director why one failed.
    // A missing export folder is made once the director agrees; false when not made.
    bool OfferToCreateFolder(const QString& folder);
    bool WriteFiles(const EcatsSettings& settings, bool& minorErrors);
    void Mail(const EcatsSettings& settings);
    // After the files: the names in other letters, the awards left out, the mail.
    void OfferFiles(const EcatsSettings& settings, bool minorErrors);
    // The names and club details the files hold in other letters than typed, each as
    // "typed as written", in the order of the files.
    QStringList NamesInOtherLetters(const EcatsSettings& settings) const;
    // Tells the director of them when there are any.
    void WarnOfNamesInOtherLetters(const EcatsSettings& settings) const;
    // The board count behind an award's percentages.
    int Top() const;

    EcatsSources sources_;
    EcatsHost& host_;
};

}  // namespace qm
