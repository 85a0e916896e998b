// Checks of short texts, the check keys of company, tax and bank
// identifiers, and a few conversions.
//
// Everything works on ASCII: a byte of 0x80 or above is never a letter or a
// digit. The character-class tests answer 1 or 0 (an empty text passes
// them all); the identifier checks answer 0 when valid, -1 when not.
#pragma once

#include <windows.h>

#include <objbase.h>

short StrIsDigits(const char* text) noexcept;
short StrIsDigitPrefixCode(const char* text) noexcept; // three digits, then digits or capitals
short StrIsAlnum(const char* text) noexcept;           // digits and capitals
short StrIsAlnumMixed(const char* text) noexcept;
short StrIsUpperAlpha(const char* text) noexcept;
short StrIsAlpha(const char* text) noexcept;
short StrIsCodeChars(const char* text) noexcept; // digits, capitals and % + / $ . - _
short StrIsNumber(const char* text) noexcept;

short SiretIsValid(const char* text) noexcept;
short BankBeIsValid(const char* bank, const char* unused, const char* account, const char* key) noexcept;
short RibIsValid(const char* bank, const char* branch, const char* account, const char* key) noexcept;
short NibIsValid(const char* bank, const char* branch, const char* account, const char* key) noexcept;
// out: 3 bytes.
char* NibComputeKey(const char* bank, const char* branch, const char* account, char* out) noexcept;
short CccIsValid(const char* bank, const char* branch, const char* account, const char* control) noexcept;
char* CccComputeKey(const char* bank, const char* branch, const char* account, char* out) noexcept;
short NifIsValid(const char* text) noexcept;
// The control of the first seven digits: 0 to 9.
int CifComputeControl(const char* digits) noexcept;
char NifComputeLetter(long number) noexcept;
short Mod97KeyIsValid(const char* text) noexcept;
short IbanIsValid(const char* text) noexcept;
// out: 3 bytes. Letters count alike in either case.
char* IbanComputeCheckDigits(const char* text, char* out) noexcept;

// out: at least 9 bytes.
char* HtmlEntity(int ch, char* out) noexcept;
// The text of a code page (CP_ACP: the system's) as UTF-16 in out, size
// units with the terminator: a longer text is cut first, after its last
// whole character that fits. Answers the units written before the
// terminator (0 and an empty text when nothing could be converted).
int TextToWide(UINT codePage, const char* text, WCHAR* out, int size) noexcept;

// Modifier flags of a shortcut.
enum : WORD {
    kKeyAlt = 0x1000,
    kKeyCtrl = 0x2000,
    kKeyShift = 0x4000,
    kKeyExtended = 0x8000,
};
// out: at least 256 bytes. 1, or 0 and an empty text.
short KeyShortcutText(char* out, WORD key, WORD flags) noexcept;
void KeyDecodeMessage(LPARAM lp, WORD* key, WORD* flags) noexcept;

// out: at least 256 bytes. 0, or the telephony failure as a platform code.
short PhoneToCanonical(const char* text, char* out) noexcept;

bool ProgIdToClsid(const char* progId, CLSID* clsid) noexcept;
bool OsIsNT() noexcept;

void SetShowTooltips(BOOL show) noexcept;
BOOL GetShowTooltips() noexcept;
void SetShowShortcutKeys(BOOL show) noexcept;
BOOL GetShowShortcutKeys() noexcept;
