// SQLite's side: the same table and indexes, prepared statements, the same
// cache budget; one transaction per change with synchronous=FULL (WAL or
// rollback journal), or 1000 changes per transaction (not durable per change).
// The base is held in exclusive locking mode, as the engine holds its file.
#include <cstdio>
#include <string>

#include <windows.h>

#include "side.h"
#include "sqlite3.h"
#include "sqlitevfs.h"

namespace vxbench {

namespace {

constexpr int BATCH = 1000;
const char* const kCols = "no, ref, cat, dt, montant, qte, texte";

class CSQLITESIDE : public SIDE {
public:
    CSQLITESIDE(const std::string& folder, SQLMODE mode) : m_mode(mode)
    {
        const char* tag = mode == SQLMODE::WAL ? "wal" : mode == SQLMODE::JOURNAL ? "journal" : "batch";
        m_path = folder + "\\bench-" + tag + ".db";
        m_io0 = SqliteIo();
    }
    ~CSQLITESIDE() override { Close(); }

    std::string Name() const override
    {
        switch (m_mode) {
        case SQLMODE::WAL:
            return "sqlite WAL full";
        case SQLMODE::JOURNAL:
            return "sqlite journal full";
        default:
            return "sqlite batch* (1000/tx)";
        }
    }
    bool DurablePerChange() const override { return m_mode != SQLMODE::BATCH; }

