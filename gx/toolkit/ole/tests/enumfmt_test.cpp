// The data-format enumerator: Next, Skip and Clone at the ends of the list.
#include <vector>

#include <gtest/gtest.h>

#include "gxtk/ole/enumfmt.h"

using RAZOdiz::CENUMFORMATETC;

namespace {

FORMATETC Format(CLIPFORMAT cf)
{
    return FORMATETC{cf, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// A new enumerator over formats 1, 2, 3 ... n.
CENUMFORMATETC* Over(int n)
{
    auto* e = new CENUMFORMATETC;
    for (int i = 1; i <= n; ++i) e->AddFormat(Format(static_cast<CLIPFORMAT>(i)));
    return e;
}

struct Fetch {
    HRESULT hr;
    std::vector<CLIPFORMAT> formats;
};

Fetch NextOf(IEnumFORMATETC* e, ULONG count)
{
    std::vector<FORMATETC> out(count + 1);
    ULONG fetched = 99;
    Fetch f{e->Next(count, out.data(), &fetched), {}};
    for (ULONG i = 0; i < fetched && i < out.size(); ++i) f.formats.push_back(out[i].cfFormat);
    return f;
}

} // namespace

TEST(EnumFormatEtc, NextFetchesAtMostWhatRemains)
{
    struct Case {
        int formats;
        std::vector<ULONG> asks;
        std::vector<Fetch> expected;
    } cases[] = {
        {0, {1}, {{S_FALSE, {}}}},
        {3, {2, 2, 2}, {{S_OK, {1, 2}}, {S_FALSE, {3}}, {S_FALSE, {}}}},
        {3, {3, 1}, {{S_OK, {1, 2, 3}}, {S_FALSE, {}}}},
        {2, {0, 1}, {{S_OK, {}}, {S_OK, {1}}}},
    };
    for (const Case& c : cases) {
        CENUMFORMATETC* e = Over(c.formats);
        for (size_t i = 0; i < c.asks.size(); ++i) {
            Fetch got = NextOf(e, c.asks[i]);
            EXPECT_EQ(c.expected[i].hr, got.hr) << c.formats << " formats, call " << i;
            EXPECT_EQ(c.expected[i].formats, got.formats) << c.formats << " formats, call " << i;
        }
        e->Release();
    }
}

TEST(EnumFormatEtc, NextWithoutFetchedCount)
{
    CENUMFORMATETC* e = Over(2);
    FORMATETC out[2]{};
    EXPECT_EQ(S_OK, e->Next(2, out, nullptr));
    EXPECT_EQ(2, out[1].cfFormat);
    e->Release();
}

TEST(EnumFormatEtc, SkipRefusesToReachTheEndAndStaysPut)
{
    struct Case {
        ULONG skip;
        HRESULT hr;
        Fetch next; // Next(1) after it
    } cases[] = {
        {4, S_FALSE, {S_OK, {1}}},
        {3, S_OK, {S_FALSE, {}}}, // from before the first onto the last
        {2, S_OK, {S_OK, {3}}},
        {0, S_OK, {S_OK, {1}}},
    };
    for (const Case& c : cases) {
        CENUMFORMATETC* e = Over(3);
        EXPECT_EQ(c.hr, e->Skip(c.skip)) << "Skip(" << c.skip << ")";
        Fetch got = NextOf(e, 1);
        EXPECT_EQ(c.next.hr, got.hr) << "Skip(" << c.skip << ")";
        EXPECT_EQ(c.next.formats, got.formats) << "Skip(" << c.skip << ")";
        e->Release();
    }
    // After Next(1) the position is 0: Skip(3) would pass the last.
    CENUMFORMATETC* e = Over(3);
    NextOf(e, 1);
    EXPECT_EQ(S_FALSE, e->Skip(3));
    EXPECT_EQ(S_OK, e->Skip(1));
    EXPECT_EQ(std::vector<CLIPFORMAT>{3}, NextOf(e, 1).formats);
    EXPECT_EQ(S_OK, e->Reset());
    EXPECT_EQ(std::vector<CLIPFORMAT>{1}, NextOf(e, 1).formats);
    e->Release();
}

TEST(EnumFormatEtc, CloneKeepsThePositionAndOutlivesItsSource)
{
    CENUMFORMATETC* e = Over(3);
    NextOf(e, 1);
    IEnumFORMATETC* clone = nullptr;
    ASSERT_EQ(S_OK, e->Clone(&clone));
    ASSERT_TRUE(clone);
    EXPECT_EQ(0u, e->Release()); // the clone has its own copy
    EXPECT_EQ(std::vector<CLIPFORMAT>({2, 3}), NextOf(clone, 5).formats);
    // Its count is its own: one reference, its holder's.
    EXPECT_EQ(2u, clone->AddRef());
    clone->Release();
    EXPECT_EQ(0u, clone->Release());
}

TEST(EnumFormatEtc, AFormatTwiceIsKeptOnce)
{
    CENUMFORMATETC e;
    EXPECT_EQ(0, e.AddFormat(Format(CF_HDROP)));
    FORMATETC other = Format(CF_HDROP);
    other.tymed = TYMED_ISTREAM;
    EXPECT_EQ(1, e.AddFormat(other));
    // Compared on the 16 bits the format number has.
    EXPECT_EQ(0, e.AddFormat(Format(512)));
    EXPECT_EQ(2, e.GetFormatCount());
    FORMATETC got{};
    EXPECT_EQ(0, e.GetFormat(0, &got));
    EXPECT_EQ(static_cast<DWORD>(TYMED_HGLOBAL), got.tymed);
    EXPECT_NE(0, e.GetFormat(2, &got));
    e.AddRef(); // a stack object must never reach 0
}

TEST(EnumFormatEtc, AnswersItsTwoInterfacesOnly)
{
    CENUMFORMATETC* e = Over(1);
    struct Case {
        const IID* iid;
        HRESULT hr;
    } cases[] = {{&IID_IEnumFORMATETC, S_OK}, {&IID_IUnknown, S_OK}, {&IID_IDataObject, E_NOINTERFACE}};
    for (const Case& c : cases) {
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(c.hr, e->QueryInterface(*c.iid, &out));
        if (c.hr == S_OK) {
            EXPECT_EQ(static_cast<IEnumFORMATETC*>(e), out);
            e->Release();
        } else {
            EXPECT_EQ(nullptr, out);
        }
    }
    EXPECT_EQ(0u, e->Release());
}
