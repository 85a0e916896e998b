// The field dictionary and criteria arrays.
//
// A dictionary, named by its number, is four resources of the application's
// resource module, packed little-endian entries, texts zero-terminated in
// their fields:
//   "FHD" id = dictionary  FHDENTRY per dictionary file (a report or
//                          processing); no count, no end entry: entries are
//                          found by file number within the resource's size
//   "FET" id = file number FETENTRY x the file's default count: the criteria
//                          a new format of that file starts with (same
//                          module as the dictionary's "FHD")
//   "FFL" id = dictionary  FFLENTRY per field list, ended by an empty name
//   "FFD" id = dictionary  FFDENTRY per field, the lists' fields one list
//                          after the other in "FFL" order
// A null module means the resource search (gxtk/base/ressearch.h).
//
// A criteria array is a handle array of CRITERION rows. Invariants of the
// arrays the toolkit builds:
//  1. The rows of one group label follow one another.
//  2. One separator row (kind 1) stands between two groups, none before
//     the first or after the last.
//  3. The connector of a criterion joins it to the next criterion of its
//     group; the connector of a separator joins the groups around it.
// Arrays read from files keep the order they were saved in.
//
// Codes: 0; GXERR_NOTINDICT (1229) an identifier or file number absent
// from the dictionary; GXERR_NOMEMORY a dictionary resource missing or
// memory short; the handle-array codes otherwise.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/text/dates.h"

#pragma pack(push, 1)

// One dictionary file (170 bytes).
struct FHDENTRY {
    int16_t fileNumber;
    char title[64];       // of the format window
    char name[36];        // DictGetFileName
    char formatLabel[64]; // shown after "Format : "
    uint16_t openRequest; // 0: the format window opens format files itself
    int16_t defaultCount; // entries of the file's "FET"
};

// One field list: a file or record kind whose fields can carry criteria
// (42 bytes).
struct FFLENTRY {
    char name[36];
    int16_t descSet; // DICT_SET_*
    uint16_t fileId; // group code in the high byte, or a report number
    int16_t fieldCount;
};

// One field (46 bytes).
struct FFDENTRY {
    uint16_t fieldId;
    char name[36];      // may hold codes "%", "!" or "#" that the application expands
    int16_t typed;      // 0: enumerated, the from text is a value number
    uint32_t editFlags; // EF_* of gxtk/controls/editfmt.h; enumerated: low word the label list
    int16_t length;     // typed: longest bound; enumerated: number of values
};

// One row of a criteria array (87 bytes).
struct CRITERION {
    int16_t kind;      // CRIT_ROW_*
    int16_t fieldList; // index of the "FFL" entry
    int16_t field;     // index within that list
    char group[7];
    char from[36];
    char to[36];
    int16_t connector; // CRIT_*
};

// A criterion as "FET" resources and format files store it, its field
// named by identifiers (89 bytes).
struct FETENTRY {
    int16_t kind;
    int16_t descSet;
    uint16_t fileId;
    uint16_t fieldId;
    char group[7];
    char from[36];
    char to[36];
    int16_t connector;
};

#pragma pack(pop)

static_assert(sizeof(FHDENTRY) == 170 && sizeof(FFLENTRY) == 42 && sizeof(FFDENTRY) == 46);
static_assert(sizeof(CRITERION) == 87 && sizeof(FETENTRY) == 89);

// Description sets of the field lists.
enum : int16_t {
    DICT_SET_COMMON = -1, // report parameters: the file identifier is a report number
    DICT_SET_COMMERCIAL = 2000,
    DICT_SET_ACCOUNTING = 5000,
};

enum : int16_t {
    CRIT_ROW_CRITERION = 0,
    CRIT_ROW_SEPARATOR = 1, // as the toolkit creates it; any nonzero kind separates
};

// Connectors; their texts are the strings IDS_CONNECTOR_ET + connector.
enum : int16_t {
    CRIT_AND = 0,    // "et"
    CRIT_OR = 1,     // "ou"
    CRIT_XOR = 2,    // "soit"
    CRIT_BUTNOT = 3, // "sans"
};

// Bound texts, group labels and names, terminator included.
constexpr int kCritTextSize = 36;
constexpr int kCritGroupSize = 7;

// Dictionary lookups.
short DictGetFileHeader(HINSTANCE module, int16_t dict, int16_t fileNumber, FHDENTRY* out) noexcept;
// out: 36 bytes.
short DictGetFileName(HINSTANCE module, int16_t dict, int16_t fileNumber, char* out) noexcept;
short DictFindFieldList(HINSTANCE module, int16_t dict, int16_t descSet, uint16_t fileId,
                        int16_t* index) noexcept;
short DictFindFieldDesc(HINSTANCE module, int16_t dict, int16_t descSet, uint16_t fileId, uint16_t fieldId,
                        int16_t* index) noexcept;
