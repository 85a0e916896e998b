// What every drop-down callback shares: the binding, the request frame
// (dispatch, failures shown through the member's table), the reread of a
// row's record and the silent refusal of a rule.
#pragma once

#include <cstdint>
#include <functional>

#include <windows.h>

#include "gxtk/controls/pop.h"
#include "recimage.h"

namespace pickers {

// Message tables of the members.
enum : short { MT_SHELL = 2001, MT_ITEMS = 2100, MT_CPTA = 2350, MT_USERS = 2610 };

// Binds the drop-down to (base, file, index) with the given leading rows and
// the list width of 30 average characters; a failure is shown through the
// table and answered 1.
short AttachCombo(HWND window, int16_t pop, short base, short file, short index, int32_t leadingRows,
                  short table) noexcept;

// The work of one request, or 1 after a failure shown through the table (a
// failure of message 0, a rule's refusal, shows nothing).
short ComboRun(short table, const std::function<short()>& work) noexcept;

// A rule's refusal: the silent failure.
[[noreturn]] void Refuse();

// The record of a row reread at its position into the image through the
// index; false for a leading row (position 0). Engine errors raise.
bool RereadRow(short base, short index, const POPREQROW& row, RecImage& image);

// The entry control's text (at most size - 1 bytes).
void EditText(HWND window, int16_t edit, char* text, int size) noexcept;

// Writes the text into the entry control, selects it whole and marks it
// modified unless told not to.
void WriteEdit(HWND window, int16_t edit, const char* text, bool markModified = true) noexcept;

// "first", or "first second" when a second part is given, into the row's label.
void WriteLabel(POPREQROW& row, const char* first, const char* second = nullptr) noexcept;

// One member's answers: 1424 (not called for a leading row), 1425 (the
// row's record reread by the member) and 1426 (the request's mode, 5 or 6;
// 0 when positioned, else a refusal).
struct ComboMember {
    short table;
    bool openTest;
    std::function<void(POPREQROW&)> chosen;
    std::function<void(POPREQROW&)> label;
    std::function<short(int16_t mode)> position;
};
short ComboDispatch(HWND window, WPARAM wp, void* request, const ComboMember& member) noexcept;

// True when the engine found no record of the file after the last access.
bool AtEnd(short base, short file) noexcept;

// The access, its errors raised; the status (0 exact, 1 other record or none).
short Access(short base, short mode, short index, void* image);

} // namespace pickers
