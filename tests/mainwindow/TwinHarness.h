#pragma once
// Every output the command registry knows, written for one section of an event and
// for its twin, and held equal under the twin's mapping: the original's output is
// turned into the twin's (names, numbers and letters, one way only), then compared
// with what the twin's own output says. A report command joins by registering its
// output; nothing here lists the reports.

#include "platform/Error.h"
#include "program/mainwindow/MenuModel.h"
#include "program/reports/OutputSink.h"
#include "tests/support/RecordingPrintSurface.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qm {

// One output as text: "text" (what it shows or copies), "print" (the printed texts, a
// line each) and each file it wrote, by name.
using OutputParts = std::map<QString, QString>;

// What an output's text turns into under a twin's mapping.
using TwinMapping = std::function<QString(const QString&)>;

// Each file in folder into parts, by name: files of text whole, any other (a copy of
// the results file) by name alone.
inline void ReadFiles(const QString& folder, OutputParts& parts)
{
    static const QStringList kTextFiles{"htm", "html", "txt", "csv", "xml", "css"};
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        QFile f(file.filePath());
        if (!kTextFiles.contains(file.suffix().toLower()))
            parts[file.fileName()] = QStringLiteral("<file>");
        else if (f.open(QIODevice::ReadOnly))
            parts[file.fileName()] = QString::fromLatin1(f.readAll());
    }
}

// Every file under root, by its path, with its size and time: what a command wrote
// without a box is found between two listings.
inline std::map<QString, QString> FilesUnder(const QString& root)
{
    std::map<QString, QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        files[file.filePath()] =
            QString::number(file.size()) + u' ' + QString::number(file.lastModified().toMSecsSinceEpoch());
    }
    return files;
}

// The files a command may write into without a box: every file under root, and those
// directly in the process's current folder and in the user's home, where a name given
// without its folder lands (neither is walked below: they may hold the build or a
// cache).
inline std::map<QString, QString> FilesAnywhere(const QString& root)
{
    std::map<QString, QString> files = FilesUnder(root);
    for (const QString& folder : {QDir::currentPath(), QDir::homePath()})
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            files[file.absoluteFilePath()] =
                QString::number(file.size()) + u' ' + QString::number(file.lastModified().toMSecsSinceEpoch());
    return files;
}

// What the program keeps of its own as it runs, whatever the command: its diagnostics
// trace and its settings.
inline bool ProgramBookkeeping(const QString& path)
{
    static const QRegularExpression kept(QStringLiteral("(/diagnostics/[^/]*|\\.ini|\\.conf)$"));
    return kept.match(path).hasMatch();
}

// The output written now with the choices, whole. A failure is its description, under
// "raised".
inline OutputParts WriteOutputOf(const CommandOutput& output, const OutputChoices& choices = {})
{
    OutputParts parts;
    QTemporaryDir folder;
    StringHtmlSink text;
    RecordingPrintSurface print;
    OutputTarget target{text, print, folder.path()};
    try {
        output(target, choices);
    } catch (const Error& e) {
        parts[QStringLiteral("raised")] = e.description();
    }
    parts[QStringLiteral("text")] = text.text;
    QStringList printed;
    for (const auto& op : print.Texts())
        printed << op.text;
    parts[QStringLiteral("print")] = printed.join(u'\n');
    ReadFiles(folder.path(), parts);
    return parts;
}

// The item's output written now, whole; nothing when the item has none.
inline OutputParts WriteOutput(const CommandRegistry& commands, const QString& item)
{
    const CommandOutput* output = commands.Output(item);
    return output ? WriteOutputOf(*output) : OutputParts();
}

// What a plant does to an output's parts: a fault a developer could make in it.
using Plant = std::function<void(OutputParts&)>;

// The output with the plant's fault: the original written, changed by the plant and
// written on to the target as the original writes (its text, its print a line to a
// text, its files of text), so that the twin tests judge it as the output it stands for.
inline CommandOutput PlantedOutput(CommandOutput original, Plant plant)
{
    return
        [original = std::move(original), plant = std::move(plant)](OutputTarget& target, const OutputChoices& choices) {
            OutputParts parts = WriteOutputOf(original, choices);
            plant(parts);
            if (const auto raised = parts.find(QStringLiteral("raised")); raised != parts.end())
                throw Error::User(QStringLiteral("planted"), raised->second);
            target.text.Print(parts[QStringLiteral("text")], false);
            if (!parts[QStringLiteral("print")].isEmpty())
                for (const QString& line : parts[QStringLiteral("print")].split(u'\n'))
                    target.print.Print(line);
            for (const auto& [name, text] : parts) {
                if (name == QStringLiteral("text") || name == QStringLiteral("print"))
                    continue;
                QFile file(QDir(target.folder).filePath(name));
                if (file.open(QIODevice::WriteOnly))
                    file.write(text.toLatin1());
            }
        };
}