// By indexes, which must be valid.
short DictGetFieldList(HINSTANCE module, int16_t dict, int16_t list, FFLENTRY* out) noexcept;
short DictGetFieldDesc(HINSTANCE module, int16_t dict, int16_t list, int16_t field, FFDENTRY* out) noexcept;
// On "FFL" and "FFD" resources already locked; out may be null.
uint16_t DictGetFieldDescId(const FFLENTRY* ffl, const FFDENTRY* ffd, int16_t list, int16_t field,
                            FFDENTRY* out) noexcept;

// Criteria arrays. Operations that insert or remove take the handle's
// address: the block may move.

// One row per "FET" entry of the file; null on any failure. The caller
// frees the array.
HDLARRAY CritLoadDefaults(HINSTANCE module, int16_t dict, int16_t fileNumber) noexcept;
// Stored criteria to rows (the conversion of "FET" resources and format
// files): GXERR_NOTINDICT when a field is not in the dictionary.
short CritFromStored(HINSTANCE module, int16_t dict, const FETENTRY* stored, long count,
                     CRITERION* out) noexcept;
// A criterion on the field, empty group label, connector "et", the first
// length bytes of each text given (null: empty), inserted by the insertion
// rule.
short CritAddField(HINSTANCE module, int16_t dict, HDLARRAY* criteria, int16_t descSet, uint16_t fileId,
                   uint16_t fieldId, const char* from, const char* to, int length) noexcept;
// After the last criterion of its group; a new group goes last, after a
// separator. Rows inserted go into the list too when one is given.
short CritInsert(HDLARRAY* criteria, const CRITERION* criterion, HWND list = nullptr) noexcept;
// Removes a criterion row with the separator its group leaves alone (the
// one after it, or for the last group the one before it); a separator or
// an index out of range is left. Rows removed leave the list too.
short CritRemoveAt(HDLARRAY* criteria, long index, HWND list = nullptr) noexcept;
// Every criterion on the field, by the removal rule.
short CritRemoveField(HINSTANCE module, int16_t dict, HDLARRAY* criteria, int16_t descSet, uint16_t fileId,
                      uint16_t fieldId) noexcept;

// Field searches: the first criterion row, in array order, on the field
// (separators take no part). 1 when some criterion is on a field of that
// list, else 0 (also on failure).
short CritHasFieldList(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet,
                       uint16_t fileId) noexcept;
// length bytes of each bound (null: not copied), completed when the field
// is a typed date; GXERR_NOMEMORY when no row is on the field or on failure.
short CritGetBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                    uint16_t fieldId, char* from, char* to, int length) noexcept;
// Overwrites length bytes of each bound given; nothing completed or checked.
short CritSetBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                    uint16_t fieldId, const char* from, const char* to, int length) noexcept;
// Typed forms of the two above. Numbers read as leading white space, a sign
// and digits (no digit: 0); the outputs are untouched when the answer is
// not 0.
short CritGetIntBound(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                      uint16_t fieldId, int16_t* from) noexcept;
short CritGetLongBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                        uint16_t fieldId, int32_t* from, int32_t* to) noexcept;
short CritGetRealBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                        uint16_t fieldId, double* from, double* to) noexcept;
// Completed bounds as packed dates, 0 for a bound that is not a date.
short CritGetDateBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                        uint16_t fieldId, PACKEDDATE* from, PACKEDDATE* to) noexcept;
short CritSetIntBound(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                      uint16_t fieldId, int16_t from) noexcept;
short CritSetLongBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                        uint16_t fieldId, int32_t from, int32_t to) noexcept;
// "jjmmaa" texts; an invalid date gives an empty text.
short CritSetDateBounds(HINSTANCE module, int16_t dict, HDLARRAY criteria, int16_t descSet, uint16_t fileId,
                        uint16_t fieldId, PACKEDDATE from, PACKEDDATE to) noexcept;

// Blocks of the requests CritDescribe sends (GXM_REPORTREQ; memory form of
// gxtk/records.h): the label of value `value` of label list `list`, and a
// field name whose codes the application replaces in place. The text
// buffers hold kReportTextSize bytes; what is shown is cut to 35
// characters.
struct REPORTLABELREQUEST {
    int16_t list;
    int32_t value;
    char* text;
};
struct REPORTNAMEREQUEST {
    uint16_t fieldId;
    char* text;
};
constexpr int kReportTextSize = 256;

// The texts the format window shows for a row; any output may be null.
// Names and bounds 36 bytes, the group 7, the connector 36. Field names
// with codes and the labels of enumerated values are asked of the main
// window (GXM_REPORTREQ).
short CritDescribe(HINSTANCE module, int16_t dict, HWND mainWindow, HDLARRAY criteria, long row,
                   char* listName, char* fieldName, char* group, char* from, char* to,
                   char* connector) noexcept;

// Date bounds: "jj", "mm" and "aa" ("aaaa" in a long date) at their places
// take today's day, month and year, then the text is normalised (shorter
// than its picture: empty). A text of full length that is no date stays
// as completed, so that it still reads as no valid date. In place; the
// buffer holds at least 7 (long: 12) bytes.
void DateBoundComplete(char* text) noexcept;
void LDateBoundComplete(char* text) noexcept;
