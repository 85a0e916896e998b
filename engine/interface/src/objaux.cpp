// CRECORDAUXVODEXIMPL: the free fields of one stored record, read, changed
// and written back whole through one buffer in application layout.
#include <cstring>

#include "objbridge.h"

using namespace VodexCore::ObjBridge;

namespace VodexCore {

namespace {
constexpr double REAL_EPSILON = 0.00001;

template <class T> T ValueAt(const void* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether a field of a free-field type holds a value.
bool HoldsValue(short type, short len, const unsigned char* p)
{
    switch (type) {
    case 1:
    case 18:
        return ValueAt<int16_t>(p) != 0;
    case 2:
    case 14:
    case 19:
        return ValueAt<int32_t>(p) != 0;
    case 3:
        return ValueAt<uint16_t>(p) != 0;
    case 4:
    case 5:
        for (short i = 0; i < len; ++i)
            if (p[i]) return true;
        return false;
    case 6: {
        const float f = ValueAt<float>(p);
        return f > REAL_EPSILON || f < -REAL_EPSILON;
    }
    case 7:
    case 20: {
        const double d = ValueAt<double>(p);
        return d > REAL_EPSILON || d < -REAL_EPSILON;
    }
    case 8:
    case 9:
    case 12:
    case 13:
    case 17:
    case 22:
        return p[0] != 0;
    case 15:
        return ValueAt<uint16_t>(p) != 0 || ValueAt<uint16_t>(p + 2) != 0 || ValueAt<uint16_t>(p + 4) != 0;
    default:
        return false;
    }
}
} // namespace

CRECORDAUXVODEXIMPL::CRECORDAUXVODEXIMPL(const CVXRECORD& record)
    : m_nFile(record.GetFileNum()), m_nBase(record.GetDatabase().GetRef()), m_file(&record.GetFile()),
      m_db(&record.GetDatabase()), m_vx(EngineOf(m_nBase)), m_pos(static_cast<uint32_t>(record.GetPos()))
{
}

CRECORDAUXVODEXIMPL::~CRECORDAUXVODEXIMPL() {}

unsigned char* CRECORDAUXVODEXIMPL::Buffer()
{
    if (m_buffer.empty()) {
        const short len = GetLen();
        m_buffer.assign(len > 0 ? len : 1, 0);
    }
    return m_buffer.data();
}

CVXDATABASE& CRECORDAUXVODEXIMPL::GetDatabase()
{
    return *m_db;
}

CVXFILE& CRECORDAUXVODEXIMPL::GetFile()
{
    return *m_file;
}

short CRECORDAUXVODEXIMPL::GetFileNum()
{
    return m_nFile;
}

long CRECORDAUXVODEXIMPL::GetPos()
{
    return static_cast<long>(m_pos);
}

int CRECORDAUXVODEXIMPL::Read()
{
    unsigned char* buffer = Buffer();
    return InBracket(m_vx, VXOP_GETAUXDATA, m_nFile, [&] {
        const short r = m_vx->GetAuxData(m_nFile, m_pos, buffer);
        if (r == 0) m_vx->CvtGetApplAux(m_nFile, buffer);
        return static_cast<int>(r);
    });
}

void CRECORDAUXVODEXIMPL::Write()
{
    unsigned char* buffer = Buffer();
    InBracket(m_vx, VXOP_SETAUXDATA, m_nFile, [&] {
        const uint16_t len = m_vx->GetAuxDataLen(m_nFile);
        CWORK work(len);
        std::memcpy(work.Get(), buffer, len < m_buffer.size() ? len : m_buffer.size());
        m_vx->CvtSetApplAux(m_nFile, work.Get());
        m_vx->SetAuxData(m_nFile, m_pos, work.Get(), 0);
    });
}

void CRECORDAUXVODEXIMPL::Delete()
{
    InBracket(m_vx, VXOP_SETAUXDATA, m_nFile, [&] { m_vx->SetAuxData(m_nFile, m_pos, nullptr, 0); });
}

int CRECORDAUXVODEXIMPL::IsEmpty()
{
    for (short i = static_cast<short>(GetNbField() - 1); i >= 0; --i) {
        const short type = GetFieldType(i);
        const short len = GetFieldLen(i);
        if (HoldsValue(type, len, static_cast<const unsigned char*>(GetField(i)))) return 0;
    }
    return 1;
}

const void* CRECORDAUXVODEXIMPL::GetValue()
{
    return Buffer();
}

void CRECORDAUXVODEXIMPL::SetValue(const void* value)
{
    unsigned char* buffer = Buffer();
    std::memcpy(buffer, value, m_buffer.size());
}

short CRECORDAUXVODEXIMPL::GetLen()
{
    return InBracket(m_vx, VXOP_GETAUXDATALEN, m_nFile,
                     [&] { return static_cast<short>(m_vx->GetAuxDataLen(m_nFile)); });
}

const void* CRECORDAUXVODEXIMPL::GetField(short field)
{
    unsigned char* buffer = Buffer();
    return InBracket(m_vx, VXOP_GETAUXDATAFIELD, m_nFile, [&] {
        return static_cast<const void*>(m_vx->GetAuxDataFieldPtr(m_nFile, field, buffer));
    });
}

void CRECORDAUXVODEXIMPL::SetField(short field, const void* value)
{
    unsigned char* buffer = Buffer();
    InBracket(m_vx, VXOP_SETAUXDATAFIELD, m_nFile,
              [&] { m_vx->SetAuxDataField(m_nFile, field, buffer, value); });
}

short CRECORDAUXVODEXIMPL::GetFieldType(short field)
{
    return m_file->GetAuxFieldType(field);
}

short CRECORDAUXVODEXIMPL::GetFieldLen(short field)
{
    return m_file->GetAuxFieldLen(field);
}

void CRECORDAUXVODEXIMPL::GetFieldName(short field, char* name)
{
    m_file->GetAuxFieldName(field, name);
}

short CRECORDAUXVODEXIMPL::GetFieldInd(const char* name)
{
    return m_file->GetAuxFieldInd(name);
}

short CRECORDAUXVODEXIMPL::GetNbField()
{
    return m_file->GetAuxDataNbField();
}

} // namespace VodexCore
