// The company file: the commercial database of the pair, created, opened
// with its checks and the user's login, its 57 parameter records cached,
// the user's rights derived for the commands, and closed again.
//
//  1. Every operation that reports a failure shows it (message table 2001,
//     2100 for the company names) and answers 0; nothing escapes it. A
//     cancel (code 1) shows nothing.
//  2. A failed opening leaves the commercial object closed and no
//     parameter cached; a failed loading is undone by CloseCommercialBase.
//  3. AppCloseCompany changes nothing while a window refuses to close.
//  4. The new-document commands follow the cached organisation records
//     and the user's rights; a domain not in use keeps them all disabled.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <windows.h>

class CCIALDATABASEAPPL;
namespace VodexObjet {
class CVXDATABASE;
}

enum : short {
    IDMT_COMPANY = 2001,
    IDS_NOCOMPANYTITLE = 2005,
    IDS_COMPANYTITLE = 2019, // "%s": the commercial file's display name
    MSG_NOTCIAL = 2031,
    MSG_CIALOLDER = 2032,
    MSG_CIALNEWER = 2033,
    MSG_BASESMISMATCH = 2036, // question: the two files do not belong together
    MSG_CIALEXISTS = 2111,    // question of table 2100: the file exists
    IDS_COMPANYFILENAME = 2600,
    IDS_OPENCOMPANYTITLE = 2601,
    IDS_NEWCOMPANYTITLE = 2602,
    IDS_CREATINGTITLE = 2603,
    IDS_CREATINGLINE = 2604, // "%s": the new file's display name
    IDS_COMPANYFILTER = 2605,
    IDR_CIALPROTEC = 2010, // the commands the commercial login loads rights for
};

// Bytes of a new company file at least (400 KB).
constexpr int32_t kCompanyMinKb = 400;

int CreateCommercialFile(const char* path, uint32_t size, int initialise) noexcept;
int CreateCompanyFileDialog(char* path, int initialise) noexcept;
int AskNewCompanyFileName(int withSize, char* path, int32_t* sizeKb) noexcept;
// The size given back for an entered one (400 when less).
int32_t CompanyFileSizeKb(int32_t entered) noexcept;
int OpenCompanyFileDialog() noexcept;
int OpenCompanyFile(const char* path, short mode, const char* user, const char* password, int login) noexcept;
int OpenCommercialBase(const char* path, short mode, CCIALDATABASEAPPL& db, const char* user,
                       const char* password, int login) noexcept;
int LoadCommercialParameters() noexcept;
void CloseCommercialBase() noexcept;
int CloseBaseQuietly(VodexObjet::CVXDATABASE& db) noexcept;
int AppCloseCompany() noexcept;
void AppOnFileOpened(int opened) noexcept;
bool CompanyNamesMatch() noexcept;
void SyncCompanyName() noexcept;
void ApplyColumnLimits() noexcept;
// The new-document commands' states by the cached organisation records and
// the rights (the "any" command of the domain after its commands);
// EnableNewDocCommands applies them to the commands whose screens exist.
void NewDocCommandStates(short domain, std::vector<std::pair<uint16_t, bool>>& states) noexcept;
void EnableNewDocCommands(short domain) noexcept;
void DocForEachWindow() noexcept;
void CloseWindowsById(int16_t windowId) noexcept;
void LockParentIfNoChild(uint16_t parent, uint16_t first, uint16_t last);
// The rights of the logged user derived for the dependent commands.
void DeriveCommandRights();

// The user name of the commercial login (256 bytes), the last login's at
// start.
extern char CurrentUserName[256];
