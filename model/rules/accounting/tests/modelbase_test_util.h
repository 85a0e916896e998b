// The model, budget and user rule tests: a new accounting base, records
// seeded through the engine's C interface, a file's whole content to show
// that a refusal changed nothing, and a setter's refusal with the image it
// left.
#pragma once

#include <functional>
#include <string>

#include "accounts_test_util.h"

namespace modelstest {

using namespace accountstest;

template <class I> const I& Index(VodexObjet::CVXDATABASE& db)
{
    return dynamic_cast<const I&>(db.GetIndex(I::INDEX_NUMBER));
}

// Every record of the file, image after image, in the order of its first
// index.
inline std::string Content(VodexObjet::CVXDATABASE& db, short file)
{
    std::string all;
    VodexObjet::CVXINDEX& index = db.GetFile(file).GetIndex(0);
    VodexObjet::CVXRECORD* record = db.CreateRecord(file);
    for (record->First(index); !index.GetFI(); record->Next(index))
        all.append(static_cast<const char*>(record->GetImage()), record->GetImageSize());
    delete record;
    return all;
}

inline std::string ImageOf(const VodexObjet::CVXRECORD& r)
{
    return std::string(static_cast<const char*>(r.GetImage()), r.GetImageSize());
}

// A setter case: what it sets on a fresh record of class R, and the field
// and code of its refusal (field 0: accepted).
template <class R> struct SETTERCASE {
    const char* what;
    std::function<void(R&)> set;
    unsigned short field;
    short code;
};

// Each case on a fresh record: its refusal, and a refused value leaves the
// image as it was.
template <class R> void CheckSetters(VodexObjet::CVXDATABASE& db, std::initializer_list<SETTERCASE<R>> cases)
{
    for (const SETTERCASE<R>& c : cases) {
        R r(&db);
        const std::string before = ImageOf(r);
        const REFUSAL got = RefusalOf([&] { c.set(r); });
        EXPECT_EQ(got, Coher(c.code, c.field)) << c.what;
        if (c.code) {
            EXPECT_EQ(ImageOf(r), before) << c.what;
        }
    }
}

} // namespace modelstest
