// The free data of one record: the file's free-field count and data size,
// and the record's block (zeros when the record has none).
#pragma once

#include <cstdint>
#include <vector>

#include "vodex/core/description.h"

struct FREEDATA {
    short count = 0;
    unsigned short length = 0;
    std::vector<unsigned char> block;

    // Free field n's description and its value (out: the field's length).
    VodexCore::tagDEFAUXFIELD Describe(short base, short file, short n) const;
    void Extract(short base, short file, short n, void* out) const;
};

// An amount free field between its stored currency and the one amounts
// are shown in: the file's own, or the equivalence currency while it is
// displayed (ToDisplay for values, FromDisplay for typed amounts).
double FreeAmountToDisplay(bool accounting, double amount) noexcept;
double FreeAmountFromDisplay(bool accounting, double amount) noexcept;

// The counts only; the block stays empty.
FREEDATA FreeDataShape(short base, short file);
// The counts and the block of the record at pos; engine failures raise.
FREEDATA ReadFreeData(short base, short file, uint32_t pos);
