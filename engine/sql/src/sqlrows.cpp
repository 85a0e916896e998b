// Rows into record images and keys.
#include "vodex/sql/sqlrows.h"

#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlvalues.h"

namespace VodexCore::VodexRel {

namespace {

const tagSQLTABLE& TableOfIndex(const tagSQLINDEX& index, const std::vector<tagSQLTABLE>& files,
                                const std::vector<tagSQLTABLE>* temporaryFiles)
{
    const bool temporary = (index.nFile & SQL_TEMPFILEBIT) != 0;
    const std::vector<tagSQLTABLE>* tables = temporary ? temporaryFiles : &files;
    const size_t n = size_t(index.nFile & 0x7FFF);
    if (!tables || n >= tables->size()) GXCore::ThrowFail(VXERR_NOSUCHFILE);
    return (*tables)[n];
}

void ReadColumn(const tagSQLCOLUMN& c, CADOFIELDS& fields, unsigned char* target)
{
    CADOFIELD field = fields.GetItemByName(c.szName);
    ReadColumnValue(c.nType, short(c.nLen), field, target);
}

} // namespace

void ReadRowRecord(const tagSQLTABLE& table, CADOFIELDS& fields, short occurrence, void* record)
{
    if (occurrence < 1 || occurrence > table.nOccurNb) return;
    unsigned char* base =
        static_cast<unsigned char*>(record) + size_t(occurrence - 1) * size_t(table.nRecLen);
    for (const tagSQLCOLUMN& c : table.columns)
        if (!c.bCompanion) ReadColumn(c, fields, base + c.nOffset);
}

void ReadRowKey(const tagSQLINDEX& index, const std::vector<tagSQLTABLE>& files,
                const std::vector<tagSQLTABLE>* temporaryFiles, CADOFIELDS& fields, void* key)
{
    const tagSQLTABLE& table = TableOfIndex(index, files, temporaryFiles);
    unsigned char* image = static_cast<unsigned char*>(key);
    for (int j = 0; j <= index.nLastSeg && j < 16; ++j) {
        size_t k = size_t(index.seg[j].nColumn);
        if (index.seg[j].nColumn < 0 || k >= table.columns.size()) GXCore::ThrowFail(VXERR_NORESOURCE);
        if (table.columns[k].bCompanion && k > 0) --k;
        const tagSQLCOLUMN& c = table.columns[k];
        ReadColumn(c, fields, image + c.nOffset);
    }
}

} // namespace VodexCore::VodexRel