// Where the twin's output differs from the original's turned into the twin's: the
// part and the first line that differs, both ways; empty when they agree.
inline QStringList TwinDifferences(const OutputParts& original, const OutputParts& twin, const TwinMapping& map)
{
    OutputParts mapped;
    for (const auto& [name, text] : original)
        mapped[map(name)] = map(text);
    QStringList found;
    for (const auto& [name, text] : mapped) {
        const auto other = twin.find(name);
        if (other == twin.end()) {
            found << QStringLiteral("%1: missing from the twin").arg(name);
            continue;
        }
        if (other->second == text)
            continue;
        const QStringList a = text.split(u'\n');
        const QStringList b = other->second.split(u'\n');
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
            const QString left = i < a.size() ? a[i] : QStringLiteral("<end>");
            const QString right = i < b.size() ? b[i] : QStringLiteral("<end>");
            if (left != right) {
                found << QStringLiteral("%1 line %2: expected \"%3\", the twin has \"%4\"")
                             .arg(name)
                             .arg(i + 1)
                             .arg(left.trimmed().left(300), right.trimmed().left(300));
                break;
            }
        }
    }
    for (const auto& [name, text] : twin)
        if (!mapped.contains(name))
            found << QStringLiteral("%1: only in the twin").arg(name);
    return found;
}

// One output's differences as CompareTwinOutputs judges them.
inline QStringList OutputDifferences(const OutputParts& original, const OutputParts& twin, const TwinMapping& map,
                                     bool mayBeEmpty)
{
    QStringList found = TwinDifferences(original, twin, map);
    if (original.contains(QStringLiteral("raised")))
        found << QStringLiteral("raised: ") + original.at(QStringLiteral("raised"));
    const bool wrote =
        std::any_of(original.begin(), original.end(), [](const auto& part) { return !part.second.isEmpty(); });
    if (!wrote && !mayBeEmpty)
        found << QStringLiteral("wrote nothing");
    return found;
}

// Every output of the registry (or those of only) for the original and for the twin,
// shown by show; each item's differences under its name. An original that raised, or
// wrote nothing (unless the item may, in this event), is a difference too: an empty
// output agrees with any twin.
inline std::map<QString, QStringList> CompareTwinOutputs(const CommandRegistry& commands,
                                                         const std::function<void(bool twin)>& show,
                                                         const TwinMapping& map, const QStringList& mayBeEmpty = {},
                                                         const QStringList& only = {})
{
    std::map<QString, QStringList> differences;
    for (const QString& item : commands.ItemsWithOutput()) {
        if (!only.isEmpty() && !only.contains(item))
            continue;
        show(false);
        const OutputParts original = WriteOutput(commands, item);
        show(true);
        const OutputParts twin = WriteOutput(commands, item);
        const QStringList found = OutputDifferences(original, twin, map, mayBeEmpty.contains(item));
        if (!found.isEmpty())
            differences[item] = found;
    }
    return differences;
}

// The outputs that hold the whole event only, so that one section of it has none to
// compare with its twin's, each with why: the section twins pass them over.
inline const std::map<QString, QString>& OutputsWithoutSectionTwins()
{
    static const std::map<QString, QString> kWholeEventOnly{
        {QStringLiteral("mnuExportEcats"),
         QStringLiteral("the eCats files hold the whole event on one box of boards: one section shown (the "
                        "section filter), an event on two boxes and an individual are refused by the format")},
        {QStringLiteral("mnuWirelessStart"),
         QStringLiteral("the wireless start writes every section's database and app's files, whichever section is "
                        "shown; its own twin test holds them equal and each section's rows the other's")},
    };
    return kWholeEventOnly;
}

