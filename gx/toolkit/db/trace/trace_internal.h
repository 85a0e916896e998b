// The trace file's state and the trace window's data block, shared by the
// file's and the window's units.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxcore/sync.h"

// Longest text written at once, and the most of the file the window holds.
constexpr DWORD kTraceChunk = 32767;
// The window's buffer: kTraceChunk bytes and their terminator.
constexpr DWORD kTraceBufferSize = kTraceChunk + 1;
// Bytes kept before the top when scrolling up, and loaded from the end when
// following it: both leave the view inside one buffer.
constexpr int32_t kTraceKeptBefore = 15000;
constexpr int32_t kTraceTail = 32000;
constexpr int kTraceTitleSize = 255;
// Longest part of a line drawn.
constexpr int kTraceLineMax = 1999;

// Invariants:
//  1. The file and the mutex exist exactly while nesting > 0.
//  2. window is the trace window from its WM_INITDIALOG to its WM_DESTROY,
//     and that window holds one of the opens.
struct TRACESTATE {
    int16_t nesting;
    HANDLE file;
    GXCore::CSYNCMUTEX* mutex;
    HWND window;
    int32_t windowsStarted; // WM_INITDIALOGs seen: tells a creation that failed before it
};
extern TRACESTATE Trace;

// The window's data block (the window's user data), also its creation block
// with only the title set.
//  1. top, and every offset, is a file offset; bufferStart <= top <=
//     bufferStart + bufferLength after each step.
//  2. buffer holds bufferLength bytes of the file from bufferStart and a NUL.
//  3. unit is fixed at opening: the scroll position is top / unit.
struct TRACEWNDDATA {
    char title[kTraceTitleSize];
    int32_t unit;
    int32_t top;
    HGLOBAL buffer; // kTraceBufferSize bytes
    int32_t bufferStart;
    int32_t bufferLength;
    int16_t lineHeight;
};

// Under the mutex: the file's size; the part of the file from offset from
// (0 below 0), at most kTraceChunk bytes, into buffer followed by a NUL.
short TraceFileSize(DWORD* size) noexcept;
short TraceFileLoad(int32_t from, char* buffer, int32_t* start, int32_t* length) noexcept;

LRESULT CALLBACK TraceWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
