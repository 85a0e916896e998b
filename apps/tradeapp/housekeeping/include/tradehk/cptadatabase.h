// The accounting database of the open company: opened beside the commercial
// one, checked, logged in, linked both ways, its rights carried over to the
// commercial commands and its parameter records cached; closed again; and a
// new accounting file created with its defaults.
//
//  1. The opening operations and ChooseCptaDatabase show their own failure
//     (message table 2100) and answer 0; nothing escapes them.
//  2. A failed opening or after-open set-up leaves the shell's accounting
//     object closed: the shell never keeps a half-opened accounting file.
//  3. LinkCptaDatabase swallows its failures.
//  4. A failed creation leaves no file behind.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/text/dates.h"

class CCPTADATABASEAPPL;

// Message table of the accounting side and its numbers.
enum : short {
    IDMT_CPTA = 2100,
    MSG_CPTAOLDER = 2101,     // the file's description is older than the program's
    MSG_CPTANOTCPTA = 2102,   // the file is not an accounting database
    MSG_CPTANEWER = 2103,     // the file's description is newer
    MSG_CPTALGCG = 2106,      // general account length outside 3 to 13
    MSG_CPTALGAN = 2107,      // analytic account length outside 3 to 13
    MSG_CPTASPAN = 2109,      // a fiscal year of 36 months or more
    MSG_CPTAEXISTS = 2111,    // question: the file exists, go on?
    MSG_CPTAENDBEFORE = 2115, // a fiscal year ending before it starts
    MSG_CPTABADDATE = -122,   // a partly typed date that is not a date
    IDS_CPTACHOOSETITLE = 2110,
    IDSL_CPTAFILES = 2101, // STR#: 1 creating "%s", 2 busy title, 3 save title, 7 file name, 9 filter
    IDD_CPTACREATE = 2190,
};

// The four values a new accounting file starts from (memory and dialog
// order): the first fiscal year's dates, then the account lengths (0: open;
// a general length of -1: the lengths may not be edited, written as 0).
#pragma pack(push, 1)
struct CPTAINITVALUES {
    PACKEDDATE start;
    PACKEDDATE end;
    int16_t lgCg;
    int16_t lgAn;
};
#pragma pack(pop)
static_assert(sizeof(CPTAINITVALUES) == 8);

int OpenCptaDatabaseLogin(const char* path, short mode, CCPTADATABASEAPPL& db, const char* user,
                          const char* password, int login) noexcept;
int OpenCptaDatabase(const char* path, short mode, const char* user, const char* password,
                     int login) noexcept;
int AfterOpenCptaDatabase() noexcept;
int CloseCptaDatabase() noexcept;
void LinkCptaDatabase(const char* path) noexcept;
// 1 and the path when the commercial database links an accounting file that
// exists; else 0 and a zero-filled buffer (260 bytes; null: none kept).
int GetLinkedCptaPath(char* path) noexcept;
int ChooseCptaDatabase(int* created) noexcept;

// The accounting rights carried over to the commercial commands (the pairs
// of the rights mapping, in order); the stricter right wins.
void CptaMapRights(CCPTADATABASEAPPL& db);

// Only while the commercial database is open: the display currency's
// picture and decimals from DeviseTable, given to the amounts' edit fields
// (0 otherwise).
int CptaApplyDisplayCurrencyFormat() noexcept;
// Each currency's picture and decimals from DeviseTable.
void CptaCacheCurrencyFormats() noexcept;

// Creation of a new accounting file (size in KB); values null: today's year
// proposed in dialog 2190.
int CreateCptaDatabase(const char* path, int32_t sizeKb, int editable, const CPTAINITVALUES* values) noexcept;
// The same without the dialog: the values given are written as they are
// (what the set-up program and the new company operations use).
int CreateCptaDatabaseWith(const char* path, int32_t sizeKb, const CPTAINITVALUES& values) noexcept;
// Today's year as the first fiscal year, the lengths open or locked.
CPTAINITVALUES CptaDefaultInitValues(PACKEDDATE today, int editable) noexcept;
int CptaCreateDlgRun(CPTAINITVALUES* values) noexcept;
// 0 or the message code of two dates of the dialog (start and end control).
short CptaCheckExerciseDates(HWND dialog, int startControl, int endControl) noexcept;
// 0 or the message of two dates alone (what CptaCheckExerciseDates tests).
short CptaCheckExercise(PACKEDDATE start, PACKEDDATE end) noexcept;
// 0, or 2106 / 2107 for a general / analytic length outside 3 to 13.
short CptaCheckLength(int16_t length, bool general) noexcept;

int CptaFileDlgSave(short titleId, int sized, char* path, int32_t* sizeKb) noexcept;
int CptaFileDlgOpen(short titleId, char* path) noexcept;
