// What the accounting functions of this library read of the open company:
// the linked accounting base, its cached parameter records and the flags of
// the installation. One place, so that each function names the field it
// reads rather than where the shell keeps it.
#pragma once

#include <cstddef>
#include <cstring>

#include "gxtk/text/dates.h"

namespace VodexObjet {
class CVXDATABASE;
}

namespace bizcpta {

short AccountingBase();
short CommercialBase();
// The cached images of P_DOSSIER (1084 bytes), P_ANALYTIQUE (2310) and
// P_TIERS (1456) of the accounting base, and P_PARAMETRECIAL of the
// commercial one.
const unsigned char* Dossier();
const unsigned char* Analytique();
const unsigned char* Tiers();
const unsigned char* ParametreCial();
short ExerciceCount();
short CurrentExercise();
// The cached P_DOSSIER read again from the base (after a write).
void RefreshDossier();
// Year index the last one: the count of fiscal years becomes index + 1.
void SetLastExercice(short index);
// The company file lives in SQL Server.
bool SqlServer();
// The fax recipient preference: 0 none, 1 the third party, n the contacts
// of service n - 1.
short FaxRecipient();
VodexObjet::CVXDATABASE* DatabaseObject();

template <class T> T Get(const void* image, size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(image) + offset, sizeof value);
    return value;
}
template <class T> void Put(void* image, size_t offset, T value)
{
    std::memcpy(static_cast<unsigned char*>(image) + offset, &value, sizeof value);
}
inline const char* Text(const void* image, size_t offset)
{
    return reinterpret_cast<const char*>(image) + offset;
}
// A text written into a zeroed field of width bytes, cut to width - 1.
inline void PutText(void* image, size_t offset, size_t width, const char* text)
{
    char* p = static_cast<char*>(image) + offset;
    std::memset(p, 0, width);
    std::memcpy(p, text, strnlen(text, width - 1));
}

// Start and end of fiscal year i (0 to 4) of the cached settings.
PACKEDDATE ExerciceStart(int i);
PACKEDDATE ExerciceEnd(int i);

} // namespace bizcpta
