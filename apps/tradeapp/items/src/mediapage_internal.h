// What the media page's files share: its views, the row of its list and the
// statistical and free-field values edited in views 4690 and 4691.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/list/list.h"

constexpr int16_t VIEW_STATS = 4690, VIEW_FREE = 4691, VIEW_PHOTO = 4692, VIEW_FILES = 4693;
constexpr int16_t MEDIA_LIST = 4661, MEDIA_TITLE = 4662, FREE_VALUE = 4663, STAT_VALUE = 4546,
                  STAT_DROP = 4547, LIST_VALUE = 3900, FILE_COMMENT = 3901, LIST_DROP = 3903;
constexpr short MEDIA_TABLE_FILES = 2001;
constexpr uint16_t FN_MEDIA = 4868;

#pragma pack(push, 1)
// A row of list 4661, zero-filled first (642 bytes).
struct MEDIAROW {
    char name[36];
    char value[256];
    uint16_t date;    // kind 3
    int32_t longDate; // kind 14
    double real;      // kinds 7 and 20
    int16_t kind;
    int16_t length;
    char file[260]; // linked file: its display name
    char comment[70];
    int16_t bitmap; // 3203 for a field calculated by a formula
};
#pragma pack(pop)
static_assert(sizeof(MEDIAROW) == 642, "the media row is 642 bytes");

// The page's view word.
int16_t MediaView(HWND page) noexcept;
// Whether the user may write the page and the window holds the item for
// modification; the same for deletions.
bool MediaWritable(HWND page) noexcept;
bool MediaDeletable(HWND page) noexcept;

// Views 4690 and 4691: the in-memory rows given to the list. Raises.
void ArticleMediaBuildValueRows(HWND page, int16_t view);
// Whether a row carries a value (the test of command 153 and of the commit).
bool MediaRowHasValue(const MEDIAROW& row) noexcept;
// The detail of the selected row of views 4690 and 4691.
void ArticleMediaShowValueRow(HWND page, bool focus);
// Command 1 (and 153 after emptying the entry): the selected row's value.
void ArticleMediaSaveValue(HWND page, bool remove) noexcept;
// Writes what was edited: 0 the page may be left, 1 it refuses.
short ArticleMediaCommit(HWND page) noexcept;
// The amount free fields shown again in the display currency.
void ArticleMediaRefreshAmounts(HWND page) noexcept;
// Frees the list's row array and the free-field block of the window.
void ArticleMediaFreeRows(HWND page) noexcept;
// A value cell of views 4690 and 4691.
void ArticleMediaDrawValueCell(HWND page, void* request) noexcept;
// Refreshes the detail controls (every view) and commands 151 and 153.
void ArticleMediaShowRow(HWND page, bool focus);
// List 4661, and the item of the page (engine failures raised).
HWND MediaList(HWND page) noexcept;
void MediaReadItem(HWND page, unsigned char* item);

// The linked files: the detail of the selected one, the first or last
// record of the item (answer 1 when it has none), a row of the list, one
// selected file of a deletion walk, and the list counted again.
void ArticleMediaShowFileRow(HWND page);
short ArticleMediaReadItemFiles(HWND page, void* request);
short ArticleMediaBuildRow(void* request);
LRESULT ArticleMediaDeleteRow(HWND page, LISTEACHNOTE& note);
void ArticleMediaRecountFiles(HWND page);
