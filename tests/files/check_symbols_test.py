#!/usr/bin/python3
"""scripts/check-symbols over objects of its own: each way around a place that the
compiler turns into a call (a table of cases, each planted alone in a source of the
folder its rule polices) is compiled into a scratch object with the tree's compiler and
Qt's headers, and the check, reading the real table, must fail naming that object, the
symbol and the rule. A call made in a helper of the shared code (the foundation, the
models, the string library, the platform) is named at the helper's caller, with the
chain down to the call, unless the caller's allowance names that helper; a place's own
file is allowed only the calls its allowance names; a source that may only read fails at
any open by name of its own, whatever the mode. The same call in the object the table
allows, a call of the folder's gateway, a read through the read-only file, a stored
number read back and a number read from text in model code, pass; an allowed source built in a unity batch fails, and so
does a batch mixing a source a rule names with one it does not police.
Ways no symbol shows are not planted here: a key-dropping event filter and a box that
writes its own text are tried by the key-keeping sweep and scripts/check-typed-figures,
an ATTACH by scripts/check-folder-gateway (its SQL text), a path joined as plain text by
the gateway handing out no path outside the wireless subsystem.
  check_symbols_test.py <c++ compiler>
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "scripts", "check-symbols")

BOX = "program/names/windows/Planted"
FOLDER = "program/wireless/Planted"
BASE = "wirelessdb/Planted"
MAIN = "program/mainwindow/Planted"
STORE = "program/recovery/Planted"
WINDOW = "program/mainwindow/windows/Planted"
TREE = "installer/Planted"

# The movement's save of a file the director named, as the movement commands call it.
MOVEMENT = ("namespace qm { class Prompter; class cMovement { public: "
            "void SaveAsMovementFile(const QString& name, Prompter& prompter) const; }; }\n")

# (source planted, its code, the rule that must name it, a piece of the symbol named)
CASES = [
    # Typed figures: a box that drops keys or reads its figure its own way.
    (BOX + "IntValidator.cpp", "#include <QIntValidator>\n#include <QLineEdit>\n"
     "void Plant(QLineEdit& box) { box.setValidator(new QIntValidator(0, 99, &box)); }",
     "typed-figure-boxes", "QIntValidator::QIntValidator"),
    (BOX + "OwnValidator.cpp", "#include <QValidator>\n"
     "struct Digits : QValidator { State validate(QString&, int&) const override { return Acceptable; } };\n"
     "QValidator* Plant() { return new Digits; }",
     "typed-figure-boxes", "QValidator::QValidator"),
    (BOX + "InputMask.cpp", "#include <QLineEdit>\nvoid Plant(QLineEdit& box) { box.setInputMask(\"999\"); }",
     "typed-figure-boxes", "QLineEdit::setInputMask"),
    (BOX + "MaxLength.cpp", "#include <QLineEdit>\nvoid Plant(QLineEdit& box) { box.setMaxLength(3); }",
     "typed-figure-boxes", "QLineEdit::setMaxLength"),
    (BOX + "InputDialog.cpp", "#include <QInputDialog>\n"
     "int Plant(QWidget* w) { return QInputDialog::getInt(w, \"Boards\", \"Boards\"); }",
     "typed-figure-boxes", "QInputDialog::getInt"),
    (BOX + "SpinBox.cpp", "#include <QSpinBox>\nQWidget* Plant(QWidget* w) { return new QSpinBox(w); }",
     "typed-figure-boxes", "QSpinBox::QSpinBox"),
    (BOX + "ToInt.cpp", "#include <QLineEdit>\nint Plant(QLineEdit& box) { return box.text().toInt(); }",
     "typed-figure-reads", "QString::toInt"),
    (BOX + "Stoi.cpp", "#include <QLineEdit>\n#include <string>\n"
     "int Plant(QLineEdit& box) { return std::stoi(box.text().toStdString()); }",
     "typed-figure-reads", "stoi"),
    (BOX + "MemberPointer.cpp", "#include <QLineEdit>\n"
     "int Plant(QLineEdit& box) { auto read = &QString::toInt; return (box.text().*read)(nullptr, 10); }",
     "typed-figure-reads", "QString::toInt"),
    (BOX + "FromChars.cpp", "#include <charconv>\n#include <QLineEdit>\n#include <string>\n"
     "int Plant(QLineEdit& box) { const std::string s = box.text().toStdString(); int v = 0; "
     "std::from_chars(s.data(), s.data() + s.size(), v); return v; }",
     "typed-figure-reads", "from_chars"),
    # A number read in a helper of the shared code, or of the selectors' support, is the
    # number read where the helper is called.
    (BOX + "HelperToInt.cpp", "#include <QLineEdit>\nnamespace qm { int PlantedNumber(const QString& t); }\n"
     "int Plant(QLineEdit& box) { return qm::PlantedNumber(box.text()); }",
     "typed-figure-reads", "qm::PlantedNumber"),
    ("selectors/PlantedSelector.cpp", "#include <QLineEdit>\nnamespace qm { double PlantedLeading(const QString& t); }\n"
     "double Plant(QLineEdit& box) { return qm::PlantedLeading(box.text()); }",
     "typed-figure-reads", "qm::PlantedLeading"),
    # A number read from a box's text in a helper of the event model is the number read
    # where the helper is called.
    (BOX + "CompetitionToInt.cpp", "#include <QLineEdit>\nnamespace qm { int PlantedSeatCount(const QString& t); }\n"
     "int Plant(QLineEdit& box) { return qm::PlantedSeatCount(box.text()); }",
     "typed-figure-reads", "which calls QString::toInt"),
    (BOX + "CellToInt.cpp", "#include <QTableWidgetItem>\n"
     "int Plant(const QTableWidgetItem& cell) { return cell.data(Qt::EditRole).toInt(); }",
     "typed-figure-reads", "QVariant::toInt"),
    # The wireless folder: a file acted on by name around the gateway.
    (FOLDER + "FilesystemRemove.cpp", "#include <filesystem>\n"
     "void Plant(const std::filesystem::path& p) { std::filesystem::remove(p); }",
     "shared-folder", "std::filesystem::remove"),
    (FOLDER + "FileLink.cpp", "#include <QFile>\nvoid Plant(const QString& a) { QFile::link(a, a + \".l\"); }",
     "shared-folder", "QFile::link"),
    (FOLDER + "FileCopy.cpp", "#include <QFile>\nvoid Plant(const QString& a) { QFile::copy(a, a + \".c\"); }",
     "shared-folder", "QFile::copy"),
    (BASE + "Ofstream.cpp", "#include <fstream>\nvoid Plant(const char* name) { std::ofstream out(name); out << 1; }",
     "shared-folder", "basic_ofstream"),
    (BASE + "SqliteOpen.cpp", "#include <sqlite3.h>\n"
     "sqlite3* Plant(const char* name) { sqlite3* db = nullptr; "
     "sqlite3_open_v2(name, &db, SQLITE_OPEN_READWRITE, \"unix\"); return db; }",
     "shared-folder", "sqlite3_open_v2"),
    (FOLDER + "RemoveRecursively.cpp", "#include <QDir>\n"
     "bool Plant(const QString& folder) { return QDir{folder}.removeRecursively(); }",
     "shared-folder", "QDir::removeRecursively"),
    (FOLDER + "WriteAtomically.cpp", "#include \"platform/Files.h\"\n"
     "void Plant(const QString& p) { qm::WriteFileAtomically(p, QByteArray(\"x\")); }",
     "shared-folder", "qm::WriteFileAtomically"),
    (FOLDER + "DeleteOld.cpp", "#include \"program/foundation/Trace.h\"\n"
     "void Plant(const QString& f) { qm::DeleteOldFiles(f, QStringLiteral(\"*.log\"), 1, QDateTime()); }",
     "shared-folder", "qm::DeleteOldFiles"),
    (FOLDER + "SettingsIni.cpp", "#include <QSettings>\n"
     "void Plant(const QString& p) { QSettings ini(p, QSettings::IniFormat); ini.setValue(\"a\", 1); }",
     "shared-folder", "QSettings::QSettings"),
    (FOLDER + "LibcUnlink.cpp", "#include <unistd.h>\nvoid Plant(const char* name) { ::unlink(name); }",
     "shared-folder", "unlink"),
    # The club database opened around its gateway, from anywhere in the program.
    (TREE + "AddDatabase.cpp", "#include <QSqlDatabase>\n"
     "void Plant() { QSqlDatabase::addDatabase(QStringLiteral(\"QSQLITE\"), QStringLiteral(\"club\")); }",
     "club-database", "QSqlDatabase::addDatabase"),
    # The recovery files written or removed around the store.
    (MAIN + "FileRemove.cpp", "#include <QFile>\nvoid Plant(const QString& a) { QFile::remove(a); }",
     "recovery-files", "QFile::remove"),
    (MAIN + "AtomicWriter.cpp", "#include \"platform/Files.h\"\n"
     "void Plant(const QString& p) { qm::AtomicWriter w(p); w.commit(); }",
     "recovery-files", "qm::AtomicWriter::AtomicWriter"),
    # ... and from the store's own folder, beside the store and its way to the disc.
    (STORE + "Rename.cpp", "#include <cstdio>\nvoid Plant(const char* a, const char* b) { std::rename(a, b); }",
     "recovery-files", "rename"),
    (STORE + "AtomicWriter.cpp", "#include \"platform/Files.h\"\n"
     "void Plant(const QString& p) { qm::AtomicWriter w(p); w.commit(); }",
     "recovery-files", "qm::AtomicWriter::AtomicWriter"),
    (STORE + "FolderRemove.cpp", "#include \"program/recovery/RecoveryFolder.h\"\n"
     "int Plant(const QString& f) { return qm::RecoveryFolder::Of(f).Remove(QStringLiteral(\"Autosave.pairs\")); }",
     "recovery-folder", "qm::RecoveryFolder::Remove"),
    # The wireless folder taken by its path in the main window.
    (MAIN + "FolderByPath.cpp", "#include \"program/foundation/SharedFolder.h\"\n"
     "int Plant(const QString& f) { return qm::SharedFolder(f).remove(QStringLiteral(\"a.bws\")); }",
     "wireless-folder-path", "qm::SharedFolder::SharedFolder"),
    (MAIN + "FolderMade.cpp", "#include \"program/foundation/SharedFolder.h\"\n"
     "bool Plant(const QString& f) { return qm::SharedFolder::MakeNamedFolder(f); }",
     "wireless-folder-path", "qm::SharedFolder::MakeNamedFolder"),
    (MAIN + "FolderJoin.cpp", "#include \"program/foundation/SharedFolder.h\"\n"
     "QString Plant(const qm::SharedFolder& f) { return f.filePath(QStringLiteral(\"a.bws\")); }",
     "wireless-folder-path", "qm::SharedFolder::filePath"),
    # A name joined by hand to the wireless folder's path inside the wireless subsystem.
    (FOLDER + "DirFilePath.cpp", "#include <QDir>\n"
     "QString Plant(const QString& f) { return QDir(f).filePath(QStringLiteral(\"tpInfo.xml\")); }",
     "wireless-folder-join", "QDir::filePath"),
    (FOLDER + "JoinPath.cpp", "#include \"program/foundation/Paths.h\"\n"
     "QString Plant(const QString& f) { return qm::JoinPath(f, QStringLiteral(\"Mar 7, 2012.skInf\")); }",
     "wireless-folder-join", "qm::JoinPath"),
    # A helper of the shared code that makes the call counts as the call where it is
    # called: one of program/foundation (through a function local to its object), one
    # of platform/Files.cpp (HELPERS below).
    (FOLDER + "HelperRemove.cpp", "#include <QString>\nnamespace qm { void PlantedTidy(const QString&); }\n"
     "void Plant(const QString& p) { qm::PlantedTidy(p); }",
     "shared-folder", "qm::PlantedTidy"),
    (MAIN + "HelperRemove.cpp", "#include <QString>\nnamespace qm { void PlantedTidy(const QString&); }\n"
     "void Plant(const QString& p) { qm::PlantedTidy(p); }",
     "recovery-files", "qm::PlantedTidy"),
    (MAIN + "FilesRemove.cpp", "#include <QString>\nnamespace qm { bool PlantedDrop(const QString&); }\n"
     "bool Plant(const QString& p) { return qm::PlantedDrop(p); }",
     "recovery-files", "qm::PlantedDrop"),
    # The same for a helper of the program's other shared code (files, hands, scoring,
    # movements, the string library): named at the caller down to the call. The movement
    # commands may save a movement file through the one function their allowance names
    # (ADMITTED below), and no other.
    (FOLDER + "ExtrasRemove.cpp", "#include <QString>\nnamespace qm { bool PlantedDropExtras(const QString&); }\n"
     "bool Plant(const QString& p) { return qm::PlantedDropExtras(p); }",
     "shared-folder", "which calls QFile::remove"),
    (MAIN + "HandsStream.cpp", "#include <QString>\nnamespace qm { void PlantedWriteHands(const QString&); }\n"
     "void Plant(const QString& p) { qm::PlantedWriteHands(p); }",
     "recovery-files", "which calls std::basic_ofstream"),
    (FOLDER + "ScoresRemove.cpp", "#include <QString>\nnamespace qm { void PlantedClearScores(const QString&); }\n"
     "void Plant(const QString& p) { qm::PlantedClearScores(p); }",
     "shared-folder", "which calls std::filesystem::remove"),
    # A removal by name through the standard library, in a helper of any library (one the
    # "through" lines leave out, one they read, the platform's file code): the helper's
    # own object, or its caller down to the call.
    ("program/names/PlantedClearFolder.cpp", "#include <QString>\n#include <filesystem>\n"
     "namespace qm { void PlantedClearFolder(const QString& p) { std::filesystem::remove_all(p.toStdString()); } }",
     "std-remove", "std::filesystem::remove_all"),
    ("program/scoring/PlantedScores.cpp", "#include <QString>\n#include <filesystem>\n"
     "namespace qm { void PlantedClearScores(const QString& p) { std::filesystem::remove(p.toStdString()); } }",
     "std-remove", "std::filesystem::remove"),
    ("tools/PlantedWipe.cpp", "#include <QString>\nnamespace qm { void PlantedWipe(const QString&); }\n"
     "void Plant(const QString& p) { qm::PlantedWipe(p); }",
     "std-remove", "which calls std::filesystem::remove_all"),
    # A rename by name joins them: the auto-save folder or an auto-save moved from a helper
    # of a library the "through" lines leave out, by Qt, the standard library or libc.
    ("program/competition/PlantedMoveAutosave.cpp", "#include <QFile>\nnamespace qm { bool PlantedMoveAutosave("
     "const QString& f) { return QFile::rename(f + \"/Autosave.pairs\", f + \"/old.pairs\"); } }",
     "std-remove", "QFile::rename"),
    ("program/reports/PlantedMoveFolder.cpp", "#include <QDir>\nnamespace qm { bool PlantedMoveFolder("
     "const QString& f) { return QDir().rename(f, f + \".old\"); } }",
     "std-remove", "QDir::rename"),
    ("program/names/PlantedFilesystemRename.cpp", "#include <QString>\n#include <filesystem>\n"
     "namespace qm { void PlantedMoveAway(const QString& f) "
     "{ std::filesystem::rename(f.toStdString(), f.toStdString() + \".old\"); } }",
     "std-remove", "std::filesystem::rename"),
    ("program/exports/PlantedLibcRename.cpp", "#include <cstdio>\n"
     "namespace qm { int PlantedRename(const char* a, const char* b) { return std::rename(a, b); } }",
     "std-remove", "rename"),
    ("program/mainwindow/MovementCommands.cpp", "#include <QString>\n" + MOVEMENT +
     "namespace qm { bool PlantedSaveMovement(const QString&); }\n"
     "bool Plant(const qm::cMovement& m, const QString& p, qm::Prompter& prompter) "
     "{ m.SaveAsMovementFile(p, prompter); return qm::PlantedSaveMovement(p); }",
     "recovery-files", "which calls QSaveFile::QSaveFile"),
    # The file commands may save through the file store themselves, but a chain of that
    # set is admitted only by its helper's name.
    ("program/mainwindow/FileCommands.cpp", "#include <QString>\n"
     "namespace qm { void PlantedKeepCopy(const QString&); }\nvoid Plant(const QString& p) { qm::PlantedKeepCopy(p); }",
     "recovery-files", "which calls qm::WriteFileAtomically"),
    (FOLDER + "StringlibOpen.cpp", "namespace zel { bool PlantedOpenText(const char*); }\n"
     "bool Plant(const char* p) { return zel::PlantedOpenText(p); }",
     "shared-folder", "which calls fopen"),
    # A place's own file allowed the calls it names, and only those: a removal by path
    # added beside its open relative to the folder's descriptor.
    ("wirelessdb/FolderVfs.cpp", "#include <fcntl.h>\n#include <unistd.h>\n"
     "int Plant(int folder, const char* name) { const int fd = ::openat(folder, name, O_PATH | O_NOFOLLOW); "
     "return fd >= 0 ? ::close(fd) : ::unlink(name); }",
     "shared-folder", "calls unlink ("),
    # A program run where the folder or the recovery files are, or its output sent there.
    (FOLDER + "ProcessRm.cpp", "#include <QProcess>\n"
     "int Plant(const QString& p) { return QProcess::execute(QStringLiteral(\"rm\"), {p}); }",
     "shared-folder", "QProcess::execute"),
    (FOLDER + "SystemRm.cpp", "#include <QString>\n#include <cstdlib>\n"
     "int Plant(const QString& p) { return std::system((\"rm -f \" + p.toStdString()).c_str()); }",
     "shared-folder", "system"),
    (FOLDER + "OutputFile.cpp", "#include <QProcess>\nvoid Plant(QProcess& run, const QString& folder) { "
     "run.setStandardOutputFile(folder + QStringLiteral(\"/tpInfo.xml\")); }",
     "shared-folder", "QProcess::setStandardOutputFile"),
    (FOLDER + "RawUnlink.cpp", "#include <sys/syscall.h>\n#include <unistd.h>\n#include <fcntl.h>\n"
     "long Plant(const char* name) { return syscall(SYS_unlinkat, AT_FDCWD, name, 0); }",
     "shared-folder", "syscall"),
    (MAIN + "ProcessCp.cpp", "#include <QProcess>\n"
     "int Plant(const QString& a, const QString& b) { return QProcess::execute(QStringLiteral(\"cp\"), {a, b}); }",
     "recovery-files", "QProcess::execute"),
    # The club database opened through the wireless database's layer.
    (FOLDER + "ClubConnection.cpp", "#include \"wirelessdb/FolderVfs.h\"\n#include \"program/names/Membership.h\"\n"
     "void Plant(const QString& f) { qm::wdb::AddConnection(QStringLiteral(\"club\"), "
     "qm::Membership::DatabaseFileIn(f), QString(), false); }",
     "club-database", "qm::wdb::AddConnection"),
    (MAIN + "ClubOpenDB.cpp", "#include \"wirelessdb/Database.h\"\n#include \"program/names/Membership.h\"\n"
     "void Plant(const QString& f) { qm::cDatabase db; db.SetDatabaseFilePath(qm::Membership::DatabaseFileIn(f)); "
     "db.OpenDB(); }",
     "club-database", "cDatabase::OpenDB"),
    # A source that may only read, writing: it has no open by name of its own, whatever
    # the mode's spelling.
    ("program/mainwindow/P2PImport.cpp", "#include <QFile>\n"
     "bool Plant(const QString& n) { QFile f(n); return f.open(QIODevice::WriteOnly); }",
     "recovery-files", "QFile::QFile"),
    ("installer/ScriptRunSettings.cpp", "#include <QFile>\n"
     "bool Plant(const QString& n) { QFile f(n); return f.open(QFile::WriteOnly); }",
     "users-tree", "QFile::QFile"),
    ("platform/Folders.cpp", "#include <QFile>\n"
     "bool Plant(const QString& n) { QFile f; f.setFileName(n); return f.open(QIODeviceBase::WriteOnly); }",
     "users-tree", "QFile::setFileName"),
    ("program/wireless/WirelessServerHost.cpp", "#include <QFile>\nbool Plant(const QString& n) { return QFile::remove(n); }",
     "shared-folder", "QFile::remove"),
    # A file written by name through an image or a document, a look into the folder.
    (WINDOW + "ImageSave.cpp", "#include <QImage>\n"
     "bool Plant(const QImage& i, const QString& n) { return i.save(n); }",
     "recovery-files", "QImage::save"),
    (WINDOW + "DocumentWriter.cpp", "#include <QTextDocumentWriter>\n#include <QTextDocument>\n"
     "bool Plant(const QTextDocument& d, const QString& n) { QTextDocumentWriter w(n); return w.write(&d); }",
     "recovery-files", "QTextDocumentWriter::QTextDocumentWriter"),
    (FOLDER + "FileInfoExists.cpp", "#include <QFileInfo>\n"
     "bool Plant(const QString& f) { return QFileInfo::exists(f + QStringLiteral(\"/a.bws\")); }",
     "shared-folder", "QFileInfo::exists"),
    (FOLDER + "EntryList.cpp", "#include <QDir>\nQStringList Plant(const QString& f) { return QDir(f).entryList(); }",
     "shared-folder", "QDir::entryList"),
    # The recovery store's folder taken by another road, in a window or in a command.
    (MAIN + "RecoveryRemove.cpp", "#include \"program/recovery/RecoveryFolder.h\"\n"
     "int Plant(const QString& f) { return qm::RecoveryFolder::Of(f).Remove(QStringLiteral(\"Autosave.pairs\")); }",
     "recovery-folder", "qm::RecoveryFolder::Remove"),
    (WINDOW + "RecoveryRename.cpp", "#include \"program/recovery/RecoveryFolder.h\"\n"
     "int Plant(const QString& f) { return qm::RecoveryFolder(f).Rename(QStringLiteral(\".quillmark-recovery\"), "
     "QStringLiteral(\"old\")); }",
     "recovery-folder", "qm::RecoveryFolder::Rename"),
    # The user's tree changed around its writer.
    (TREE + "Rename.cpp", "#include <cstdio>\nvoid Plant(const char* a, const char* b) { std::rename(a, b); }",
     "users-tree", "rename"),
    (TREE + "MakePath.cpp", "#include <QDir>\nvoid Plant(const QString& p) { QDir().mkpath(p); }",
     "users-tree", "QDir::mkpath"),
]

# Calls a planted object above makes that its allowance names, so they must not be named
# with the rest: the movement's save of a file the director named and the folder's file
# layer's open relative to its folder.
ADMITTED = [
    ("program/mainwindow/MovementCommands.cpp", "SaveAsMovementFile"),
    ("wirelessdb/FolderVfs.cpp", "openat"),
]

# The shared code's helpers the plants above call: each compiled as its own object, as the
# build compiles it, and named by none of the rules.
HELPERS = [
    ("program/foundation/PlantedPaths.cpp", "#include <QFile>\n"
     "namespace { bool Gone(const QString& p) { return QFile::remove(p); } }\n"
     "namespace qm { void PlantedTidy(const QString& p) { Gone(p); } }"),
    ("platform/Files.cpp", "#include <QFile>\n#include <filesystem>\n"
     "namespace qm { bool PlantedDrop(const QString& p) { return QFile::remove(p); }\n"
     "void PlantedWipe(const QString& p) { std::filesystem::remove_all(p.toStdString()); } }"),
    ("program/foundation/PlantedNumbers.cpp", "#include <QString>\n"
     "namespace qm { int PlantedNumber(const QString& t) { return t.toInt(); } }"),
    ("program/competition/PlantedSeats.cpp", "#include <QString>\n"
     "namespace qm { int PlantedSeatCount(const QString& t) { return t.trimmed().toInt(); } }"),
    ("selectors/SelectorSupport.cpp", "#include <QString>\n"
     "namespace qm { double PlantedLeading(const QString& t) { return t.toDouble(); } }"),
    ("program/files/PlantedExtras.cpp", "#include <QFile>\n"
     "namespace qm { bool PlantedDropExtras(const QString& p) { return QFile::remove(p); } }"),
    ("program/files/PlantedCopies.cpp", "#include \"platform/Files.h\"\n"
     "namespace qm { void PlantedKeepCopy(const QString& p) "
     "{ WriteFileAtomically(p + \".bak\", QByteArray(\"x\")); } }"),
    ("program/hands/PlantedHandFile.cpp", "#include <QString>\n#include <fstream>\n"
     "namespace qm { void PlantedWriteHands(const QString& p) { std::ofstream out(p.toStdString()); out << 1; } }"),
    ("program/movements/PlantedMovementSave.cpp", "#include <QSaveFile>\n#include \"platform/Files.h\"\n" + MOVEMENT +
     "namespace qm {\nbool PlantedSaveMovement(const QString& p) { QSaveFile f(p); return f.open(QIODevice::WriteOnly) "
     "&& f.commit(); }\n"
     "void cMovement::SaveAsMovementFile(const QString& p, Prompter&) const "
     "{ WriteFileAtomically(p, QByteArray(\"card\")); }\n}"),
    ("stringlib/PlantedText.cpp", "#include <cstdio>\n"
     "namespace zel { bool PlantedOpenText(const char* p) { std::FILE* f = std::fopen(p, \"w\"); "
     "return f && std::fclose(f) == 0; } }"),
]

# Sources that must pass: the same calls in the object the table allows them, and a
# number read from stored text in model code.
CLEAN = [
    ("program/foundation/SharedFolder.cpp", "#include <fcntl.h>\n#include <unistd.h>\n"
     "int Plant(int folder, const char* name) { return ::unlinkat(folder, name, 0); }"),
    ("program/names/PlantedModel.cpp", "#include <QString>\nint Plant(const QString& t) { return t.toInt(); }"),
    # A call of the gateway, which works relative to the folder's descriptor, and a read
    # through the read-only file.
    (FOLDER + "GatewayRemove.cpp", "#include \"program/foundation/SharedFolder.h\"\n"
     "int Plant(qm::SharedFolder& f) { return f.remove(QStringLiteral(\"a.bws\")); }"),
    (BOX + "FigureReader.cpp", "#include \"program/foundation/FigureReaders.h\"\n"
     "int Plant(const QString& typed) { return qm::ReadCount(typed, 1, 99).value.value_or(0); }"),
    (BOX + "StoredInt.cpp", "#include <QTableWidgetItem>\n#include \"platform/StoredValues.h\"\n"
     "int Plant(const QTableWidgetItem& item) { return qm::StoredInt(item.data(Qt::UserRole)); }"),
    (TREE + "ReadOnly.cpp", "#include \"platform/ReadOnlyFile.h\"\n"
     "QByteArray Plant(const QString& n) { qm::ReadOnlyFile f; return f.open(n) ? f.read(100) : QByteArray(); }"),
    # The path the gateway itself gives of a name, to show or to hand to the servers.
    (FOLDER + "GatewayPath.cpp", "#include \"program/foundation/SharedFolder.h\"\n"
     "QString Plant(const qm::SharedFolder& f) { return f.filePath(QStringLiteral(\"a.bws\")); }"),
]


# Every header the plants include, compiled once (a plant alone then compiles in a fraction
# of the time its headers take).
HEADERS = ["QDir", "QFile", "QFileInfo", "QImage", "QInputDialog", "QIntValidator", "QLineEdit", "QProcess", "QSaveFile",
           "QSettings", "QSpinBox", "QSqlDatabase", "QTableWidgetItem", "QTextDocument", "QTextDocumentWriter", "QValidator", "charconv", "cstdio", "cstdlib",
           "fcntl.h", "filesystem", "fstream", "string", "sqlite3.h", "sys/syscall.h", "unistd.h"]
OWN_HEADERS = ["platform/Files.h", "program/foundation/FigureReaders.h", "platform/ReadOnlyFile.h", "platform/StoredValues.h", "program/foundation/Paths.h",
               "program/foundation/SharedFolder.h", "program/foundation/Trace.h", "program/recovery/RecoveryFolder.h", "program/names/Membership.h",
               "wirelessdb/Database.h", "wirelessdb/FolderVfs.h"]


def precompile(compiler, flags, scratch):
    """The flags that include the plants' headers precompiled (clang's .pch or gcc's .gch,
    each found beside the header -include names)."""
    header = os.path.join(scratch, "planted.h")
    with open(header, "w", encoding="utf-8") as f:
        f.write("".join("#include <%s>\n" % h for h in HEADERS) + "".join('#include "%s"\n' % h for h in OWN_HEADERS))
    version = subprocess.run([compiler, "--version"], capture_output=True, text=True).stdout
    clang = "clang" in version
    # clang instantiates the headers' templates once, in the precompiled header, instead of
    # in every plant (0.8 to 0.2 processor-seconds a plant).
    instantiate = ["-fpch-instantiate-templates"] if clang else []
    output = header + (".pch" if clang else ".gch")
    subprocess.run([compiler] + flags + instantiate + ["-x", "c++-header", header, "-o", output], check=True)
    return ["-include", header]


def compile_flags():
    flags = subprocess.run(["pkg-config", "--cflags", "Qt6Widgets", "Qt6Sql", "sqlite3"], check=True,
                           capture_output=True, text=True).stdout.split()
    return ["-std=c++20", "-fPIC", "-w", "-I" + ROOT] + flags


def main(argv):
    if len(argv) != 2:
        print("usage: check_symbols_test.py <c++ compiler>", file=sys.stderr)
        return 2
    compiler = argv[1]
    flags = compile_flags()
    with tempfile.TemporaryDirectory() as scratch:
        tree = os.path.join(scratch, "tree")
        build = os.path.join(scratch, "build")
        units = []
        for path, code in [(c[0], c[1]) for c in CASES] + HELPERS + CLEAN:
            source = os.path.join(tree, path)
            os.makedirs(os.path.dirname(source), exist_ok=True)
            with open(source, "w", encoding="utf-8") as f:
                f.write(code + "\n")
            units.append((source, os.path.join(build, path + ".o")))
        # An allowed source back in a unity batch, with a source its rule polices.
        batch = os.path.join(build, "program/wireless/CMakeFiles/planted.dir/Unity/unity_0_cxx.cxx")
        os.makedirs(os.path.dirname(batch))
        with open(batch, "w", encoding="utf-8") as f:
            f.write('#include "%s"\n' % os.path.join(tree, "program/foundation/SharedFolder.cpp"))
        units.append((batch, batch + ".o"))
        # A source a rule names on its own, batched with one it does not police.
        for path in ("program/foundation/SetAside.cpp", "program/foundation/Other.cpp"):
            with open(os.path.join(tree, path), "w", encoding="utf-8") as f:
                f.write("int %s() { return 0; }\n" % os.path.basename(path)[:-4])
        mixed = os.path.join(build, "program/foundation/CMakeFiles/planted.dir/Unity/unity_0_cxx.cxx")
        os.makedirs(os.path.dirname(mixed))
        with open(mixed, "w", encoding="utf-8") as f:
            f.write("".join('#include "%s"\n' % os.path.join(tree, "program/foundation", name)
                            for name in ("SetAside.cpp", "Other.cpp")))
        units.append((mixed, mixed + ".o"))

        flags += precompile(compiler, flags, scratch)
        commands = []
        for source, obj in units:
            os.makedirs(os.path.dirname(obj), exist_ok=True)
            command = [compiler] + flags + ["-c", source, "-o", obj]
            commands.append({"directory": build, "file": source, "command": shlex.join(command)})
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            runs = list(pool.map(lambda c: subprocess.run(shlex.split(c["command"]), capture_output=True,
                                                          text=True), commands))
        for command, run in zip(commands, runs):
            if run.returncode != 0:
                print("check_symbols_test: %s did not compile:\n%s" % (command["file"], run.stderr), file=sys.stderr)
                return 1
        with open(os.path.join(build, "compile_commands.json"), "w", encoding="utf-8") as f:
            json.dump(commands, f)

        run = subprocess.run([CHECK, "--build", build, "--root", tree, "--partial"], capture_output=True,
                             text=True)
        said = run.stdout + run.stderr
        failures = []
        if run.returncode == 0:
            failures.append("the planted objects passed")
        for path, _, rule, symbol in CASES:
            named = [block for block in said.split("check-symbols: ")
                     if block.startswith("%s.o (%s) breaks rule %s:" % (path, path, rule))]
            if not named or not any(symbol in line for line in named[0].splitlines()[1:] if "calls" in line):
                failures.append("%s: %s was not named under rule %s" % (path, symbol, rule))
        for path, symbol in ADMITTED:
            named = [block for block in said.split("check-symbols: ") if block.startswith("%s.o (" % path)]
            if any(symbol in line for block in named for line in block.splitlines()[1:] if "calls" in line):
                failures.append("%s: %s, which its allowance names, was named" % (path, symbol))
        for path, _ in HELPERS + CLEAN:
            if "%s.o (" % path in said:
                failures.append("%s, which the table allows, was named" % path)
        if "SharedFolder.cpp is built in a unity batch" not in said:
            failures.append("the allowed source in a unity batch was not named")
        if "batches program/foundation/SetAside.cpp, which rule shared-folder polices" not in said:
            failures.append("a batch mixing a rule's source with another was not named")
        if failures:
            for failure in failures:
                print("check_symbols_test: " + failure, file=sys.stderr)
            print(said, file=sys.stderr)
            return 1
    print("check_symbols_test: passed (%d plants named)" % len(CASES))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
