// Format files: the criteria array of one dictionary file (a report or
// processing, gxtk/db/criteria/criteria.h) kept on disk, default extension
// "fmt".
//
// Layout, little-endian, packed:
//   offset 0        FMTHEADER (24 bytes)
//   offset 24+89i   row i of the criteria array as a FETENTRY, in array
//                   order; a separator carries only its kind and connector
// Texts end within their fields; bytes after a terminator mean nothing.
//
// A file is written whole on each save (its old content discarded) and read
// whole on each open; none is kept open.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"

#pragma pack(push, 1)
struct FMTHEADER {
    uint32_t creator;       // the application's creator code, first character in the high byte
    uint32_t type;          // kFormatFileType
    uint32_t formatVersion; // kFormatVersion
    uint32_t appVersion;    // the application's version of format files
    int32_t rowCount;
    int16_t dict;       // the dictionary the field lists and fields refer to
    int16_t fileNumber; // the dictionary file whose criteria these are
};
#pragma pack(pop)
static_assert(sizeof(FMTHEADER) == 24);

constexpr uint32_t kFormatFileType = 0x464D5449; // "FMTI"
constexpr uint32_t kFormatVersion = 0x20000;

// The block of RREQ_FORMATEXT: the main window writes the extension of
// format files there (kFormatExtSize bytes).
struct FORMATEXTREQUEST {
    char* text;
};
constexpr int kFormatExtSize = 256;

// Writes the file: 0, or the failure's code. Nothing is shown. A write that
// fails deletes the file it created, so that no half-written file remains
// (the file it replaced is gone as well).
short FormatWriteFile(HINSTANCE module, int16_t dict, int16_t fileNumber, HDLARRAY criteria, const char* path,
                      uint32_t creator, uint32_t appVersion) noexcept;

// Reads the file, opened read-only and unshared, against the creator code
// and application version the main window answers (RREQ_CREATOR,
// RREQ_APPVERSION): 1 with a new criteria array that the caller owns, or 0
// once the failure was shown (table IDMT_FORMAT): GXERR_FMTCREATOR,
// GXERR_FMTTYPE, GXERR_FMTVERSION (format or application version),
// GXERR_NOTINDICT (a field list or field not in the dictionary), GXERR_EOF
// (the file shorter than its header, or than the rows it counts), the
// file layer's codes. Whether the file belongs to the right dictionary
// file is the caller's check.
int FormatReadFile(HINSTANCE module, const char* path, int16_t* dict, int16_t* fileNumber,
                   HDLARRAY* criteria) noexcept;
