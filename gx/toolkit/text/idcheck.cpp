// Check keys of company, tax and bank identifiers (rules in textcheck.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "gxtk/text/textcheck.h"

namespace {

constexpr short kValid = 0;
constexpr short kInvalid = -1;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

long long Number(const char* text)
{
    return text ? strtoll(text, nullptr, 10) : 0;
}

} // namespace

short SiretIsValid(const char* text) noexcept
{
    if (!text) return kInvalid;
    size_t len = strlen(text);
    // Nine characters are a SIREN, otherwise the SIRET's first fourteen.
    if (len != 9) {
        if (len < 14) return kInvalid;
        len = 14;
    }
    int sum = 0;
    for (size_t i = 0; i < len; ++i) {
        char c = text[len - 1 - i];
        if (!IsDigit(c)) return kInvalid;
        int d = c - '0';
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9) d -= 9;
        }
        sum += d;
    }
    return sum % 10 == 0 ? kValid : kInvalid;
}

short BankBeIsValid(const char* bank, const char*, const char* account, const char* key) noexcept
{
    if (!account || !StrIsDigits(account)) return kInvalid;
    long long r = (Number(bank) * 10000000LL + Number(account)) % 97;
    if (r == 0) r = 97;
    return Number(key) == r ? kValid : kInvalid;
}

short RibIsValid(const char* bank, const char* branch, const char* account, const char* key) noexcept
{
    if (!key || !*key) return kValid;
    if (!account) return kInvalid;
    long long acc = 0;
    for (const char* p = account; *p; ++p) {
        char c = Upper(*p);
        int d;
        if (IsDigit(c)) {
            d = c - '0';
        } else if (c >= 'A' && c <= 'Z') {
            d = (c - 'A') % 9 + 1 + (c > 'R' ? 1 : 0);
        } else {
            return kInvalid;
        }
        // Eleven characters at most count; a longer account cannot be valid.
        if (acc > 99999999999LL) return kInvalid;
        acc = acc * 10 + d;
    }
    long long r = Number(bank) % 97;
    r = (r * 100000 + Number(branch)) % 97;
    r = (r * 100000000000LL + acc) % 97;
    r = (r * 100 + Number(key)) % 97;
    return r == 0 ? kValid : kInvalid;
}

char* NibComputeKey(const char* bank, const char* branch, const char* account, char* out) noexcept
{
    // 10^20 ... 10^2 modulo 97.
    static const int kWeights[19] = {73, 17, 89, 38, 62, 45, 53, 15, 50, 5, 49, 34, 81, 76, 27, 90, 9, 30, 3};
    int n = 0;
    long sum = 0;
    for (const char* t : {bank, branch, account})
        for (const char* p = t ? t : ""; *p && n < 19; ++p)
            if (IsDigit(*p)) sum += (*p - '0') * kWeights[n++];
    snprintf(out, 3, "%02d", static_cast<int>(98 - sum % 97));
    return out;
}

short NibIsValid(const char* bank, const char* branch, const char* account, const char* key) noexcept
{
    char k[3];
    NibComputeKey(bank, branch, account, k);
    return key && strcmp(k, key) == 0 ? kValid : kInvalid;
}

namespace {

// 11 - (sum mod 11), 11 giving 0 and 10 giving 1.
char CccDigit(int sum)
{
    int d = 11 - sum % 11;
    if (d == 11) d = 0;
    if (d == 10) d = 1;
    return static_cast<char>('0' + d);
}

} // namespace

char* CccComputeKey(const char* bank, const char* branch, const char* account, char* out) noexcept
{
    static const int kWeights[10] = {6, 3, 7, 9, 10, 5, 8, 4, 2, 1};
    char office[16];
    snprintf(office, sizeof office, "%.7s%.7s", bank ? bank : "", branch ? branch : "");
    int sum = 0, w = 0;
    for (int i = static_cast<int>(strlen(office)) - 1; i >= 0 && w < 8; --i)
        if (IsDigit(office[i])) sum += (office[i] - '0') * kWeights[w++];
    out[0] = CccDigit(sum);
    sum = 0;
    w = 0;
    const char* acc = account ? account : "";
    for (int i = static_cast<int>(strlen(acc)) - 1; i >= 0 && w < 10; --i)
        if (IsDigit(acc[i])) sum += (acc[i] - '0') * kWeights[w++];
    out[1] = CccDigit(sum);
    out[2] = '\0';
    return out;
}

