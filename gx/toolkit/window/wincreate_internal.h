// Shared between window creation, the generic procedure and the rebuild.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

#include "gxtk/records.h"
#include "gxtk/window/winstate.h"

LRESULT CALLBACK WinGenericProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);

// One item of a classic dialog template, read.
struct TEMPLATEITEM {
    DWORD style;
    DWORD exStyle;
    int16_t x, y, cx, cy;
    uint16_t id;
    uint16_t classAtom;    // 0x80.. for a predefined class, 0 for a name
    std::string className; // the template's class name (string form)
    std::string text;      // an ordinal gives an empty text
    const BYTE* creationData;
    const BYTE* next; // the following item
};

// The header of a classic template, read.
struct TEMPLATEHEADER {
    DWORD style;
    DWORD exStyle;
    uint16_t itemCount;
    int16_t x, y, cx, cy;
    std::string title;
    bool hasFont;
    int16_t pointSize;
    std::string typeface;
    const BYTE* firstItem;
};

// Reads the header of a template of size bytes and checks that each of its
// items ends within them; false for a template cut short or extended.
bool TemplateReadHeader(const void* tmpl, DWORD size, TEMPLATEHEADER* out);
// The item at `at` of a template whose header read succeeded.
const BYTE* TemplateReadItem(const BYTE* at, TEMPLATEITEM* out);

// Dialog units to pixels (halves up; negative values truncated).
int DluToPixels(int v, int unit, int div);

// Creates the control of one item in window; fills its control entry and
// tells whether it is a default push button. Null when it fails.
HWND CreateTemplateControl(HWND window, const TEMPLATEITEM& item, int baseX, int baseY, HFONT font,
                           CTRLENTRY* entry, bool* isDefault);

// The class a template item names: its kind and the class to create.
int16_t TemplateItemKind(const TEMPLATEITEM& item, std::string* classToCreate);
