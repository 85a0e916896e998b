// The main window's answers to the workspace requests (message 1231): the
// paths of the company's two databases and how to reopen them, and the
// reopening of each saved screen.
#pragma once

#include <cstdint>

#include <windows.h>

#pragma pack(push, 1)
// The application's block of the workspace file.
struct WORKSPACEBASES {
    char commercial[260];
    char accounting[260]; // empty: no accounting database
};
#pragma pack(pop)
static_assert(sizeof(WORKSPACEBASES) == 520);

// One saved screen (sub-code 1225), read from the toolkit's record.
struct SCREENENTRY {
    uint16_t winId;
    int16_t templateId;
    uint16_t right;
    int16_t value;
    int32_t param;
    const void* data;
};

constexpr int32_t kWorkspaceSignature = 0x56414B4F; // "VAKO"
constexpr int32_t kWorkspaceDataVersion = 0x20002;

LRESULT OnOpenScreenRequest(WPARAM subCode, LPARAM block) noexcept;
// The protected command of a report type, 0 for a type without one.
uint16_t ReportTypeToCommand(int16_t reportType) noexcept;
