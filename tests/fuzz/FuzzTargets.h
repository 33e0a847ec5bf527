/*
 * Declares one function per reader under test and gathers them in a table, so that a fuzzing
 * program and a replay run exactly the same code. A libFuzzer program is built with QM_FUZZ_ENTRY
 * set to one of these function names, and FuzzMain.cpp hands each input straight to that function.
 * Code that runs all the targets walks kTargets instead, taking the corpus folder from a row's
 * name and the call from its entry. A new target needs both a declaration and a row: FuzzMain.cpp
 * cannot compile for an undeclared name, while a forgotten row gives no error and leaves the
 * target out of the walk.
 */
#pragma once
// The entry of every fuzz target: the bytes go to one reader of outside input.
// The libFuzzer programs (QUILLMARK_FUZZ) and the corpus replay test call the same
// functions; kTargets names each after its corpus folder, tests/fuzz/corpus/<name>/.
// A new reader of outside input brings its entry here, its source file and a seed
// corpus.

#include <cstddef>
#include <cstdint>

namespace qm::fuzz {

// The entries share the signature of LLVMFuzzerTestOneInput, which returns their result unchanged,
// so 0 is the value for an ordinary input, as Guarded gives after a read or a refusal alike. The
// bytes belong to the caller and have no terminating zero, so size is the only bound, and it can
// be 0. One process makes many calls, so state kept between them, such as a ProcessWorld, is seen
// by later inputs.
int FuzzPbn(const uint8_t* data, size_t size);
int FuzzDlm(const uint8_t* data, size_t size);
int FuzzDup(const uint8_t* data, size_t size);
int FuzzHandXml(const uint8_t* data, size_t size);
int FuzzHandArchive(const uint8_t* data, size_t size);
int FuzzXmlStream(const uint8_t* data, size_t size);
int FuzzIntegerList(const uint8_t* data, size_t size);
int FuzzContract(const uint8_t* data, size_t size);
int FuzzUrl(const uint8_t* data, size_t size);
int FuzzCompetitorBlock(const uint8_t* data, size_t size);
int FuzzBoardRecord(const uint8_t* data, size_t size);
int FuzzScoreLine(const uint8_t* data, size_t size);
int FuzzSettingsStore(const uint8_t* data, size_t size);
int FuzzSettingsXml(const uint8_t* data, size_t size);
int FuzzZelNumber(const uint8_t* data, size_t size);
int FuzzMovementGroup(const uint8_t* data, size_t size);
int FuzzScoreText(const uint8_t* data, size_t size);
int FuzzFtpReply(const uint8_t* data, size_t size);
int FuzzDateText(const uint8_t* data, size_t size);
int FuzzMovementCard(const uint8_t* data, size_t size);
int FuzzMovementRecord(const uint8_t* data, size_t size);
int FuzzWirelessDb(const uint8_t* data, size_t size);
int FuzzAdjustments(const uint8_t* data, size_t size);
int FuzzResultsReader(const uint8_t* data, size_t size);
// The input here stops at the 32-bit length of the block's entries, and SealResultsExtras supplies
// the check and the tag, so a seed for this corpus is stored without those two.
int FuzzResultsExtras(const uint8_t* data, size_t size);
int FuzzTimeBag(const uint8_t* data, size_t size);
int FuzzTextBag(const uint8_t* data, size_t size);
int FuzzCredentials(const uint8_t* data, size_t size);
int FuzzUserDirs(const uint8_t* data, size_t size);
int FuzzCommandLine(const uint8_t* data, size_t size);
int FuzzMpSettings(const uint8_t* data, size_t size);
int FuzzWirelessRows(const uint8_t* data, size_t size);
int FuzzMemberList(const uint8_t* data, size_t size);
int FuzzTextLists(const uint8_t* data, size_t size);
int FuzzMovementImport(const uint8_t* data, size_t size);
int FuzzJeanieFile(const uint8_t* data, size_t size);
int FuzzInstallerPackage(const uint8_t* data, size_t size);
int FuzzWirelessMovement(const uint8_t* data, size_t size);
int FuzzUsebioImport(const uint8_t* data, size_t size);
int FuzzTpDevice(const uint8_t* data, size_t size);
int FuzzTpBoard(const uint8_t* data, size_t size);
int FuzzDeviceList(const uint8_t* data, size_t size);
int FuzzSkResults(const uint8_t* data, size_t size);
int FuzzWirelessReads(const uint8_t* data, size_t size);
int FuzzClubDatabase(const uint8_t* data, size_t size);
int FuzzChargeCodes(const uint8_t* data, size_t size);
int FuzzOwnFiles(const uint8_t* data, size_t size);
int FuzzServerRecord(const uint8_t* data, size_t size);
int FuzzRunRecord(const uint8_t* data, size_t size);
int FuzzMembershipList(const uint8_t* data, size_t size);
int FuzzEmailAddresses(const uint8_t* data, size_t size);
int FuzzSmtpReply(const uint8_t* data, size_t size);
int FuzzInstallerTexts(const uint8_t* data, size_t size);
int FuzzInstallerLinks(const uint8_t* data, size_t size);
int FuzzInstallerUnzip(const uint8_t* data, size_t size);
int FuzzUsebioBuild(const uint8_t* data, size_t size);
int FuzzFtpControl(const uint8_t* data, size_t size);
int FuzzBridgewebsReply(const uint8_t* data, size_t size);
int FuzzXdgFileTypes(const uint8_t* data, size_t size);
int FuzzUninstallEntry(const uint8_t* data, size_t size);
int FuzzRegComp(const uint8_t* data, size_t size);

using FuzzEntry = int (*)(const uint8_t*, size_t);

struct FuzzTarget {
    // Written by hand, not derived from the function's name: FuzzResultsReader has results_reader
    // but FuzzTimeBag has timebag. Renaming one means renaming its corpus folder too.
    const char* name;
    // An entry may throw: a FuzzFault is not a qm::Error, so it passes through Guarded, and a
    // caller that wants to go on to the next file has to catch it.
    FuzzEntry entry;
};

// The rows follow the order of the declarations above, which makes a missing one easy to spot. The
// array takes its length from the rows, so no count needs changing when one is added. A program
// that uses the table has to link the sources of all the entries, whereas FuzzMain.cpp refers to a
// single function.
inline constexpr FuzzTarget kTargets[] = {
    {"pbn", FuzzPbn},
    {"dlm", FuzzDlm},
    {"dup", FuzzDup},
    {"handxml", FuzzHandXml},
    {"handarchive", FuzzHandArchive},
    {"xmlstream", FuzzXmlStream},
    {"integerlist", FuzzIntegerList},
    {"contract", FuzzContract},
    {"url", FuzzUrl},
    {"competitorblock", FuzzCompetitorBlock},
    {"boardrecord", FuzzBoardRecord},
    {"scoreline", FuzzScoreLine},
    {"settingsstore", FuzzSettingsStore},
    {"settingsxml", FuzzSettingsXml},
    {"zelnumber", FuzzZelNumber},
    {"movementgroup", FuzzMovementGroup},
    {"scoretext", FuzzScoreText},
    {"ftpreply", FuzzFtpReply},
    {"datetext", FuzzDateText},
    {"movementcard", FuzzMovementCard},
    {"movementrecord", FuzzMovementRecord},
    {"wirelessdb", FuzzWirelessDb},
    {"adjustments", FuzzAdjustments},
    {"results_reader", FuzzResultsReader},
    {"results_extras", FuzzResultsExtras},
    {"timebag", FuzzTimeBag},
    {"textbag", FuzzTextBag},
    {"credentials", FuzzCredentials},
    {"userdirs", FuzzUserDirs},
    {"commandline", FuzzCommandLine},
    {"mpsettings", FuzzMpSettings},
    {"wirelessrows", FuzzWirelessRows},
    {"memberlist", FuzzMemberList},
    {"textlists", FuzzTextLists},
    {"movementimport", FuzzMovementImport},
    {"jeaniefile", FuzzJeanieFile},
    {"installer_package", FuzzInstallerPackage},
    {"wirelessmovement", FuzzWirelessMovement},
    {"usebio_import", FuzzUsebioImport},
    {"tpdevice", FuzzTpDevice},
    {"tpboard", FuzzTpBoard},
    {"devicelist", FuzzDeviceList},
    {"skresults", FuzzSkResults},
    {"wirelessreads", FuzzWirelessReads},
    {"clubdatabase", FuzzClubDatabase},
    {"chargecodes", FuzzChargeCodes},
    {"ownfiles", FuzzOwnFiles},
    {"serverrecord", FuzzServerRecord},
    {"runrecord", FuzzRunRecord},
    {"membershiplist", FuzzMembershipList},
    {"emailaddresses", FuzzEmailAddresses},
    {"smtpreply", FuzzSmtpReply},
    {"installertexts", FuzzInstallerTexts},
    {"installerlinks", FuzzInstallerLinks},
    {"installerunzip", FuzzInstallerUnzip},
    {"usebio_build", FuzzUsebioBuild},
    {"ftpcontrol", FuzzFtpControl},
    {"bridgewebsreply", FuzzBridgewebsReply},
    {"xdgfiletypes", FuzzXdgFileTypes},
    {"uninstallentry", FuzzUninstallEntry},
    {"regcomp", FuzzRegComp},
};

}  // namespace qm::fuzz
