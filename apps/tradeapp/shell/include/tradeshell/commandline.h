// The files and options passed to the main window (message 1034): from the
// command line, from a second start of the program and from files dropped
// on the main window.
#pragma once

#include <string>
#include <vector>

#include "gxtk/records.h"

enum : unsigned short {
    IDS_EXTWORKSPACE = 2299,
    IDS_EXTCIAL = 2007,
    IDS_EXTCPTA = 2008,
    IDSL_REPORTEXT = 26000,    // item 1: a saved report's extension
    IDSL_STRUCTUREEXT = 17000, // item 5: a structure file's extension
};

// The arguments sorted out: the last file of each kind, the reports, the
// options' values. Passwords are kept only for the openings, never shown.
struct PASSEDFILES {
    std::string workspace, commercial, accounting, structure;
    std::vector<std::string> reportsToOpen, reportsToRun;
    std::string user, password;
    bool scheduled = false;
    long entry = 0; // CP_No of a scheduled run

    PASSEDFILES() = default;
    PASSEDFILES(const PASSEDFILES&) = default;
    PASSEDFILES& operator=(const PASSEDFILES&) = default;
    // The password's copy is wiped however the request ends.
    ~PASSEDFILES() { password.assign(password.size(), '\0'); }
};

// Classifies the arguments with the extensions given (with their dot;
// report and structure without).
PASSEDFILES ClassifyPassedFiles(const std::vector<std::string>& args, const char* workspaceExt,
                                const char* cialExt, const char* cptaExt, const char* reportExt,
                                const char* structureExt);

// The handler of message 1034.
void OnOpenPassedFiles(const FILELIST* files) noexcept;
