// The requests a list sends its owner (the parent window): GXM_COMMAND,
// the list's control id in wParam, a record in lParam that starts with the
// request code (LREQ_ in gxtk/messages.h) and is valid only during the
// request. The owner answers with the message's result and, for some
// requests, with fields of the record.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/messages.h"

struct LISTDESC; // gxtk/list/list.h

// The default answers of the record source (engine lists) and 0 to the
// notifications: 0 or the engine status of the failed read.
short ListDefSourceProc(HWND owner, short listId, void* request) noexcept;

// Request records: the code first, then the fields in order.
struct LISTREQ {
    int16_t code;
};
struct LISTREQ_ROW { // LREQ_ACTIVATE (row), LREQ_KEYUP (virtual key)
    int16_t code;
    int32_t row;
};
// True when the key of an LREQ_KEYUP (0: a mouse selection) may have moved
// the focus row: the screen shows the row it now stands on.
inline bool ListKeyUpMovesRow(int32_t key) noexcept
{
    switch (key) {
    case 0:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}
struct LISTREQ_DRAWHEAD { // LREQ_DRAWHEAD
    int16_t code;
    HDC dc;
    RECT rect;
    int16_t column;
    LISTDESC* desc;
};
struct LISTREQ_DRAWCELL { // LREQ_DRAWCELL
    int16_t code;
    HDC dc;
    RECT rect;
    int32_t row;
    uint32_t pos;
    void* data;
    int16_t column;
    LISTDESC* desc;
};
struct LISTREQ_READ { // LREQ_READEND (modes 5, 6), LREQ_READNEXT (modes 7, 8)
    int16_t code;
    int16_t mode;
    LISTDESC* desc;
};
struct LISTREQ_COUNT { // LREQ_COUNT
    int16_t code;
    uint32_t pos;
    uint32_t lastPos;
    LISTDESC* desc;
    int32_t count; // set by the owner
};
struct LISTREQ_GOTO { // LREQ_GOTO
    int16_t code;
    int32_t count;
    LISTDESC* desc;
};
struct LISTREQ_ROWDATA { // LREQ_ROWDATA
    int16_t code;
    int32_t row;
    uint32_t pos;
    void* data; // rowDataSize bytes, zero-filled
    LISTDESC* desc;
};
struct LISTREQ_FIRSTROW { // LREQ_FIRSTROW
    int16_t code;
    int32_t firstPlusOne;
    int32_t firstRows; // the number of possible first rows
};
struct LISTREQ_SPLIT { // LREQ_SPLITMOVED
    int16_t code;
    int16_t splitter; // 0 column splitter, 1 row splitter
};

// Row drag and drop, column customisation.
struct LISTREQ_DROPPED { // LREQ_DROPPED: rows of `source` were dropped here
    int16_t code;
    HWND source;
};
struct LISTREQ_CANDROP { // LREQ_CANDROP: nonzero takes the rows of that list
    int16_t code;
    int16_t columnsId;
    int16_t base;
    int16_t file;
};
struct LISTREQ_COLCONSTRAINT { // LREQ_COLCONSTRAINT: the owner sets the flags
    int16_t code;
    int16_t column;
    int16_t* staysHidden;
    int16_t* staysShown;
};
struct LISTREQ_COLNAME { // LREQ_COLNAME: the owner may write the name (256 bytes)
    int16_t code;
    int16_t listId;
    int16_t column;
    char* name;
};

// Columns and the header.
struct LISTREQ_COLUMN { // LREQ_COLRESIZED, LREQ_HEADCLICK (header cell clicked)
    int16_t code;
    int16_t column;
};
struct LISTREQ_COLMOVED { // LREQ_COLMOVED
    int16_t code;
    int16_t column; // the moved column
    int16_t target; // the column that was at its new place
};

// Tree lists.
#pragma pack(push, 1)
// LREQ_HASCHILDREN to LREQ_PARENT, LREQ_MOREPARENTS to LREQ_ROWREMOVED: up to
// three words.
struct LISTREQ_TREE {
    int16_t code;
    int32_t a;
    int32_t b;
    int32_t c;
};
#pragma pack(pop)
static_assert(sizeof(LISTREQ_TREE) == 14);
struct LISTREQ_CHILD { // LREQ_FIRSTCHILD, LREQ_NEXTCHILD
    int16_t code;
    LISTDESC* desc;
    uint32_t parent;
    int16_t zero;
};