// The outputs a second session has none of to compare with the first's, each with why:
// the session twins pass them over.
inline const std::map<QString, QString>& OutputsWithoutSessionTwins()
{
    static const std::map<QString, QString> kOneSessionOnly{
        {QStringLiteral("mnuExportEcats"),
         QStringLiteral("the eCats files hold an event of one session: an event of two is refused by the format")},
        {QStringLiteral("mnuWirelessStart"),
         QStringLiteral("the start writes through the program's own wireless session, which the session twins "
                        "replace by a fake to have the tables playing; its own twin test compares it")},
    };
    return kOneSessionOnly;
}

// Where a part of the twin's output does not hold the original's part, turned into the
// twin's, line by line in its order (an output that lists the sessions before the one
// shown holds each of theirs among the others): the part and the original's first line
// the twin does not hold after the lines before it; empty when every part is held.
inline QStringList NotHeldByTwin(const OutputParts& original, const OutputParts& twin, const TwinMapping& map)
{
    QStringList found;
    for (const auto& [name, text] : original) {
        const auto other = twin.find(map(name));
        if (other == twin.end()) {
            found << QStringLiteral("%1: missing from the twin").arg(map(name));
            continue;
        }
        const QStringList held = other->second.split(u'\n');
        qsizetype at = 0;
        for (const QString& line : map(text).split(u'\n')) {
            while (at < held.size() && held[at] != line)
                ++at;
            if (at == held.size()) {
                found << QStringLiteral("%1: \"%2\" is not held by the twin after the lines before it")
                             .arg(map(name), line.trimmed().left(300));
                break;
            }
            ++at;
        }
    }
    return found;
}

// The mapping of a relation without a twin: every output stays as it was.
inline TwinMapping Unchanged()
{
    return [](const QString& text) { return text; };
}

// The differences of a comparison, an item to a paragraph, for a failure's message.
inline std::string DescribeTwinDifferences(const std::map<QString, QStringList>& differences)
{
    std::string text;
    for (const auto& [item, found] : differences)
        text += item.toStdString() + ":\n  " + found.join(QStringLiteral("\n  ")).toStdString() + "\n";
    return text;
}

