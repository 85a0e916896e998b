// A file's free-field structure changed on a live base: its columns, its
// catalogue rows and the engine's description of them.
#include <cstring>
#include <string>
#include <vector>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlcommand.h"
#include "vodex/sql/sqldesc.h"
#include "vodex/sql/sqlfreefields.h"
#include "vodex/sql/sqlmapping.h"
#include "vodex/sql/sqlsystables.h"
#include "vodex/sql/sqltext.h"
#include "vodex/sql/vxsql.h"

namespace VodexCore::VodexRel {

namespace {

struct tagNEWAUXFIELD {
    tagDEFAUXFIELD def;
    char column[VDX_AUXNAMELEN + 1];
};

bool SameColumn(const char* a, const char* b)
{
    return _strnicmp(a, b, VDX_AUXNAMELEN) == 0;
}

} // namespace

void CVXSQL::RunAlter(const char* format, const char* table, const char* column, const char* clause)
{
    SQLTEXT text(Statement());
    text.AppendF(format, table, column, clause);
    RunStatement(m_conn, text.Text(), m_sink);
}

void CVXSQL::ChangeDesc(short file, short n, const tagDEFAUXFIELD* fields)
{
    const short max = GetMaxAuxField();
    if (max == 0) Fail(VXERR_TOOMANYAUXFIELDS, 0);
    const char* table = KnownTable(file);
    if (IsTmpNumber(file) || file < 0 || file >= GetFileNb() || n < 0) Fail(VXERR_BADFUNCTION, 0);

    // The new description is built in copies and put in place after the
    // commit: a failure leaves the engine naming the columns the server
    // still has.
    std::vector<tagDEFAUXFILE> files = m_desc.AuxFiles();
    std::vector<tagDEFAUXFIELDDESC> entries = m_desc.AuxFields();
    if (files.size() < size_t(GetFileNb())) files.resize(size_t(GetFileNb()), tagDEFAUXFILE{});
    const short m = short(files[size_t(file)].nCount);
    const size_t q = m ? files[size_t(file)].nFirst : 0;
    if (m < n && GetNbAuxField() - m + n > max) Fail(VXERR_TOOMANYAUXFIELDS, 0);

    std::vector<tagNEWAUXFIELD> news(static_cast<size_t>(n));
    int sum = 0;
    for (short j = 0; j < n; ++j) {
        tagNEWAUXFIELD& x = news[size_t(j)];
        x.def = fields[j];
        if (!ValidAuxDataType(short(x.def.nType))) Fail(VXERR_BADAUXTYPE, 0);
        short size = 0;
        if (!GetTypeSize(short(x.def.nType), short(x.def.nLen), &size)) Fail(VXERR_BADAUXTYPE, 0);
        x.def.nLen = uint16_t(size);
        sum += size;
        char name[VDX_AUXNAMELEN + 1] = {};
        std::memcpy(name, x.def.szName, VDX_AUXNAMELEN);
        GetSqlAuxFieldName(name, x.column);
    }
    if (n > 0 && (sum == 0 || sum > 32766)) Fail(VXERR_AUXRECORDTOOLONG, 0);

    auto clause = [](const tagNEWAUXFIELD& x) {
        return FormatSqlColumn(false, x.column, nullptr, short(x.def.nType), short(x.def.nLen), true);
    };
    // How a new entry continues an existing one: its column must be made
    // again when renamed or retyped beyond what the column can take.
    auto renamed = [](const tagDEFAUXFIELDDESC& e, const tagNEWAUXFIELD& x) {
        return !SameColumn(e.szName, x.column);
    };
    auto changed = [&](const tagDEFAUXFIELDDESC& e, const tagNEWAUXFIELD& x) {
        return renamed(e, x) || e.nLen != x.def.nLen || e.nType != x.def.nType;
    };
    auto remade = [&](const tagDEFAUXFIELDDESC& e, const tagNEWAUXFIELD& x) {
        return renamed(e, x) || (changed(e, x) && !IsDateKeyCompatible(short(e.nType), short(x.def.nType)));
    };

    m_conn.BeginTrans();
    try {
        for (size_t e = q; e < q + size_t(m); ++e) {
            const tagDEFAUXFIELDDESC& old = entries[e];
            bool referred = false, drop = false;
            for (const tagNEWAUXFIELD& x : news)
                if (x.def.nRank == old.nRank) {
                    referred = true;
                    drop = drop || remade(old, x);
                }
            if (!referred || drop) {
                RunAlter("ALTER TABLE %s DROP COLUMN %s%s", table, old.szName, "");
                DeleteFreeFieldRow(m_conn, m_sqlDesc, file, old.szName, m_sink);
            }
        }
        for (size_t e = q; e < q + size_t(m); ++e) {
            const tagDEFAUXFIELDDESC& old = entries[e];
            for (short j = 0; j < n; ++j) {
                const tagNEWAUXFIELD& x = news[size_t(j)];
                if (x.def.nRank != old.nRank) continue;
                if (remade(old, x)) {
                    RunAlter("ALTER TABLE %s ADD %s%s", table, clause(x).c_str(), "");
                    InsertFreeFieldRow(m_conn, m_sqlDesc, file, x.column, short(j + 1), short(x.def.nType),
                                       short(x.def.nLen), m_sink);
                } else if (changed(old, x)) {
                    // The values are cleared before the column takes its new type.
                    SQLTEXT text(Statement());
                    text.AppendF("UPDATE %s SET %s = null WHERE NOT %s IS NULL", table, old.szName,
                                 old.szName);
                    RunStatement(m_conn, text.Text(), m_sink);
                    RunAlter("ALTER TABLE %s ALTER COLUMN %s TYPE %s", table, old.szName,
                             GetSqlColumnType(false, short(x.def.nType), short(x.def.nLen)).c_str());
                    UpdateFreeFieldRow(m_conn, m_sqlDesc, file, old.szName, short(j + 1), short(x.def.nType),
                                       short(x.def.nLen), m_sink);
                } else if (old.nRank != j + 1) {
                    UpdateFreeFieldRow(m_conn, m_sqlDesc, file, old.szName, short(j + 1), short(x.def.nType),
                                       short(x.def.nLen), m_sink);
                }
            }
        }
        for (const tagNEWAUXFIELD& x : news)
            if (x.def.nRank == 0) RunAlter("ALTER TABLE %s ADD %s%s", table, clause(x).c_str(), "");

        // The file's entries: those continued, in their order, then the new.
        std::vector<tagDEFAUXFIELDDESC> mine;
        for (size_t e = q; e < q + size_t(m); ++e)
            for (short j = 0; j < n; ++j) {
                const tagNEWAUXFIELD& x = news[size_t(j)];
                if (x.def.nRank != entries[e].nRank) continue;
                tagDEFAUXFIELDDESC d = entries[e];
                d.nLen = x.def.nLen;
                d.nType = x.def.nType;
                d.nRank = uint16_t(j + 1);
                std::memset(d.szName, 0, sizeof d.szName);
                std::memcpy(d.szName, x.column, std::strlen(x.column));
                mine.push_back(d);
            }
        for (short j = 0; j < n; ++j) {
            const tagNEWAUXFIELD& x = news[size_t(j)];
            if (x.def.nRank != 0) continue;
            tagDEFAUXFIELDDESC d = {};
            d.nLen = x.def.nLen;
            d.nType = x.def.nType;
            d.nRank = uint16_t(j + 1);
            std::memcpy(d.szName, x.column, std::strlen(x.column));
            mine.push_back(d);
            InsertFreeFieldRow(m_conn, m_sqlDesc, file, x.column, short(j + 1), short(x.def.nType),
                               short(x.def.nLen), m_sink);
        }
        size_t first = q;
        if (m == 0) {
            first = 0;
            for (short f = 0; f < file; ++f) first += files[size_t(f)].nCount;
        }
        entries.erase(entries.begin() + std::ptrdiff_t(q), entries.begin() + std::ptrdiff_t(q + size_t(m)));
        entries.insert(entries.begin() + std::ptrdiff_t(first), mine.begin(), mine.end());
        for (size_t f = size_t(file) + 1; f < files.size(); ++f)
            if (files[f].nCount) files[f].nFirst = uint16_t(files[f].nFirst + mine.size() - size_t(m));
        files[size_t(file)].nCount = uint16_t(mine.size());
        files[size_t(file)].nFirst = mine.empty() ? 0 : uint16_t(first);
        m_conn.CommitTrans();
    } catch (...) {
        m_conn.RollbackTrans();
        throw;
    }
    m_desc.AuxFiles().swap(files);
    m_desc.AuxFields().swap(entries);
    RecountAuxFields();
}

} // namespace VodexCore::VodexRel
