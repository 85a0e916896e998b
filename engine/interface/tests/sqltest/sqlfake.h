// In-process SQL implementations for the tests of the SQL object API: a
// connection whose commands translate their text with the shared translator
// and record what they would send, parameters holding their values, a
// recordset over a table held in memory and transactions that count what
// happens to them. Every object counts itself in LOG::live so that tests see
// leaked or doubly freed references.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gxcore/failinfo.h"
#include "vodex/core/implmanager.h"
#include "vodex/intf/sql.h"
#include "vodex/intf/sqltext.h"

namespace sqltest {

using namespace VodexCore::VodexRel;

struct LOG {
    int live = 0; // fake objects alive
    int begins = 0, commits = 0, rollbacks = 0;
    bool failRollback = false, failCommit = false;
    std::vector<VodexSQL::SQLBUILD> executions;
    std::vector<std::string> kinds; // "requete" or "procedure"
};

// A table of result rows: text values, std::nullopt for a null.
struct TABLE {
    struct COLUMN {
        std::string name;
        short type, size;
    };
    std::vector<COLUMN> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;
};

template <class BASE> class CCOUNTED : public BASE {
public:
    explicit CCOUNTED(LOG* log) : m_log(log) { ++m_log->live; }
    ~CCOUNTED() override { --m_log->live; }

protected:
    LOG* m_log;
};

// ---- parameters -------------------------------------------------------------------

class CFAKEPARAM : public CCOUNTED<CPARAMETERIMPL> {
public:
    CFAKEPARAM(LOG* log, const char* name, short type, short dir, short size)
        : CCOUNTED(log), m_name(name), m_type(type), m_dir(dir), m_value(size_t(size) + 1, 0)
    {
    }
    bool fail = false; // every operation throws

    short GetSize() override { return Check(), short(m_value.size() - 1); }
    short GetType() override { return Check(), m_type; }
    short GetDirection() override { return Check(), m_dir; }
    void GetName(char* name) override
    {
        Check();
        const size_t n = m_name.size() < 254 ? m_name.size() : 254;
        std::memcpy(name, m_name.c_str(), n);
        name[n] = 0;
    }
    void GetValue(GXTIME* v) override { Get(v); }
    void GetValue(unsigned short* v) override { Get(v); }
    void GetValue(double* v) override { Get(v); }
    void GetValue(long* v) override { Get(v); }
    void GetValue(short* v) override { Get(v); }
    void GetValue(char* v) override
    {
        Check();
        std::strcpy(v, m_value.data());
    }
    void GetValueLDate(long* v) override { Get(v); }
    void SetValue(GXTIME v) override { Set(v); }
    void SetValue(unsigned short v) override { Set(v); }
    void SetValue(double v) override { Set(v); }
    void SetValue(long v) override { Set(v); }
    void SetValue(short v) override { Set(v); }
    void SetValue(const char* v) override
    {
        Check();
        const size_t n = std::strlen(v);
        if (m_dir == VodexCore::VXSQLDIR_INPUT)
            m_value.assign(n + 2, 0); // the size becomes length + 1
        else if (n > m_value.size() - 1)
            Fail(-2415, 0);
        std::memcpy(m_value.data(), v, n + 1);
    }
    void SetValueLDate(long v) override { Set(v); }

private:
    void Check() const
    {
        if (fail) Fail(-2713, 0);
    }
    template <class T> void Get(T* v)
    {
        Check();
        std::memcpy(v, m_value.data(), sizeof(T) < m_value.size() ? sizeof(T) : m_value.size());
    }
    template <class T> void Set(T v)
    {
        Check();
        if (m_value.size() < sizeof(T) + 1) m_value.resize(sizeof(T) + 1);
        std::memcpy(m_value.data(), &v, sizeof(T));
    }

