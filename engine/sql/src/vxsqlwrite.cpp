// Record writes (insert, update, delete) and the vrac records.
//
// Every write runs in a transaction. A deadlock has aborted the whole
// transaction on this server, so a write never lets the access layer run
// its statement again alone: the attempt is repeated from its start
// (counters numbered again, texts built again) until it goes through.
#include <cstring>
#include <vector>

#include "adoobj.h"
#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlparams.h"
#include "vodex/sql/sqlreadplan.h"
#include "vodex/sql/sqlrows.h"
#include "vodex/sql/sqlselect.h"
#include "vodex/sql/sqlwrite.h"
#include "vodex/sql/vxsql.h"
#include "vxsqlaccess.h"
#include "vxsqldeadlock.h"

namespace VodexCore::VodexRel {

namespace {

// The exclusive lock of a write on a file that is not temporary.
class CWRITELOCK {
public:
    CWRITELOCK(CVXSQL& base, short file) : m_base(base), m_file(file)
    {
        if (file & 0x8000) return;
        base.SqlLockFile(file, 1);
        m_held = true;
    }
    ~CWRITELOCK()
    {
        if (!m_held) return;
        try {
            m_base.SqlUnLockFile(m_file, 1);
        } catch (...) {
            // The write's own outcome is what the caller is told.
        }
    }
    CWRITELOCK(const CWRITELOCK&) = delete;
    CWRITELOCK& operator=(const CWRITELOCK&) = delete;

private:
    CVXSQL& m_base;
    short m_file;
    bool m_held = false;
};

// The translation's code of a deadlock victim, and of a lock not granted in
// time inside a transaction.
constexpr short kDeadlocked = 1205;

// Runs attempts in transactions until one is not a deadlock victim: each
// answers 0 or the translation's code of its statement. The bookkeeping
// statements of an attempt (the replication log) raise their failures: a
// deadlock among them has rolled back the write's own statement with them,
// so it repeats the whole attempt too.
template <class F> void RunAttempts(CVXSQL& base, F&& attempt)
{
    CADOCONNECTION& conn = base.Connection();
    CDEADLOCKSCOPE scope(conn);
    for (;;) {
        conn.BeginTrans();
        short code = 0;
        try {
            code = attempt();
        } catch (const GXCore::FAILINFO& f) {
            if (conn.GetTransLevel() > 0) conn.RollbackTrans();
            if (f.GetErreur() != kDeadlocked) throw;
            continue;
        } catch (...) {
            if (conn.GetTransLevel() > 0) conn.RollbackTrans();
            throw;
        }
        if (code == 0) {
            conn.CommitTrans();
            return;
        }
        if (conn.GetTransLevel() > 0) conn.RollbackTrans();
        if (code != kDeadlocked) GXCore::ThrowFail(code);
    }
}

uint32_t CreatorOf(CVXSQL& base, uint32_t creator)
{
    return creator ? creator : base.GetApplCreator();
}

// Whether a column's value differs between two record images, as the
// server would store it (a text up to its end, a long text by its count).
bool ColumnChanged(const tagSQLCOLUMN& c, const unsigned char* a, const unsigned char* b)
{
    a += c.nOffset;
    b += c.nOffset;
    if (IsTextType(c.nType) || (c.nType == 10 && c.nLen <= 255))
        return std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), c.nLen) != 0;
    if (c.nType == 10) {
        unsigned short na = 0, nb = 0;
        std::memcpy(&na, a, sizeof na);
        std::memcpy(&nb, b, sizeof nb);
        return na != nb || std::memcmp(a + 2, b + 2, na) != 0;
    }
    return std::memcmp(a, b, c.nLen) != 0;
}

} // namespace

void CVXSQL::WriteRecord(short file, void* image, tagTMARQUEUR* marq, const GUID* guid, uint32_t creator)
{
    SQLRECORDACCESS::CloseCursor(*this, file);
    const tagSQLTABLE& table = SQLRECORDACCESS::FileTable(*this, file);
    const bool temporary = (file & 0x8000) != 0;
    CWRITELOCK lock(*this, file);
    // A repeated attempt numbers its counters again: the number of an
    // attempt rolled back may meanwhile have gone to another station.
    const auto* bytes = static_cast<const unsigned char*>(image);
    const std::vector<unsigned char> given(bytes, bytes + (temporary ? 0 : table.nRecLen));
    RunAttempts(*this, [&]() -> short {
        if (!temporary) {
            std::memcpy(image, given.data(), given.size());
            if (short r = NumberCounters(file, image, nullptr)) return r;
        }
        *marq = tagTMARQUEUR{};
        SQLTEXT text(Statement());
        FormatInsert(table, temporary, true, text);
        CADOCOMMAND cmd = NewCommand(*this, text.Text());
        BindRecordColumns(table, nullptr, image, cmd);
        if (!temporary) BindCreator(int32_t(CreatorOf(*this, creator)), cmd);
        CADORECORDSET rows;
        const short code = OpenRows(*this, cmd, rows);
        if (code) return code;
        int32_t mark = 0;
        rows.GetFields().GetItem(0).GetLong(&mark);
        SetCurrent(marq, mark, 255);
        if (IsInSynchroFile(file)) LogInsert(file, mark, image, CreatorOf(*this, creator), guid);
        return 0;
    });
}

