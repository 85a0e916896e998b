// The model, budget and user rule tests: a setter's refusal with the image
// it left.
#pragma once

#include <functional>
#include <string>

#include "accounts_test_util.h"

namespace modelstest {

using namespace accountstest;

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
