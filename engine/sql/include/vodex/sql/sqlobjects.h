// The SQL object API served by this back-end: the connection, command,
// parameter, recordset, field and transaction objects behind the handles of
// vodexintf's sql.h, on the base's one server connection.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vodex/intf/sqlimpl.h"
#include "vodex/intf/sqltext.h"
#include "vodex/sql/ado.h"

namespace VodexCore::VodexRel {

class CVXSQL;

// A typed value in a block of its own. Its size is the type's for the fixed
// types; a text input parameter grows with the text it is given, an output
// one keeps its block (a longer text is refused with -2430).
class CPARAMETERSQLIMPL : public CPARAMETERIMPL {
public:
    CPARAMETERSQLIMPL(short type, short direction, short size, const void* value, const char* name);

    short GetSize() override { return m_size; }
    short GetType() override { return m_type; }
    short GetDirection() override { return m_direction; }
    void GetName(char* name) override;
    void GetValue(GXTIME* value) override;
    void GetValue(unsigned short* value) override;
    void GetValue(double* value) override;
    void GetValue(long* value) override;
    void GetValue(short* value) override;
    void GetValue(char* value) override;
    void GetValueLDate(long* value) override;
    void SetValue(GXTIME value) override;
    void SetValue(unsigned short value) override;
    void SetValue(double value) override;
    void SetValue(long value) override;
    void SetValue(short value) override;
    void SetValue(const char* value) override;
    void SetValueLDate(long value) override;

    const char* Name() const { return m_name; }

private:
    // Both refuse (-2430) an access past the block: an accessor of another
    // type than the parameter's may name more bytes than it holds.
    void Read(void* out, size_t count) const;
    void Write(const void* in, size_t count);

    short m_size;
    short m_type;
    char m_name[255] = {};
    std::unique_ptr<char[]> m_value;
    short m_direction;
};

class CPARAMETERSSQLIMPL : public CPARAMETERSIMPL {
public:
    ~CPARAMETERSSQLIMPL() override;
    long Count() override { return static_cast<long>(m_items.size()); }
    CPARAMETERIMPL* Item(const char* name) override;
    CPARAMETERIMPL* Item(short index) override;
    void Append(CPARAMETERIMPL* param) override;
    void Delete(short index) override;

    // The lookups of an execution, without a reference for the caller.
    CPARAMETERSQLIMPL* Find(const char* name) const;
    CPARAMETERSQLIMPL* At(size_t index) const { return m_items.at(index); }

private:
    std::vector<CPARAMETERSQLIMPL*> m_items;
};

class CFIELDSQLIMPL : public CFIELDIMPL {
public:
    explicit CFIELDSQLIMPL(const CADOFIELD& field) : m_field(field) {}

    short GetSize() override;
    short GetType() override;
    void GetName(char* name) override;
    void GetValue(GXTIME* value) override;
    void GetValue(unsigned short* value) override;
    void GetValue(double* value) override;
    void GetValue(long* value) override;
    void GetValue(short* value) override;
    void GetValue(char* value) override;
    void GetValueLDate(long* value) override;
    void SetValue(GXTIME value) override;
    void SetValue(unsigned short value) override;
    void SetValue(double value) override;
    void SetValue(long value) override;
    void SetValue(short value) override;
    void SetValue(const char* value) override;
    void SetValueLDate(long value) override;

private:
    CADOFIELD m_field;
};

class CFIELDSSQLIMPL : public CFIELDSIMPL {
public:
    explicit CFIELDSSQLIMPL(const CADOFIELDS& fields) : m_fields(fields) {}
    long Count() override;
    CFIELDIMPL* Item(const char* name) override;
    CFIELDIMPL* Item(short index) override;

private:
    CADOFIELDS m_fields;
};

class CRECORDSETSQLIMPL : public CRECORDSETIMPL {
public:
    explicit CRECORDSETSQLIMPL(const CADORECORDSET& rows) : m_rows(rows) {}
    int GetEof() override;
    int GetBof() override;
    CFIELDSIMPL* GetFields() override;
    void MoveNext() override;
    void MovePrevious() override;
    void MoveFirst() override;
    void MoveLast() override;
    long GetRecordPos() override;

private:
    CADORECORDSET m_rows;
};

class CCOMMANDSQLIMPL : public CCOMMANDIMPL {
public:
    CCOMMANDSQLIMPL(CVXSQL* base, const CADOCOMMAND& command);
    ~CCOMMANDSQLIMPL() override;

    void SetText(const char* text) override { m_text = text ? text : ""; }
    const char* GetText() override { return m_text.c_str(); }
    void ExecuteProcedure(CRECORDSETIMPL** recordset) override;
    void ExecuteRequete(CRECORDSETIMPL** recordset) override;
    CPARAMETERSIMPL* GetParameters() override;
    CPARAMETERIMPL* CreateParameter(GXTIME value, const char* name) override;
    CPARAMETERIMPL* CreateParameter(unsigned short value, const char* name) override;
    CPARAMETERIMPL* CreateParameter(double value, const char* name) override;
    CPARAMETERIMPL* CreateParameter(long value, const char* name) override;
    CPARAMETERIMPL* CreateParameter(short value, const char* name) override;
    CPARAMETERIMPL* CreateParameter(const char* value, const char* name) override;
    CPARAMETERIMPL* CreateParameterLDate(long value, const char* name) override;
    CPARAMETERIMPL* CreateOutParameter(short type, short size, const char* name) override;
    void SetTagEnable(const char* tag, int enable) override { m_tags.Enable(tag, enable); }
    int IsTagEnable(const char* tag) override { return m_tags.IsEnabled(tag); }
    int IsOrdered() override { return m_ordered; }

private:
    void Execute(bool procedure, CRECORDSETIMPL** recordset);

    CVXSQL* m_base;
    CADOCOMMAND m_command;
    std::string m_text;
    CPARAMETERSSQLIMPL* m_params;
    VodexSQL::CSQLTAGLIST m_tags;
    int m_ordered = 0;
};

class CTRANSACTIONSQLIMPL : public CTRANSACTIONIMPL {
public:
    explicit CTRANSACTIONSQLIMPL(const CADOCONNECTION& connection) : m_conn(connection) {}
    void Begin() override;
    void Commit() override;
    void Rollback() override;

private:
    CADOCONNECTION m_conn;
    int32_t m_active = 0;
};

class CCONNECTIONSQLIMPL : public CCONNECTIONIMPL {
public:
    explicit CCONNECTIONSQLIMPL(CVXSQL* base);
    CTRANSACTIONIMPL* CreateTransaction() override;
    CCOMMANDIMPL* CreateCommand() override;

private:
    CADOCONNECTION m_conn;
    CVXSQL* m_base;
};

} // namespace VodexCore::VodexRel
