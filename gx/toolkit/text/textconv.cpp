// HTML form of a character and the display names of shortcut keys.
#include <cstring>

#include "gxtk/text/textcheck.h"

namespace {

// HTML 4 Latin-1 entity names of the codes 161 to 255.
const char* const kLatin1[95] = {
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",
    "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34",
    "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave",
    "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve",
    "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",
    "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",
    "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave", "uacute",
    "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The bytes of the character at p in the code page (a truncated sequence
// ends at the terminator).
int CharBytes(UINT codePage, const char* p)
{
    auto c = static_cast<unsigned char>(*p);
    int n = 1;
    if (codePage == CP_UTF8)
        n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    else if (IsDBCSLeadByteEx(codePage, c))
        n = 2;
    for (int i = 1; i < n; ++i)
        if (!p[i]) return i;
    return n;
}

// Appends the system's name of a key; false when it has none.
bool AppendKeyName(char* out, WORD key, bool extended)
{
    UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    LONG lp = static_cast<LONG>(scan << 16);
    if (extended) lp |= 1 << 24;
    char name[64];
    if (GetKeyNameTextA(lp, name, sizeof name) <= 0) return false;
    strncat(out, name, 255 - strlen(out));
    return true;
}

} // namespace

int TextToWide(UINT codePage, const char* text, WCHAR* out, int size) noexcept
{
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (!text || !*text) return 0;
    if (codePage == CP_ACP) codePage = GetACP();
    // The bytes whose characters fit; a failed conversion leaves its buffer
    // undefined, so only what fits is converted.
    int bytes = static_cast<int>(strlen(text));
    if (MultiByteToWideChar(codePage, 0, text, bytes, nullptr, 0) > size - 1) {
        int units = 0;
        bytes = 0;
        for (const char* p = text; *p;) {
            int n = CharBytes(codePage, p);
            int u = MultiByteToWideChar(codePage, 0, p, n, nullptr, 0);
            if (u <= 0 || units + u > size - 1) break;
            units += u;
            bytes += n;
            p += n;
        }
    }
    int written = bytes ? MultiByteToWideChar(codePage, 0, text, bytes, out, size - 1) : 0;
    out[written > 0 ? written : 0] = 0;
    return written > 0 ? written : 0;
}

char* HtmlEntity(int ch, char* out) noexcept
{
    int c = ch & 0xFF;
    const char* name = nullptr;
    switch (c) {
    case '"':
        name = "quot";
        break;
    case '&':
        name = "amp";
        break;
    case '<':
        name = "lt";
        break;
    case '>':
        name = "gt";
        break;
    default:
        // 215 and 247 are written as they are.
        if (c >= 161 && c != 215 && c != 247) name = kLatin1[c - 161];
    }
    if (name) {
        strcpy(out, "&");
        strcat(out, name);
        strcat(out, ";");
    } else {
        out[0] = static_cast<char>(c);
        out[1] = '\0';
    }
    return out;
}

short KeyShortcutText(char* out, WORD key, WORD flags) noexcept
{
    out[0] = '\0';
    if (key >= VK_SHIFT && key <= VK_MENU) return 0;
    static const struct {
        WORD flag;
        WORD vk;
    } kModifiers[] = {{kKeyAlt, VK_MENU}, {kKeyCtrl, VK_CONTROL}, {kKeyShift, VK_SHIFT}};
    for (const auto& m : kModifiers) {
        if (!(flags & m.flag)) continue;
        if (!AppendKeyName(out, m.vk, false)) {
            out[0] = '\0';
            return 0;
        }
        strncat(out, "+", 255 - strlen(out));
    }
    if (!AppendKeyName(out, key, (flags & kKeyExtended) != 0)) {
        out[0] = '\0';
        return 0;
    }
    // Names the system gives in capitals read as words with one capital.
    for (char* p = out + 1; *p; ++p)
        if (IsLetter(p[-1]) && *p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
    return 1;
}

void KeyDecodeMessage(LPARAM lp, WORD* key, WORD* flags) noexcept
{
    UINT scan = (static_cast<UINT>(lp) >> 16) & 0xFF;
    WORD f = 0;
    if (lp & (1 << 24)) f |= kKeyExtended;
    if (GetKeyState(VK_SHIFT) < 0) f |= kKeyShift;
    if (GetKeyState(VK_CONTROL) < 0) f |= kKeyCtrl;
    if (GetKeyState(VK_MENU) < 0) f |= kKeyAlt;
    if (key) *key = static_cast<WORD>(MapVirtualKeyA(scan, MAPVK_VSC_TO_VK));
    if (flags) *flags = f;
}
