#pragma once
// The stand-in's Seatmock role: the simulated-terminal program as the scoring program
// meets it, through the exchange files of the wireless database folder.
//
// It reads the movement files ("<date>.skInf") there and logs what each holds, then
// writes the results the script names (the file QUILLMARK_WIRELESS_SCRIPT names) as
// results files "<date>_<section>_<table>.skResults" of the newest movement file's
// date, one per table, each written whole at once. Script lines (blank-separated;
// lines of other roles are passed over):
//   seatmock SECTION TABLE NS EW BOARD RESULT [LEAD]     one result
//   seatmock-members SECTION TABLE NORTH SOUTH EAST WEST membership numbers keyed in
// Every line goes to standard output as it is done.

#include <QStringList>

// args: the role's arguments; the first that names a folder is the exchange folder
// (else the working folder). 0 when every file was written; 2 for a bad script line
// or no movement file; 1 when a file could not be written.
int RunSeatmockRole(const QStringList& args);
