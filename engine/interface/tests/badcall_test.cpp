// No failure leaves the C API: a table of bad calls, each answered by its
// code, after which the base is still usable.
#include "gxcore/errcodes.h"
#include "intf_test_util.h"

using namespace intftest;
using namespace GXCore::ErrCodes;

namespace {

class BadCalls : public CENGINE {
protected:
    short base = -1;
    void SetUp() override
    {
        CENGINE::SetUp();
        ASSERT_EQ(CreateBase(BasePath("bad.vdb")), 0);
        ASSERT_EQ(OpenBase(BasePath("bad.vdb"), 1, &base), 0);
    }
};

struct CALL {
    const char* name;
    std::function<short(short base)> call;
    short expected;
};

} // namespace

TEST_F(BadCalls, EveryBadCallAnswersWithItsCode)
{
    char buf[64] = {};
    short s = 0;
    uint32_t u = 0;
    const CALL calls[] = {
        // Base numbers outside 0..29 or of a free place.
        {"Acces -1", [&](short) { return VX_Acces(-1, VXACC_FIRST, 0, buf); }, VXERR_NOTOPEN},
        {"Acces 30", [&](short) { return VX_Acces(30, VXACC_FIRST, 0, buf); }, VXERR_NOTOPEN},
        {"Acces free", [&](short) { return VX_Acces(5, VXACC_FIRST, 0, buf); }, VXERR_NOTOPEN},
        {"Ferme", [&](short) { return VX_Ferme(29); }, VXERR_NOTOPEN},
        {"Notify", [&](short) { return VX_Notify(12, 0, 4, 0, 1, 0); }, VXERR_NOTOPEN},
        {"Poll", [&](short) { return VX_Poll(12); }, VXERR_NOTOPEN},
        {"LitVrac", [&](short) { return VX_LitVrac(-5, 0, 4, buf); }, VXERR_NOTOPEN},
        {"GetAuxNbField", [&](short) { return VX_GetAuxNbField(40, &s); }, VXERR_NOTOPEN},
        {"LockFile", [&](short) { return VX_LockFile(3, 0, 0); }, VXERR_NOTOPEN},
        {"GetBaseLen", [&](short) { return VX_GetBaseLen(100, &u); }, VXERR_NOTOPEN},
        {"GetIndBaseRef", [&](short) { return VX_GetIndBaseRef(1, &s); }, VXERR_NOTOPEN},
        {"GetIndBaseRef -1", [&](short) { return VX_GetIndBaseRef(-1, &s); }, VXERR_NOTOPEN},
        // Numbers of files, indexes and vracs.
        {"Acces file", [&](short b) { return VX_Acces(b, VXACC_INSERT, 2, buf); }, VXERR_NOSUCHFILE},
        {"Acces index", [&](short b) { return VX_Acces(b, VXACC_FIRST, 3, buf); }, VXERR_BADINDEXNUM},
        {"Acces tmp index", [&](short b) { return VX_Acces(b, VXACC_FIRST, short(0xFFFF), buf); },
         VXERR_BADINDEXNUM},
        {"Acces tmp file", [&](short b) { return VX_Acces(b, VXACC_REWRITE, short(0xFFFF), buf); },
         VXERR_NOSUCHFILE},
        {"GetNbElem", [&](short b) { return VX_GetNbElem(b, -1, 0, &u); }, VXERR_NOSUCHFILE},
        {"LectNb", [&](short b) { return VX_LectNb(b, 9, 0, buf); }, VXERR_BADINDEXNUM},
        {"Count", [&](short b) { return VX_Count(b, 9, 0, 0, &u); }, VXERR_BADINDEXNUM},
        {"GetIndIndex", [&](short b) { return VX_GetIndIndex(b, 0, -1, &s); }, VXERR_BADINDEXNUM},
        {"EcritVrac", [&](short b) { return VX_EcritVrac(b, 7, 4, buf); }, VXERR_BADVRACNUM},
        {"UnLockVrac", [&](short b) { return VX_UnLockVrac(b, -1, 3); }, VXERR_BADVRACNUM},
        {"RegisterFile", [&](short b) { return VX_RegisterFile(b, 2); }, VXERR_NOSUCHFILE},
        {"Notify file", [&](short b) { return VX_Notify(b, 0, 1256, 0, 2, 0); }, 0},
        {"AddIndex regular", [&](short b) { return VX_AddIndex(b, 0, 1, nullptr); }, VXERR_BADINDEXNUM},
        {"WalkTree", [&](short b) { return VX_WalkTree(b, 3, &u); }, VXERR_BADINDEXNUM},
        {"GetAuxDataStruct", [&](short b) { return VX_GetAuxDataStruct(b, 4, nullptr); }, VXERR_NOSUCHFILE},
        // Missing buffers where the call needs one.
        {"Acces insert null", [&](short b) { return VX_Acces(b, VXACC_INSERT, 0, nullptr); },
         VXERR_BADFUNCTION},
        {"Acces key null", [&](short b) { return VX_Acces(b, VXACC_EQGREATER, 0, nullptr); },
         VXERR_BADFUNCTION},
        {"Ouvre null out",
         [&](short) {
             tagPATHREF p = PathOf(BasePath("bad.vdb"));
             return VX_Ouvre(Self(), &p, 1, SET_ID, nullptr);
         },
         VXERR_BADFUNCTION},
        {"Create null path",
         [&](short) { return VX_Create(Self(), nullptr, 0, TYPE, CREATOR, BASESIZE, SET_ID); },
         VXERR_BADFUNCTION},
        {"LitVrac null", [&](short b) { return VX_LitVrac(b, 0, 4, nullptr); }, VXERR_BADFUNCTION},
        {"GetBaseVers null", [&](short b) { return VX_GetBaseVers(b, nullptr); }, VXERR_BADFUNCTION},
        {"GetIndexDesc null", [&](short b) { return VX_GetIndexDesc(b, 0, nullptr, &s); }, VXERR_BADFUNCTION},
        {"GetIndex null", [&](short b) { return VX_GetIndex(b, 0, nullptr, buf); }, VXERR_BADFUNCTION},
        {"GetUserDesc null", [&](short b) { return VX_GetUserDesc(b, 0, nullptr); }, VXERR_BADFUNCTION},
        {"ImplIdentifier null", [&](short) { return VX_GetImplementationIdentifier(0, nullptr); },
         VXERR_BADFUNCTION},
        {"GetBaseResVers null", [&](short) { return VX_GetBaseResVers(Self(), SET_ID, nullptr); },
         VXERR_BADFUNCTION},
        {"GetAuxFieldInd null", [&](short b) { return VX_GetAuxFieldInd(b, 0, "x", nullptr); },
         VXERR_BADFUNCTION},
        {"SetAuxDataStruct null", [&](short b) { return VX_SetAuxDataStruct(b, 0, 2, nullptr); },
         VXERR_BADFUNCTION},
        {"NewFile count", [&](short b) { return VX_NewFile(b, 8, 0, nullptr, &s, &s); }, VXERR_BADFUNCTION},
        {"NewIndex no key part",
         [&](short b) {
             const VodexCore::tagDEFSSINDEX part = {0, 20, 0};
             return VX_NewIndex(b, F_ARTICLE, IAR_REF, -1, &part, nullptr, 0, 0, nullptr, &s);
         },
         VXERR_BADFUNCTION},
        {"NewIndex null parts",
         [&](short b) { return VX_NewIndex(b, F_ARTICLE, IAR_REF, 0, nullptr, nullptr, 0, 0, nullptr, &s); },
         VXERR_BADFUNCTION},
        // Other bad values.
        {"Create bad resource",
         [&](short) {
             tagPATHREF p = PathOf(BasePath("bad2.vdb"));
             return VX_Create(Self(), &p, 0, TYPE, CREATOR, BASESIZE, 999);
         },
         -2000},
        {"Create too small",
         [&](short) {
             tagPATHREF p = PathOf(BasePath("bad3.vdb"));
             return VX_Create(Self(), &p, 0, TYPE, CREATOR, 10, SET_ID);
         },
         -2002},
    };
    for (const CALL& c : calls) {
        EXPECT_EQ(c.call(base), c.expected) << c.name;
        // The base is neither left busy nor counted in a call.
        short n = 0;
        ASSERT_EQ(VX_GetRecordNb(base, &n), 0) << "after " << c.name;
    }
    short count = 0;
    VX_GetNbOpenBase(&count);
    EXPECT_EQ(count, 1) << "no failed open or creation left a base";
    EXPECT_EQ(VX_GetFI(base, 7), 1) << "GetFI answers 1 on any failure";
    EXPECT_EQ(VX_GetFI(20, 0), 1);
    HGLOBAL h = VX_Save();
    EXPECT_NE(h, nullptr);
    VX_Restore(h);
}
