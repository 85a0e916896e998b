// VodexSQL: the SQL object API through which programs send their own SQL to
// a base served by a SQL back-end. Every class is a handle holding one
// counted reference to an implementation object of the back-end
// (sqlimpl.h), or none (unbound); copies share the implementation.
//
// Failure policy, as the programs rely on it:
//   - connection, command, parameter collection, recordset moves: -2013
//     thrown when unbound, implementation failures thrown as they come;
//   - GetEof/GetBof answer 1 when unbound or failing;
//   - parameter and field values, names, Append/Delete of a collection:
//     failures swallowed, nothing done when unbound;
//   - transaction: Commit throws, Rollback, destruction and reassignment
//     never do. The last handle of an uncommitted transaction rolls it back.
//
// Caller buffers: names hold VXSQL_NAMELEN bytes; a text value holds the
// parameter's or field's GetSize() + 1 bytes. Copies never write more.
#pragma once

#include <windows.h>

#include "vodex/intf/sqlimpl.h"

namespace VodexCore {
class CVODEX;
class VODEXIMPLFACTORY;
} // namespace VodexCore

namespace VodexSQL {

// Size of a caller's buffer for a parameter or column name (254 characters and the NUL).
constexpr int VXSQL_NAMELEN = 255;
// Largest formatted command text taken from a "SQLSTR" resource, with the NUL.
constexpr int VXSQL_TEXTBLOCK = 64000;

class CVXCONNECTION;
class CVXCOMMAND;
class CVXPARAMETERS;
class CVXRECORDSET;
class CVXFIELDS;
class CVXTRANSACTION;

// The one counted reference of a handle.
template <class T> class CVXSQLREF {
public:
    CVXSQLREF() = default;
    explicit CVXSQLREF(T* p) : m_p(p)
    {
        if (m_p) m_p->AddRef();
    }
    CVXSQLREF(const CVXSQLREF& other) : m_p(other.m_p)
    {
        if (m_p) m_p->AddRef();
    }
    CVXSQLREF& operator=(const CVXSQLREF& other)
    {
        Share(other.m_p);
        return *this;
    }
    ~CVXSQLREF()
    {
        if (m_p) m_p->Release();
    }
    // Shares p, taking a reference; the new one is taken before the old
    // one goes so that p == the held object never frees it.
    void Share(T* p)
    {
        if (p) p->AddRef();
        Adopt(p);
    }
    // Takes over a reference the caller already holds.
    void Adopt(T* p)
    {
        T* old = m_p;
        m_p = p;
        if (old) old->Release();
    }
    T* Get() const { return m_p; }

private:
    T* m_p = nullptr;
};

class VODEXSQL_API CVXPARAMETER {
public:
    CVXPARAMETER() = default;
    virtual ~CVXPARAMETER();

    // 0 when unbound or when the implementation fails.
    short GetSize() const;
    short GetType() const;
    // Copies the name into a buffer of VXSQL_NAMELEN bytes.
    void GetName(char* name) const;
    // Text: into a buffer of GetSize() + 1 bytes.
    void GetValue(char* value) const;
    void GetValue(short* value) const;
    void GetValue(long* value) const;
    void GetValue(double* value) const;
    void GetValue(unsigned short* value) const;
    void GetValue(GXTIME* value) const;
    void GetValueLDate(long* value) const;
    void SetValue(const char* value);
    void SetValue(short value);
    void SetValue(long value);
    void SetValue(double value);
    void SetValue(unsigned short value);
    void SetValue(GXTIME value);
    void SetValueLDate(long value);

    VodexCore::VodexRel::CPARAMETERIMPL* GetImplementation() const { return m_impl.Get(); }

private:
    friend class CVXCOMMAND;
    friend class CVXPARAMETERS;
    CVXPARAMETER& operator=(VodexCore::VodexRel::CPARAMETERIMPL* impl)
    {
        m_impl.Share(impl);
        return *this;
    }

    CVXSQLREF<VodexCore::VodexRel::CPARAMETERIMPL> m_impl;
};

class VODEXSQL_API CVXPARAMETERS {
public:
    CVXPARAMETERS() = default;
    virtual ~CVXPARAMETERS();

