// Messages by number: message tables, the pending message, message boxes.
//
// A message table (RT_RCDATA, id = table id) is, little-endian and packed:
//   offset 0       int16  id of the next table of the chain, 0 ends it
//   offset 2+10k   int16  first code of entry k
//          4+10k   int16  last code of entry k
//          6+10k   int16  string id of the text (-1: the system's text of
//                         the operating-system error e of code GXERR_PLATFORM - e)
//          8+10k   uint32 MessageBox style
// Entries run to the end of the resource or to an entry whose first or
// last code is 0. Table IDMT_BASE is the base table, the end of every
// chain.
//
// A text is a wvsprintf format over the caller's arguments; the first '^',
// when followed by C or c, stands with it for the code in decimal.
// Texts are cut to kMsgTextSize - 1 characters, never written past.
#pragma once

#include <cstdarg>

#include <windows.h>

#include "gxtk/ids.h"

constexpr int kMsgTextSize = 310;

// 0 and the text in out (kMsgTextSize bytes), the entry's style in *style
// when asked; -1 and an empty out when no text could be made.
short MsgFormatByCode(HINSTANCE module, short code, short table, va_list args, char* out,
                      DWORD* style) noexcept;

// The MessageBox answer (IDOK, IDCANCEL, IDYES, IDNO ...), 0 when no box.
int MsgShow(HINSTANCE module, short code, short table, ...) noexcept;
int MsgShowV(HINSTANCE module, short code, short table, va_list args) noexcept;

// Prepares the text of (code, table) for the next MsgShow of that code; the
// code, or -1 when no text could be made.
short ErrSetMessage(HINSTANCE module, short code, short table, ...) noexcept;

// Raise the coherence failure (FailCoherErr, FailCoherFieldErr) carrying
// the formatted text, empty when it could not be made. Code 0, which those
// let pass, gives the plain failure without message.
[[noreturn]] void FailMsg(HINSTANCE module, short code, short table, ...);
[[noreturn]] void FailFieldMsg(HINSTANCE module, short code, short table, short field, ...);
