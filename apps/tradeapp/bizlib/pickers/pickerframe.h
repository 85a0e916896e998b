// The frame every record picker follows: a modal dialog over a record list
// restricted to a key range, opened on the first record not below the typed
// text, ending with the record position of the chosen row (0 when none).
//
//  1. The caller's block lives on the opener's stack for the modal run; its
//     address is the dialog's user data, its first 32-bit word the result.
//  2. A picker restricts its list through the first and last records it
//     answers to the list (LREQ_READEND); the list counts the rows between.
//  3. Failures never leave a procedure: they are shown through the picker's
//     message table.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include <windows.h>

#include "gxtk/list/list.h"
#include "gxtk/records.h"
#include "recimage.h"

namespace pickers {

// Message tables of the pickers.
enum : short { MT_PICKINIT = 2001, MT_PICKLIST = 11530 };

// Runs the picker's dialog owned by the main window: the dialog's answer.
int RunPicker(int16_t templateId, WINPROC proc, void* block) noexcept;

// The block stored as the dialog's user data at initialisation, read back.
void StoreBlock(HWND dlg, void* block);
void* BlockOf(HWND dlg) noexcept; // null when the dialog has no user data
template <class B> B* GetBlock(HWND dlg) noexcept
{
    return static_cast<B*>(BlockOf(dlg));
}

// Resizable pickers: the minimum tracking size of width x height average
// characters.
void SetMinTrackChars(HWND dlg, int width, int height) noexcept;

// A resizable picker fitted to its dialog: the buttons keep their distance
// to the bottom edge (those of `right` also to the right edge) and the list
// fills the width and the height down to the buttons' row; `a` is where its
// horizontal bar starts.
void FitPicker(HWND dlg, HWND list, std::initializer_list<int16_t> left, std::initializer_list<int16_t> right,
               int a = 0) noexcept;

// The list's description: the fields below over what the list holds, then
// the height fitted to whole rows. Raises the toolkit's failure.
struct PICKLIST {
    short base, file, index;
    int16_t rowDataSize;
    int16_t columnsId;
    int16_t vScroll;
    int32_t rowCount;
    int16_t headerHeight = 0;
    int16_t hScroll = 0;
    int16_t sizeBox = 0;
    int16_t rowHeight = 0;
};
void DescribeList(HWND list, const PICKLIST& p);

// Preselection: the row of pos shown, selected and made current; without a
// position the last row (or row 0 when lastWhenNone is false); an empty
// text shows and selects row 0.
void Preselect(HWND list, bool hadText, uint32_t pos, bool lastWhenNone = true) noexcept;

// The position of the first selected row, 0 when none.
uint32_t FirstSelectedPos(HWND list) noexcept;

// OK or a row chosen: the first selected row's position (0 when none) into
// the result, and the dialog ends with 1.
void ChooseAndEnd(HWND dlg, HWND list, uint32_t* result) noexcept;

// The key range of a list request LREQ_READEND: the member writes the key of
// the first (last false) or of the last record's successor (last true) and
// says whether the record read is in the range. Refusals answer 1 and show
// nothing; engine failures are shown through the table and answer their code.
short KeyRange(const LISTREQ_READ& request, size_t imageSize, short table,
               const std::function<void(RecImage&, bool last)>& key,
               const std::function<bool(const RecImage&)>& inRange) noexcept;

// The row data of LREQ_ROWDATA: the record at the position read through the
// list's index, then copied by the member; a position of 0 leaves the buffer.
short RowData(const LISTREQ_ROWDATA& request, size_t imageSize,
              const std::function<void(const RecImage&, char* row)>& copy) noexcept;

// A cell drawn left-aligned from a text (null: empty) or a picture.
void DrawCell(const LISTREQ_DRAWCELL& cell, const char* text, uint16_t picture = 0) noexcept;

// The position of the record read by an equal-or-greater read of the key,
// when inRange accepts it; 0 otherwise. Failures raise.
uint32_t FindFirstNotBelow(short base, short file, short index, RecImage& image,
                           const std::function<bool(const RecImage&)>& inRange);

// The procedure of a plain picker (not resizable, OK, Cancel and its list):
// 272 runs init (its answer), 2 frees the user data, the list's requests go
// to list, OK and LREQ_ACTIVATE to choose.
struct PLAINPICKER {
    int16_t listId;
    std::function<LRESULT(HWND dlg, void* block)> init;
    std::function<LRESULT(HWND dlg, void* block, void* request)> list;
    std::function<void(HWND dlg, void* block)> choose;
};
LRESULT PlainPickerDispatch(const PLAINPICKER& picker, HWND dlg, UINT msg, WPARAM wp, LPARAM lp);

// The failure of work shown through the table: false after one.
bool Showing(short table, const std::function<void()>& work) noexcept;

} // namespace pickers
