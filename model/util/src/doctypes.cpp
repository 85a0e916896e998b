#include "bizutil/doctypes.h"

short GetDocKindIndex(short doType, short origin)
{
    if (doType >= 0 && doType <= 5) return doType;
    if (doType == 6 || doType == 16) {
        switch (origin) {
        case 0:
        case 3:
            return 6;
        case 1:
            return 7;
        case 2:
            return 8;
        default:
            return 0;
        }
    }
    if ((doType >= 7 && doType <= 9) || (doType >= 17 && doType <= 19)) return 9;
    if (doType >= 10 && doType <= 15) return doType - 10;
    if (doType >= 20 && doType <= 39) return doType - 20;
    if (doType >= 40) return doType - 40;
    return 0; // no document has a negative type
}
