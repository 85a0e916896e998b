// The six files of the accounting base that carry a shortcut: their
// shortcut index and field, the code and label a typed shortcut stands for,
// and the message that says a shortcut is taken there.
#pragma once

#include <cstddef>

enum : short {
    kShortcutCompteG = 1,
    kShortcutCompteA = 6,
    kShortcutCompteT = 10,
    kShortcutPiece = 24,
    kShortcutModeleG = 27,
    kShortcutLibelle = 33,
};

struct SHORTCUTFILE {
    short file;
    short index;
    unsigned short recordSize;
    size_t shortcut; // offset of the 8-byte shortcut
    size_t code;     // offset of the code, 0 with hasCode false
    bool hasCode;
    size_t label; // offset of the label
    short message;
};

// Null for a file without shortcut.
const SHORTCUTFILE* ShortcutFileOf(short file);
const SHORTCUTFILE* ShortcutFileOfIndex(short index);
// Key test (mode 1) of the shortcut in the file; engine errors raised.
bool ShortcutExists(short base, short file, const char* shortcut);
// The record that carries the shortcut exactly, by mode 12, and its
// position; false when none. Engine errors raised.
bool ShortcutPosition(short base, short file, const char* shortcut, unsigned long* position);
