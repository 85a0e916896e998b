// The rows a command hands back: recordset, its fields and one field.
#include <cstring>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlobjects.h"
#include "vodex/sql/sqlvalues.h"

namespace VodexCore::VodexRel {

namespace {

// The column names of the server are at most 63 bytes; a caller's buffer
// for a name is sized for the engine's longest name.
constexpr size_t kNameBuffer = 255;

} // namespace

int CRECORDSETSQLIMPL::GetEof()
{
    return m_rows.IsEOF() ? 1 : 0;
}

int CRECORDSETSQLIMPL::GetBof()
{
    return m_rows.IsBOF() ? 1 : 0;
}

CFIELDSIMPL* CRECORDSETSQLIMPL::GetFields()
{
    return new CFIELDSSQLIMPL(m_rows.GetFields());
}

void CRECORDSETSQLIMPL::MoveNext()
{
    m_rows.MoveNext();
}

void CRECORDSETSQLIMPL::MovePrevious()
{
    m_rows.MovePrevious();
}

void CRECORDSETSQLIMPL::MoveFirst()
{
    m_rows.MoveFirst();
}

void CRECORDSETSQLIMPL::MoveLast()
{
    m_rows.MoveLast();
}

long CRECORDSETSQLIMPL::GetRecordPos()
{
    int32_t marq = 0;
    m_rows.GetFields().GetItemByName("vxMarq").GetLong(&marq);
    return marq;
}

long CFIELDSSQLIMPL::Count()
{
    return m_fields.Count();
}

CFIELDIMPL* CFIELDSSQLIMPL::Item(const char* name)
{
    return new CFIELDSQLIMPL(m_fields.GetItemByName(name));
}

CFIELDIMPL* CFIELDSSQLIMPL::Item(short index)
{
    return new CFIELDSQLIMPL(m_fields.GetItem(index));
}

short CFIELDSQLIMPL::GetType()
{
    short type = 0, length = 0;
    GetEngineTypeFromAdo(m_field.GetType(), m_field.GetDefinedSize(), &type, &length);
    return type;
}

short CFIELDSQLIMPL::GetSize()
{
    short type = 0, length = 0;
    GetEngineTypeFromAdo(m_field.GetType(), m_field.GetDefinedSize(), &type, &length);
    switch (type) {
    case VXSQLTYPE_SHORT:
    case VXSQLTYPE_DATE:
        return 2;
    case VXSQLTYPE_LONG:
        return 4;
    case VXSQLTYPE_REAL:
        return 8;
    case VXSQLTYPE_BYTE:
        return 1;
    case VXSQLTYPE_TIME:
        return 6;
    default:
        return length; // a text's defined size + 1; 0 for a type without engine form
    }
}

void CFIELDSQLIMPL::GetName(char* name)
{
    m_field.GetName(name, kNameBuffer);
}

void CFIELDSQLIMPL::GetValue(GXTIME* value)
{
    m_field.GetTriple(value);
}

void CFIELDSQLIMPL::GetValue(unsigned short* value)
{
    m_field.GetPackedDate(value);
}

void CFIELDSQLIMPL::GetValue(double* value)
{
    m_field.GetDouble(value);
}

void CFIELDSQLIMPL::GetValue(long* value)
{
    int32_t v = 0;
    m_field.GetLong(&v);
    *value = v;
}

void CFIELDSQLIMPL::GetValue(short* value)
{
    m_field.GetShort(value);
}

// The caller's buffer holds GetSize bytes (the handles allocate it so): a
// column of a type without engine form (an unlimited text) has no room and
// reads as the empty text rather than past the buffer.
void CFIELDSQLIMPL::GetValue(char* value)
{
    const short size = GetSize();
    m_field.GetText(value, size > 0 ? size_t(size) : 1);
}

void CFIELDSQLIMPL::GetValueLDate(long* value)
{
    int32_t v = 0;
    m_field.GetLongDate(&v);
    *value = v;
}

void CFIELDSQLIMPL::SetValue(GXTIME value)
{
    m_field.SetTriple(value);
}

void CFIELDSQLIMPL::SetValue(unsigned short value)
{
    m_field.SetPackedDate(value);
}

void CFIELDSQLIMPL::SetValue(double value)
{
    m_field.SetDouble(value);
}

void CFIELDSQLIMPL::SetValue(long value)
{
    m_field.SetLong(value);
}

void CFIELDSQLIMPL::SetValue(short value)
{
    m_field.SetShort(value);
}

void CFIELDSQLIMPL::SetValue(const char* value)
{
    m_field.SetText(value);
}

void CFIELDSQLIMPL::SetValueLDate(long value)
{
    m_field.SetLongDate(value);
}

} // namespace VodexCore::VodexRel
