#include "tradeshell/docstatut.h"

namespace {
DOCSTATUTFN lookup = nullptr;
}

void SetDocStatutLookup(DOCSTATUTFN fn) noexcept
{
    lookup = fn;
}

short DocDefaultStatut(short docType, short origin) noexcept
{
    return lookup ? lookup(docType, origin) : 0;
}
