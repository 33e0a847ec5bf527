#pragma once
// regcomp [/s] [/u] <library>
// Registers a component library's classes in the settings store, or with /u removes
// them. Libraries are taken only from the installation's component folder and from
// the folder regcomp itself runs from. Without /s it tells what it did on out, or
// what went wrong on err.
//
// The registry's folder is the one the environment gives the program, unless
// QUILLMARK_REGISTRY names it: the folder a program that runs regcomp (the installer)
// checked and holds open for it, as /proc/self/fd/N, so that regcomp writes there and
// nowhere a name looked up again would lead.

#include "platform/Folders.h"

#include <QProcessEnvironment>
#include <QStringList>
#include <QTextStream>

namespace qm {

enum RegCompExit { RegCompOk = 0, RegCompBadArguments = 1, RegCompFailed = 3 };

// arguments: the command line without the program name. toolFolder: the folder of
// the regcomp executable. Returns the exit code.
int RunRegComp(const QStringList& arguments, const FolderMap& folders, const QString& toolFolder, QTextStream& out,
               QTextStream& err);

// The folders regcomp works with, from its environment.
FolderMap RegCompFolders(const QProcessEnvironment& env);

}  // namespace qm
