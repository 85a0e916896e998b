// Export models: small engine bases of their own (description set 5002,
// carried in the toolkit's resources), whose rows name the fields that the
// data export writes and the cells it writes them to; the dictionary of
// exportable files and fields ("LFL" and "LFD" resources of the
// application); window IDD_EXPMODEL, which edits one model at a time.
//
// Failures answer a code (0 on success); the window and ExpModelOpen show
// theirs through message table IDMT_EXPMODEL.
#pragma once

#include <cstdint>

#include <windows.h>

// Codes of message table IDMT_EXPMODEL.
enum : short {
    EXPMODEL_OLDER = 1190,      // the file's description is older than the program's
    EXPMODEL_NEWER = 1191,      // the file's description is newer
    EXPMODEL_BADTYPE = 1192,    // not an export-model base
    EXPMODEL_BADCREATOR = 1193, // made by another application
    EXPMODEL_BADVERSION = 1194, // made by another version of the application
};

constexpr short kExpModelSet = 5002;
constexpr uint32_t kExpModelType = 0x4558504F; // "EXPO"
constexpr int16_t kExpModelRowFile = 0, kExpModelIndex = 0, kExpModelParam = 0;
// Staggering values, the items of POPUP IDC_EXPMODELSTAGGER.
enum : int16_t {
    STAGGER_NONE = 0,
    STAGGER_DAY,
    STAGGER_WEEK,
    STAGGER_MONTH,
    STAGGER_QUARTER,
    STAGGER_HALF,
    STAGGER_YEAR
};

#pragma pack(push, 1)
// One row of a model (file 0 "Ligne").
struct EXPORTMODELROW {
    int16_t file;  // file code, as "LFL" gives it
    int16_t base;  // 2000 commercial, 5000 accounting
    int16_t field; // field identifier, as "LFD" gives it
    char group[8]; // transfer group, at most 6 characters: one output line
    int16_t line;
    int16_t column;
    char lower[32]; // a list field's bound holds the item index in decimal
    char upper[32];
    int16_t staggering;
};
static_assert(sizeof(EXPORTMODELROW) == 84);

// Parameter record 0 "Paramètre".
struct EXPORTMODELPARAM {
    char title[36];
    uint32_t version; // of the application that created the model
};
static_assert(sizeof(EXPORTMODELPARAM) == 40);

// An exportable file ("LFL", ended by an empty name).
struct LFLENTRY {
    char name[32];
    int16_t base;
    int16_t file;
    int16_t fieldCount; // its entries in "LFD"
};
static_assert(sizeof(LFLENTRY) == 38);

// An exportable field ("LFD": the fields of the first file, then of the
// second, and so on).
struct LFDENTRY {
    int16_t id;
    char name[32];  // may hold label codes (ExpModelFieldLabel)
    int16_t typed;  // 0: the bounds are chosen from a list
    int32_t flags;  // typed: edit format of the bounds; list: the list's number (low word)
    int16_t length; // typed: maximum length; list: number of items
    int16_t staggerable;
};
static_assert(sizeof(LFDENTRY) == 44);

#pragma pack(pop)

// Blocks of the module queries (memory form, records.h rule).
struct EXPMODELITEMREQUEST { // MQ_LISTITEMTEXT
    int16_t list;
    int32_t item;
    char* text; // 256 bytes
};
struct EXPMODELPRINTREQUEST { // MQ_PRINTMODEL
    int16_t base;
    int16_t file;
    int16_t index;
    const char* title;
};

// The dialogs, the checks or the creation of a model file, then the window
// on it; the window already open is activated instead. Null after a
// failure (shown) or a cancel.
HWND ExpModelOpen(HINSTANCE module, uint16_t dictId) noexcept;
// The procedure of IDD_EXPMODEL, bound with the toolkit's windows.
LRESULT CALLBACK ExpModelWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// The dictionary: module null means the usual resource search.
short ExpModelGetFile(HINSTANCE module, uint16_t dictId, long index, LFLENTRY* entry) noexcept;
short ExpModelFindFile(HINSTANCE module, uint16_t dictId, int16_t base, int16_t file, LFLENTRY* entry,
                       long* index) noexcept;
short ExpModelGetField(HINSTANCE module, uint16_t dictId, long fileIndex, long fieldIndex,
                       LFDENTRY* entry) noexcept;
short ExpModelFindField(HINSTANCE module, uint16_t dictId, int16_t base, int16_t file, int16_t field,
                        LFDENTRY* entry, long* index) noexcept;
// The same through the dictionary of a window IDD_EXPMODEL.
short ExpModelGetFile(HWND window, long index, LFLENTRY* entry) noexcept;
short ExpModelFindFile(HWND window, int16_t base, int16_t file, LFLENTRY* entry, long* index) noexcept;
short ExpModelGetField(HWND window, long fileIndex, long fieldIndex, LFDENTRY* entry) noexcept;
short ExpModelFindField(HWND window, int16_t base, int16_t file, int16_t field, LFDENTRY* entry,
                        long* index) noexcept;

// Texts asked of the main window; text holds 256 bytes.
short ExpModelListItemText(int16_t list, long item, char* text) noexcept;
void ExpModelFieldLabel(char* name) noexcept;
// For the print of a model, from the open window's dictionary (-100 when
// none is open); text holds 256 bytes.
short ExpModelFileName(int16_t base, int16_t file, char* text) noexcept;
short ExpModelFieldName(int16_t base, int16_t file, int16_t field, char* text) noexcept;
short ExpModelBoundText(int16_t base, int16_t file, int16_t field, char* text) noexcept;

// An output cell "L:C" read: empty gives 0:0; false when refused.
bool ExpModelParseCell(const char* text, int16_t* line, int16_t* column) noexcept;
