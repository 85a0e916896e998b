// Small structures the engine class shares with the interface library and
// the back-ends: the position marker, the per-file access context and the
// user and lock descriptions of the C API.
#pragma once

#include <cstdint>

namespace VodexCore {

#pragma pack(push, 1)

// Position marker of a file: where its current record sits in an index.
struct tagTMARQUEUR {
    uint32_t nPos;  // page distance plus entry offset in the index
    uint32_t nRec;  // record address; 1 before the first, 2 after a delete
    int16_t nIndex; // index the position belongs to, 255 after an insert
    int16_t nValid; // 1 when the marker designates a record
};
static_assert(sizeof(tagTMARQUEUR) == 12, "position marker");

// Per-file access context (18 bytes), saved and restored by the C API.
struct tagFICONTEXT {
    int32_t nFI;       // end indicator of the last read
    tagTMARQUEUR marq; // current position
    uint16_t nLastMod; // bit n: the key of the n-th index changed at the last rewrite
};
static_assert(sizeof(tagFICONTEXT) == 18, "access context");

// One connected user (C API).
struct tagUSERDESC {
    char szName[34];
    int32_t nState;
};
static_assert(sizeof(tagUSERDESC) == 38, "user description");

// Lock state of one file (C API): five 16-bit values.
struct tagFILELOCKDESC {
    int16_t value[5];
};
static_assert(sizeof(tagFILELOCKDESC) == 10, "file lock description");

// One entry of the replication log or of the removed-record chain, as the
// log walks hand it out.
struct tagVXLOGENTRY {
    int16_t nFile;
    uint32_t nRec;
    int16_t nOperation; // 1 insert, 2 rewrite, 3 delete
    uint16_t nDate;     // packed date
    uint32_t nCreator;
    uint8_t site[16]; // site GUID
    int32_t nStamp;
    uint8_t ident[32]; // the record's GUID or external-identifier key
};

#pragma pack(pop)

// Operation values of the progress messages (CVODEX::CallMessProc).
enum : short {
    VXPROC_CREATE = 100,   // creating a base: one step per page written
    VXPROC_TMPINDEX = 101, // building a temporary index: one step per record
    VXPROC_WAIT = 104,     // growing the base, or waiting for a server
};

// Kinds of the progress messages.
enum : short { VXMSG_BEGIN = 1, VXMSG_STEP = 2, VXMSG_END = 3 };

// Filter of a temporary index build: (user value, record in application
// layout) -> 1 take it, 0 leave it, anything else a failure code.
typedef short (*VXFILTERPROC)(void* user, void* record);

} // namespace VodexCore
