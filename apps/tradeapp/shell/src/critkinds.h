// What the criteria testers share: the kinds of test by which a value is
// compared, the tables that name a field's kind and place by identifier,
// and the walks over the rows that belong to an owner record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gxtk/db/criteria/crittest.h"
#include "hookrec.h"

namespace crit {

enum class KIND : uint8_t {
    TEXT,
    SHORT,
    SHORT_LESS1, // stored from 1, offered from 0
    LONG16,      // a 16-bit field tested as a long
    LONG32,
    REAL,
    AMOUNT,        // of the commercial database
    ACCOUNTAMOUNT, // of the accounting database
    YESNO,
    DATE,
    PRODUCTRANGE,
    QUANTITYRANGE,
    TIME, // hours, minutes and seconds
};

struct FIELD {
    uint16_t id;
    KIND kind;
    size_t at;
};

// The test of the value at `at` of the image by its kind.
short TestValue(const CRITTEST& crit, KIND kind, const void* image, size_t at);
// The identifier's row of a table, null when the table does not name it.
template <size_t N> const FIELD* Find(const FIELD (&table)[N], uint16_t id) noexcept
{
    for (const FIELD& f : table)
        if (f.id == id) return &f;
    return nullptr;
}
// -1 when the table does not name the identifier, else the test's answer.
template <size_t N> short TestTable(const FIELD (&table)[N], const CRITTEST& crit, const void* image)
{
    const FIELD* f = Find(table, crit.fieldId);
    return f ? TestValue(crit, f->kind, image, f->at) : -1;
}

// The rows of a file read through `index` from a key image whose leading
// text (at keyAt, width keyLen) is the owner's key, while they carry that
// key; test answers true to stop. True when a row stopped the walk.
template <class TEST>
bool WalkRows(short base, short file, short index, size_t rowSize, size_t keyAt, size_t keyLen,
              const char* key, TEST&& test)
{
    std::vector<unsigned char> row(rowSize + 8, 0);
    hookrec::PutText(row.data(), keyAt, keyLen, key);
    hookrec::Access(base, 12, index, row.data());
    while (VX_GetFI(base, file) == 0 && std::strcmp(hookrec::Text(row.data(), keyAt), key) == 0) {
        if (test(static_cast<const void*>(row.data()))) return true;
        hookrec::Access(base, 8, index, row.data());
    }
    return false;
}

// The same walk over rows whose owner key is a 32-bit number at keyAt.
template <class TEST>
bool WalkRowsByNumber(short base, short file, short index, size_t rowSize, size_t keyAt, int32_t number,
                      TEST&& test)
{
    std::vector<unsigned char> row(rowSize + 8, 0);
    hookrec::Put<int32_t>(row.data(), keyAt, number);
    hookrec::Access(base, 12, index, row.data());
    while (VX_GetFI(base, file) == 0 && hookrec::Get<int32_t>(row.data(), keyAt) == number) {
        if (test(static_cast<const void*>(row.data()))) return true;
        hookrec::Access(base, 8, index, row.data());
    }
    return false;
}

// The testers of the commercial files (set 2000); -1 when the file has none.
short TestCommercial(const CRITTEST& crit, short file, const void* record);
short TestOtherCommercial(const CRITTEST& crit, short file, const void* record);
// The testers of the accounting files (set 5000); -1 when the file has none.
short TestAccounting(const CRITTEST& crit, short file, const void* record);

} // namespace crit