uint16_t CVXSQL::UpdateRecord(short file, void* image, tagTMARQUEUR* marq, uint32_t creator)
{
    if (!marq->nValid) GXCore::ThrowFail(VXERR_REWRITENOTREAD);
    SQLRECORDACCESS::CloseCursor(*this, file);
    const tagSQLTABLE& table = SQLRECORDACCESS::FileTable(*this, file);
    const bool temporary = (file & 0x8000) != 0;
    const int32_t mark = int32_t(marq->nRec);
    CWRITELOCK lock(*this, file);
    uint16_t mask = 0;
    RunAttempts(*this, [&]() -> short {
        mask = 0;
        SQLTEXT text(Statement());
        text.AppendF("SELECT * FROM %s", table.szName);
        AppendMarkWhere(text);
        CADOCOMMAND read = NewCommand(*this, text.Text());
        BindMark(mark, read);
        CADORECORDSET rows;
        short code = OpenRows(*this, read, rows);
        if (code) return code;
        if (rows.IsEOF()) GXCore::ThrowFail(VXERR_BLOCKDESTROYED);
        std::vector<unsigned char> old(size_t(table.nRecLen) + 8, 0);
        ReadRowIntoRecord(table, rows, old.data());
        rows.Close();

        std::vector<bool> changed(table.columns.size(), false);
        bool any = false;
        const auto* now = static_cast<const unsigned char*>(image);
        for (size_t k = 0; k < table.columns.size(); ++k) {
            const tagSQLCOLUMN& c = table.columns[k];
            changed[k] = c.bCompanion && k > 0 ? changed[k - 1] : ColumnChanged(c, old.data(), now);
            if (!changed[k]) continue;
            any = true;
            if (!c.bModifiable) GXCore::ThrowFail(VXERR_INDEXMODIFIED);
        }
        if (any) {
            const short n = GetFileNbInd(file);
            for (short r = 0; r < n && r < 16; ++r) {
                SQLINDEXVIEW view;
                SQLRECORDACCESS::View(*this, GetFileIndex(file, r), view);
                const tagSQLINDEX& x = view.desc->Indexes()[size_t(view.index)];
                for (int j = 0; j <= x.nLastSeg; ++j)
                    if (changed.at(size_t(x.seg[j].nColumn))) mask = uint16_t(mask | (1u << r));
            }
            SQLTEXT update(Statement());
            FormatUpdate(table, !temporary, &changed, update);
            CADOCOMMAND cmd = NewCommand(*this, update.Text());
            BindRecordColumns(table, &changed, image, cmd);
            if (!temporary) BindCreator(int32_t(CreatorOf(*this, creator)), cmd);
            BindMark(mark, cmd);
            code = RunCommand(*this, cmd);
            if (code) return code;
            if (IsInSynchroFile(file)) LogUpdate(file, mark, image, CreatorOf(*this, creator));
        }
        SetLastMod(file, mask);
        return 0;
    });
    return mask;
}

void CVXSQL::DeleteRecord(short file, tagTMARQUEUR* marq, uint32_t creator)
{
    if (!marq->nValid) GXCore::ThrowFail(VXERR_DELETENOTREAD);
    SQLRECORDACCESS::CloseCursor(*this, file);
    const tagSQLTABLE& table = SQLRECORDACCESS::FileTable(*this, file);
    const int32_t mark = int32_t(marq->nRec);
    CWRITELOCK lock(*this, file);

    // Where the walk goes on: the record before this one in the marker's
    // index (after an insert the marker names no index: the file's first).
    short index = marq->nIndex;
    bool indexed = true;
    if (index == 255) {
        indexed = GetFileNbInd(file) > 0;
        if (indexed) index = GetFileIndex(file, 0);
    }
    tagTMARQUEUR before = *marq;
    short previous = 1;
    if (indexed) {
        int32_t fi = 0;
        previous = ReadPrevious(index, nullptr, &before, &fi);
    }

    const bool logged = IsInSynchroFile(file);
    RunAttempts(*this, [&]() -> short {
        // The identifier the record had, read before it goes.
        uint8_t identifier[32] = {};
        if (logged) ComputeExternalIdentifier(file, mark, nullptr, identifier);
        SQLTEXT text(Statement());
        FormatDelete(table, text);
        CADOCOMMAND cmd = NewCommand(*this, text.Text());
        BindMark(mark, cmd);
        if (short code = RunCommand(*this, cmd)) return code;
        if (logged) LogDelete(file, mark, CreatorOf(*this, creator), identifier);
        return 0;
    });
    marq->nValid = 0;
    marq->nPos = previous ? 0 : before.nRec;
    marq->nRec = previous ? 1 : 2;
}

