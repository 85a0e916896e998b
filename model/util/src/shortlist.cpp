#include "bizutil/shortlist.h"

#include <utility>

short CheckShortListUnique(short* values)
{
    for (int i = 0; i < 5;) {
        if (values[i] == 0) return 1;
        if (values[i] == values[i + 1]) return 0;
        if (values[i + 1] != 0 && values[i] > values[i + 1]) {
            std::swap(values[i], values[i + 1]);
            i = 0;
            continue;
        }
        ++i;
    }
    return 1;
}
