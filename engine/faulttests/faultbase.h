// What the fault and crash tests share: the records they write (made from a
// number and a version alone, so any record read back can be checked), the
// base of their description set, and the verification of a base after a
// fault: open, the engine's walk of every index, every record read back and
// compared with what the completed operations promise.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

namespace faulttest {

constexpr short SET_ID = 3910;
constexpr uint32_t TYPE = 0x464C5436;    // "FLT6"
constexpr uint32_t CREATOR = 0x51554F52; // "QUOR"
constexpr short F_LIGNE = 0;
constexpr short INDEX_COUNT = 4;
constexpr short I_REF = 1;
constexpr int RECLEN = 156;

// Record i at a version: version 0 as inserted; odd versions change the
// value and the long text, even versions above 0 also the category and the
// date (two keys).
struct ROW {
    int32_t no = 0;
    std::string ref, cat, texte;
    uint16_t date = 0;
    int32_t val = 0;
};
ROW MakeRow(uint32_t id, uint32_t version);
std::string RefOf(uint32_t id);
void ToImage(const ROW& row, uint8_t* image);
ROW FromImage(const uint8_t* image);
// The record number behind a reference, or -1 for a text no test writes.
long IdOf(const std::string& ref);
bool SameContent(const ROW& a, const ROW& b); // everything but the counter

// What the completed operations promise: every id in `sure` is present at
// that version; an id in `maybe` (an operation that failed or was cut) may
// be absent (-1) or at one of the versions listed.
struct EXPECT {
    std::map<uint32_t, uint32_t> sure;
    std::map<uint32_t, std::set<long>> maybe;
    void Done(uint32_t id, long version); // -1: deleted
    void Unsure(uint32_t id, long before, long after);
};

// What the verification saw.
struct VERDICT {
    short open = 0;         // VX_Ouvre's code
    short walk = 0;         // first failing VX_WalkTree code
    short read = 0;         // first failing read code
    uint32_t records = 0;   // read back through the unique index
    uint32_t lost = 0;      // promised records not there
    uint32_t wrong = 0;     // records read back with content nobody wrote
    uint32_t countsOff = 0; // indexes whose key count differs from the records
    std::string firstWrong; // the reference and text of the first wrong record
    bool Damaged() const { return open || walk || read || wrong || countsOff || lost; }
    bool Detected() const { return open || walk || read || countsOff; }
    std::string Text() const;
};

// Creates a base of the set at path (replacing a file); 0 or the code.
short CreateBase(const std::string& path, uint32_t size);
short OpenBase(const std::string& path, short mode, short* base);
short Insert(short base, uint32_t id, uint32_t version);
short Rewrite(short base, uint32_t id, uint32_t version);
short Delete(short base, uint32_t id);
// Opens with the mode, walks, reads back, closes. With settle, the uncertain
// records of expect become what was found (when nothing was damaged).
VERDICT Verify(const std::string& path, short mode, const EXPECT& expect, EXPECT* settle = nullptr);

// Bases kept for the file checker run after the tests (check_kept.py), with
// one manifest line each: file, 1 when it must be sound, what the engine saw.
void KeepForChecker(const std::string& path, const std::string& name, bool mustBeSound, const VERDICT& v);
std::string Folder(const char* name);

} // namespace faulttest
