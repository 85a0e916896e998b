// A list's description for rows kept in memory: no file behind it, no
// header, its columns from the resource of the list's own id.
#pragma once

#include <cstdint>

#include "gxtk/base/hdlarray.h"
#include "gxtk/list/list.h"

inline void DescribeRowArray(LISTDESC* d, int16_t listId, int16_t vScrollBar, HDLARRAY rows,
                             int16_t rowHeight, int32_t rowCount)
{
    d->base = -1;
    d->file = d->index = 0;
    d->headerHeight = 0;
    d->rowDataSize = 0;
    d->columnsId = listId;
    d->vScrollId[0] = 0;
    d->vScrollId[1] = vScrollBar;
    d->rowArray = rows;
    d->font = nullptr;
    d->rowHeight = rowHeight;
    d->rowCount = rowCount;
}
