#pragma once
// The installer's run as its dialog sees it: the command line, the install prefix
// and its candidates, the options, the package's title records, the texts the dialog
// shows and the offers made when the run has ended. Model code: the dialog
// (installer/windows) only shows it.

#include "installer/InstallLinks.h"
#include "installer/PackageReader.h"
#include "platform/Interaction.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace qm {

struct InstallOptions {
    bool verbose = false;
    LinkChoice startMenu = LinkChoice::AllUsersIfPossible;
    LinkChoice desktop = LinkChoice::None;
};

struct SetupCommandLine {
    bool diagnostic = false;  // "-d", "-D" or "?": the script is only listed
    bool unattended = false;  // no questions: OK at once, the cautious answer to offers
    QString prefix;           // --prefix DIR
    QString package;          // --package FILE, else the installer's own file

    static SetupCommandLine Parse(const QStringList& arguments);
};

// The folders the installation may go to, in order; the dialog steps through the
// suitable ones.
class PrefixCandidates {
public:
    virtual ~PrefixCandidates() = default;
    virtual QStringList Candidates() const = 0;
    // The folder exists or can be made, and can be written to.
    virtual bool Suitable(const QString& folder) const = 0;
};

// The prefix given on the command line, else ~/.local for a user and /opt/quillmark for root.
class LocalPrefixCandidates : public PrefixCandidates {
public:
    explicit LocalPrefixCandidates(const QString& given);
    QStringList Candidates() const override { return candidates_; }
    bool Suitable(const QString& folder) const override;

private:
    QStringList candidates_;
};

// What the worker leaves for the dialog to offer at the end.
struct RunOutcome {
    int missingCount = 0;
    QString missingList;        // the missing components, joined with ", "
    bool abandon = false;       // a needed component is missing
    QString dependencyProgram;  // the program that installs the missing components
    QString nextProgram;        // the installation program to run next
};

// One offer at the end of the run: the box, and the program OK opens.
struct CompletionOffer {
    Message message;
    QString program;
};

class SetupSession {
public:
    enum class Opening { Ready, NoPrefix, Corrupt };

    SetupSession(const SetupCommandLine& commandLine, const PrefixCandidates& candidates, EscapeSources& sources,
                 const QString& installerPath);

    // Chooses the prefix, opens the package and reads its title records.
    Opening Open();

    const SetupCommandLine& commandLine() const { return commandLine_; }
    PackageReader& reader() { return reader_; }
    InstallOptions& options() { return options_; }
    RunOutcome& outcome() { return outcome_; }

    QString prefix() const { return prefix_; }
    bool morePrefixes() const { return morePrefixes_; }
    // Steps to the next suitable candidate up (+1) or down (−1); false when there is none.
    bool StepPrefix(int direction);

    const QString& title() const { return title_; }
    const QString& provider() const { return provider_; }
    std::uint32_t titleFlags() const { return titleFlags_; }
    bool removing() const { return (titleFlags_ & 1) != 0; }
    bool immediate() const { return immediate_; }
    bool invisible() const { return invisible_; }

    QString WindowTitle(const QString& version) const;
    QStringList WelcomeLines() const;
    Message CorruptMessage() const;
    Message NoPrefixMessage() const;
    // The offers to make once the run has ended, in order.
    std::vector<CompletionOffer> CompletionOffers(RunState state) const;
    // Exit status: 0 completed, 1 stopped or abandoned, 2 the package or prefix was unusable.
    int ExitStatus(Opening opening, RunState state) const;

private:
    bool readTitle();

    SetupCommandLine commandLine_;
    const PrefixCandidates& candidates_;
    EscapeSources& sources_;
    QString installerPath_;
    PackageReader reader_;
    InstallOptions options_;
    RunOutcome outcome_;
    QString prefix_;
    bool morePrefixes_ = false;
    QString title_;
    QString provider_;
    QString diagnosis_;
    std::uint32_t titleFlags_ = 0;
    bool immediate_ = false;
    bool invisible_ = false;
};

// True for what the completion's OK may open: an http(s) address or an existing file.
bool IsOpenableOffer(const QString& program);

}  // namespace qm
