// The workspace file: the open desk windows written at exit and opened again
// later. The toolkit writes and checks the frame; the application and each
// window give and take their own bytes through GXM_WORKSPACE (sub-codes
// WSQ_* of messages.h).
//
// File (little-endian, packed): WORKSPACEHEADER, the application's block,
// then per window, from the bottom of the desk's z-order up, a
// WORKSPACEWINDOW followed by its state bytes. Windows are opened again in
// file order.
#pragma once

#include <cstdint>

#include <windows.h>

#pragma pack(push, 1)
struct WORKSPACEHEADER {
    int32_t signature; // the application's (WSQ_SIGNATURE)
    char magic[4];     // "RPER"
    int32_t version;   // kWorkspaceVersion
    int32_t dataVersion;
    uint16_t windows;
    uint16_t blockSize;
};
struct WORKSPACEWINDOW {
    int16_t windowId;
    int16_t templateId;
    int16_t first; // the window's three values
    int16_t second;
    int32_t third;
    uint16_t size; // state bytes that follow
};
#pragma pack(pop)
static_assert(sizeof(WORKSPACEHEADER) == 20 && sizeof(WORKSPACEWINDOW) == 14);

constexpr int32_t kWorkspaceVersion = 0x20000;

// Memory records of GXM_WORKSPACE (pointers pointer-sized).
struct WORKSPACEBLOCK { // WSQ_FILLBLOCK (zeroed) and WSQ_APPLYBLOCK
    void* data;
};
struct WORKSPACESAVE { // WSQ_IDENTITY: filled by the window
    int16_t first;
    int16_t second;
    int32_t third;
    void* state; // zeroed, of the size the window gave; null for 0
};
struct WORKSPACEREOPEN { // WSQ_REOPEN
    int16_t windowId;
    int16_t templateId;
    int16_t first;
    int16_t second;
    int32_t third;
    const void* state; // null when the window saved none
};

// 0, or -1 on any failure.
int WorkspaceSave(const char* path) noexcept;
// A file of another application, format or data version opens nothing.
int WorkspaceRestore(const char* path) noexcept;
void WorkspaceShowHidden(HWND desk) noexcept;
