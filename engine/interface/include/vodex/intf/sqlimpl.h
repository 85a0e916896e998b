// The implementation interfaces behind the handles of the SQL object API
// (sql.h). A back-end that serves SQL (the SQL Server back-end) derives its
// connection, command, parameter, recordset, field and transaction objects
// from them; the handles only forward.
//
// Contracts every implementation keeps:
//   1. Every object is reference-counted (GXCore::CSHAREOBJECT). An operation
//      that "returns an object" hands the caller one reference of its own.
//   2. Failures are thrown as GXCore::FAILINFO (or a standard exception).
//   3. Only transaction handles hold references to a transaction: its use
//      count is the number of handles sharing it, which is how the handles
//      know when the last one goes (they roll back then, not before).
//   4. The virtual operations are declared in the slot order the back-ends
//      were built against; do not reorder them.
#pragma once

#include "gxcore/shareobj.h"
#include "vodex/intf/sqlapi.h"

namespace VodexCore {

namespace VodexRel {
class CCOMMANDIMPL;
class CTRANSACTIONIMPL;
} // namespace VodexRel

// Engine type codes of parameters and fields.
enum : short {
    VXSQLTYPE_NONE = -1, // a column type the engine has no code for
    VXSQLTYPE_SHORT = 1,
    VXSQLTYPE_LONG = 2,
    VXSQLTYPE_DATE = 3, // unsigned short holding a packed date
    VXSQLTYPE_BYTE = 5, // fields only: a tiny integer
    VXSQLTYPE_REAL = 7,
    VXSQLTYPE_TEXT = 9,
    VXSQLTYPE_LDATE = 14, // long holding a long date
    VXSQLTYPE_TIME = 15,  // GXTIME
};

// Parameter directions.
enum : short { VXSQLDIR_INPUT = 0, VXSQLDIR_OUTPUT = 1 };

// The connection lives in VodexCore itself because the back-end factories
// (implmanager.h) name it there; VodexRel sees it under its own name too.
class CCONNECTIONIMPL : public GXCore::CSHAREOBJECT {
public:
    // A new transaction, already begun.
    virtual VodexRel::CTRANSACTIONIMPL* CreateTransaction() = 0;
    // A new command on the connection, with an empty parameter collection.
    virtual VodexRel::CCOMMANDIMPL* CreateCommand() = 0;
};

namespace VodexRel {

using VodexCore::CCONNECTIONIMPL;

class CFIELDSIMPL;

class CPARAMETERIMPL : public GXCore::CSHAREOBJECT {
public:
    virtual short GetSize() = 0;
    virtual short GetType() = 0;
    virtual short GetDirection() = 0;
    // At most 254 characters and the NUL.
    virtual void GetName(char* name) = 0;
    virtual void GetValue(GXTIME* value) = 0;
    virtual void GetValue(unsigned short* value) = 0;
    virtual void GetValue(double* value) = 0;
    virtual void GetValue(long* value) = 0;
    virtual void GetValue(short* value) = 0;
    // A text up to its NUL; the buffer holds GetSize() + 1 bytes.
    virtual void GetValue(char* value) = 0;
    virtual void GetValueLDate(long* value) = 0;
    virtual void SetValue(GXTIME value) = 0;
    virtual void SetValue(unsigned short value) = 0;
    virtual void SetValue(double value) = 0;
    virtual void SetValue(long value) = 0;
    virtual void SetValue(short value) = 0;
    virtual void SetValue(const char* value) = 0;
    virtual void SetValueLDate(long value) = 0;
};

class CPARAMETERSIMPL : public GXCore::CSHAREOBJECT {
public:
    virtual long Count() = 0;
    // -2725 when no parameter bears the name (compared without regard to case).
    virtual CPARAMETERIMPL* Item(const char* name) = 0;
    // std::out_of_range outside the collection.
    virtual CPARAMETERIMPL* Item(short index) = 0;
    // The collection takes a reference of its own.
    virtual void Append(CPARAMETERIMPL* param) = 0;
    virtual void Delete(short index) = 0;
};

class CFIELDIMPL : public GXCore::CSHAREOBJECT {
public:
    virtual short GetSize() = 0;
    virtual short GetType() = 0;
    virtual void GetName(char* name) = 0;
    virtual void GetValue(GXTIME* value) = 0;
    virtual void GetValue(unsigned short* value) = 0;
    virtual void GetValue(double* value) = 0;
    virtual void GetValue(long* value) = 0;
    virtual void GetValue(short* value) = 0;
    virtual void GetValue(char* value) = 0;
    virtual void GetValueLDate(long* value) = 0;
    virtual void SetValue(GXTIME value) = 0;
    virtual void SetValue(unsigned short value) = 0;
    virtual void SetValue(double value) = 0;
    virtual void SetValue(long value) = 0;
    virtual void SetValue(short value) = 0;
    virtual void SetValue(const char* value) = 0;
    virtual void SetValueLDate(long value) = 0;
};

class CFIELDSIMPL : public GXCore::CSHAREOBJECT {
public:
    virtual long Count() = 0;
    virtual CFIELDIMPL* Item(const char* name) = 0;
    virtual CFIELDIMPL* Item(short index) = 0;
};

class CRECORDSETIMPL : public GXCore::CSHAREOBJECT {
public:
    virtual int GetEof() = 0;
    virtual int GetBof() = 0;
    virtual CFIELDSIMPL* GetFields() = 0;
    virtual void MoveNext() = 0;
    virtual void MovePrevious() = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveLast() = 0;
    // The value of the column "vxMarq" of the current row.
    virtual long GetRecordPos() = 0;
};

class CCOMMANDIMPL : public GXCore::CSHAREOBJECT {
public:
    virtual void SetText(const char* text) = 0;
    virtual const char* GetText() = 0;
    // With a non-null out-pointer, stores there a new recordset (one
    // reference for the caller); without, runs for the effect only.
    virtual void ExecuteProcedure(CRECORDSETIMPL** recordset) = 0;
    virtual void ExecuteRequete(CRECORDSETIMPL** recordset) = 0;
    virtual CPARAMETERSIMPL* GetParameters() = 0;
    virtual CPARAMETERIMPL* CreateParameter(GXTIME value, const char* name) = 0;
    virtual CPARAMETERIMPL* CreateParameter(unsigned short value, const char* name) = 0;
    virtual CPARAMETERIMPL* CreateParameter(double value, const char* name) = 0;
    virtual CPARAMETERIMPL* CreateParameter(long value, const char* name) = 0;
    virtual CPARAMETERIMPL* CreateParameter(short value, const char* name) = 0;
    virtual CPARAMETERIMPL* CreateParameter(const char* value, const char* name) = 0;
    virtual CPARAMETERIMPL* CreateParameterLDate(long value, const char* name) = 0;
    virtual CPARAMETERIMPL* CreateOutParameter(short type, short size, const char* name) = 0;
    virtual void SetTagEnable(const char* tag, int enable) = 0;
    virtual int IsTagEnable(const char* tag) = 0;
    virtual int IsOrdered() = 0;
};

class CTRANSACTIONIMPL : public GXCore::CSHAREOBJECT {
public:
    // Each works only in its state: Begin when not active, Commit and
    // Rollback when active; a failure leaves the transaction active.
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
};

} // namespace VodexRel
} // namespace VodexCore