namespace {

const tagSQLTABLE& VracTable(CVXSQL& base, short vrac)
{
    const auto& vracs = base.SqlDesc().Vracs();
    if (vrac < 0 || size_t(vrac) >= vracs.size()) GXCore::ThrowFail(VXERR_BADVRACNUM);
    return vracs[size_t(vrac)];
}

// The rows of a vrac, in element order.
CADORECORDSET VracRows(CVXSQL& base, short vrac, short* code)
{
    SQLTEXT text(base.Statement());
    FormatVracSelect(base.SqlDesc(), vrac, text);
    CADOCOMMAND cmd = NewCommand(base, text.Text());
    CADORECORDSET rows;
    *code = OpenRows(base, cmd, rows);
    return rows;
}

short ElementOf(CADORECORDSET& rows)
{
    short n = 0;
    rows.GetFields().GetItemByName("vxIndice").GetShort(&n);
    return n;
}

} // namespace

void CVXSQL::LitVrac(short vrac, short len, void* buffer)
{
    const tagSQLTABLE& table = VracTable(*this, vrac);
    short code = 0;
    CADORECORDSET rows = VracRows(*this, vrac, &code);
    if (code) GXCore::ThrowFail(code == 1205 ? VXERR_WAITLOCKS : code);
    if (rows.IsEOF()) GXCore::ThrowFail(VXERR_BADVRACNUM);
    CADOFIELDS fields = rows.GetFields();
    if (table.nOccurNb < 2) {
        ReadRowRecord(table, fields, 1, buffer);
        return;
    }
    std::memset(buffer, 0, size_t(len > 0 ? len : 0));
    for (; !rows.IsEOF(); rows.MoveNext()) {
        CADOFIELDS f = rows.GetFields();
        ReadRowRecord(table, f, ElementOf(rows), buffer);
    }
}

void CVXSQL::EcritVrac(short vrac, short, const void* buffer)
{
    const tagSQLTABLE& table = VracTable(*this, vrac);
    const short n = table.nOccurNb < 2 ? 1 : table.nOccurNb;
    const auto* image = static_cast<const unsigned char*>(buffer);
    RunAttempts(*this, [&]() -> short {
        short code = 0;
        CADORECORDSET rows = VracRows(*this, vrac, &code);
        if (code) return code;
        for (short i = 1; i <= n; ++i) {
            const unsigned char* element = image + size_t(i - 1) * size_t(table.nRecLen);
            CADOCOMMAND cmd;
            if (rows.IsEOF() || (n > 1 && ElementOf(rows) > i)) {
                SQLTEXT text(Statement());
                FormatVracInsert(table, text);
                cmd = NewCommand(*this, text.Text());
                BindRecordColumns(table, nullptr, element, cmd);
                if (n > 1) {
                    CADOPARAMETER p;
                    cmd.CreateShortParameter(i, p, "vxIndice");
                    cmd.GetParameters().Append(p);
                }
            } else {
                const int32_t mark = RowMark(rows);
                SQLTEXT text(Statement());
                FormatUpdate(table, false, nullptr, text);
                cmd = NewCommand(*this, text.Text());
                BindRecordColumns(table, nullptr, element, cmd);
                BindMark(mark, cmd);
                rows.MoveNext();
            }
            code = RunCommand(*this, cmd);
            if (code) return code;
        }
        return 0;
    });
}

bool CVXSQL::IsVracStored(short vrac)
{
    const tagSQLTABLE& table = VracTable(*this, vrac);
    FormatStatement(Statement(), 3342, table.szName);
    CADOCOMMAND cmd = NewCommand(*this, Statement());
    CADORECORDSET rows;
    const short code = OpenRows(*this, cmd, rows);
    if (code) GXCore::ThrowFail(code == 1205 ? VXERR_WAITLOCKS : code);
    int32_t count = 0;
    if (!rows.IsEOF()) rows.GetFields().GetItem(0).GetNumericLong(&count);
    return count != 0;
}

void RunTransactionAttempts(CVXSQL& base, const std::function<short()>& attempt)
{
    RunAttempts(base, attempt);
}

} // namespace VodexCore::VodexRel
