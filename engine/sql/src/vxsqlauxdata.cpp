// The free-field values of one record: its free columns read into, or
// written from, the block of the file's free-field data; and a free field's
// formula and creator, kept in its catalogue row.
#include <cstring>

#include "gxcore/convert.h"
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqlparams.h"
#include "vodex/sql/sqlselect.h"
#include "vodex/sql/sqltext.h"
#include "vodex/sql/sqlvalues.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

tagSQLTABLE CVXSQL::AuxColumns(short file) const
{
    // The free fields as columns of a record made of their block, in
    // position order.
    tagSQLTABLE table;
    if (file < 0 || size_t(file) >= m_desc.AuxFiles().size()) return table;
    const tagDEFAUXFILE& f = m_desc.AuxFiles()[size_t(file)];
    std::vector<const tagDEFAUXFIELDDESC*> byRank(f.nCount, nullptr);
    for (uint16_t k = 0; k < f.nCount; ++k) {
        const tagDEFAUXFIELDDESC& d = m_desc.AuxFields()[size_t(f.nFirst) + k];
        if (d.nRank >= 1 && d.nRank <= f.nCount) byRank[d.nRank - 1u] = &d;
    }
    uint16_t offset = 0;
    for (const tagDEFAUXFIELDDESC* d : byRank) {
        if (!d) continue;
        tagSQLCOLUMN c;
        std::memcpy(c.szName, d->szName, VDX_AUXNAMELEN);
        c.nOffset = offset;
        c.nLen = d->nLen;
        c.nType = int16_t(d->nType);
        table.columns.push_back(c);
        offset = uint16_t(offset + d->nLen);
    }
    table.nColumnNb = int16_t(table.columns.size());
    table.nRecLen = int16_t(offset);
    return table;
}

short CVXSQL::GetAuxData(short file, uint32_t rec, void* buffer)
{
    if (GetNbAuxField() == 0) return 1;
    CSHAREDLOCK shared(*this, file);
    const tagSQLTABLE aux = AuxColumns(file);
    if (aux.columns.empty()) return 1;
    SQLTEXT text(Statement());
    text.Append("SELECT ");
    for (size_t i = 0; i < aux.columns.size(); ++i) text.AppendF(i ? ",%s" : "%s", aux.columns[i].szName);
    text.AppendF(" FROM %s", KnownTable(file));
    AppendMarkWhere(text);
    CADOCOMMAND cmd = StatementCommand();
    BindMark(int32_t(rec), cmd);
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    if (rows.IsEOF()) Fail(VXERR_BLOCKDESTROYED, 0);
    if (buffer) std::memset(buffer, 0, size_t(aux.nRecLen));
    bool found = false;
    CADOFIELDS fields = rows.GetFields();
    for (size_t i = 0; i < aux.columns.size(); ++i) {
        const tagSQLCOLUMN& c = aux.columns[i];
        CADOFIELD field = fields.GetItem(short(i));
        if (field.IsNull()) continue;
        found = true;
        if (!buffer) break;
        ReadColumnValue(c.nType, short(c.nLen), field, static_cast<char*>(buffer) + c.nOffset);
    }
    rows.Close();
    return found ? 0 : 1;
}

void CVXSQL::SetAuxData(short file, uint32_t rec, const void* buffer, uint32_t creator)
{
    if (GetNbAuxField() == 0) return;
    const tagSQLTABLE aux = AuxColumns(file);
    if (aux.columns.empty()) return;
    uint32_t host = creator;
    CvtGetLong(&host);
    if (host == 0) host = GetApplCreator();
    SqlLockFile(file, 1);
    struct UNLOCK {
        CVXSQL& base;
        short file;
        ~UNLOCK()
        {
            try {
                base.SqlUnLockFile(file, 1);
            } catch (...) {
            }
        }
    } unlock{*this, file};
    SQLTEXT text(Statement());
    text.AppendF("UPDATE %s SET ", KnownTable(file));
    for (size_t i = 0; i < aux.columns.size(); ++i)
        text.AppendF(i ? ",%s = ?" : "%s = ?", aux.columns[i].szName);
    text.Append(",vxCreateur = ?");
    AppendMarkWhere(text);
    CADOCOMMAND cmd = StatementCommand();
    BindRecordColumns(aux, nullptr, buffer, cmd);
    BindCreator(int32_t(host), cmd);
    BindMark(int32_t(rec), cmd);
    Translate(cmd.Execute(ADO_KIND_TEXT));
    // The values are the record's: a file taking part in synchronisation
    // logs them as its update.
    if (IsInSynchroFile(file)) LogUpdate(file, int32_t(rec), nullptr, host);
}

