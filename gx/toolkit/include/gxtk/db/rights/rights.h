// The logged user's rights by command: one process-wide table of the
// commands that the open bases restrict, the tests every screen asks before
// it acts, and the look of the restricted commands (menu marks, forbidden
// commands locked and their menu items removed). The "PROTEC" resources
// list the protectable commands of a kind of base.
//
// Invariants:
//  1. The table holds at most one entry per (base, command) and never an
//     entry of right 0; entries keep the order they were added in.
//  2. A command without an entry has every right; when several bases
//     restrict one command, the entry added first answers.
//  3. A command of right 2 is disabled and locked (CMD_LOCKED) in the
//     command-state table and has no item in the main window's menu; a
//     lower right later enables it again but never puts the item back.
//
// "PROTEC" resource, one per kind of base, entries without gaps:
//   name     NUL-terminated text (the label of the access-rights window)
//   level    uint16, outline depth: 0 at the top, n under the last n - 1
//   command  uint16
//   kind     uint16: PROTKIND_FORBID, PROTKIND_RIGHTS, else a heading
// An empty name ends it.
#pragma once

#include <cstdint>

#include <windows.h>

// Rights, least to most restrictive: PROT_ALL, PROT_NODELETE, PROT_NOWRITE,
// PROT_NOREAD (the command is forbidden).
enum : int16_t { PROT_ALL = 0, PROT_NOWRITE = 1, PROT_NOREAD = 2, PROT_NODELETE = 3 };

// Kinds of the commands of a "PROTEC" resource; a command that it does not
// list is a heading there.
enum : uint16_t {
    PROTKIND_FORBID = 0, // allowed or forbidden only (right 0 or 2)
    PROTKIND_RIGHTS = 1, // read, write and delete rights (0 to 3)
    PROTKIND_HEADING = 2,
};

// One entry of the rights table.
#pragma pack(push, 1)
struct PROTRIGHTENTRY {
    int16_t base;
    uint16_t command;
    int16_t tag; // handed back unchanged; the login keeps the command's PROTEC kind
    int16_t right;
};
#pragma pack(pop)
static_assert(sizeof(PROTRIGHTENTRY) == 8);

// One entry of a "PROTEC" resource, read out of it.
struct PROTECENTRY {
    const char* name; // into the resource
    uint16_t level;
    uint16_t command;
    uint16_t kind;
};

// A loaded "PROTEC" resource.
struct PROTECRES {
    const BYTE* data;
    DWORD size;
};

// The marks, the empty table and window IDD_PROTRIGHTS's procedure: 0, or
// the code of the first failure with everything undone (ProtTerm).
short ProtInit() noexcept;
void ProtTerm() noexcept;

// Right of the first entry of the command, whatever its base; 0 without one.
int16_t ProtGetRight(uint16_t command) noexcept;
bool ProtCanRead(uint16_t command) noexcept;
bool ProtCanWrite(uint16_t command) noexcept;
bool ProtCanDelete(uint16_t command) noexcept;

// Stores the command's right for the base and applies it to the command's
// look; window: the one whose menu takes the marks (the main window). 0, or
// the code of the failure (the table keeps what was stored).
short ProtApplyRight(HWND window, int16_t base, uint16_t command, int16_t tag, int16_t right) noexcept;
// Every entry applied again to the main window, last first, then its menu
// cleaned up. 0.
short ProtApplyAllRights() noexcept;
// Every entry of the base removed, its command given all rights again.
void ProtRemoveRights(HWND window, int16_t base) noexcept;
// -1 when a is less restrictive than b, 0 when equal, 1 when more; 1
// whenever one lies outside 0 to 3.
int ProtCompareRights(int16_t a, int16_t b) noexcept;

// The "PROTEC" resource id from the module (null: the resource search);
// false when it has none.
bool ProtecLoad(HINSTANCE module, uint16_t id, PROTECRES* out) noexcept;
// The entry at *offset, which moves past it; false at the end.
bool ProtecNext(const PROTECRES& res, DWORD* offset, PROTECENTRY* out) noexcept;
// The first entry of the command; false when it has none.
bool ProtecFind(const PROTECRES& res, uint16_t command, PROTECENTRY* out) noexcept;
