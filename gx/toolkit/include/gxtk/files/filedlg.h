// The program's file dialogs: the system's Explorer-style dialogs with a
// template of the program appended and a hook of the toolkit (a capacity
// field on the save dialog, an extra button on the open dialog), and the
// property block a dialog keeps for its template window.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/records.h"

constexpr int kFileDlgPath = 260;
// Capacities in KB are kept within these bounds.
constexpr int32_t kCapacityMin = 200, kCapacityMax = 2048000;
// A built filter holds at most this many characters: further pairs are
// left out whole.
constexpr int kFilterMax = 255;

// Memory form (records.h rule): fields in order, pointers and handles
// pointer-sized, natural alignment.
struct SAVEDLG {
    uint16_t templateId; // 0: IDD_FILESAVE (stored back)
    WINPROC callback;    // may be null
    int32_t spare;
    char path[kFileDlgPath]; // proposed name in, chosen path out
    int32_t capacity;        // KB, control IDC_FILECAPACITY
    LPARAM userParam;        // given to the callback
    HINSTANCE module;        // null: found by the resource search (stored back)
    HWND owner;              // null: the last active popup of the main window
    const char* title;
    const char* filterName; // filter built from the extension: its name
    const char* filter;     // "name^pattern^..."
    char initialFolder[kFileDlgPath];
};

struct OPENDLG {
    uint16_t templateId; // 0: IDD_FILEOPEN (stored back)
    WINPROC callback;
    int32_t spare;
    char path[kFileDlgPath]; // the first chosen path with several
    LPARAM userParam;
    HINSTANCE module;
    HWND owner;
    const char* title;
    const char* filterName;
    const char* filter;
    char spare2[6];
    char initialFolder[kFileDlgPath];
    int32_t multiple;
    HDLARRAY files; // out: the chosen paths, kFileDlgPath bytes each
};

// Kept in the template window's property "Dat" (string IDS_FILEDLGPROP).
struct FILEDLGPROP {
    WINPROC callback;
    LPARAM* userParam;
    int* extraResult;
    int32_t* capacity; // null for the open dialog
};

// 1 chosen, 2 cancelled, the template's own result (FileDlgEndWith), -1
// on failure.
int FileDlgSave(SAVEDLG* request) noexcept;
int FileDlgOpen(OPENDLG* request) noexcept;
int FileDlgRun(HINSTANCE module, uint16_t templateId, HWND owner, BOOL save, BOOL multiple, const char* title,
               const char* initialFolder, char* path, HDLARRAY* files, const char* filterName,
               const char* filter, void* custom) noexcept;

short DlgSetPropData(HWND window, const void* block, int size) noexcept;
short DlgGetPropData(HWND window, void* buffer, int size) noexcept;
short DlgFreePropData(HWND window) noexcept;
LPARAM DlgGetParam(HWND templateWindow) noexcept;
void FileDlgEndWith(HWND templateWindow, int result) noexcept;

// out: 4 bytes at least.
char* FileGetSimpleExt(const char* name, char* out) noexcept;
char* FileFilterExt(char* out, const char* filter, int n) noexcept;
// The filter for the system: "^" become zero characters, cut after the
// last whole pair that fits kFilterMax; out holds kFilterMax + 2 bytes.
char* FileFilterToList(char* out, const char* filter) noexcept;
int32_t FileDlgCheckCapacity(int32_t kb) noexcept;