namespace {

// These description versions keep no formula.
bool KeepsNoFormula(uint32_t version)
{
    return version == 0x20003 || (version >= 0x30000 && version <= 0x30004) || version == 0x40000 ||
           version == 0x50000;
}

} // namespace

tagDEFAUXFIELDDESC CVXSQL::FormulaField(short file, short n)
{
    tagDEFAUXFIELDDESC d = {};
    if (KeepsNoFormula(GetVersion()) || GetAuxDataFStruct(file, n, &d) != 0) Fail(VXERR_BADFUNCTION, 0);
    return d;
}

void CVXSQL::SetAuxFieldFormule(short file, short n, const char* text)
{
    tagDEFAUXFIELDDESC d = FormulaField(file, n);
    char column[VDX_AUXNAMELEN + 1] = {};
    std::memcpy(column, d.szName, VDX_AUXNAMELEN);
    SQLTEXT sql(Statement());
    if (text)
        sql.Append(
            "UPDATE vxSysLibre SET VX_Flag = VX_Flag | 1, VX_Formule = ? WHERE VX_File = ? AND VX_Name = ?");
    else
        sql.Append("UPDATE vxSysLibre SET VX_Flag = VX_Flag & ~1, VX_Formule = NULL WHERE VX_File = ? AND "
                   "VX_Name = ?");
    CADOCOMMAND cmd = StatementCommand();
    if (text) BindText(cmd, text);
    BindText(cmd, KnownTable(file));
    BindText(cmd, column);
    Translate(cmd.Execute(ADO_KIND_TEXT));
    d.nFlags = uint16_t(text ? (d.nFlags | VDX_AUXFLAG_FORMULE) : (d.nFlags & ~VDX_AUXFLAG_FORMULE));
    SetAuxDataFStruct(file, n, &d);
}

void CVXSQL::GetAuxFieldFormule(short file, short n, char* text)
{
    const tagDEFAUXFIELDDESC d = FormulaField(file, n);
    char column[VDX_AUXNAMELEN + 1] = {};
    std::memcpy(column, d.szName, VDX_AUXNAMELEN);
    SQLTEXT sql(Statement());
    sql.Append("SELECT VX_Formule FROM vxSysLibre WHERE VX_File = ? AND VX_Name = ?");
    CADOCOMMAND cmd = StatementCommand();
    BindText(cmd, KnownTable(file));
    BindText(cmd, column);
    CADORECORDSET rows;
    Translate(cmd.Execute(ADO_KIND_TEXT, &rows));
    char formula[1025] = {};
    if (!rows.IsEOF()) rows.GetFields().GetItem(0).GetText(formula, sizeof formula);
    rows.Close();
    if (text) std::strcpy(text, formula);
}

void CVXSQL::SetAuxCreator(short file, short n, uint32_t creator)
{
    CVODEX::SetAuxCreator(file, n, creator);
    tagDEFAUXFIELDDESC d = {};
    GetAuxDataFStruct(file, n, &d);
    char column[VDX_AUXNAMELEN + 1] = {};
    std::memcpy(column, d.szName, VDX_AUXNAMELEN);
    SQLTEXT sql(Statement());
    sql.Append("UPDATE vxSysLibre SET VX_Creator = ? WHERE VX_File = ? AND VX_Name = ?");
    CADOCOMMAND cmd = StatementCommand();
    if (creator) {
        uint32_t host = creator;
        CvtGetLong(&host);
        BindCreator(int32_t(host), cmd);
    } else {
        BindText(cmd, nullptr);
    }
    BindText(cmd, KnownTable(file));
    BindText(cmd, column);
    Translate(cmd.Execute(ADO_KIND_TEXT));
}

} // namespace VodexCore::VodexRel