    // -2013 unbound; -2725 no such name; std::out_of_range outside 0..Count()-1.
    CVXPARAMETER operator[](short index) const;
    CVXPARAMETER operator[](const char* name) const;
    // -2013 when unbound (returned, not thrown), 0 when the implementation fails.
    long Count() const;
    // Failures of the implementation are swallowed; an unbound parameter is not appended.
    void Append(const CVXPARAMETER& param);
    void Delete(short index);

private:
    friend class CVXCOMMAND;
    CVXPARAMETERS& operator=(VodexCore::VodexRel::CPARAMETERSIMPL* impl)
    {
        m_impl.Share(impl);
        return *this;
    }
    VodexCore::VodexRel::CPARAMETERSIMPL* Bound() const;

    CVXSQLREF<VodexCore::VodexRel::CPARAMETERSIMPL> m_impl;
};

class VODEXSQL_API CVXCOMMAND {
public:
    CVXCOMMAND() = default;
    virtual ~CVXCOMMAND();

    void SetText(const char* text);
    // Loads "SQLSTR" resource `number` of the module and formats it with the
    // extra arguments (printf rules, at most VXSQL_TEXTBLOCK - 1 characters).
    void SetText(HINSTANCE module, unsigned short number, ...);
    const char* GetText();
    // With a recordset, binds it to the result rows.
    void ExecuteRequete(CVXRECORDSET* recordset = nullptr);
    void ExecuteProcedure(CVXRECORDSET* recordset = nullptr);
    CVXPARAMETERS GetParameters();

    CVXPARAMETER CreateParameter(const char* value, const char* name);
    CVXPARAMETER CreateParameter(short value, const char* name);
    CVXPARAMETER CreateParameter(long value, const char* name);
    CVXPARAMETER CreateParameter(double value, const char* name);
    CVXPARAMETER CreateParameter(unsigned short value, const char* name);
    CVXPARAMETER CreateParameter(GXTIME value, const char* name);
    CVXPARAMETER CreateParameterLDate(long value, const char* name);
    CVXPARAMETER CreateOutParameter(short type, short size, const char* name);

    void AddParameter(const char* value, const char* name);
    void AddParameter(short value, const char* name);
    void AddParameter(long value, const char* name);
    void AddParameter(double value, const char* name);
    void AddParameter(unsigned short value, const char* name);
    void AddParameter(GXTIME value, const char* name);
    void AddParameterLDate(long value, const char* name);
    void AddParameter(const CVXPARAMETER& param);

    void SetTagEnable(const char* tag, int enable);
    int IsTagEnable(const char* tag);
    int IsOrdered();

    // No reference is taken for the caller.
    VodexCore::VodexRel::CCOMMANDIMPL* GetImplementation() const { return m_impl.Get(); }

private:
    friend class CVXCONNECTION;
    CVXCOMMAND& operator=(VodexCore::VodexRel::CCOMMANDIMPL* impl)
    {
        m_impl.Share(impl);
        return *this;
    }
    VodexCore::VodexRel::CCOMMANDIMPL* Bound() const;
    // Binds a parameter the implementation made (its reference is adopted).
    static CVXPARAMETER Made(VodexCore::VodexRel::CPARAMETERIMPL* impl);
    void Append(VodexCore::VodexRel::CPARAMETERIMPL* impl);
    template <class F> void Execute(CVXRECORDSET* recordset, F&& run);

    CVXSQLREF<VodexCore::VodexRel::CCOMMANDIMPL> m_impl;
};

class VODEXSQL_API CVXFIELD {
public:
    CVXFIELD() = default;
    virtual ~CVXFIELD();

    short GetSize() const;
    short GetType() const;
    void GetName(char* name) const;
    void GetValue(char* value) const;
    void GetValue(short* value) const;
    void GetValue(long* value) const;
    void GetValue(double* value) const;
    void GetValue(unsigned short* value) const;
    void GetValue(GXTIME* value) const;
    void GetValueLDate(long* value) const;
    void SetValue(const char* value);
    void SetValue(short value);
    void SetValue(long value);
    void SetValue(double value);
    void SetValue(unsigned short value);
    void SetValue(GXTIME value);
    void SetValueLDate(long value);

private:
    friend class CVXFIELDS;
    CVXFIELD& operator=(VodexCore::VodexRel::CFIELDIMPL* impl)
    {
        m_impl.Share(impl);
        return *this;
    }