    std::string m_name;
    short m_type, m_dir;
    std::vector<char> m_value; // size bytes and a NUL
};

class CFAKEPARAMS : public CCOUNTED<CPARAMETERSIMPL> {
public:
    using CCOUNTED::CCOUNTED;
    ~CFAKEPARAMS() override
    {
        for (CPARAMETERIMPL* p : m_items) p->Release();
    }
    long Count() override { return long(m_items.size()); }
    CPARAMETERIMPL* Item(const char* name) override
    {
        for (CPARAMETERIMPL* p : m_items) {
            char n[256];
            p->GetName(n);
            if (VodexSQL::SqlSameName(n, name)) {
                p->AddRef();
                return p;
            }
        }
        Fail(-2725, -2725);
        return nullptr;
    }
    CPARAMETERIMPL* Item(short index) override
    {
        ++itemCalls;
        CPARAMETERIMPL* p = m_items.at(size_t(index)); // std::out_of_range
        p->AddRef();
        return p;
    }
    void Append(CPARAMETERIMPL* p) override
    {
        p->AddRef();
        m_items.push_back(p);
    }
    void Delete(short index) override
    {
        CPARAMETERIMPL* p = m_items.at(size_t(index));
        m_items.erase(m_items.begin() + index);
        p->Release();
    }
    int itemCalls = 0;

private:
    std::vector<CPARAMETERIMPL*> m_items;
};

// ---- rows -----------------------------------------------------------------------

class CFAKERECORDSET;

class CFAKEFIELD : public CCOUNTED<CFIELDIMPL> {
public:
    CFAKEFIELD(LOG* log, CFAKERECORDSET* rs, size_t col);
    ~CFAKEFIELD() override;
    short GetSize() override;
    short GetType() override;
    void GetName(char* name) override;
    void GetValue(GXTIME* v) override { *v = GXTIME{}; }
    void GetValue(unsigned short* v) override { *v = static_cast<unsigned short>(std::atol(Text().c_str())); }
    void GetValue(double* v) override { *v = std::atof(Text().c_str()); }
    void GetValue(long* v) override { *v = std::atol(Text().c_str()); }
    void GetValue(short* v) override { *v = static_cast<short>(std::atol(Text().c_str())); }
    void GetValue(char* v) override { std::strcpy(v, Text().c_str()); }
    void GetValueLDate(long* v) override { *v = std::atol(Text().c_str()); }
    void SetValue(GXTIME) override {}
    void SetValue(unsigned short v) override { Put(std::to_string(v)); }
    void SetValue(double v) override { Put(std::to_string(v)); }
    void SetValue(long v) override { Put(std::to_string(v)); }
    void SetValue(short v) override { Put(std::to_string(v)); }
    void SetValue(const char* v) override { Put(v); }
    void SetValueLDate(long v) override { Put(std::to_string(v)); }

private:
    std::string Text(); // "" for a null
    void Put(const std::string& v);
    CFAKERECORDSET* m_rs;
    size_t m_col;
};

class CFAKEFIELDS : public CCOUNTED<CFIELDSIMPL> {
public:
    CFAKEFIELDS(LOG* log, CFAKERECORDSET* rs);
    ~CFAKEFIELDS() override;
    long Count() override;
    CFIELDIMPL* Item(const char* name) override;
    CFIELDIMPL* Item(short index) override;
    int itemCalls = 0;

private:
    CFAKERECORDSET* m_rs;
};

class CFAKERECORDSET : public CCOUNTED<CRECORDSETIMPL> {
public:
    CFAKERECORDSET(LOG* log, std::shared_ptr<TABLE> table) : CCOUNTED(log), table(std::move(table)) {}
    int GetEof() override { return pos >= long(table->rows.size()) ? 1 : 0; }
    int GetBof() override { return pos < 0 ? 1 : 0; }
    CFIELDSIMPL* GetFields() override { return new CFAKEFIELDS(m_log, this); }
    void MoveNext() override
    {
        if (GetEof()) Fail(-2713, 0);
        ++pos;
    }
    void MovePrevious() override
    {
        if (GetBof()) Fail(-2713, 0);
        --pos;
    }
    void MoveFirst() override { pos = 0; }
    void MoveLast() override { pos = long(table->rows.size()) - 1; }
    long GetRecordPos() override
    {
        for (size_t c = 0; c < table->columns.size(); c++)
            if (table->columns[c].name == "vxMarq") {
                const auto& v = table->rows.at(size_t(pos))[c];
                return v ? std::atol(v->c_str()) : 0;
            }
        Fail(-2713, 0);
        return 0;
    }
    LOG* Log() { return m_log; }

