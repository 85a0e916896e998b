// The requests a list sends its owner (the parent window): message 1224,
// the list's control id in wParam, a record in lParam that starts with the
// request code and is valid only during the request. The owner answers with
// the message's result and, for some requests, with fields of the record.
#pragma once

#include <cstdint>

#include <windows.h>

struct LISTDESC; // gxtk/list/list.h

// Request codes.
enum : int16_t {
    LREQ_ACTIVATE = 1324,
    LREQ_DROPPED = 1325,
    LREQ_KEYUP = 1326,
    LREQ_COLRESIZED = 1327,
    LREQ_COLMOVED = 1328,
    LREQ_SPLITMOVED = 1329,
    LREQ_DRAWHEAD = 1330,
    LREQ_DRAWCELL = 1331,
    LREQ_READEND = 1332,
    LREQ_READNEXT = 1333,
    LREQ_COUNT = 1334,
    LREQ_GOTO = 1335,
    LREQ_ROWDATA = 1336,
    LREQ_CANDROP = 1337,
    LREQ_FOCUS = 1341,
    LREQ_UNFOCUS = 1342,
    LREQ_FIRSTROW = 1343,
    LREQ_STATE = 1344,
    LREQ_COLCONSTRAINT = 1345,
    LREQ_COLNAME = 1346,
    LREQ_HEADCLICK = 1347,
    LREQ_DRAGSTART = 1350,
    LREQ_DRAGEND = 1351,
    // Tree lists (style 0x400).
    LREQ_HASCHILDREN = 1352,
    LREQ_EXPANDED = 1353,
    LREQ_COLLAPSED = 1354,
    LREQ_PARENT = 1355,
    LREQ_FIRSTCHILD = 1356,
    LREQ_NEXTCHILD = 1357,
    LREQ_MOREPARENTS = 1358,
    LREQ_NODEEXPANDED = 1359,
    LREQ_NODECOLLAPSED = 1360,
    LREQ_ROWCHANGED = 1361,
    LREQ_ROWINSERTED = 1362,
    LREQ_ROWREMOVED = 1363,
};

// The default answers of the record source (engine lists) and 0 to the
// notifications: 0 or the engine status of the failed read.
short ListDefSourceProc(HWND owner, short listId, void* request) noexcept;

// Request records: the code first, then the fields in order.
struct LISTREQ {
    int16_t code;
};
struct LISTREQ_ROW { // 1324 (row), 1326 (virtual key)
    int16_t code;
    int32_t row;
};
struct LISTREQ_DRAWHEAD { // 1330
    int16_t code;
    HDC dc;
    RECT rect;
    int16_t column;
    LISTDESC* desc;
};
struct LISTREQ_DRAWCELL { // 1331
    int16_t code;
    HDC dc;
    RECT rect;
    int32_t row;
    uint32_t pos;
    void* data;
    int16_t column;
    LISTDESC* desc;
};
struct LISTREQ_READ { // 1332 (modes 5, 6), 1333 (modes 7, 8)
    int16_t code;
    int16_t mode;
    LISTDESC* desc;
};
struct LISTREQ_COUNT { // 1334
    int16_t code;
    uint32_t pos;
    uint32_t lastPos;
    LISTDESC* desc;
    int32_t count; // set by the owner
};
struct LISTREQ_GOTO { // 1335
    int16_t code;
    int32_t count;
    LISTDESC* desc;
};
struct LISTREQ_ROWDATA { // 1336
    int16_t code;
    int32_t row;
    uint32_t pos;
    void* data; // rowDataSize bytes, zero-filled
    LISTDESC* desc;
};
struct LISTREQ_FIRSTROW { // 1343
    int16_t code;
    int32_t firstPlusOne;
    int32_t firstRows; // the number of possible first rows
};
struct LISTREQ_SPLIT { // 1329
    int16_t code;
    int16_t splitter; // 0 column splitter, 1 row splitter
};

// Row drag and drop, column customisation.
struct LISTREQ_DROPPED { // 1325: rows of `source` were dropped here
    int16_t code;
    HWND source;
};
struct LISTREQ_CANDROP { // 1337: nonzero takes the rows of that list
    int16_t code;
    int16_t columnsId;
    int16_t base;
    int16_t file;
};
struct LISTREQ_COLCONSTRAINT { // 1345: the owner sets the flags
    int16_t code;
    int16_t column;
    int16_t* staysHidden;
    int16_t* staysShown;
};
struct LISTREQ_COLNAME { // 1346: the owner may write the name (256 bytes)
    int16_t code;
    int16_t listId;
    int16_t column;
    char* name;
};

// Columns and the header.
struct LISTREQ_COLUMN { // 1327 (resized), 1347 (header cell clicked)
    int16_t code;
    int16_t column;
};
struct LISTREQ_COLMOVED { // 1328
    int16_t code;
    int16_t column; // the moved column
    int16_t target; // the column that was at its new place
};

// Tree lists.
#pragma pack(push, 1)
struct LISTREQ_TREE { // 1352, 1353, 1354, 1355, 1358 to 1363: up to three words
    int16_t code;
    int32_t a;
    int32_t b;
    int32_t c;
};
#pragma pack(pop)
static_assert(sizeof(LISTREQ_TREE) == 14);
struct LISTREQ_CHILD { // 1356, 1357
    int16_t code;
    LISTDESC* desc;
    uint32_t parent;
    int16_t zero;
};
