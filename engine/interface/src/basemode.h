// The base mode a program asks for, as the back-end takes it: the open
// modes that also choose a back-end (3 to 13) come down to its own two, 0 or
// 1; the others pass unchanged. Shared by the C API and the object API.
#pragma once

namespace VodexIntf {

inline short MapBaseMode(short mode)
{
    switch (mode) {
    case 3:
    case 6:
    case 11:
    case 13:
        return 0;
    case 4:
    case 5:
    case 7:
    case 9:
    case 10:
    case 12:
        return 1;
    default:
        return mode;
    }
}

} // namespace VodexIntf
