// Matching a record against a criteria array (criteria.h).
//
// Each criterion gives 0 (not satisfied), 1 (satisfied) or 2 (not
// applicable: the record holding its field was not obtained). Results fold
// from left to right without precedence: the criteria of a group by their
// own connectors, then the groups by the connectors of the separators
// between them; a result 2 changes nothing, so that an accumulator still at
// 2 at the end matches. When the groups so far decide the fold for the
// next connector ("et" or "sans" on 0, "ou" on 1), the next group is
// skipped untested.
//
// The toolkit knows no record: the main window reads related records
// (RREQ_READRELATED) and tests field values (RREQ_TESTVALUE) by
// identifier; one evaluation reads each related kind of record once.
#pragma once

#include <cstdint>

#include <windows.h>

#include "gxtk/db/criteria/criteria.h"

// A record image as the requests carry it.
constexpr int kCritRecordSize = 2024;

// No previous connector yet.
constexpr int16_t CRIT_NONE = -1;

// RREQ_READRELATED: reads into buffer the record of the wanted kind that
// the caller's record refers to, and sets found. Memory form of
// gxtk/records.h.
struct CRITREADREQUEST {
    int16_t callerSet;
    uint16_t callerFile;
    int16_t wantedSet; // the criterion's field list
    uint16_t wantedFile;
    const void* record;
    void* buffer; // kCritRecordSize bytes
    int16_t found;
};

// RREQ_TESTVALUE: 1 when the field's value in the record lies within the
// bounds, 0 when not.
struct CRITVALUEREQUEST {
    int16_t descSet;
    uint16_t fileId;
    uint16_t fieldId;
    const void* record;
    const char* from;
    const char* to;
};

// 1 when the record of kind (descSet, fileId) satisfies the criteria; 0
// when not or when the evaluation fails. Shows nothing.
short CritMatchRecord(HINSTANCE module, int16_t dict, HWND mainWindow, HDLARRAY criteria, int16_t descSet,
                      uint16_t fileId, const void* record) noexcept;
// One criterion on the locked "FFL" and "FFD": 0, 1 or 2; negative when a
// related record read cannot be kept or the row names no field. cache: a
// handle array of related records (an element is the wanted kind's set and
// file, 16 bits each, then its image), created empty by the caller.
short CritMatchOne(HWND mainWindow, const FFLENTRY* ffl, const FFDENTRY* ffd, int16_t descSet,
                   uint16_t fileId, const void* record, const CRITERION* row, HDLARRAY* cache) noexcept;
// Folds result into the accumulator by the previous connector, then makes
// next the previous one; 1 when the accumulator is decided for next.
short CritCombine(int16_t* previous, int16_t next, int16_t* accumulator, int16_t result) noexcept;
