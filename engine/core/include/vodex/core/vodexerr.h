// Engine statuses and error codes.
//
// The error codes are the generated ones of the run-time library's table
// (runtime/res/errcodes.tsv), taken into the engine's namespace; besides them
// an engine call returns one of the two statuses below.
#pragma once

#include "gxcore/errcodes.h"

namespace VodexCore {

using namespace GXCore::ErrCodes;

enum : short {
    VXSTAT_OK = 0,
    VXSTAT_NOTFOUND = 1, // nothing found, or an end reached (a normal outcome)
};

} // namespace VodexCore
