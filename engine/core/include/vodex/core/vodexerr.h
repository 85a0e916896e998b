// Engine status codes raised by the engine class and its back-ends.
//
// Only the codes the engine core raises itself are named here; the full list
// with the user messages lives with the run-time library's string tables.
#pragma once

namespace VodexCore {

enum : short {
    VXERR_OK = 0,
    VXERR_NOTFOUND = 1,         // nothing found, or an end reached (a normal outcome)
    VXERR_NOMEM = -100,         // an allocation failed
    VXERR_READEOF = -110,       // a read ended early
    VXERR_NORESOURCE = -2000,   // description resource not in the module
    VXERR_BADVERSION = -2001,   // wrong base or description version
    VXERR_TOOSMALL = -2002,     // creation size too small
    VXERR_BASENOTOPEN = -2013,  // base number not open
    VXERR_BADDESC = -2017,      // the block read is not a description / inconsistent block
    VXERR_BADINDEX = -2374,     // illegal index number
    VXERR_BADVRAC = -2376,      // illegal parameter-record number
    VXERR_BADFILE = -2426,      // file number does not exist
    VXERR_INVALIDFUNC = -2430,  // function not valid here
    VXERR_BUSY = -2500,         // the base waits for an outside answer
    VXERR_CANCELLED = -2602,    // the program asked to cancel a long operation
    VXERR_TOOMANYTMP = -2610,   // too many temporary files or indexes
    VXERR_NOAUXFIELD = -2611,   // no free fields in this base, or too many
    VXERR_BADAUXTYPE = -2612,   // invalid free-field type
    VXERR_BADAUXLEN = -2613,    // invalid free-field area length
    VXERR_BADFIELDNAME = -2614, // invalid free-field name
    VXERR_DUPFIELDNAME = -2615, // duplicate free-field name
    VXERR_BADFIELDTYPE = -2617, // invalid field type of a temporary file
    VXERR_NOIDENTINDEX = -2627, // no identifier index defined
    VXERR_NOIMPL = -2631,       // implementation not available
};

} // namespace VodexCore
