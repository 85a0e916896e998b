// Parameters of the SQL object API and the collection of a command.
#include <cstring>
#include <stdexcept>

#include "gxcore/failinfo.h"
#include "vodex/core/vodexerr.h"
#include "vodex/sql/sqlobjects.h"

namespace VodexCore::VodexRel {

namespace {

// The size a fixed type imposes; 0 for the types whose size is given.
short TypeSize(short type)
{
    switch (type) {
    case VXSQLTYPE_SHORT:
    case VXSQLTYPE_DATE:
        return 2;
    case VXSQLTYPE_LONG:
    case VXSQLTYPE_LDATE:
        return 4;
    case VXSQLTYPE_REAL:
        return 8;
    case VXSQLTYPE_TIME:
        return 6;
    default:
        return 0;
    }
}

std::unique_ptr<char[]> NewBlock(short size)
{
    char* block = new (std::nothrow) char[size_t(size > 0 ? size : 0) + 1]();
    if (!block) Fail(GXERR_NOMEMORY, GXERR_NOMEMORY);
    return std::unique_ptr<char[]>(block);
}

} // namespace

// The block has one byte more than its size, always zero: a text read from
// it ends within the block whatever was written into its last byte.
CPARAMETERSQLIMPL::CPARAMETERSQLIMPL(short type, short direction, short size, const void* value,
                                     const char* name)
    : m_size(TypeSize(type) ? TypeSize(type) : (size > 0 ? size : 0)), m_type(type), m_direction(direction)
{
    m_value = NewBlock(m_size);
    if (direction == VXSQLDIR_INPUT && value) std::memcpy(m_value.get(), value, size_t(m_size));
    if (name) {
        std::strncpy(m_name, name, sizeof m_name - 1);
        m_name[sizeof m_name - 1] = 0;
    }
}

void CPARAMETERSQLIMPL::Read(void* out, size_t count) const
{
    if (count > size_t(m_size)) Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
    std::memcpy(out, m_value.get(), count);
}

void CPARAMETERSQLIMPL::Write(const void* in, size_t count)
{
    if (count > size_t(m_size)) Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
    std::memcpy(m_value.get(), in, count);
}

void CPARAMETERSQLIMPL::GetName(char* name)
{
    std::strcpy(name, m_name);
}

void CPARAMETERSQLIMPL::GetValue(GXTIME* value)
{
    Read(value, sizeof *value);
}

void CPARAMETERSQLIMPL::GetValue(unsigned short* value)
{
    Read(value, sizeof *value);
}

void CPARAMETERSQLIMPL::GetValue(double* value)
{
    Read(value, sizeof *value);
}

void CPARAMETERSQLIMPL::GetValue(long* value)
{
    Read(value, sizeof *value);
}

void CPARAMETERSQLIMPL::GetValue(short* value)
{
    Read(value, sizeof *value);
}

void CPARAMETERSQLIMPL::GetValue(char* value)
{
    std::strcpy(value, m_value.get());
}

void CPARAMETERSQLIMPL::GetValueLDate(long* value)
{
    Read(value, sizeof *value);
}

void CPARAMETERSQLIMPL::SetValue(GXTIME value)
{
    Write(&value, sizeof value);
}

void CPARAMETERSQLIMPL::SetValue(unsigned short value)
{
    Write(&value, sizeof value);
}

void CPARAMETERSQLIMPL::SetValue(double value)
{
    Write(&value, sizeof value);
}

void CPARAMETERSQLIMPL::SetValue(long value)
{
    Write(&value, sizeof value);
}

void CPARAMETERSQLIMPL::SetValue(short value)
{
    Write(&value, sizeof value);
}

// An output parameter's block is what the caller sized for the server's
// answer: a longer text is refused rather than written past it.
void CPARAMETERSQLIMPL::SetValue(const char* value)
{
    const size_t len = std::strlen(value);
    if (m_direction == VXSQLDIR_INPUT) {
        if (len + 1 > 0x7FFF) Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
        if (size_t(m_size) != len + 1) {
            m_value = NewBlock(short(len + 1));
            m_size = short(len + 1);
        }
    } else if (len + 1 > size_t(m_size)) {
        Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
    }
    std::memcpy(m_value.get(), value, len + 1);
}

void CPARAMETERSQLIMPL::SetValueLDate(long value)
{
    Write(&value, sizeof value);
}

CPARAMETERSSQLIMPL::~CPARAMETERSSQLIMPL()
{
    for (CPARAMETERSQLIMPL* p : m_items) p->Release();
}

CPARAMETERSQLIMPL* CPARAMETERSSQLIMPL::Find(const char* name) const
{
    for (CPARAMETERSQLIMPL* p : m_items)
        if (VodexSQL::SqlSameName(p->Name(), name ? name : "")) return p;
    Fail(VXERR_UNKNOWNPARAM, VXERR_UNKNOWNPARAM);
    return nullptr;
}

CPARAMETERIMPL* CPARAMETERSSQLIMPL::Item(const char* name)
{
    CPARAMETERSQLIMPL* p = Find(name);
    p->AddRef();
    return p;
}

CPARAMETERIMPL* CPARAMETERSSQLIMPL::Item(short index)
{
    if (index < 0 || size_t(index) >= m_items.size()) throw std::out_of_range("parameter position");
    m_items[size_t(index)]->AddRef();
    return m_items[size_t(index)];
}

// Only parameters of this back-end carry the block an execution reads.
void CPARAMETERSSQLIMPL::Append(CPARAMETERIMPL* param)
{
    auto* p = dynamic_cast<CPARAMETERSQLIMPL*>(param);
    if (!p) Fail(VXERR_BADFUNCTION, VXERR_BADFUNCTION);
    m_items.reserve(m_items.size() + 1);
    p->AddRef();
    m_items.push_back(p);
}

void CPARAMETERSSQLIMPL::Delete(short index)
{
    if (index < 0 || size_t(index) >= m_items.size()) throw std::out_of_range("parameter position");
    CPARAMETERSQLIMPL* p = m_items[size_t(index)];
    m_items.erase(m_items.begin() + index);
    p->Release();
}

} // namespace VodexCore::VodexRel