short CccIsValid(const char* bank, const char* branch, const char* account, const char* control) noexcept
{
    char k[3];
    CccComputeKey(bank, branch, account, k);
    return control && strcmp(k, control) == 0 ? kValid : kInvalid;
}

int CifComputeControl(const char* digits) noexcept
{
    int s = 0;
    for (int i = 0; i < 7 && digits[i]; ++i) {
        int d = digits[i] - '0';
        if (i % 2 == 0) { // odd positions counted from 1
            d *= 2;
            d = d / 10 + d % 10;
        }
        s += d;
    }
    return s % 10 == 0 ? 0 : 10 - s % 10;
}

char NifComputeLetter(long number) noexcept
{
    return "TRWAGMYFPDXBNJZSQVHLCKE"[number % 23];
}

short NifIsValid(const char* text) noexcept
{
    if (!text || !*text) return kValid;
    size_t len = strlen(text);
    if (len <= 7 || len > 63) return kInvalid;
    char t[64];
    for (size_t i = 0; i <= len; ++i) t[i] = Upper(text[i]);
    for (size_t i = 0; i < len; ++i)
        if (!IsDigit(t[i]) && !IsLetter(t[i])) return kInvalid;

    if (IsLetter(t[0])) {
        if (!IsDigit(t[1])) return kValid;
        bool withDigit = t[0] >= 'A' && t[0] <= 'G';
        bool withLetter = t[0] == 'P' || t[0] == 'Q' || t[0] == 'S';
        if (!withDigit && !withLetter) return kValid; // other identifiers carry no key
        for (int i = 1; i <= 7; ++i)
            if (!IsDigit(t[i])) return kInvalid;
        int control = CifComputeControl(t + 1);
        char last = t[len - 1];
        if (withDigit) return len == 9 && last == '0' + control ? kValid : kInvalid;
        return IsLetter(last) && last == "JABCDEFGHI"[control] ? kValid : kInvalid;
    }

    // A personal number: digits and the letter of their remainder.
    if (len >= 10 || !IsLetter(t[len - 1])) return kInvalid;
    long number = 0;
    for (size_t i = 0; i + 1 < len; ++i) {
        if (!IsDigit(t[i])) return kInvalid;
        number = number * 10 + (t[i] - '0');
    }
    return NifComputeLetter(number) == t[len - 1] ? kValid : kInvalid;
}

short Mod97KeyIsValid(const char* text) noexcept
{
    if (!text || !*text) return kValid;
    while (*text && !IsDigit(*text)) ++text;
    size_t len = strlen(text);
    if (len < 3) return kInvalid;
    char number[16];
    snprintf(number, sizeof number, "%.*s", static_cast<int>(len - 2 < 15 ? len - 2 : 15), text);
    long n = strtol(number, nullptr, 10);
    long key = strtol(text + len - 2, nullptr, 10);
    return key == 97 - n % 97 ? kValid : kInvalid;
}

char* IbanComputeCheckDigits(const char* text, char* out) noexcept
{
    strcpy(out, "00");
    if (!text || strlen(text) < 5) return out;
    // ISO 7064 MOD 97-10 over the rearranged text; folding digit by digit
    // gives the same remainder as the chunks of nine.
    int r = 0;
    auto add = [&r](char c) {
        c = Upper(c);
        if (c >= 'A' && c <= 'Z') {
            int v = c - 55;
            r = (r * 100 + v) % 97;
        } else if (IsDigit(c)) {
            r = (r * 10 + (c - '0')) % 97;
        }
    };
    for (const char* p = text + 4; *p; ++p) add(*p);
    add(text[0]);
    add(text[1]);
    add('0');
    add('0');
    snprintf(out, 3, "%02d", 98 - r);
    return out;
}

short IbanIsValid(const char* text) noexcept
{
    if (!text || strlen(text) < 4) return kInvalid;
    char k[3];
    IbanComputeCheckDigits(text, k);
    return text[2] == k[0] && text[3] == k[1] ? kValid : kInvalid;
}
