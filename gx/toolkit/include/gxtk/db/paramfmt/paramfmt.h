// Parameterised formats: text files exchanged with other programs, described
// by the host's catalogue of fields and by a format file of the user's.
//
// The catalogue lives in the host's resources, found by the resource search:
// one "PFIC" listing the data types, one "PCHP" per data type listing its
// fields in record-image order, "ENUM" resources listing the values of
// enumerated fields, and "STR#" lists holding the names and default texts.
// A record image is the values of a data type's PCHP entries laid end to
// end, each taking its image size.
//
// Format file: the 334-byte description (PARAMFORMAT's first 330 bytes and
// a 32-bit word of no meaning), a 32-bit field count, then per field its 10
// bytes (PARAMFIELDFILE), followed, when its table word is nonzero, by a
// 32-bit text count and that many 36-byte texts.
//
// The writer and the reader share one current format and one open data file
// (FmtGetState). Everything runs on the user-interface thread. Failures are
// shown through message table IDMT_PARAMFMT where a function says so; code 1
// is a failure already shown (or a cancel) that shows nothing more.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"

#pragma pack(push, 1)
// A "PCHP" entry: one exchangeable field.
struct PCHPENTRY {
    uint16_t fieldId; // PARAMFIELD_FILLER: the filler field
    int16_t nameList; // "STR#" of the name; carries the data type number
    int16_t nameIndex;
    uint32_t editOptions; // the reader tests the PFOPT_* bits of texts
    int16_t kind;         // value kind (below)
    int16_t defaultWidth; // 0: not offered in the format window
    int16_t imageSize;
    int16_t mandatory;
    int16_t enumNumber; // 0: none
    int16_t valueList;  // "STR#" of the values' names and default texts
};
// A "PCHP" head: the data type's name, the entry count and the first entry.
struct PCHPHEADER {
    int16_t nameList;
    int16_t nameIndex;
    int16_t count;
    PCHPENTRY first;
};
// An "ENUM" entry: value i is entry i.
struct ENUMENTRY {
    int16_t nameIndex; // 0: the value is not shown for editing
    int16_t textIndex; // its default text in a file
};
// A field as stored in a format file.
struct PARAMFIELDFILE {
    uint16_t fieldId;
    int16_t length;
    int16_t position;
    uint32_t hasTable;
};
#pragma pack(pop)
static_assert(sizeof(PCHPENTRY) == 22 && sizeof(PCHPHEADER) == 28 && sizeof(ENUMENTRY) == 4 &&
              sizeof(PARAMFIELDFILE) == 10);

constexpr uint16_t PARAMFIELD_FILLER = 0xFFFF;
constexpr uint32_t PARAMFMT_FILEVERSION = 0x10000;
constexpr int kParamTitleSize = 36;   // 35 characters
constexpr int kParamHeaderSize = 256; // 255 characters
constexpr int kParamTextSize = 36;    // a correspondence text: 35 characters
constexpr int kParamFormatFileSize = 334;

// File types, origins, justifications and header kinds.
enum : int16_t { PFTYPE_DELIMITED = 0, PFTYPE_FIXEDWIDTH = 1, PFTYPE_FIXEDLENGTH = 2 };
enum : int16_t { PFORIGIN_WINDOWS = 0, PFORIGIN_MSDOS = 1, PFORIGIN_MACOS = 2 };
enum : int16_t { PFJUSTIFY_RIGHT = 0, PFJUSTIFY_LEFT = 1 };
enum : int16_t { PFHEADER_NONE = 0, PFHEADER_COMPANY = 1, PFHEADER_TEXT = 2 };

// Messages of table IDMT_PARAMFMT (the strings of the same numbers).
enum : short {
    PFMSG_SAMEDELIMITERS = 1881,
    PFMSG_DECIMALTHOUSANDS = 1882,
    PFMSG_LENGTHREQUIRED = 1883,
    PFMSG_MANDATORY = 1884, // %s the field's name
    PFMSG_LENGTHADJUSTED = 1885,
    PFMSG_RECORDLENGTH = 1886,     // %d the line
    PFMSG_BADFIELD = 1887,         // %s the field's name, %d the line
    PFMSG_CONFIRMDELIMITED = 1888, // Yes and No
    PFMSG_MAXDECIMALS = 1889,
    PFMSG_FILECHECKED = 1892,
    PFMSG_FIELDDECIMAL = 1893,
    PFMSG_FIELDTHOUSANDS = 1894,
    PFMSG_RECORDDECIMAL = 1895,
    PFMSG_RECORDTHOUSANDS = 1896,
    PFMSG_BADTHOUSANDS = 1897,
    PFMSG_VERSION = 1898,
};

// Edit-option bits the reader tests on text fields.
enum : uint32_t {
    PFOPT_CAPITALS = 0x8,
    PFOPT_CODECHARS = 0x80000,
    PFOPT_DIGITPREFIX = 0x200000,
    PFOPT_DIGITS = 0x1000000,
    PFOPT_LETTERS = 0x20000000,
    PFOPT_LETTERSDIGITS = 0x40000000,
};

// Memory form of a format's field: the table handle pointer-sized.
struct PARAMFIELD {
    uint16_t fieldId;
    int16_t length;   // 0 in a fixed format: the entry's default width
    int16_t position; // from 1 in fixed formats, 0 in delimited ones
    HDLARRAY table;   // kParamTextSize-byte texts, or null
};

