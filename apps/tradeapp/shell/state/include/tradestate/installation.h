// What the start-up decides once for the whole run: how the company files are
// reached (the installation flags), and whether the program runs a scheduled
// communication instead of the user's session.
#pragma once

#include <cstdint>

struct INSTALLATIONFLAGS {
    int32_t sqlServer = 0;    // the files live in the SQL server
    int32_t engineServer = 0; // the files are reached through the engine server
    int32_t access = 0;       // the access option of the installation
};

extern INSTALLATIONFLAGS InstallationFlags;

// Set by a "-t" start: no main window shown, no message loop.
extern int32_t ScheduledRunFlag;

// The engine's open mode for a company file: an existing file is opened in
// 4 (server, access), 3 (server), 1 (local, access) or 0 (local); a new file
// is created in 4 on a server, else 1.
short CompanyOpenMode(const INSTALLATIONFLAGS& flags, bool creating) noexcept;