    CVXSQLREF<VodexCore::VodexRel::CFIELDIMPL> m_impl;
};

class VODEXSQL_API CVXFIELDS {
public:
    CVXFIELDS() = default;
    virtual ~CVXFIELDS();

    // -2013 unbound; std::out_of_range outside 0..Count()-1.
    CVXFIELD operator[](short index) const;
    CVXFIELD operator[](const char* name) const;
    // 0 when unbound or when the implementation fails.
    long Count() const;

private:
    friend class CVXRECORDSET;
    CVXFIELDS& operator=(VodexCore::VodexRel::CFIELDSIMPL* impl)
    {
        m_impl.Share(impl);
        return *this;
    }
    VodexCore::VodexRel::CFIELDSIMPL* Bound() const;

    CVXSQLREF<VodexCore::VodexRel::CFIELDSIMPL> m_impl;
};

class VODEXSQL_API CVXRECORDSET {
public:
    CVXRECORDSET() = default;
    virtual ~CVXRECORDSET();

    // 1 when unbound or when the implementation cannot answer.
    int GetEof() const;
    int GetBof() const;
    CVXFIELDS GetFields() const;
    void MoveNext();
    void MovePrevious();
    void MoveFirst();
    void MoveLast();
    long GetRecordPos() const;

private:
    friend class CVXCOMMAND;
    CVXRECORDSET& operator=(VodexCore::VodexRel::CRECORDSETIMPL* impl)
    {
        m_impl.Share(impl);
        return *this;
    }
    VodexCore::VodexRel::CRECORDSETIMPL* Bound() const;

    CVXSQLREF<VodexCore::VodexRel::CRECORDSETIMPL> m_impl;
};

class VODEXSQL_API CVXTRANSACTION {
public:
    CVXTRANSACTION() = default;
    // Shares the transaction; nothing is rolled back.
    CVXTRANSACTION(const CVXTRANSACTION& other);
    // Rolls back an uncommitted transaction when this was its last handle.
    CVXTRANSACTION& operator=(const CVXTRANSACTION& other);
    virtual ~CVXTRANSACTION();

    // -2013 unbound; nothing when no longer active.
    void Commit();
    // Never throws.
    void Rollback();

private:
    friend class CVXCONNECTION;
    CVXTRANSACTION& operator=(VodexCore::VodexRel::CTRANSACTIONIMPL* impl);
    // Lets the held transaction go, rolling it back first when this is its
    // last handle. false (still held) when the rollback failed and
    // `always` is not set.
    bool Drop(bool always) noexcept;

    VodexCore::VodexRel::CTRANSACTIONIMPL* m_pImpl = nullptr;
};

class VODEXSQL_API CVXCONNECTION {
public:
    CVXCONNECTION() = default;
    virtual ~CVXCONNECTION();

    // -2013 when unbound.
    CVXCOMMAND CreateCommand();
    CVXTRANSACTION CreateTransaction();

private:
    friend VODEXSQL_API void SqlBindConnection(CVXCONNECTION& connection,
                                               VodexCore::VODEXIMPLFACTORY* factory, VodexCore::CVODEX* base);
    VodexCore::CCONNECTIONIMPL* Bound() const;

    CVXSQLREF<VodexCore::CCONNECTIONIMPL> m_impl;
};

// Binds a connection to the SQL connection of an engine object, made by its
// back-end's factory: -2013 without an engine object, -2430 from a back-end
// that serves no SQL (the local one), -100 when none could be made. On
// failure the connection is left as it was. Throws; the caller's boundary
// turns the failure into its code.
VODEXSQL_API void SqlGetConnection(VodexCore::CVODEX* base, CVXCONNECTION& connection);
// The same with the factory given (SqlGetConnection passes the engine
// object's own).
VODEXSQL_API void SqlBindConnection(CVXCONNECTION& connection, VodexCore::VODEXIMPLFACTORY* factory,
                                    VodexCore::CVODEX* base);

} // namespace VodexSQL
