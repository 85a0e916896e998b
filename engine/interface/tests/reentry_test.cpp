// Calls made from the message procedure while an operation of the same base
// is still running: the base refuses them with -2500 instead of running them
// (or destroying the engine object under the operation), and the operation
// ends normally.
#include "gxcore/errcodes.h"
#include "intf_test_util.h"

using namespace intftest;
using namespace GXCore::ErrCodes;

namespace {

constexpr uint32_t SMALLBASE = 40000; // the first insert grows the base

struct ARTICLE {
    char ref[20];
    int32_t no;
    double prix;
};

ARTICLE Article(const char* ref)
{
    ARTICLE a = {};
    std::strncpy(a.ref, ref, sizeof a.ref - 1);
    return a;
}

// What the message procedure tries on the base it was told about; VX_End's
// outcome is whether the engine is still there afterwards.
struct ACTION {
    const char* name;
    short (*run)(short base);
};

short TryFerme(short base)
{
    return VX_Ferme(base);
}
short TryEnd(short)
{
    VX_End();
    short n = -1;
    return VX_GetNbOpenBase(&n) == 0 && n > 0 ? VXERR_BUSY : 0;
}
short TryInsert(short base)
{
    ARTICLE a = Article("INSIDE");
    return VX_Acces(base, VXACC_INSERT, F_ARTICLE, &a);
}
short TryRead(short base)
{
    ARTICLE a = {};
    return VX_Acces(base, VXACC_FIRST, IAR_REF, &a);
}
short TryCount(short base)
{
    short n = 0;
    return VX_GetRecordNb(base, &n);
}

const ACTION ACTIONS[] = {
    {"VX_Ferme", TryFerme}, {"VX_End", TryEnd}, {"insert", TryInsert}, {"read", TryRead}, {"count", TryCount},
};

class Reentry : public CENGINE {
protected:
    // Runs the action once from the first message that matches; its result.
    short inside = 1;
    void RunOnce(const ACTION& action, short message, short wParam)
    {
        inside = 1;
        OnMessage() = [this, &action, message, wParam](const RECEIVED& m) -> short {
            if (inside != 1 || m.message != message || m.wParam != wParam) return 0;
            inside = 0; // a nested message meets no second try
            inside = action.run(m.base);
            return 0;
        };
    }
    short OpenSmall(const char* name)
    {
        std::string path = BasePath(name);
        DeleteFileA(path.c_str());
        tagPATHREF p = PathOf(path);
        EXPECT_EQ(VX_Create(Self(), &p, 0, TYPE, CREATOR, SMALLBASE, SET_ID), 0);
        short base = -1;
        EXPECT_EQ(OpenBase(path, 1, &base), 0);
        return base;
    }
};

} // namespace

TEST_F(Reentry, DuringTheGrowthOfAnInsert)
{
    for (const ACTION& action : ACTIONS) {
        SCOPED_TRACE(action.name);
        const short base = OpenSmall("reentry_grow.vdb");
        uint32_t before = 0, after = 0;
        ASSERT_EQ(VX_GetBaseLen(base, &before), 0);
        RunOnce(action, 1, 104);
        ARTICLE a = Article("A");
        EXPECT_EQ(VX_Acces(base, VXACC_INSERT, F_ARTICLE, &a), 0);
        OnMessage() = nullptr;
        EXPECT_EQ(inside, VXERR_BUSY) << "the growth message came, and the call was refused";
        ASSERT_EQ(VX_GetBaseLen(base, &after), 0) << "the base is still open";
        EXPECT_GT(after, before);
        ARTICLE first = {};
        EXPECT_EQ(VX_Acces(base, VXACC_FIRST, IAR_REF, &first), 0);
        EXPECT_STREQ(first.ref, "A");
        uint32_t n = 0;
        EXPECT_EQ(VX_GetNbElem(base, F_ARTICLE, IAR_REF, &n), 0);
        EXPECT_EQ(n, 1u) << "the refused insert wrote nothing";
        EXPECT_EQ(VX_Ferme(base), 0);
    }
}

TEST_F(Reentry, DuringACreation)
{
    for (const ACTION& action : ACTIONS) {
        SCOPED_TRACE(action.name);
        for (short message : {1, 2}) {
            RunOnce(action, message, 100);
            EXPECT_EQ(CreateBase(BasePath("reentry_create.vdb")), 0) << "message " << message;
            OnMessage() = nullptr;
            EXPECT_EQ(inside, VXERR_BUSY) << "message " << message;
            // The engine is still started and the new base opens.
            short base = -1;
            ASSERT_EQ(OpenBase(BasePath("reentry_create.vdb"), 1, &base), 0);
            EXPECT_EQ(VX_Ferme(base), 0);
        }
    }
}

TEST_F(Reentry, ClosingFromANoticeOfTheSameBaseIsRefused)
{
    // The notice runs after the call ended, so the handler may read; but the
    // call is still on the stack and needs its engine object.
    const short base = OpenSmall("reentry_notice.vdb");
    ARTICLE a = Article("A");
    ASSERT_EQ(VX_Acces(base, VXACC_INSERT, F_ARTICLE, &a), 0);
    const struct {
        ACTION action;
        short result;
    } cases[] = {{ACTIONS[0], VXERR_BUSY}, {ACTIONS[1], VXERR_BUSY}, {ACTIONS[3], 0}, {ACTIONS[4], 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action.name);
        RunOnce(c.action, 1256, 0);
        EXPECT_EQ(VX_Notify(base, 0, 1256, 0, VXSCOPE_SELF, 0), 0);
        EXPECT_EQ(inside, c.result);
    }
    OnMessage() = nullptr;
    EXPECT_EQ(VX_Ferme(base), 0);
}

TEST_F(Reentry, ClosingAnotherBaseStaysAllowed)
{
    const short busy = OpenSmall("reentry_a.vdb");
    const short other = OpenSmall("reentry_b.vdb");
    short closed = 1;
    OnMessage() = [&](const RECEIVED& m) -> short {
        if (m.message == 1 && m.wParam == 104 && closed == 1) closed = VX_Ferme(other);
        return 0;
    };
    ARTICLE a = Article("A");
    EXPECT_EQ(VX_Acces(busy, VXACC_INSERT, F_ARTICLE, &a), 0);
    OnMessage() = nullptr;
    EXPECT_EQ(closed, 0);
    short n = 0;
    EXPECT_EQ(VX_GetRecordNb(other, &n), -2013);
    EXPECT_EQ(VX_Ferme(busy), 0);
}
