// The texts of the record reads.
#include "vodex/sql/sqlselect.h"

#include <string>

#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlmapping.h"

namespace VodexCore::VodexRel {

namespace {

const tagSQLTABLE& File(const SQLDESCRIPTION& desc, short file)
{
    if (file < 0 || size_t(file) >= desc.Files().size()) GXCore::ThrowFail(VXERR_NOSUCHFILE);
    return desc.Files()[size_t(file)];
}

const tagSQLINDEX& Index(const SQLDESCRIPTION& desc, short index)
{
    if (index < 0 || size_t(index) >= desc.Indexes().size()) GXCore::ThrowFail(VXERR_BADINDEXNUM);
    return desc.Indexes()[size_t(index)];
}

} // namespace

void FormatSelectMarks(const SQLDESCRIPTION& desc, short file, SQLTEXT& text)
{
    text.AppendF("SELECT vxMarq FROM %s", File(desc, file).szName);
}

void FormatSelectAll(const SQLDESCRIPTION& desc, short file, SQLTEXT& text)
{
    text.AppendF("SELECT * FROM %s", File(desc, file).szName);
}

void FormatSelectIndexTable(const SQLDESCRIPTION& desc, short index, bool wholeRecord, SQLTEXT& text)
{
    const tagSQLINDEX& x = Index(desc, index);
    text.AppendF(wholeRecord ? "SELECT * FROM %s" : "SELECT vxMarq FROM %s", File(desc, x.nFile).szName);
}

void FormatSelectKey(const SQLDESCRIPTION& desc, short index, SQLTEXT& text)
{
    const tagSQLINDEX& x = Index(desc, index);
    const tagSQLTABLE& t = File(desc, x.nFile);
    text.Append("SELECT ");
    for (int j = 0; j <= x.nLastSeg; ++j)
        text.Append(t.columns.at(size_t(x.seg[j].nColumn)).szName).Append(",");
    text.AppendF("vxMarq FROM %s", t.szName);
}

void FormatSelectKeyColumns(const SQLDESCRIPTION& desc, short index, bool plain, SQLTEXT& text)
{
    const tagSQLINDEX& x = Index(desc, index);
    const tagSQLTABLE& t = File(desc, x.nFile);
    text.Append("SELECT ");
    for (int j = 0; j <= x.nLastSeg; ++j) {
        size_t k = size_t(x.seg[j].nColumn);
        if (t.columns.at(k).bCompanion && !plain && k > 0) --k;
        text.Append(j ? "," : "").Append(t.columns[k].szName);
    }
    text.AppendF(" FROM %s", t.szName);
}

void FormatVracSelect(const SQLDESCRIPTION& desc, short vrac, SQLTEXT& text)
{
    if (vrac < 0 || size_t(vrac) >= desc.Vracs().size()) GXCore::ThrowFail(VXERR_BADVRACNUM);
    const tagSQLTABLE& t = desc.Vracs()[size_t(vrac)];
    text.AppendF(t.nOccurNb < 2 ? "SELECT * FROM %s" : "SELECT * FROM %s ORDER BY vxIndice", t.szName);
}

void FormatCount(const SQLDESCRIPTION& desc, short file, SQLTEXT& text)
{
    text.AppendF("SELECT COUNT(*) FROM %s", File(desc, file).szName);
}

void AppendMarkWhere(SQLTEXT& text)
{
    text.Append(" WHERE vxMarq = ?");
}

void AppendOrderColumns(const SQLDESCRIPTION& desc, short index, bool forward, bool plain, SQLTEXT& text)
{
    const tagSQLINDEX& x = Index(desc, index);
    const tagSQLTABLE& t = File(desc, x.nFile);
    for (int j = 0; j <= x.nLastSeg; ++j) {
        if (j > 0) text.Append(", ");
        const size_t k = size_t(x.seg[j].nColumn);
        const tagSQLCOLUMN& c = t.columns.at(k);
        std::string expression;
        if (plain || !c.bCompanion || k == 0 ||
            !GetSqlKeyExpression(c.nType, short(c.nLen), t.columns[k - 1].szName, &expression))
            expression = c.szName;
        text.Append(expression.c_str());
        if (IsDescPartType(x.PartType(j)) == forward) text.Append(" DESC");
    }
}

void AppendOrderBy(const SQLDESCRIPTION& desc, short index, bool forward, bool plain, SQLTEXT& text)
{
    text.Append(" ORDER BY ");
    AppendOrderColumns(desc, index, forward, plain, text);
}

void AppendOrderByWithMark(const SQLDESCRIPTION& desc, short index, bool forward, SQLTEXT& text)
{
    AppendOrderBy(desc, index, forward, true, text);
    text.Append(forward ? ", vxMarq" : ", vxMarq DESC");
}

void AppendLimit(int count, SQLTEXT& text)
{
    text.AppendF(" LIMIT %d", count);
}

} // namespace VodexCore::VodexRel