    std::shared_ptr<TABLE> table;
    long pos = 0;
};

inline CFAKEFIELD::CFAKEFIELD(LOG* log, CFAKERECORDSET* rs, size_t col) : CCOUNTED(log), m_rs(rs), m_col(col)
{
    m_rs->AddRef();
}
inline CFAKEFIELD::~CFAKEFIELD()
{
    m_rs->Release();
}
inline short CFAKEFIELD::GetSize()
{
    return m_rs->table->columns[m_col].size;
}
inline short CFAKEFIELD::GetType()
{
    return m_rs->table->columns[m_col].type;
}
inline void CFAKEFIELD::GetName(char* name)
{
    std::strcpy(name, m_rs->table->columns[m_col].name.c_str());
}
inline std::string CFAKEFIELD::Text()
{
    const auto& v = m_rs->table->rows.at(size_t(m_rs->pos))[m_col];
    return v ? *v : std::string();
}
inline void CFAKEFIELD::Put(const std::string& v)
{
    m_rs->table->rows.at(size_t(m_rs->pos))[m_col] = v;
}

inline CFAKEFIELDS::CFAKEFIELDS(LOG* log, CFAKERECORDSET* rs) : CCOUNTED(log), m_rs(rs)
{
    m_rs->AddRef();
}
inline CFAKEFIELDS::~CFAKEFIELDS()
{
    m_rs->Release();
}
inline long CFAKEFIELDS::Count()
{
    return long(m_rs->table->columns.size());
}
inline CFIELDIMPL* CFAKEFIELDS::Item(const char* name)
{
    for (size_t c = 0; c < m_rs->table->columns.size(); c++)
        if (VodexSQL::SqlSameName(m_rs->table->columns[c].name.c_str(), name))
            return new CFAKEFIELD(m_log, m_rs, c);
    Fail(-2713, 0);
    return nullptr;
}
inline CFIELDIMPL* CFAKEFIELDS::Item(short index)
{
    ++itemCalls;
    if (index < 0 || size_t(index) >= m_rs->table->columns.size()) Fail(-2713, 0);
    return new CFAKEFIELD(m_log, m_rs, size_t(index));
}

// ---- commands and transactions ----------------------------------------------------

class CFAKECOMMAND : public CCOUNTED<CCOMMANDIMPL> {
public:
    CFAKECOMMAND(LOG* log, std::shared_ptr<TABLE> table)
        : CCOUNTED(log), m_params(new CFAKEPARAMS(log)), m_table(std::move(table))
    {
    }
    ~CFAKECOMMAND() override { m_params->Release(); }

    void SetText(const char* text) override { m_text = text; }
    const char* GetText() override { return m_text.c_str(); }
    void ExecuteProcedure(CRECORDSETIMPL** rs) override { Execute("procedure", rs); }
    void ExecuteRequete(CRECORDSETIMPL** rs) override { Execute("requete", rs); }
    CPARAMETERSIMPL* GetParameters() override
    {
        m_params->AddRef();
        return m_params;
    }
    CPARAMETERIMPL* CreateParameter(GXTIME v, const char* name) override { return Make(v, name, 15); }
    CPARAMETERIMPL* CreateParameter(unsigned short v, const char* name) override { return Make(v, name, 3); }
    CPARAMETERIMPL* CreateParameter(double v, const char* name) override { return Make(v, name, 7); }
    CPARAMETERIMPL* CreateParameter(long v, const char* name) override { return Make(v, name, 2); }
    CPARAMETERIMPL* CreateParameter(short v, const char* name) override { return Make(v, name, 1); }
    CPARAMETERIMPL* CreateParameter(const char* v, const char* name) override
    {
        auto* p = new CFAKEPARAM(m_log, name, 9, 0, short(std::strlen(v) + 1));
        p->SetValue(v);
        return p;
    }
    CPARAMETERIMPL* CreateParameterLDate(long v, const char* name) override { return Make(v, name, 14); }
    CPARAMETERIMPL* CreateOutParameter(short type, short size, const char* name) override
    {
        return new CFAKEPARAM(m_log, name, type, 1, size);
    }
    void SetTagEnable(const char* tag, int enable) override { m_tags.Enable(tag, enable); }
    int IsTagEnable(const char* tag) override { return m_tags.IsEnabled(tag); }
    int IsOrdered() override { return m_ordered; }

private:
    template <class T> CPARAMETERIMPL* Make(T v, const char* name, short type)
    {
        auto* p = new CFAKEPARAM(m_log, name, type, 0, short(sizeof(T)));
        p->SetValue(v);
        return p;
    }
    void Execute(const char* kind, CRECORDSETIMPL** rs)
    {
        VodexSQL::SQLBUILD build;
        VodexSQL::SqlBuildCommand(m_text.c_str(), m_tags, m_params, &build);
        m_ordered = build.ordered;
        m_log->executions.push_back(build);
        m_log->kinds.push_back(kind);
        // Output parameters bound by the text receive a value.
        for (long i : build.binds) {
            CPARAMETERIMPL* p = m_params->Item(short(i));
            if (p->GetDirection() == 1) {
                if (p->GetType() == 9)
                    p->SetValue("OUT");
                else
                    p->SetValue(42L);
            }
            p->Release();
        }
        if (rs) *rs = new CFAKERECORDSET(m_log, m_table);
    }

