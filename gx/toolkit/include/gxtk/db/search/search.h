// Search and replace: the searchable files and fields an application
// declares ("SFIC" and "SCHP" resources with their STR# lists), the run
// that copies the records satisfying criteria (CRITTEST) into a temporary
// result file, saved searches (".sch" files), and the replacement of a
// field's value in the marked rows of a result.
//
// The toolkit knows the records only through the engine and through the
// main window's requests (GXM_SEARCHREQ, sub-codes SREQ_*): the
// application reads and tests fields by identifier, fills its lists and
// writes replaced values.
//
// Result file: a temporary file of the searched base whose record is the
// searched record image (L bytes), the 16-bit mark at L (1 marked) and the
// 32-bit source position at L + 2. Its indexes: a copy of each of the n
// sort indexes of the file entry, then the mark-and-position index (rank
// n in the array of 11 index numbers).
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/base/hdlarray.h"
#include "gxtk/db/criteria/crittest.h"
#include "gxtk/ids.h"

#pragma pack(push, 1)

// One searchable file of an "SFIC" resource, as stored (46 bytes).
struct SFICENTRY {
    int16_t screen; // 0 ends the list
    int16_t screenTemplate;
    uint16_t rightsCommand;
    int16_t dbKind; // SEARCH_DB_*
    int16_t fileNumber;
    int16_t listModel;
    int16_t cardModel;
    uint16_t printChoice;
    uint16_t replaceAllowed;
    uint16_t dragAllowed;
    int16_t sortList;
    int16_t indexes[10]; // -1 ends the list
    int16_t structureId;
    int16_t resultColumns;
};
static_assert(sizeof(SFICENTRY) == 46);

// One searchable field of an "SCHP" resource, as stored (12 bytes).
struct SCHPENTRY {
    uint16_t fieldId; // 0 ends the list
    int16_t kind;     // SEARCHKIND_*
    uint32_t editFlags;
    int16_t lengthOrList;
    uint16_t replaceable;
};
static_assert(sizeof(SCHPENTRY) == 12);

// A searchable file in memory: the element of the file array and the head
// of the results block (308 bytes).
struct SEARCHFILE {
    int16_t screen;
    int16_t screenTemplate;
    uint16_t rightsCommand;
    int16_t dbKind;
    int16_t fileNumber;
    int16_t listModel;
    int16_t cardModel;
    uint32_t printChoice;
    uint32_t replaceAllowed;
    uint32_t dragAllowed;
    int16_t sortList;
    int16_t indexes[10];
    char title[256];
    int16_t structureId;
    int16_t resultColumns;
};
static_assert(sizeof(SEARCHFILE) == 308);

// A searchable field in memory, one per "SCHP" entry and in its order.
struct SEARCHFIELD {
    uint16_t fieldId;
    int16_t kind;
    uint32_t editFlags;
    int16_t lengthOrList;
    char name[256]; // empty: kept in place, never listed
    uint32_t replaceable;
};

// Header of a saved search file (24 bytes), then count CRITTEST records.
struct SCHHEADER {
    uint32_t creator;
    uint32_t type; // kSearchFileType
    uint32_t format;
    uint32_t appVersion;
    uint16_t count;
    int16_t dbKind;
    int16_t fileNumber;
    int16_t structureId;
};
static_assert(sizeof(SCHHEADER) == 24);

// The texts of a criterion as the criteria list shows them.
struct SEARCHCRITROW {
    char connector[32];
    char field[255];
    char op[32];
    char from[255];
    char to[255];
};

#pragma pack(pop)

