// The search's shared pieces: requests to the main window, the result
// record's tail, the failure shown with the search's message table.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

#include "gxcore/failinfo.h"
#include "gxtk/db/search/search.h"
#include "gxtk/files/filedlg.h"

namespace search {

constexpr const char* kSficType = "SFIC";
constexpr const char* kSchpType = "SCHP";
// Mark (16 bits) and source position (32 bits) behind the record image.
constexpr int kResultTail = 6;
// Key part types of the mark-and-position index.
constexpr uint8_t kKeyShort = 1, kKeyLong = 2;

// Request code to the main window with its block; the answer.
LRESULT Ask(WPARAM code, void* block) noexcept;
void CopyText(char* to, const char* from, size_t size) noexcept;
// Sort indexes of the entry, up to the first -1: the rank of the
// mark-and-position index among the result's indexes.
int IndexCount(const SEARCHFILE& file) noexcept;
short MessageOf(const GXCore::FAILINFO& fail) noexcept;
// Silent for the message codes 0 and 1 (a cancelled action).
void Show(const GXCore::FAILINFO& fail) noexcept;

// The file dialogs of the search window, save (open null) or open; the
// dialogs' answer. Tests put their own in place of the dialogs.
using FileChooser = int (*)(SAVEDLG* save, OPENDLG* open);
void SetFileChooser(FileChooser chooser) noexcept;

// Item value (a decimal position) of an application's list, read through
// a pop that is emptied again; with no pop, or no such item, the value
// itself.
void AppListText(HWND pop, int16_t listNumber, const char* value, char* out, size_t size) noexcept;

// The fields of the search whose result is printing, for the criteria
// texts of its header; null when the print ends.
void PublishPrintedFields(HDLARRAY fields) noexcept;

// The wait cursor one level more for a scope.
struct BusyScope {
    BusyScope() noexcept;
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

} // namespace search
