#pragma once
// Taking paths apart and putting them together, file and folder tests, creating a
// folder hierarchy, and the check made before an output file is written.
//
// Paths are built with "/". When a path is taken apart both "/" and "\" count as
// folder separators (paths stored by Windows machines); ":" is an ordinary character.

#include <QString>

namespace qm {

class FolderMap;
class Prompter;
class FileChooser;

// folder & file when the folder is empty or ends with "/" or "\"; otherwise
// folder & separator & file.
QString JoinPath(const QString& folder, const QString& file, const QString& separator = QStringLiteral("/"));
// The text before the last separator; "" when there is none.
QString FolderOf(const QString& path);
// The text after the last separator; the whole path when there is none.
QString FileNameOf(const QString& path);
// The text after the last "." of the file name; "" when the file name has none.
QString ExtensionOf(const QString& path);
// The path with its extension replaced (or added); a leading "." of extension is not doubled.
QString ChangeExtension(const QString& path, const QString& extension);
bool StartsWithSlash(const QString& text);
// Removes trailing separators one at a time; with keepRoot a one-character path ("/") stays.
void StripTrailingSlashes(QString& path, bool keepRoot);
// The longest name a folder entry may have, in bytes of the file system's encoding.
constexpr qsizetype kFileNameMaxBytes = 255;
// head & tail, with head cut at its end (never inside a character, and without the blanks
// the cut leaves) until the whole takes at most kFileNameMaxBytes; the tail stays whole.
QString FitFileName(const QString& head, const QString& tail);

// Never raise; any error gives false.
bool FileExists(const QString& path);
bool FolderExists(const QString& path);

// Creates every missing folder of an absolute path ("/" first; a path beginning "//" or
// "\\" is a network path). Raises a user error (source "CreateHierarchy") for a relative
// path, or for a network path when localOnly is set; with skipNetworkPaths a network
// path is left alone. Levels that exist or cannot be created are passed over; a folder
// not there at the end raises (PathNotFound), with the system's reason for the first
// level that could not be made.
void CreateHierarchy(const QString& path, bool skipNetworkPaths = true, bool localOnly = false);

// Before a report or export is written: true when the caller may write the file at path.
// A missing folder is offered for creation; a folder or a read-only file lets the
// director overwrite (read-only only) or choose another file, which replaces path.
bool CheckOutputFile(QString& path, Prompter& prompter, FileChooser& chooser);

// The path of a special folder by its Windows folder number (documents 5, common
// documents 46, common application data 35, program files 38), without a trailing
// separator; "" when unknown. Common documents fall back to the documents folder.
QString GetSpecialFolderPath(const FolderMap& folders, int csidl, bool create);

}  // namespace qm
