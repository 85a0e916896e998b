// Observation and fault injection of the layer's handle I/O, so that tests can
// count the reads, writes and flushes of an operation and make the Nth one fail.
//
// Every FileOpen, FileRead, FileWrite, FileFlush and FileSetEOF (and so every
// buffered-file call and every engine file access) passes through here first.
// The state is process-wide and locked (a base's writer thread counts too);
// the hook may be called from that thread.
#pragma once

#include "vxfile.h"

enum VXFILEIO {
    VXFILEIO_OPEN = 0,
    VXFILEIO_READ,
    VXFILEIO_WRITE,
    VXFILEIO_FLUSH,
    VXFILEIO_SETEOF,
    VXFILEIO_KINDS
};

// Called before each operation. A nonzero answer fails the operation with that
// code and nothing reaches the system. For reads and writes *count may be
// lowered to make the system transfer fewer bytes (a short transfer).
// count is null for the other kinds; handle is null for opens.
typedef short(CALLBACK* VXFILEIOHOOK)(int kind, HANDLE handle, DWORD* count, void* user);

#ifdef __cplusplus
extern "C" {
#endif

// Installs the hook (null removes it).
VXFILE_API void FileIoSetHook(VXFILEIOHOOK hook, void* user);
// Operations of a kind attempted since the last reset (failed ones included).
VXFILE_API DWORD FileIoGetCount(int kind);
// Resets the counters and cancels the planned failures.
VXFILE_API void FileIoReset(void);
// Makes the nth operation of the kind from now (1 = the next one) fail with
// the code; n = 0 cancels the plan of that kind.
VXFILE_API void FileIoFailAt(int kind, DWORD n, short code);

// Reads or writes count bytes at offset of a file opened by FileOpen, in one
// call (counted and hooked as FileRead and FileWrite); same codes as those.
VXFILE_API short FileReadAt(HANDLE handle, DWORD offset, void* buffer, DWORD count, DWORD* countRead);
VXFILE_API short FileWriteAt(HANDLE handle, DWORD offset, const void* buffer, DWORD count,
                             DWORD* countWritten);

#ifdef __cplusplus
}
#endif
