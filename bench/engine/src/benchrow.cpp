#include "benchrow.h"

#include <cstdio>
#include <cstring>

namespace vxbench {

namespace {

// A bijection of 32-bit numbers (odd multiplier and xor-shifts are invertible).
uint32_t Scramble(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

const char kHex[] = "0123456789ABCDEF";

void PutText(uint8_t* at, int span, const std::string& s)
{
    std::memset(at, 0, span);
    size_t n = s.size() < size_t(span - 1) ? s.size() : size_t(span - 1);
    at[0] = uint8_t(n);
    std::memcpy(at + 1, s.data(), n);
}

std::string GetText(const uint8_t* at, int span)
{
    size_t n = at[0] < span ? at[0] : span - 1;
    return std::string(reinterpret_cast<const char*>(at + 1), n);
}

} // namespace

std::string RefOf(uint32_t i)
{
    uint32_t h = Scramble(i);
    std::string r = "K";
    for (int s = 28; s >= 0; s -= 4) r += kHex[(h >> s) & 15];
    return r;
}

ROW MakeRow(uint32_t i, uint32_t version)
{
    uint32_t h = Scramble(i * 2654435761u + version * 40503u + 1);
    ROW r;
    r.ref = RefOf(i);
    uint32_t key = (version & 1) ? (h >> 7) : Scramble(i);
    // Two digits: every side then orders categories alike (the engine's text
    // keys put shorter texts first, SQLite compares bytes).
    char cat[8];
    std::snprintf(cat, sizeof cat, "CAT%02u", key % 64);
    r.cat = cat;
    uint32_t day = (key >> 8) % (26 * 365);
    unsigned year = 2000 + day / 365, month = 1 + (day % 365) / 31, mday = 1 + (day % 365) % 28;
    if (month > 12) month = 12;
    r.date = uint16_t(((year - 1900) << 9) | (month << 5) | mday);
    r.montant = double(h % 1000000) / 100.0;
    r.qte = int32_t(h % 997);
    size_t len = 150 + h % (TEXTE_MAX - 150 + 1);
    r.texte.resize(len);
    uint32_t t = h;
    for (size_t k = 0; k < len; ++k) {
        t = t * 1103515245u + 12345u;
        r.texte[k] = char('a' + (t >> 16) % 26);
    }
    return r;
}

void ToImage(const ROW& row, uint8_t* image)
{
    std::memset(image, 0, RECLEN);
    std::memcpy(image + 0, &row.no, 4);
    PutText(image + 4, 20, row.ref);
    PutText(image + 24, 16, row.cat);
    std::memcpy(image + 40, &row.date, 2);
    std::memcpy(image + 42, &row.montant, 8);
    std::memcpy(image + 50, &row.qte, 4);
    PutText(image + 54, 248, row.texte);
}

void FromImage(const uint8_t* image, ROW& row)
{
    std::memcpy(&row.no, image + 0, 4);
    row.ref = GetText(image + 4, 20);
    row.cat = GetText(image + 24, 16);
    std::memcpy(&row.date, image + 40, 2);
    std::memcpy(&row.montant, image + 42, 8);
    std::memcpy(&row.qte, image + 50, 4);
    row.texte = GetText(image + 54, 248);
}

void RefToImage(const std::string& ref, uint8_t* image)
{
    std::memset(image, 0, RECLEN);
    PutText(image + 4, 20, ref);
}

} // namespace vxbench