// Request blocks (memory form of gxtk/records.h).
struct SEARCHTESTREQUEST { // SREQ_TESTCRIT
    int16_t dbKind;
    int16_t fileNumber;
    uint16_t fieldId;
    const void* record;
    HDLARRAY fields;
    CRITTEST crit;
};
struct SEARCHSKIPREQUEST { // SREQ_SKIPRECORD
    int16_t dbKind;
    int16_t fileNumber;
    int16_t structureId;
    const void* record;
};
struct SEARCHNAMEREQUEST { // SREQ_FIELDNAME
    uint16_t fieldId;
    char* name; // rewritten in place: at most 31 characters, or empty
};
struct SEARCHLISTREQUEST { // SREQ_FILLLIST
    int16_t listNumber;
    HWND pop;
};
struct SEARCHGETVALUEREQUEST { // SREQ_GETVALUE: nonzero when the application answered
    int16_t dbKind;
    int16_t fileNumber;
    uint16_t fieldId;
    const void* record;
    void* value; // kSearchValueSize bytes
    uint32_t pos;
    int16_t type;
    int16_t length;
};
struct SEARCHWRITEREQUEST { // SREQ_WRITEVALUE: nonzero is a failure code
    int16_t base;
    int16_t fileNumber;
    uint16_t fieldId;
    void* record;
    const void* value;
    uint32_t pos;
};

struct SEARCHOPENREQUEST { // SREQ_OPENRECORD
    int16_t listScreen;
    int16_t recordScreen;
    uint32_t pos; // of the source record
    int16_t base;
    int16_t fileNumber;
    int16_t index; // source index of the current sort
};
struct SEARCHCELLREQUEST { // SREQ_DRAWCELL
    void* cell;            // the list's LISTREQ_DRAWCELL
    int16_t base;
    int16_t fileNumber;
    int16_t structureId;
};
struct SEARCHVALUEDRAWREQUEST { // SREQ_DRAWVALUE
    int16_t base;
    int16_t fileNumber;
    int16_t structureId;
    uint16_t fieldId;
    RECT rect;
    HDC dc;
    const void* value;
};

// The creation block of the results windows (search, replacement preview).
struct SEARCHRESULTPARAMS {
    SEARCHFILE file;
    HDLARRAY fields;   // a copy the window owns
    HDLARRAY criteria; // a copy the window owns
    int16_t resultFile;
    int16_t resultIndexes[11];
    int16_t sortCommand; // kSearchSortFirst + k
    int16_t replaceMode; // SEARCH_REPLACE_*
    int16_t fieldKind;
    uint16_t fieldId;
    char replaced[255];
    char replacement[255];
    int32_t dragging;
};

// Opening parameters of the search window.
struct SEARCHOPENPARAMS {
    uint16_t structureId; // the "SFIC" resource
    int16_t fileScreen;   // the file to make current, 0 none
    int32_t replacePage;  // nonzero: open on the replacement page when offered
    char path[260];       // a saved search to read, empty none
};

// The state a search works on: what the search window keeps.
struct SEARCHSTATE {
    uint16_t sficId;
    HDLARRAY files;    // SEARCHFILE, in "SFIC" order
    long current;      // position in files, -1 none
    HDLARRAY fields;   // SEARCHFIELD of the current file
    HDLARRAY criteria; // CRITTEST
    int16_t severalCriteria;
};

enum : int16_t { SEARCH_DB_COMMERCIAL = 2000, SEARCH_DB_ACCOUNTING = 5000 };
enum : int16_t {
    SEARCHKIND_TYPED = 1,
    SEARCHKIND_RESLIST = 2,
    SEARCHKIND_APPLIST = 3,
    SEARCHKIND_YESNO = 4,
    SEARCHKIND_DATE = 5,
};
// Edit flags of a field that the search reads (formatted edits).
enum : uint32_t {
    SEARCHFLAG_CAPITALS = 0x8,
    SEARCHFLAG_SMALL = 0x10,
    SEARCHFLAG_LONGDATE = 0x40000,
    SEARCHFLAG_CODE = 0x80000, // capitals, a space becomes "_"
    SEARCHFLAG_CHECKCHARS = 0x100000,
    SEARCHFLAG_DIGITCODE = 0x200000, // three digits, then digits and capitals
    SEARCHFLAG_FIRSTCAPITAL = 0x400000,
    SEARCHFLAG_FOURDECIMALS = 0x8000000,
    SEARCHFLAG_PACKEDDATE = 0x10000000,
    SEARCHFLAG_LETTERS = 0x20000000,
    SEARCHFLAG_ALNUM = 0x40000000,
};
enum : int16_t { SEARCH_FIRST = -1, SEARCH_AND = 0, SEARCH_OR = 1, SEARCH_EITHER = 2, SEARCH_WITHOUT = 3 };
enum : int16_t { SEARCH_REPLACE_WHOLE = 0, SEARCH_REPLACE_PART = 1 };

