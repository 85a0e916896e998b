// Shared by the criteria sources: the dictionary's field lists read in
// place, decimal reading, and the clock that stands for today.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/db/criteria/criteria.h"

namespace crit {

// The "FFL" and "FFD" resources of a dictionary, locked for the life of the
// object (resources stay in place: nothing is copied).
class FieldLists {
public:
    FieldLists(HINSTANCE module, int16_t dict) noexcept;
    // On resources already locked (sizes unknown: the lists end at the
    // first empty name, the fields are trusted).
    FieldLists(const FFLENTRY* ffl, const FFDENTRY* ffd) noexcept;

    explicit operator bool() const noexcept { return ffl_ && ffd_; }
    // Lists before the one with an empty name.
    int16_t ListCount() const noexcept { return listCount_; }
    const FFLENTRY* List(int16_t index) const noexcept;
    // Null when either index is outside the resources.
    const FFDENTRY* Field(int16_t list, int16_t field) const noexcept;
    // -1 when absent.
    int16_t FindList(int16_t descSet, uint16_t fileId) const noexcept;
    int16_t FindField(int16_t list, uint16_t fieldId) const noexcept;
    const FFLENTRY* FieldListRes() const noexcept { return ffl_; }
    const FFDENTRY* FieldRes() const noexcept { return ffd_; }
    // The list and field of a criterion row, or null.
    const FFDENTRY* FieldOf(const CRITERION& row) const noexcept { return Field(row.fieldList, row.field); }

private:
    const FFLENTRY* ffl_ = nullptr;
    const FFDENTRY* ffd_ = nullptr;
    long fflCount_ = 0; // entries the resource holds; -1 unknown
    long ffdCount_ = 0;
    int16_t listCount_ = 0;
};

// Leading white space, an optional sign, the digits up to the first other
// character; no digit reads as 0.
long ReadDecimal(const char* text) noexcept;

// Copies at most size - 1 bytes and ends the copy.
void CopyText(char* dst, const char* src, size_t size) noexcept;

// The criteria array's row, or false.
bool GetRow(HDLARRAY criteria, long index, CRITERION* row) noexcept;

// Today, from the local clock or from the reading the tests set (null:
// the local clock again).
void SetTodayClock(const SYSTEMTIME* clock) noexcept;
PACKEDDATE TodayPacked() noexcept;
LONGDATE TodayLong() noexcept;

} // namespace crit
