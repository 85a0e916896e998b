// What a refused write or delete of a record must show: the code, the
// field and the text it carries, and the files it read left as they were.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include <windows.h>

#include <gtest/gtest.h>

#include "gxcore/errcodes.h"
#include "gxcore/failinfo.h"
#include "vodex/intf/obj.h"

namespace cptarulestest {

struct REFUSAL {
    short code = 0;
    unsigned short field = 0;
    std::string text;
    bool operator==(const REFUSAL& o) const { return code == o.code && field == o.field && text == o.text; }
};
inline std::ostream& operator<<(std::ostream& os, const REFUSAL& r)
{
    return os << r.code << " field 0x" << std::hex << r.field << std::dec << " \"" << r.text << "\"";
}

inline REFUSAL RefusalOf(const std::function<void()>& call)
{
    REFUSAL r;
    try {
        call();
    } catch (const GXCore::FAILINFO& f) {
        r.code = f.GetErreur();
        r.field = f.GetField();
        r.text = f.GetText() ? f.GetText() : "";
    }
    return r;
}

// The call's refusal; a refused call leaves what state() reads as it was.
inline REFUSAL RefusalKeeping(const std::function<std::string()>& state, const std::function<void()>& call,
                              const char* what)
{
    const std::string before = state();
    const REFUSAL r = RefusalOf(call);
    if (r.code) {
        EXPECT_EQ(state(), before) << what;
    }
    return r;
}

// A text of the tables as the program holds it: code page 1252.
inline std::string Ansi(const char* utf8)
{
    wchar_t wide[512];
    char out[512];
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide, 512);
    WideCharToMultiByte(1252, 0, wide, -1, out, 512, nullptr, nullptr);
    return out;
}

inline bool Has(const REFUSAL& r, const char* part)
{
    return r.text.find(part) != std::string::npos;
}

template <class I> const I& IndexOf(VodexObjet::CVXDATABASE& db)
{
    return dynamic_cast<const I&>(db.GetIndex(I::INDEX_NUMBER));
}

inline std::string ImageOf(const VodexObjet::CVXRECORD& r)
{
    return std::string(static_cast<const char*>(r.GetImage()), r.GetImageSize());
}

// Every record of the file in the order of its first index, image after
// image: two equal snapshots mean nothing was added, changed or removed.
inline std::string Snapshot(VodexObjet::CVXDATABASE& db, short file)
{
    std::string all;
    VodexObjet::CVXINDEX& index = db.GetFile(file).GetIndex(0);
    VodexObjet::CVXRECORD* record = db.CreateRecord(file);
    for (record->First(index); !index.GetFI(); record->Next(index))
        all.append(static_cast<const char*>(record->GetImage()), record->GetImageSize());
    delete record;
    return all;
}

} // namespace cptarulestest