// Sort k of a result: the bar pop's command kSearchSortFirst + k.
constexpr int16_t kSearchSortFirst = IDM_WINDOWLIST;
constexpr uint32_t kSearchFileType = 0x53434820; // "SCH "
constexpr uint32_t kSearchFileFormat = 0x10000;
// The run's record buffer: the result record (L + 6) must fit.
constexpr int kSearchRecordBuffer = 16384;
constexpr int kSearchValueSize = 256;

// Message codes of the search's message table (IDMT_SEARCH).
enum : short {
    SEARCHMSG_NOTHINGFOUND = 1120,
    SEARCHMSG_BADCREATOR = 1121,
    SEARCHMSG_BADTYPE = 1122,
    SEARCHMSG_BADFORMAT = 1123,
    SEARCHMSG_BADVERSION = 1124,
    SEARCHMSG_NOREPLACEMENT = 1125,
};

// The state with empty arrays and no current file; SearchStateFree frees
// what it holds.
short SearchStateInit(SEARCHSTATE* state, uint16_t sficId) noexcept;
void SearchStateFree(SEARCHSTATE* state) noexcept;

// Fills the file array from the "SFIC" resource of the state's id: 0 or a
// message code.
short SearchLoadFiles(SEARCHSTATE* state) noexcept;
// Makes the file at that position current and reads its fields: 0 or a
// message code.
short SearchLoadFields(SEARCHSTATE* state, long position) noexcept;
// The base of the open database of that kind, -1 when not open.
int16_t SearchBaseOfKind(int16_t dbKind) noexcept;
void SearchResolveFieldName(char* name, uint16_t fieldId) noexcept;
void SearchFillAppList(HWND pop, int16_t listNumber) noexcept;
// The first field of that identifier, or an all-zero one.
void SearchFindField(HDLARRAY fields, uint16_t fieldId, SEARCHFIELD* out) noexcept;
void SearchBuildCritRow(const SEARCHSTATE* state, const CRITTEST* crit, SEARCHCRITROW* out) noexcept;

// 1 when the record satisfies the criteria from left to right without
// precedence, 0 when not or when the application leaves it out; a negative
// engine code on failure.
short SearchTestRecord(const SEARCHSTATE* state, const void* record) noexcept;
short SearchAskCritTest(const SEARCHSTATE* state, const void* record, const CRITTEST* crit) noexcept;
short SearchAskSkipRecord(int16_t dbKind, int16_t fileNumber, int16_t structureId,
                          const void* record) noexcept;

// The run over the current file: the result file and its 11 index numbers
// (unused entries -1). 0, SEARCHMSG_NOTHINGFOUND (no file left behind),
// GXERR_RECORDLENGTH when the records do not fit the run's buffer, or an
// engine code.
short SearchBuildResultFile(const SEARCHSTATE* state, int16_t* resultFile,
                            int16_t resultIndexes[11]) noexcept;

// Saved searches. Write: 0 or a message code, the file deleted unless
// complete. Read: 0 or a message code, the state unchanged on failure;
// SearchReadFile shows its failure with the search's message table.
short SearchWriteFile(const SEARCHSTATE* state, const char* path) noexcept;
short SearchReadFileCode(SEARCHSTATE* state, const char* path) noexcept;
void SearchReadFile(SEARCHSTATE* state, const char* path) noexcept;

// The results window of a search (replace false) or of a replacement
// preview; 1 when created.
int SearchOpenResults(bool replace, int16_t mode, int16_t kind, uint16_t fieldId, const char* replaced,
                      const char* replacement, int16_t resultFile, const int16_t resultIndexes[11],
                      int16_t sortCommand, HDLARRAY fields, HDLARRAY criteria,
                      const SEARCHFILE* file) noexcept;

