#include "bizutil/textops.h"

#include <cstring>
#include <string>

#include <windows.h>

#include "gxtk/base/restext.h"
#include "vodex/files/vxfile.h"

void StrPadZeros(char* text, int length) noexcept
{
    int n = static_cast<int>(std::strlen(text));
    while (n < length) text[n++] = '0';
    text[length] = 0;
}

void StrFitLength(int length, char* text) noexcept
{
    if (length == 0) return;
    if (static_cast<int>(std::strlen(text)) < length)
        StrPadZeros(text, length);
    else
        text[length] = 0;
}

void StrCopyN(char* out, const char* source, int n) noexcept
{
    int i = 0;
    for (; i < n && source[i]; ++i) out[i] = source[i];
    out[i] = 0;
}

void StrMid(const char* text, int start, int count, char* out) noexcept
{
    const int length = static_cast<int>(std::strlen(text));
    if (start < 0 || start >= length || count <= 0) {
        *out = 0;
        return;
    }
    StrCopyN(out, text + start, count);
}

void TrimLeftSpaces(char* text) noexcept
{
    size_t lead = 0;
    while (text[lead] == ' ') ++lead;
    if (lead) std::memmove(text, text + lead, std::strlen(text + lead) + 1);
}

void TrimRightSpaces(char* text) noexcept
{
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') --n;
    text[n] = 0;
}

void StrRemoveCR(char* text, int size) noexcept
{
    int length = static_cast<int>(std::strlen(text));
    for (int i = 0; i < length && i < size; ++i) {
        if (text[i] != '\r') continue;
        // The lengthened text and its terminator must stay in the buffer.
        if (length + 2 > size) return;
        std::memmove(text + i + 2, text + i + 1, static_cast<size_t>(length - i));
        text[i + 1] = '\n';
        ++length;
        ++i;
    }
}

void StrRemoveLF(char* text) noexcept
{
    char* out = text;
    for (const char* p = text; *p; ++p)
        if (*p != '\n') *out++ = *p;
    *out = 0;
}

void CopySingleLine(char* out, const char* source) noexcept
{
    int i = 0;
    for (; i < kSingleLineLength && source[i]; ++i)
        out[i] = source[i] == '\r' || source[i] == '\n' ? ' ' : source[i];
    out[i] = 0;
}

bool EndsWithParenNumber(const char* text, int* position) noexcept
{
    const int length = static_cast<int>(std::strlen(text));
    if (length <= 2 || text[length - 1] != ')') return false;
    int i = length - 2;
    while (i >= 0 && text[i] >= '0' && text[i] <= '9') --i;
    if (i < 0 || text[i] != '(') return false;
    if (position) *position = i;
    return true;
}

int CompareIndString(unsigned short list, unsigned short item, const char* text) noexcept
{
    char buffer[kResTextSize];
    ResGetIndString(nullptr, list, item, buffer);
    return std::strcmp(buffer, text);
}

void IncrementTrailingNumber(char* text) noexcept
{
    const size_t length = std::strlen(text);
    size_t i = length;
    while (i > 0) {
        char& c = text[i - 1];
        if (c == '9') {
            c = '0';
            --i;
            continue;
        }
        if (c >= '0' && c <= '8') {
            ++c;
            return;
        }
        break;
    }
    // Every digit after position i carried (or there was none): a '1' goes
    // in at i, in front of the zeros.
    std::memmove(text + i + 1, text + i, length - i + 1);
    text[i] = '1';
}

void MakeUniqueCopyName(const char* source, char* out) noexcept
{
    char folder[MAX_PATH] = {};
    char full[MAX_PATH] = {};
    FileGetPathStr(source, folder);
    FileGetNameStr(source, full);
    char suffix[kResTextSize];
    ResGetString(kCopyNameSuffixText, suffix);
    std::string name(full, std::strcspn(full, "."));
    name += suffix;
    if (name == full) {
        lstrcpynA(out, source, MAX_PATH);
        return;
    }
    for (;;) {
        if (FileMakePath(folder, name.c_str(), out) != 0 || !FileExist(out)) return;
        const size_t dot = name.find('.');
        const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
        std::string stem = name.substr(0, dot);
        // Room for the digit the carry may add.
        std::string work(stem.size() + 2, '\0');
        std::memcpy(&work[0], stem.c_str(), stem.size() + 1);
        IncrementTrailingNumber(&work[0]);
        name = std::string(work.c_str()) + extension;
        if (name.size() >= MAX_PATH) return;
    }
}