// Each match of pattern replaced by what make gives for it.
inline QString ReplaceEach(const QString& text, const QRegularExpression& pattern,
                           const std::function<QString(const QRegularExpressionMatch&)>& make)
{
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(at, m.capturedStart() - at) + make(m);
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

// The mapping of a section's pairs onto another's under section letters: "A3" (also in
// a file name, "Pair_A3.htm") is "B3"; "Section A", "section A", "A section" and the
// results file's SECTION_ID="A" are section B's. With box, the boards are the box's,
// numbered on by boardOffset: "Board 5" is "Board A:5", a set of boards "1-3" (and
// "Boards 1-3") is "A:1-3" and a score card's board "<td>5</td>" is "<td>A:5</td>".
inline TwinMapping SectionLetterMapping(QChar from, QChar to, QString box = QString(), int boardOffset = 0)
{
    return [from, to, box, boardOffset](const QString& text) {
        QString out = text;
        out.replace(QRegularExpression(QStringLiteral("(?<![A-Za-z0-9])%1(?=\\d{1,3}\\b)").arg(from)), QString(to));
        for (const char* form : {"Section %1", "section %1", "%1 section", "SECTION_ID=\"%1\""})
            out.replace(QString::fromLatin1(form).arg(from), QString::fromLatin1(form).arg(to));
        if (box.isEmpty())
            return out;
        const auto board = [&](const QString& number) {
            return box + QLatin1Char(':') + QString::number(number.toInt() + boardOffset);
        };
        out = ReplaceEach(out, QRegularExpression(QStringLiteral("\\bBoards (\\d+)-(\\d+)\\b")),
                          [&](const QRegularExpressionMatch& m) {
                              return QStringLiteral("Boards ") + board(m.captured(1)) + QLatin1Char('-')
                                     + QString::number(m.captured(2).toInt() + boardOffset);
                          });
        out = ReplaceEach(
            out, QRegularExpression(QStringLiteral("\\bBoard (\\d+)\\b")),
            [&](const QRegularExpressionMatch& m) { return QStringLiteral("Board ") + board(m.captured(1)); });
        out = ReplaceEach(
            out, QRegularExpression(QStringLiteral("(^|>)(\\d+)-(\\d+)($|<)"), QRegularExpression::MultilineOption),
            [&](const QRegularExpressionMatch& m) {
                return m.captured(1) + board(m.captured(2)) + QLatin1Char('-')
                       + QString::number(m.captured(3).toInt() + boardOffset) + m.captured(4);
            });
        return ReplaceEach(
            out, QRegularExpression(QStringLiteral("^<tr><td>(\\d+)</td>"), QRegularExpression::MultilineOption),
            [&](const QRegularExpressionMatch& m) {
                return QStringLiteral("<tr><td>") + board(m.captured(1)) + QStringLiteral("</td>");
            });
    };
}

// The mapping of section letters onto numbers running on across sections: the first
// section's "A3" (also "Pair_A3.htm") is the second section's competitor 3 + offset,
// and the section and its boards are named as SectionLetterMapping names them. The original is
// the event under section letters, whose letters mark every competitor's number, so
// that a number shown bare where the twin's own should be is not taken for one.
inline TwinMapping RunningOnMapping(QChar from, QChar to, int offset, const QString& box = QString(),
                                    int boardOffset = 0)
{
    return [letters = SectionLetterMapping(from, to, box, boardOffset), to, offset](const QString& text) {
        return ReplaceEach(
            letters(text), QRegularExpression(QStringLiteral("(?<![A-Za-z0-9])%1(\\d{1,3})\\b").arg(to)),
            [offset](const QRegularExpressionMatch& m) { return QString::number(m.captured(1).toInt() + offset); });
    };
}

// The mapping of a section's pairs where North-South and East-West are numbered apart:
// "A3NS" and "A3EW", and their one-letter forms "A3N" and "A3E", are the twin's pair of
// that side, "B3NS" under section letters or, with offset, "10NS" under numbers running
// on; everything else as rest maps it (SectionLetterMapping or RunningOnMapping).
inline TwinMapping DirectionalMapping(QChar from, QChar to, int offset, const TwinMapping& rest)
{
    return [from, to, offset, rest](const QString& text) {
        return rest(ReplaceEach(
            text, QRegularExpression(QStringLiteral("(?<![A-Za-z0-9])%1(\\d{1,3})(NS|EW|N|E)\\b").arg(from)),
            [to, offset](const QRegularExpressionMatch& m) {
                const QString number = QString::number(m.captured(1).toInt() + offset);
                return (offset > 0 ? number : QString(to) + number) + m.captured(2);
            }));
    };
}

// The mapping of a section of teams onto its twin whose teams and pairs are numbered
// on across sections, each by an offset of its own: a team's number runs on by
// teamOffset where it stands as a team's ("Team A3", a table card's "TA3/1st", the
// results file's TEAM_ID="3", <TEAM>3< and <OPPOSING_TEAM>3<, or followed closely, with
// no other number between, by one of the texts that teams gives its number: its name,
// its members); every other competitor's number as RunningOnMapping runs it on by
// pairOffset. A team's number beside another team's texts is mapped as a pair's, and
// so caught.
inline TwinMapping TeamsRunningOnMapping(QChar from, QChar to, int teamOffset, int pairOffset,
                                         const std::map<int, QStringList>& teams)
{
    return [from, teamOffset, teams, pairs = RunningOnMapping(from, to, pairOffset)](const QString& text) {
        const auto team = [teamOffset](const QString& number) { return QString::number(number.toInt() + teamOffset); };
        QString out =
            ReplaceEach(text, QRegularExpression(QStringLiteral("\\b(Team |T)%1(\\d{1,3})(?=\\b|/)").arg(from)),
                        [&](const QRegularExpressionMatch& m) { return m.captured(1) + team(m.captured(2)); });
        out = ReplaceEach(
            out, QRegularExpression(QStringLiteral("(\\bTEAM_ID=\"|<TEAM>|<OPPOSING_TEAM>)(\\d{1,3})(?=[\"<])")),
            [&](const QRegularExpressionMatch& m) { return m.captured(1) + team(m.captured(2)); });
        for (const auto& [number, texts] : teams) {
            QStringList beside;
            for (const QString& t : texts)
                beside << QRegularExpression::escape(t);
            out.replace(
                QRegularExpression(QStringLiteral("(?<![A-Za-z0-9])%1%2\\b(?=(?:(?!%1\\d)[\\s\\S]){0,60}?(?:%3))")
                                       .arg(from)
                                       .arg(number)
                                       .arg(beside.join(u'|'))),
                team(QString::number(number)));
        }
        return pairs(out);
    };
}

}  // namespace qm
