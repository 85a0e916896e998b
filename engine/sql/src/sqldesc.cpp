// A base's SQL description, read through the engine interface's description
// readers.
#include "vodex/sql/sqldesc.h"

#include <cstdio>
#include <cstring>

#include "gxcore/boundary.h"
#include "vodex/core/description.h"
#include "vodex/core/vodex.h"
#include "vodex/core/vodexerr.h"
#include "vodex/intf/vxq.h"

namespace VodexCore::VodexRel {

namespace {

const char* const kSystemColumns[] = {"vxMarq",         "vxProt",        "vxIndice", "vxCreateur",
                                      "vxModification", "vxReplication", "vxFlag"};

// Names the server objects of a table and an index add to their own (the
// longest of each: the primary key, the engine triggers; the navigation
// procedures).
constexpr int kTablePrefixMax = 10;   // "PK_VXMARQ_"
constexpr int kIndexPrefixMax = 12;   // "VX_EqGreater"
constexpr int kKeyVariablePrefix = 2; // "v_"

// Raises a reader's failure; its answer 1 (the item does not exist) is a
// missing resource here.
void Check(short code)
{
    if (code == VXSTAT_NOTFOUND) GXCore::ThrowFail(VXERR_NORESOURCE);
    if (code) GXCore::ThrowFail(code);
}

void CopyName(char* out, size_t size, const std::string& name)
{
    const size_t n = name.size() < size - 1 ? name.size() : size - 1;
    std::memcpy(out, name.data(), n);
    out[n] = 0;
}

bool TooLong(const char* name, int prefix)
{
    return int(std::strlen(name)) + prefix > SQL_NAMEMAX;
}

} // namespace

std::string JoinColumnName(std::vector<SQLNAMELEVEL> levels)
{
    size_t total = 0;
    for (const SQLNAMELEVEL& l : levels) total += l.name.size() + l.suffix.size();
    for (int i = int(levels.size()) - 2; i >= 0 && total > SQL_COLUMNNAMEMAX; --i) {
        std::string& name = levels[size_t(i)].name;
        if (name.size() <= 5) continue;
        size_t cut = total - SQL_COLUMNNAMEMAX;
        if (cut > name.size() - 5) cut = name.size() - 5;
        name.resize(name.size() - cut);
        total -= cut;
    }
    std::string joined;
    for (const SQLNAMELEVEL& l : levels) joined += l.name + l.suffix;
    return joined;
}

bool IsTextType(short type)
{
    switch (type) {
    case 8:
    case 9:
    case 12:
    case 13:
    case 17:
    case 21:
    case 22:
        return true;
    default:
        return false;
    }
}

bool IsSystemColumn(const char* name)
{
    for (const char* s : kSystemColumns)
        if (lstrcmpiA(s, name) == 0) return true;
    return false;
}

bool IsDateKeyCompatible(short type, short partType)
{
    return !((type == 3 || type == 14) && (partType == 6 || partType == 7 || partType == 20));
}

bool IsDescPartType(short partType)
{
    return CVODEX::IsDescIndexType(partType);
}

// What a walk over a record type needs besides the path.
struct SQLDESCRIPTION::WALK {
    HINSTANCE module = nullptr;
    short set = 0;
    long version = 0;
    short file = -1;         // -1 for a vrac
    bool companions = false; // files only
    bool forceOne = false;   // a repeated vrac: one occurrence described
    uint16_t offset = 0;     // the running record offset
    std::vector<tagSQLCOLUMN> columns;
};

void SQLDESCRIPTION::Walk(WALK& w, short type, int depth, std::vector<SQLNAMELEVEL>& path)
{
    short tdesc[3];
    Check(VXQ_ResGetType(w.module, w.set, w.version, type, tdesc));
    const short fieldNb = tdesc[1];
    for (short i = 0; i < fieldNb; ++i) {
        const short field = short(tdesc[2] + i);
        short fdesc[4];
        Check(VXQ_ResGetField(w.module, w.set, w.version, field, fdesc));
        char name[VXQ_NAMELEN] = {};
        Check(VXQ_ResGetIFieldShortName(w.module, w.set, w.version, field, name));
        long flags = 0;
        Check(VXQ_ResGetFieldFlag(w.module, w.set, field, &flags));
        const short ftype = fdesc[3];
        uint16_t len = uint16_t(fdesc[1]);
        short dim = fdesc[2] > 0 ? fdesc[2] : 1;
        if (ftype == 4 || ftype == 5) {
            len = uint16_t(len * dim);
            dim = 1;
        }
        const bool forced = w.forceOne && depth == 0;
        const short occurrences = forced ? short(1) : dim;
        for (short j = 0; j < occurrences; ++j) {
            SQLNAMELEVEL level;
            // A structure of one field is named after the structure alone.
            if (!(depth > 0 && !path[size_t(depth - 1)].name.empty() && fieldNb == 1)) level.name = name;
            if (dim != 1 && !forced) {
                char suffix[8];
                std::snprintf(suffix, sizeof suffix, "%.2d", j + 1);
                level.suffix = suffix;
            }
            path.resize(size_t(depth));
            path.push_back(level);
            if (ftype < 0) {
                // The repeated structure of a vrac is one row per occurrence:
                // its own level gives no name. Structures inside it keep
                // theirs, or their occurrences would share column names.
                if (w.forceOne && depth == 0) path.back() = SQLNAMELEVEL();
                Walk(w, short(-ftype), depth + 1, path);
                continue;
            }
            tagSQLCOLUMN c;
            CopyName(c.szName, SQL_COLUMNNAMEMAX + 1, JoinColumnName(path));
            c.nOffset = w.offset;
            c.nLen = len;
            c.nType = ftype;
            c.nFieldFlags = int32_t(flags);
            bool companion = false;
            if (w.companions && ftype != 4 && ftype != 5)
                companion = IsTextType(ftype) ? IsFieldInIndex(w.file, w.offset) : (flags & 0x2) != 0;
            c.bHasCompanion = companion ? 1 : 0;
            w.columns.push_back(c);
            if (companion) {
                tagSQLCOLUMN k;
                std::snprintf(k.szName, sizeof k.szName, "vx%s", c.szName);
                k.nOffset = c.nOffset;
                k.nLen = uint16_t(ftype == 13 ? len + 1 : len);
                k.nType = ftype;
                k.bCompanion = 1;
                w.columns.push_back(k);
            }
            w.offset = uint16_t(w.offset + len);
        }
    }
}

void SQLDESCRIPTION::BuildTable(WALK& w, short type, tagSQLTABLE& table)
{
    std::vector<SQLNAMELEVEL> path;
    w.offset = 0;
    w.columns.clear();
    Walk(w, type, 0, path);
    table.columns = std::move(w.columns);
    table.nColumnNb = short(table.columns.size());
    table.bActive = 1;
    table.bLayout = 1;
}

short SQLDESCRIPTION::Build(HINSTANCE module, short set, long version)
{
    Clear();
    const short rc = GXCore::Boundary([&] { BuildAll(module, set, version); });
    if (rc) Clear();
    return rc;
}

void SQLDESCRIPTION::BuildAll(HINSTANCE module, short set, long version)
{
    {
        WALK w;
        w.module = module;
        w.set = set;
        w.version = version;
        // The indexes first: a text field of a file has a key companion when
        // an index of the file has a part at its offset.
        for (short s = 0;; ++s) {
            VXQINDEXDESC d{};
            const short found = VXQ_ResGetIndexDesc(module, set, s, &d);
            if (found == VXSTAT_NOTFOUND) break;
            Check(found);
            tagSQLINDEX x;
            x.nFile = d.nFile;
            x.nLastSeg = d.nPartNb;
            x.nFlags = d.nFlags;
            x.bActive = 1;
            x.nIndex = s;
            char name[VXQ_NAMELEN] = {};
            Check(VXQ_ResGetIIndexShortName(module, set, version, s, name));
            CopyName(x.szName, sizeof x.szName, name);
            for (int j = 0; j <= d.nPartNb && j < 16; ++j) {
                x.seg[j].nOffset = d.parts[j].nOffset;
                x.seg[j].attr[0] = d.parts[j].nLen;
                x.seg[j].attr[1] = d.parts[j].nType;
            }
            m_indexes.push_back(x);
        }

        short fileNb = 0, vracNb = 0;
        Check(VXQ_ResGetRecordNb(module, set, &fileNb));
        Check(VXQ_ResGetVracNb(module, set, &vracNb));
        m_files.resize(size_t(fileNb));
        for (short n = 0; n < fileNb; ++n) {
            tagSQLTABLE& t = m_files[size_t(n)];
            char name[VXQ_NAMELEN] = {};
            short type = 0, tdesc[3];
            Check(VXQ_ResGetIFileShortName(module, set, version, n, name));
            Check(VXQ_ResGetIFileType(module, set, version, n, &type));
            Check(VXQ_ResGetType(module, set, version, type, tdesc));
            CopyName(t.szName, sizeof t.szName, name);
            w.file = n;
            w.companions = true;
            w.forceOne = false;
            BuildTable(w, type, t);
            t.nOccurNb = 1;
            t.nRecLen = tdesc[0];
        }
        m_vracs.resize(size_t(vracNb));
        for (short n = 0; n < vracNb; ++n) {
            tagSQLTABLE& t = m_vracs[size_t(n)];
            char name[VXQ_NAMELEN] = {};
            short type = 0, tdesc[3], fdesc[4] = {0, 0, 1, 0};
            Check(VXQ_ResGetIVracShortName(module, set, version, n, name));
            Check(VXQ_ResGetIVracType(module, set, version, n, &type));
            Check(VXQ_ResGetType(module, set, version, type, tdesc));
            if (tdesc[1] == 1) Check(VXQ_ResGetField(module, set, version, tdesc[2], fdesc));
            CopyName(t.szName, sizeof t.szName, name);
            // A record of one array field (not of characters or bytes, which
            // make one column) repeats: its occurrences are rows.
            const bool array = fdesc[3] != 4 && fdesc[3] != 5;
            t.nOccurNb = tdesc[1] == 1 && array && fdesc[2] > 1 ? fdesc[2] : short(1);
            w.file = -1;
            w.companions = false;
            w.forceOne = t.nOccurNb != 1;
            BuildTable(w, type, t);
            int len = 0;
            for (const tagSQLCOLUMN& c : t.columns)
                if (!c.bCompanion) len += c.nLen;
            t.nRecLen = short(len);
        }

        // Each index part to the column that holds it: the key companion for
        // the text part types, the value column for the others.
        for (tagSQLINDEX& x : m_indexes) {
            if (x.nFile < 0 || x.nFile >= fileNb) GXCore::ThrowFail(VXERR_NOSUCHFILE);
            std::vector<tagSQLCOLUMN>& cols = m_files[size_t(x.nFile)].columns;
            for (int j = 0; j <= x.nLastSeg && j < 16; ++j) {
                const short pt = x.PartType(j);
                const bool wantCompanion = pt == 0 || pt == 6 || pt == 7 || pt == 10 || pt == 16 || pt == 17;
                for (size_t k = 0; k < cols.size(); ++k) {
                    if (cols[k].nOffset != x.seg[j].nOffset || (cols[k].bCompanion != 0) != wantCompanion)
                        continue;
                    x.seg[j].nColumn = short(k);
                    tagSQLCOLUMN& value = cols[cols[k].bCompanion && k > 0 ? k - 1 : k];
                    if (x.nFlags & 0x4) value.bModifiable = 0;
                    if (x.nFlags & 0x1) {
                        value.bModifiable = 0;
                        value.bUniqueKeyPart = 1;
                        value.nUniqueIndex = x.nIndex;
                    }
                    break;
                }
                // A part no column holds cannot be written as SQL.
                if (x.seg[j].nColumn < 0) GXCore::ThrowFail(VXERR_NORESOURCE);
            }
        }
        CheckNames();
    }
}

void SQLDESCRIPTION::CheckNames() const
{
    for (const auto* tables : {&m_files, &m_vracs}) {
        for (const tagSQLTABLE& t : *tables) {
            if (TooLong(t.szName, kTablePrefixMax)) GXCore::ThrowFail(VXERR_BADVERSION);
            for (const tagSQLCOLUMN& c : t.columns)
                if (TooLong(c.szName, 0)) GXCore::ThrowFail(VXERR_BADVERSION);
        }
    }
    for (const tagSQLINDEX& x : m_indexes) {
        if (TooLong(x.szName, kIndexPrefixMax)) GXCore::ThrowFail(VXERR_BADVERSION);
        // The navigation functions name their key variables after the
        // parts' columns.
        for (int j = 0; j <= x.nLastSeg; ++j)
            if (TooLong(m_files[size_t(x.nFile)].columns[size_t(x.seg[j].nColumn)].szName,
                        kKeyVariablePrefix))
                GXCore::ThrowFail(VXERR_BADVERSION);
    }
}

void SQLDESCRIPTION::Clear()
{
    m_files.clear();
    m_vracs.clear();
    m_indexes.clear();
}

void SQLDESCRIPTION::SetSingleIndex(const tagSQLTABLE& table, const tagSQLINDEX& index)
{
    m_files.assign(1, table);
    m_vracs.clear();
    m_indexes.assign(1, index);
    m_indexes[0].nFile = 0;
}

const char* SQLDESCRIPTION::GetSqlTableName(short file) const
{
    if (file < 0 || size_t(file) >= m_files.size()) return nullptr;
    return m_files[size_t(file)].szName;
}

short SQLDESCRIPTION::FindFileByTableName(const char* name) const
{
    for (size_t n = 0; n < m_files.size(); ++n)
        if (lstrcmpiA(m_files[n].szName, name) == 0) return short(n);
    return -1;
}

short SQLDESCRIPTION::FindVracByTableName(const char* name) const
{
    for (size_t n = 0; n < m_vracs.size(); ++n)
        if (lstrcmpiA(m_vracs[n].szName, name) == 0) return short(n);
    return -1;
}

bool SQLDESCRIPTION::IsFieldInIndex(short file, uint16_t offset) const
{
    for (const tagSQLINDEX& x : m_indexes) {
        if (x.nFile != file) continue;
        for (int j = 0; j <= x.nLastSeg && j < 16; ++j)
            if (x.seg[j].nOffset == offset) return true;
    }
    return false;
}

bool SQLDESCRIPTION::IsUniqueKeyIndex(short index) const
{
    if (index < 0 || size_t(index) >= m_indexes.size()) return false;
    const tagSQLINDEX& x = m_indexes[size_t(index)];
    if (x.nFlags & 0x3) return true;
    const tagSQLINDEX* unique = nullptr;
    for (const tagSQLINDEX& u : m_indexes) {
        if (u.nFile == x.nFile && (u.nFlags & 0x3)) {
            unique = &u;
            break;
        }
    }
    if (!unique) return false;
    for (int i = 0; i <= unique->nLastSeg; ++i) {
        bool found = false;
        for (int j = 0; j <= x.nLastSeg && !found; ++j)
            found = unique->seg[i].nOffset == x.seg[j].nOffset &&
                    unique->seg[i].attr[0] == x.seg[j].attr[0] &&
                    unique->seg[i].attr[1] == x.seg[j].attr[1] && unique->seg[i].nColumn == x.seg[j].nColumn;
        if (!found) return false;
    }
    return true;
}

} // namespace VodexCore::VodexRel
