// Record pickers: modal dialogs through which a field lets the user choose
// one record from a restricted list instead of typing its key. Each opener
// returns the engine record position of the chosen record, 0 when nothing
// was chosen (Cancel, or OK without a selected row); the caller rereads the
// record at that position through an index of its file.
#pragma once

#include <cstdint>

#include <windows.h>

// Salesmen (RE_Vendeur 1), opened on the first name not below the text.
uint32_t PickRepresentant(const char* name);
// Every depot by name.
uint32_t PickDepot(const char* name);
// Detail sections of the documents' analytic plan; byClassement nonzero:
// the text is a classement and the list starts in that order.
uint32_t PickCompteA(const char* text, short byClassement);
// Lots still in stock (not exhausted) of the item in the depot.
uint32_t PickLotSerie(const char* itemRef, const char* serial, int32_t depot);
// Values of a free field with an enumerated list (commercial base).
uint32_t PickEnumLibre(short file, short info, const char* value, const char* titleSuffix);

// The range value typed in the edit control of the window: its AG_No, at
// once when the text is a value of the item's range (kind 0 first range, 1
// second), else from the picker, which writes the chosen value into the
// control. The record position goes to *pos when given. 0 after Cancel.
int32_t PickArtGammeValue(HWND window, int16_t edit, short kind, const char* itemRef, const char* itemDesign,
                          uint32_t* pos);

// A period and a range of general accounts.
#pragma pack(push, 2)
struct DATEACCOUNTRANGE { // 40 bytes
    uint16_t start;
    uint16_t end;
    char first[18];
    char last[18]; // "z": up to the last account
};
#pragma pack(pop)
static_assert(sizeof(DATEACCOUNTRANGE) == 40);
// 1 after OK (the block holds the new values), 2 after Cancel.
int PickDateAccountRange(DATEACCOUNTRANGE* range);

// A grid model of the type, the file locked for the run: 1 after OK with the
// position in *pos, 2 after Cancel, a failure, or when the type has none.
int PickModeleG(HWND owner, short type, uint32_t* pos);

// The representative whose name and first name the text gives (a blank
// between them), among salesmen (0), cashiers (1), buyers (2) or all (-1):
// his RE_No, 0 for an empty text, -1 when none.
int32_t FindRepresentByName(const char* text, short kind);

// The production-resource picker (dialog 12600): code and name in and out,
// the chosen record's position as result.
#pragma pack(push, 2)
struct RESSOURCEPICK {
    char code[12];
    char name[70];
    uint32_t pos;
};
#pragma pack(pop)
LRESULT CALLBACK RessourcePickerProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
