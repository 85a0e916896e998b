// A base's SQL description: one table descriptor per file and per vrac, one
// index descriptor per index, built from the description resources through
// the engine interface's readers. Every statement builder of the back-end
// reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace VodexCore::VodexRel {

// The server keeps this many bytes of a name and cuts the rest silently: a
// description whose names would be cut is refused instead.
constexpr int SQL_NAMEMAX = 63;
// Column names are joined and shortened to this many characters.
constexpr int SQL_COLUMNNAMEMAX = 64;

struct tagSQLCOLUMN {
    char szName[SQL_COLUMNNAMEMAX + 3] = {}; // 64 characters, "vx" before a companion's
    uint16_t nOffset = 0;                    // in the engine record image
    uint16_t nLen = 0;
    int16_t nType = 0;          // engine field type
    int32_t bCompanion = 0;     // a key companion of the column before
    int32_t bHasCompanion = 0;  // the next column is this one's companion
    int32_t bModifiable = 1;    // 0: an update may not change it
    int32_t bUniqueKeyPart = 0; // a key part of an index with flag 0x1
    int16_t nUniqueIndex = 0;   // that index
    int32_t nFieldFlags = 0;    // the field's extra flags (0 for a companion)
};

struct tagSQLTABLE {
    int16_t nColumnNb = 0;
    int32_t bActive = 0;
    char szName[68] = {};
    int16_t nOccurNb = 0; // a vrac of one array field: its dimension
    int16_t nRecLen = 0;
    int32_t bLayout = 0;
    std::vector<tagSQLCOLUMN> columns;
};

struct tagSQLSEGMENT {
    uint16_t nOffset = 0;
    uint8_t attr[2] = {}; // the part's length and its index part type
    int16_t nColumn = -1; // the column of the file that holds the part
};

struct tagSQLINDEX {
    int16_t nFile = 0;
    int16_t nLastSeg = 0;
    uint16_t nFlags = 0; // 0x1 and 0x2 unique, 0x4 unmodifiable key
    int32_t bActive = 0;
    int16_t nIndex = 0;
    int32_t nCmdFlag = 0;
    char szName[SQL_COLUMNNAMEMAX + 1] = {};
    tagSQLSEGMENT seg[16];

    short PartType(int j) const { return seg[j].attr[1]; }
};

// One level of a column's name path: the field's name and its occurrence
// suffix.
struct SQLNAMELEVEL {
    std::string name;
    std::string suffix;
};

// The joined name of a path, shortened to 64 characters: from the
// next-to-last level up, a name of more than 5 characters loses what the
// total exceeds, keeping 5; short names and the last level stay whole.
std::string JoinColumnName(std::vector<SQLNAMELEVEL> levels);

bool IsTextType(short type);
bool IsSystemColumn(const char* name);
// False for a date field (3, 14) under index part type 6, 7 or 20.
bool IsDateKeyCompatible(short type, short partType);
// Descending index part types: 10 to 19, 21, 23, 25, 27.
bool IsDescPartType(short partType);

class SQLDESCRIPTION {
public:
    // Builds the three tables from the description set of the module; 0 or
    // the first failure's engine code (-2000 a missing resource, -2001 a name
    // the server would cut), every table then left empty.
    short Build(HINSTANCE module, short set, long version);
    void Clear();
    // Makes this the description of one table and one index over it (a
    // temporary index's), as the statement builders read it: the index's
    // file is 0.
    void SetSingleIndex(const tagSQLTABLE& table, const tagSQLINDEX& index);

    const std::vector<tagSQLTABLE>& Files() const { return m_files; }
    const std::vector<tagSQLTABLE>& Vracs() const { return m_vracs; }
    const std::vector<tagSQLINDEX>& Indexes() const { return m_indexes; }

    // Null for a number outside the files.
    const char* GetSqlTableName(short file) const;
    // Compared without regard to case; -1 when none.
    short FindFileByTableName(const char* name) const;
    short FindVracByTableName(const char* name) const;
    bool IsFieldInIndex(short file, uint16_t offset) const;
    bool IsUniqueKeyIndex(short index) const;

private:
    struct WALK;
    void BuildAll(HINSTANCE module, short set, long version);
    void Walk(WALK& w, short type, int depth, std::vector<SQLNAMELEVEL>& path);
    void BuildTable(WALK& w, short type, tagSQLTABLE& table);
    void CheckNames() const;

    std::vector<tagSQLTABLE> m_files;
    std::vector<tagSQLTABLE> m_vracs;
    std::vector<tagSQLINDEX> m_indexes;
};

} // namespace VodexCore::VodexRel