    std::string m_text;
    CFAKEPARAMS* m_params;
    std::shared_ptr<TABLE> m_table;
    VodexSQL::CSQLTAGLIST m_tags;
    int m_ordered = 0;
};

class CFAKETRANSACTION : public CCOUNTED<CTRANSACTIONIMPL> {
public:
    using CCOUNTED::CCOUNTED;
    void Begin() override
    {
        if (active) return;
        ++m_log->begins;
        active = true;
    }
    void Commit() override
    {
        if (!active) return;
        if (m_log->failCommit) Fail(-2713, 0);
        ++m_log->commits;
        active = false;
    }
    void Rollback() override
    {
        if (!active) return;
        if (m_log->failRollback) FailOSErr(-2713);
        ++m_log->rollbacks;
        active = false;
    }
    bool active = false;
};

class CFAKECONNECTION : public CCOUNTED<VodexCore::CCONNECTIONIMPL> {
public:
    CFAKECONNECTION(LOG* log, std::shared_ptr<TABLE> table) : CCOUNTED(log), m_table(std::move(table)) {}
    CTRANSACTIONIMPL* CreateTransaction() override
    {
        auto* t = new CFAKETRANSACTION(m_log);
        t->Begin();
        last = t;
        return t;
    }
    CCOMMANDIMPL* CreateCommand() override { return new CFAKECOMMAND(m_log, m_table); }
    CFAKETRANSACTION* last = nullptr; // the last transaction made (not a reference)

private:
    std::shared_ptr<TABLE> m_table;
};

// The factory of a back-end serving SQL: only connections matter here.
class CFAKEFACTORY : public VodexCore::VODEXIMPLFACTORY {
public:
    CFAKEFACTORY(LOG* log, std::shared_ptr<TABLE> table) : m_log(log), m_table(std::move(table)) {}
    VodexCore::CVODEX* NewBase(short, VodexCore::VODEXNOTIFMANAGERINTF*) override { return nullptr; }
    VodexCore::CCONNECTIONIMPL* NewConnection(VodexCore::CVODEX*) override
    {
        if (outOfMemory) return nullptr;
        return made = new CFAKECONNECTION(m_log, m_table);
    }
    bool outOfMemory = false;
    CFAKECONNECTION* made = nullptr;

private:
    LOG* m_log;
    std::shared_ptr<TABLE> m_table;
};

// The code of the failure that work throws (131 for std::out_of_range, as at
// a boundary), 0 when it throws none.
template <class F> short CodeOf(F&& work)
{
    try {
        work();
    } catch (const GXCore::FAILINFO& f) {
        return f.GetErreur();
    } catch (const std::exception& e) {
        return GXCore::FAILINFO(e).GetErreur();
    }
    return 0;
}

} // namespace sqltest
