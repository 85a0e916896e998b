// The column layouts of the record lists, by list id.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gxcore/errcodes.h"
#include "gxtk/ids.h"
#include "gxtk/settings/settings.h"
#include "settings/settings_internal.h"

using namespace GXCore::ErrCodes;

using settings::RegKey;

namespace {

struct COLUMNSETTING {
    int16_t listId;
    HDLARRAY columns; // owned by the table
};

#pragma pack(push, 1)
struct StoredColumn {
    int16_t id, width, visible;
};
#pragma pack(pop)

HDLARRAY Columns;

void FreeColumns() noexcept
{
    if (!Columns) return;
    for (long i = 0, n = HdlArrayCount(Columns); i < n; ++i) {
        COLUMNSETTING s{};
        HdlArrayGet(Columns, i, &s);
        if (s.columns) HdlArrayFree(s.columns);
    }
    HdlArrayFree(Columns);
    Columns = nullptr;
}

} // namespace

short ColumnsLoad(const char* key) noexcept
{
    FreeColumns();
    Columns = HdlArrayNew(sizeof(COLUMNSETTING), 0);
    RegKey k;
    if (!Columns || !k.Open(key, IDS_KEY_COLUMNS, false)) return GXERR_NOMEMORY;
    char name[16];
    for (DWORD i = 0; settings::EnumName(k.h, i, name); ++i) {
        COLUMNSETTING s{static_cast<int16_t>(strtol(name, nullptr, 10)), nullptr};
        if (HdlArrayAppend(&Columns, &s)) return GXERR_NOMEMORY;
    }
    int dx, dy;
    settings::Dpi(&dx, &dy);
    for (long i = 0, n = HdlArrayCount(Columns); i < n; ++i) {
        COLUMNSETTING s{};
        HdlArrayGet(Columns, i, &s);
        unsigned char data[2 + kColumnsMax * sizeof(StoredColumn)] = {};
        DWORD size = sizeof data;
        snprintf(name, sizeof name, "%d", s.listId);
        if (RegQueryValueExA(k.h, name, nullptr, nullptr, data, &size) != ERROR_SUCCESS || size < 2)
            return GXERR_NOMEMORY;
        int16_t count;
        memcpy(&count, data, 2);
        // Only the entries the value really holds.
        long have = static_cast<long>((size - 2) / sizeof(StoredColumn));
        if (count < 0 || count > have) count = static_cast<int16_t>(have);
        s.columns = HdlArrayNew(sizeof(COLUMNENTRY), count);
        if (!s.columns) return GXERR_NOMEMORY;
        for (int c = 0; c < count; ++c) {
            StoredColumn st;
            memcpy(&st, data + 2 + c * sizeof st, sizeof st);
            COLUMNENTRY e{st.id, static_cast<int16_t>(SettingsToPixels(st.width, dx)), st.visible, {0, 0}};
            HdlArraySet(s.columns, c, &e);
        }
        HdlArraySet(Columns, i, &s);
    }
    return 0;
}

short ColumnsSave(const char* key) noexcept
{
    short rc = GXERR_NOMEMORY;
    {
        RegKey k;
        if (Columns && k.Open(key, IDS_KEY_COLUMNS, true)) {
            rc = 0;
            int dx, dy;
            settings::Dpi(&dx, &dy);
            for (long i = 0, n = HdlArrayCount(Columns); i < n; ++i) {
                COLUMNSETTING s{};
                HdlArrayGet(Columns, i, &s);
                long count = HdlArrayCount(s.columns);
                if (count < 0 || count > kColumnsMax) continue;
                unsigned char data[2 + kColumnsMax * sizeof(StoredColumn)];
                int16_t c16 = static_cast<int16_t>(count);
                memcpy(data, &c16, 2);
                for (long c = 0; c < count; ++c) {
                    COLUMNENTRY e{};
                    HdlArrayGet(s.columns, c, &e);
                    StoredColumn st{e.id, static_cast<int16_t>(SettingsToUnits(e.width, dx)), e.visible};
                    memcpy(data + 2 + c * sizeof st, &st, sizeof st);
                }
                char name[16];
                snprintf(name, sizeof name, "%d", s.listId);
                if (RegSetValueExA(k.h, name, 0, REG_BINARY, data,
                                   static_cast<DWORD>(2 + count * sizeof(StoredColumn))) != ERROR_SUCCESS)
                    rc = GXERR_NOMEMORY;
            }
        }
    }
    FreeColumns();
    return rc;
}

short ColumnsSet(short listId, HDLARRAY columns) noexcept
{
    if (!Columns || !columns) return GXERR_NOMEMORY;
    long count = HdlArrayCount(columns);
    if (count < 0) return GXERR_NOMEMORY;
    HDLARRAY copy = HdlArrayNew(sizeof(COLUMNENTRY), count);
    if (!copy) return GXERR_NOMEMORY;
    for (long c = 0; c < count; ++c) {
        COLUMNENTRY e{};
        HdlArrayGet(columns, c, &e);
        HdlArraySet(copy, c, &e);
    }
    COLUMNSETTING s{listId, copy};
    long i = HdlArrayFind(Columns, 0, -1, 2, &listId);
    short rc;
    if (i >= 0) {
        COLUMNSETTING old{};
        HdlArrayGet(Columns, i, &old);
        rc = HdlArraySet(Columns, i, &s);
        if (rc == 0 && old.columns) HdlArrayFree(old.columns);
    } else {
        rc = HdlArrayAppend(&Columns, &s);
    }
    if (rc) HdlArrayFree(copy);
    return rc;
}

HDLARRAY ColumnsGet(short listId) noexcept
{
    if (!Columns) return nullptr;
    long i = HdlArrayFind(Columns, 0, -1, 2, &listId);
    if (i < 0) return nullptr;
    COLUMNSETTING s{};
    HdlArrayGet(Columns, i, &s);
    return s.columns;
}