// The description of a format. Its fields up to `fields` keep the offsets
// of the file (natural alignment gives them); `fields` is the memory form's
// HDLARRAY of PARAMFIELD, owned by the description.
struct PARAMFORMAT {
    uint32_t creator;
    uint32_t hostVersion;
    uint32_t fileVersion;
    char title[kParamTitleSize];
    int16_t dataType;
    int16_t fileType;
    int16_t recordLength; // file type 2 only
    char fieldDelimiter[2];
    char recordDelimiter[2]; // LF stands for a line end
    int16_t origin;
    int16_t decimals;
    char decimalSep[2];
    char thousandsSep[2]; // empty: none
    int16_t justification;
    char fillChar[2];
    int16_t recordStart; // line of the first record, from 1
    int16_t headerKind;
    char headerText[kParamHeaderSize];
    HDLARRAY fields;
};
constexpr size_t kParamFormatStored = 330; // bytes of PARAMFORMAT stored as they are
static_assert(offsetof(PARAMFORMAT, headerText) + kParamHeaderSize == kParamFormatStored);

// ---- Catalogue lookups: a failure is shown and the output left as it was.
int16_t PficGetDataType(int16_t pficNumber, int16_t index) noexcept;
void PchpGetHeader(int16_t dataType, PCHPHEADER* out) noexcept;
// No bound check: the caller keeps index below the count.
void PchpGetEntry(int16_t dataType, int16_t index, PCHPENTRY* out) noexcept;
void PchpFindEntry(int16_t dataType, uint16_t fieldId, PCHPENTRY* out) noexcept;
// Only for a data type listed in the PFIC.
void FmtFindFieldDesc(int16_t pficNumber, int16_t dataType, uint16_t fieldId, PCHPENTRY* out) noexcept;
void EnumGetEntry(int16_t enumNumber, int16_t index, ENUMENTRY* out) noexcept;
int16_t FmtRecordSize(int16_t pficNumber, int16_t dataType) noexcept;
// An id not in the catalogue: the record size.
int16_t FmtFieldOffset(int16_t pficNumber, int16_t dataType, uint16_t fieldId) noexcept;
// A new correspondence table of the values' default texts; null for enum 0
// or after a failure (shown).
HDLARRAY FmtNewCorrespondence(int16_t enumNumber, int16_t valueList) noexcept;

// ---- Descriptions and format files.
// The fields' lengths, a 0 in fixed formats counting the default width.
int16_t FmtFieldsTotalLength(int16_t pficNumber, const PARAMFORMAT* format) noexcept;
// Fixed formats: lengths of 0 take the default width and positions follow
// from column 1; delimited formats: every length and position 0.
void FmtComputePositions(int16_t pficNumber, PARAMFORMAT* format) noexcept;
// 0; GXERR_BADFORMAT another host's file; PFMSG_VERSION another version.
short FmtCheckIdentity(const PARAMFORMAT* format) noexcept;
// A new format (defaults, no field) for the host; title from the path.
short FmtNewFormat(int16_t pficNumber, const char* path, PARAMFORMAT* format) noexcept;
// Creates (replaces) the file with a new format: 338 bytes. On a failure
// nothing is left of the file; the code is answered, not shown.
short FmtFileCreate(int16_t pficNumber, const char* path) noexcept;
// From position 0; the format's fields are built anew (the caller frees
// them with FmtFreeFields); on a failure none are left.
short FmtFileRead(HANDLE file, PARAMFORMAT* format) noexcept;
// Lengths of 0 in fixed formats are stored as the default width. The
// whole file is built before anything is written; a write that fails puts
// the previous contents back, so the file keeps the last saved format.
// The failure is shown and its code answered.
short FmtFileWrite(int16_t pficNumber, HANDLE file, PARAMFORMAT* format) noexcept;
void FmtFreeFields(PARAMFORMAT* format) noexcept;

// ---- The shared state of the writer and the reader.
struct FMTSTATE {
    int16_t pficNumber;
    PARAMFORMAT format;
    HANDLE file;
    int32_t open;
};
FMTSTATE* FmtGetState() noexcept;
// Frees the current format's fields, closes the data file.
void FmtCloseCurrent() noexcept;
// Sends a close request to every parameterised format window; 1 when
// none refused.
int FmtCloseFormatWindows() noexcept;

// ---- Writer. Buffers of 260 bytes; 1 done, 0 cancelled or failed (shown).
int FmtChooseExportFiles(char* formatPath, char* outputPath) noexcept;
// dataType in/out: 0 any format. formatPath null: the state holds the
// description already.
int FmtOpenExport(int16_t* dataType, const char* formatPath, const char* outputPath) noexcept;
short FmtWriteHeaderLines(const char* dataPath) noexcept;
short FmtWriteRecord(const void* image) noexcept;
// Names line or sample line; failures shown.
void FmtWriteTestRecord(int names) noexcept;

// ---- Reader.
int FmtChooseImportFiles(char* formatPath, char* dataPath) noexcept;
int FmtOpenImport(int16_t* dataType, const char* formatPath, const char* dataPath) noexcept;
short FmtRewind(long* lineNumber) noexcept;
short FmtSkipHeaderLines(long* lineNumber) noexcept;
// 0 a record read; GXERR_EOF no further record; 1 after the message of a
// record that does not fit; another code of a failed read.
short FmtReadRecord(void* image, long* lineNumber) noexcept;