// Replacement.
// 1 when the value changes; out: 256 bytes.
int ResultReplaceText(const char* current, const char* replaced, const char* replacement, char* out) noexcept;
// 1 when the record is to be changed; newValue: kSearchValueSize bytes.
int ResultNewValue(int16_t mode, int16_t kind, const char* replaced, const char* replacement,
                   const void* current, void* newValue, int16_t type, int16_t length) noexcept;
// 0 or a negative code.
short ResultGetFieldValue(int16_t dbKind, int16_t fileNumber, uint16_t fieldId, uint32_t pos,
                          const void* record, void* value, int16_t* type, int16_t* length) noexcept;
short ResultWriteField(int16_t base, int16_t fileNumber, uint16_t fieldId, uint32_t pos, void* record,
                       const void* value) noexcept;
// Changes the field of the source record of every marked row and unmarks
// the rows; 0 or a code (the rows done stay done). ResultReplace shows its
// failure.
short ResultReplaceCode(int16_t dbKind, int16_t fileNumber, int16_t resultFile, int16_t flagIndex,
                        int16_t mode, int16_t kind, uint16_t fieldId, const char* replaced,
                        const char* replacement) noexcept;
void ResultReplace(int16_t dbKind, int16_t fileNumber, int16_t resultFile, int16_t flagIndex, int16_t mode,
                   int16_t kind, uint16_t fieldId, const char* replaced, const char* replacement) noexcept;

// Entry rules of the bound and replacement edits, by the field's edit
// flags: 0 accepts, 1 refuses (the edit beeps). A character may be
// changed in place (case rules) before it is accepted.
// Special characters of bounds ("*", ";", "?", backslash) by operator.
bool SearchSpecialCharAllowed(char c, int16_t op) noexcept;
short SearchCheckBoundChar(uint32_t flags, int16_t op, char* c) noexcept;
short SearchCheckBoundText(uint32_t flags, int16_t op, const char* text) noexcept;
// Leaving a date bound: each text empty, holding date letters, or a valid
// date, and the from date not after the to date; 1 is "Date incorrecte !".
short SearchCheckDateBounds(uint32_t flags, const char* from, const char* to) noexcept;
short SearchCheckReplaceChar(uint32_t flags, int16_t mode, char* c) noexcept;
short SearchCheckReplaceText(uint32_t flags, int16_t mode, const char* text) noexcept;

// The search window (one at most: an open one is only brought forward),
// on the file of that screen when the user may read it; null when it is
// not open.
HWND SearchOpenDialog(uint16_t structureId, int16_t fileScreen, bool replacePage, const char* path) noexcept;

// A temporary index of the searched file over the source records of the
// marked result rows, in the order of the sort; the caller disposes of it.
// 0 or the failure's message code.
short ResultMakeMarkedIndex(const SEARCHFILE* file, int16_t sortCommand, int16_t resultFile,
                            const int16_t resultIndexes[11], int16_t* index) noexcept;

// Services for other screens. A saved search in the search window (an
// open one takes its file and criteria): 1, or 0 when nothing opened.
int SearchOpenFromFile(uint16_t structureId, const char* path) noexcept;
// Of the results window IDD_SEARCHRESULTS, 0 without one: its drag flag,
// its file number, the base number of its database.
int32_t SearchIsOpen() noexcept;
int16_t SearchGetFile() noexcept;
int16_t SearchGetBase() noexcept;
// The source position of the first selected row while it is dragged, else 0.
uint32_t SearchGetDraggedRecordPos() noexcept;
// The marked rows of the results window (else the replacement preview) on
// that base and file as a new temporary index: 0, or -1 (a real failure
// shown).
int SearchMakeSelectionIndex(int16_t base, int16_t fileNumber, int16_t* index) noexcept;
// The texts of a criterion for the header of a printed result: only while
// that print publishes its fields and the search window is open, else 1.
// Every output (up to 255 characters and the NUL) may be null.
short SearchGetCritTexts(HDLARRAY criteria, long position, char* field, char* from, char* to, char* op,
                         char* connector) noexcept;

// Registration of the search's windows (the search, its results, the
// replacement preview); a failure is shown.
void SearchRegisterWindows() noexcept;
void SearchUnregisterWindows() noexcept;
