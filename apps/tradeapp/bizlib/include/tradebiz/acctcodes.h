// The codes of the accounting database as the commercial program applies
// them: lengths of account and section numbers, the allowed segments of a
// section, successors of codes, new accounts by default, the next free
// number of a type of third party and the unicity of shortcuts. Answers are
// message numbers of message table 2350, shown by the caller.
#pragma once

// Messages of table 2350 that these checks answer.
enum : short {
    kMsgShortcutCompteG = 2351,
    kMsgShortcutCompteA = 2352,
    kMsgShortcutCompteT = 2353,
    kMsgShortcutPiece = 2354,
    kMsgShortcutModeleG = 2355,
    kMsgShortcutLibelle = 2356,
    kMsgSectionLength = 2357,
    kMsgCompteGLength = 2358,
    kMsgCompteRLength = 2359,
    kMsgEdiLength = 2360,
    kMsgCodeTooLong = 2366,
    kMsgSectionSegment = 2368,
    kMsgNoFreeTiersNumber = 2377,
};
// The accounting message table and the string list of the types of third
// party (items 1 to 4: customer, supplier, employee, other).
constexpr short kCptaMsgTable = 2350;
constexpr unsigned short kTiersTypeNames = 2354;
// Kinds of file of CheckCodeFormat.
enum : short { kCodeCompteG = 1, kCodeCompteA = 6, kCodeCompteR = 9 };

// The section length of analytic plan 1 to 11: the sum of its six level
// lengths; 0 for a plan without structure or outside 1 to 11.
short SumCategoryFlags(short plan);
short CheckCodeFormat(short kind, short total, const char* code, short plan);
// out (14 bytes) receives the last segment examined.
short CheckSectionSegments(short plan, const char* number, short partial, char* out);
// '9', 'Z' and 'z' carry; a code all carried becomes "1" and its zeros
// (below 13 characters) or "1". The buffer holds 15 bytes. Always 1.
short NextAlphaNumCode(char* code);
// New records in the accounting base, not written: the image zeroed first.
void InitNewCompteG(short base, const char* number, void* image);
void InitNewCompteA(const char* number, short plan, void* image);
void InitNewCompteT(const char* number, void* image);
// Item type + 1 of string list 2354 for types 0 to 3; out (255 bytes) left
// alone for another type.
void GetTiersTypeLabel(short type, char* out);
// The next free number of the type in out (18 bytes): 0, 2377 (its text,
// with the type's name, prepared for the caller's message) or the engine's
// code.
short NextCompteTNumber(short type, char* out);
// The text padded with '0' and cut to width, then raised by one: 1, or 0
// when the first character carried (or width <= 0, the text then empty).
// Characters other than digits count as '9'.
short IncrementDigits(short width, char* text);
// 0, 2351 to 2356, or the engine's code: the shortcut is taken in one of
// the six files that carry one by another record than the one at
// `position` of `file` (0: a new record).
short CheckShortcutUnique(short file, unsigned long position, const char* shortcut);
// -1, 0 or 1: the shorter code is lower, codes of one length compare as
// unsigned bytes.
int CompareCodes(const char* a, const char* b);