    void Create() override
    {
        for (const char* ext : {"", "-wal", "-shm", "-journal"}) DeleteFileA((m_path + ext).c_str());
        Open();
        Exec("CREATE TABLE mesure(no INTEGER PRIMARY KEY, ref TEXT NOT NULL, cat TEXT NOT NULL, "
             "dt INTEGER NOT NULL, montant REAL, qte INTEGER, texte TEXT)");
        Exec("CREATE UNIQUE INDEX mesure_ref ON mesure(ref)");
        Exec("CREATE INDEX mesure_cat ON mesure(cat)");
        Exec("CREATE INDEX mesure_dt ON mesure(dt DESC)");
        Prepare();
    }
    void Close() override
    {
        if (!m_db) return;
        EndPhase();
        for (sqlite3_stmt*& s : m_stmts) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        m_cursor = nullptr;
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    void Reopen() override
    {
        Close();
        Open();
        Prepare();
    }
    void EndPhase() override
    {
        if (m_pending) {
            Exec("COMMIT");
            m_pending = 0;
        }
    }

    void Insert(ROW& row) override
    {
        Begin();
        sqlite3_stmt* s = m_stmts[S_INSERT];
        Text(s, 1, row.ref);
        Text(s, 2, row.cat);
        sqlite3_bind_int(s, 3, row.date);
        sqlite3_bind_double(s, 4, row.montant);
        sqlite3_bind_int(s, 5, row.qte);
        Text(s, 6, row.texte);
        Done(s, "insert");
        row.no = int32_t(sqlite3_last_insert_rowid(m_db));
        Commit();
    }
    bool Lookup(const std::string& ref, ROW& out) override
    {
        sqlite3_stmt* s = m_stmts[S_LOOKUP];
        Text(s, 1, ref);
        bool found = Row(s, out);
        sqlite3_reset(s);
        return found;
    }
    bool First(int index, ROW& out) override
    {
        if (m_cursor) sqlite3_reset(m_cursor);
        m_cursor = m_stmts[S_SCAN0 + index];
        return Row(m_cursor, out);
    }
    bool RangeFrom(const std::string& ref, ROW& out) override
    {
        if (m_cursor) sqlite3_reset(m_cursor);
        m_cursor = m_stmts[S_RANGE];
        Text(m_cursor, 1, ref);
        return Row(m_cursor, out);
    }
    bool Next(ROW& out) override { return Row(m_cursor, out); }
    void Rewrite(const ROW& row, bool keyChange) override
    {
        Begin();
        sqlite3_stmt* s = m_stmts[keyChange ? S_UPDATEKEYS : S_UPDATE];
        int n = 1;
        if (keyChange) {
            Text(s, n++, row.cat);
            sqlite3_bind_int(s, n++, row.date);
        }
        sqlite3_bind_double(s, n++, row.montant);
        sqlite3_bind_int(s, n++, row.qte);
        Text(s, n++, row.texte);
        Text(s, n, row.ref);
        Done(s, "update");
        if (sqlite3_changes(m_db) != 1) Die(Name(), "update: no such record", 0);
        Commit();
    }
    void Delete(const std::string& ref) override
    {
        Begin();
        sqlite3_stmt* s = m_stmts[S_DELETE];
        Text(s, 1, ref);
        Done(s, "delete");
        if (sqlite3_changes(m_db) != 1) Die(Name(), "delete: no such record", 0);
        Commit();
    }
    bool Rank(uint32_t k, ROW& out) override
    {
        sqlite3_stmt* s = m_stmts[S_RANK];
        sqlite3_bind_int64(s, 1, sqlite3_int64(k) - 1);
        bool found = Row(s, out);
        sqlite3_reset(s);
        return found;
    }

    uint32_t Count() override
    {
        sqlite3_stmt* s = m_stmts[S_COUNT];
        int rc = sqlite3_step(s);
        if (rc != SQLITE_ROW) Die(Name(), sqlite3_errmsg(m_db), rc);
        uint32_t n = uint32_t(sqlite3_column_int64(s, 0));
        sqlite3_reset(s);
        return n;
    }

    uint64_t FileBytes() const override
    {
        uint64_t total = 0;
        for (const char* ext : {"", "-wal", "-journal"}) {
            WIN32_FILE_ATTRIBUTE_DATA a;
            if (GetFileAttributesExA((m_path + ext).c_str(), GetFileExInfoStandard, &a))
                total += (uint64_t(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
        }
        return total;
    }
    IOSTATS Io() const override
    {
        const SQLITEIO& n = SqliteIo();
        return {n.syncs - m_io0.syncs, n.writes - m_io0.writes, n.reads - m_io0.reads};
    }

private:
    enum {
        S_INSERT,
        S_LOOKUP,
        S_SCAN0,
        S_SCAN1,
        S_SCAN2,
        S_SCAN3,
        S_RANGE,
        S_UPDATE,
        S_UPDATEKEYS,
        S_DELETE,
        S_RANK,
        S_COUNT,
        STMTS
    };

    void Open()
    {
        int rc =
            sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, CountingVfs());
        if (rc) Die(Name(), "open", rc);
        Exec(("PRAGMA cache_size=-" + std::to_string(CACHE_BYTES / 1024)).c_str());
        Exec("PRAGMA locking_mode=EXCLUSIVE");
        Exec(m_mode == SQLMODE::JOURNAL ? "PRAGMA journal_mode=DELETE" : "PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
    }
    void Prepare()
    {
        std::string sel = std::string("SELECT ") + kCols + " FROM mesure";
        const std::string sql[STMTS] = {
            "INSERT INTO mesure(ref, cat, dt, montant, qte, texte) VALUES(?,?,?,?,?,?)",
            sel + " WHERE ref=?",
            sel + " ORDER BY no",
            sel + " INDEXED BY mesure_ref ORDER BY ref",
            sel + " INDEXED BY mesure_cat ORDER BY cat",
            sel + " INDEXED BY mesure_dt ORDER BY dt DESC",
            sel + " WHERE ref>=? ORDER BY ref",
            "UPDATE mesure SET montant=?, qte=?, texte=? WHERE ref=?",
            "UPDATE mesure SET cat=?, dt=?, montant=?, qte=?, texte=? WHERE ref=?",
            "DELETE FROM mesure WHERE ref=?",
            sel + " ORDER BY ref LIMIT 1 OFFSET ?",
            "SELECT count(*) FROM mesure",
        };
        for (int i = 0; i < STMTS; ++i) {
            int rc =
                sqlite3_prepare_v3(m_db, sql[i].c_str(), -1, SQLITE_PREPARE_PERSISTENT, &m_stmts[i], nullptr);
            if (rc) Die(Name(), sqlite3_errmsg(m_db), rc);
        }
    }
    void Exec(const char* sql)
    {
        char* err = nullptr;
        int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &err);
        if (rc) Die(Name(), err ? err : sql, rc);
    }
    void Begin()
    {
        if (m_mode == SQLMODE::BATCH && m_pending == 0) Exec("BEGIN");
    }
    void Commit()
    {
        if (m_mode == SQLMODE::BATCH && ++m_pending == BATCH) EndPhase();
    }
    static void Text(sqlite3_stmt* s, int i, const std::string& v)
    {
        sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_STATIC);
    }
    void Done(sqlite3_stmt* s, const char* what)
    {
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) Die(Name(), what, rc);
    }
    bool Row(sqlite3_stmt* s, ROW& out)
    {
        int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) Die(Name(), sqlite3_errmsg(m_db), rc);
        auto text = [&](int c) {
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                               sqlite3_column_bytes(s, c));
        };
        out.no = sqlite3_column_int(s, 0);
        out.ref = text(1);
        out.cat = text(2);
        out.date = uint16_t(sqlite3_column_int(s, 3));
        out.montant = sqlite3_column_double(s, 4);
        out.qte = sqlite3_column_int(s, 5);
        out.texte = text(6);
        return true;
    }

    SQLMODE m_mode;
    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmts[STMTS] = {};
    sqlite3_stmt* m_cursor = nullptr;
    int m_pending = 0;
    SQLITEIO m_io0;
};

} // namespace

std::unique_ptr<SIDE> MakeSqliteSide(const std::string& folder, SQLMODE mode)
{
    return std::make_unique<CSQLITESIDE>(folder, mode);
}

} // namespace vxbench
