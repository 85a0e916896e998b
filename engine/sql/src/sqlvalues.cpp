// Engine types against ADO types, and column values into record images.
#include "vodex/sql/sqlvalues.h"

#include <cstring>
#include <vector>

namespace VodexCore::VodexRel {

namespace {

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

bool IsBinaryColumn(CADOFIELD& field)
{
    const short t = field.GetType();
    return t == ADO_BINARY || t == ADO_VARBINARY || t == ADO_LONGVARBINARY;
}

} // namespace

void GetAdoDataType(bool companion, short type, short length, short* adoType, int32_t* size)
{
    *adoType = 0;
    *size = 0;
    switch (type) {
    case 1:
    case 18:
        *adoType = ADO_SMALLINT;
        return;
    case 2:
    case 19:
        *adoType = ADO_INTEGER;
        return;
    case 3:
    case 14:
        *adoType = ADO_DBTIMESTAMP;
        return;
    case 4:
    case 10:
        *adoType = ADO_CHAR;
        *size = length;
        return;
    case 5:
        if (length == 1) {
            *adoType = ADO_TINYINT;
        } else {
            *adoType = ADO_BINARY;
            *size = length;
        }
        return;
    case 6:
    case 7:
    case 20:
        *adoType = ADO_NUMERIC;
        return;
    case 15:
        *adoType = ADO_CHAR;
        *size = 9;
        return;
    case 16:
        *adoType = ADO_CHAR;
        *size = 255;
        return;
    default:
        if (!IsTextType(type)) return;
        *adoType = companion ? short(ADO_BINARY) : short(ADO_CHAR);
        *size = companion ? length : length - 1;
        return;
    }
}

void GetEngineTypeFromAdo(short adoType, int32_t size, short* type, short* length)
{
    *length = 0;
    switch (adoType) {
    case ADO_SMALLINT:
        *type = 1;
        return;
    case ADO_INTEGER:
        *type = 2;
        return;
    case ADO_DOUBLE:
    case ADO_NUMERIC:
        *type = 7;
        return;
    case ADO_DATE:
    case ADO_DBTIMESTAMP:
        *type = 3;
        return;
    case ADO_TINYINT:
        *type = 5;
        *length = 1;
        return;
    case ADO_CHAR:
    case ADO_VARCHAR:
        *type = 9;
        *length = static_cast<short>(size + 1);
        return;
    case ADO_DBTIME:
        *type = 15;
        return;
    default:
        *type = -1;
        return;
    }
}

void ReadColumnValue(short type, short length, CADOFIELD& field, void* target)
{
    unsigned char* out = static_cast<unsigned char*>(target);
    const size_t n = length > 0 ? static_cast<size_t>(length) : 0;
    switch (type) {
    case 1:
    case 18: {
        short v;
        field.GetShort(&v);
        std::memcpy(out, &v, sizeof v);
        return;
    }
    case 2:
    case 19: {
        int32_t v;
        field.GetLong(&v);
        std::memcpy(out, &v, sizeof v);
        return;
    }
    case 3: {
        unsigned short v;
        field.GetPackedDate(&v);
        std::memcpy(out, &v, sizeof v);
        return;
    }
    case 4: {
        // Characters: the bytes of a binary column (they may hold zero
        // bytes), else the column's text; zero-filled after the value.
        std::memset(out, 0, n);
        if (IsBinaryColumn(field)) {
            field.GetBytes(out, n);
            return;
        }
        std::vector<char> text(n + 1);
        field.GetText(text.data(), text.size());
        std::memcpy(out, text.data(), n);
        return;
    }
    case 5: {
        if (length == 1) {
            short v;
            field.GetShort(&v);
            out[0] = static_cast<unsigned char>(v);
        } else {
            // A NULL or a shorter value leaves no byte of the image's
            // previous record behind.
            std::memset(out, 0, n);
            field.GetBytes(out, n);
        }
        return;
    }
    case 6: {
        double d;
        field.GetDouble(&d);
        float f = static_cast<float>(d);
        std::memcpy(out, &f, sizeof f);
        return;
    }
    case 7:
    case 20: {
        double d;
        field.GetDouble(&d);
        std::memcpy(out, &d, sizeof d);
        return;
    }
    case 10: {
        if (length <= 255) {
            std::memset(out, 0, n);
            field.GetText(reinterpret_cast<char*>(out), n);
            return;
        }
        // A long text: its 16-bit length, then the characters unterminated.
        std::vector<char> text(n + 1);
        field.GetText(text.data(), text.size());
        size_t len = std::strlen(text.data());
        if (len > n - 2) len = n - 2;
        unsigned short count = static_cast<unsigned short>(len);
        std::memcpy(out, &count, sizeof count);
        std::memcpy(out + 2, text.data(), len);
        return;
    }
    case 11:
        return;
    case 14: {
        int32_t v;
        field.GetLongDate(&v);
        std::memcpy(out, &v, sizeof v);
        return;
    }
    case 15: {
        GXTIME t;
        field.GetTriple(&t);
        std::memcpy(out, &t, sizeof t);
        return;
    }
    case 16:
        std::memset(out, 0, n);
        field.GetNumberOrText(out, length);
        return;
    default:
        if (!IsTextType(type)) return;
        std::memset(out, 0, n);
        field.GetText(reinterpret_cast<char*>(out), n);
        return;
    }
}

} // namespace VodexCore::VodexRel
