// Description queries on module resources, for every description version:
// one test set per version, compiled from the same schema, must give the
// same answers wherever the version does not decide otherwise.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sqltest/vxqfake.h"
#include "vodex/intf/vxq.h"

using namespace sqltest;

namespace {

constexpr short F_FAMILLE = 0x0100, F_ARTICLE = 0x0200, P_DOSSIER = short(0xF200), P_V1 = short(0xF300);
constexpr short FA_CODE = 0x0101, FA_INTITULE = 0x0102, FA_ADRESSE = 0x0103, FA_PRIX = 0x0104,
                FA_SANS = 0x0105;
constexpr short IFA_CODE = 0x0180, IFA_INTITULE = 0x0181, IAR_REF = 0x0280;
constexpr short UNKNOWN = 0x7777;

bool HasIndexNames(long v)
{
    return !(v == 0x20003 || (v >= 0x30000 && v <= 0x30002));
}

class VxqDesc : public VXQFIXTURE {
protected:
    // Name query results as (code, text), the buffer pre-filled to see "unchanged".
    template <class F> std::pair<short, std::string> Name(F&& query)
    {
        char buf[VodexCore::VXQ_NAMELEN];
        std::strcpy(buf, "unchanged");
        const short r = query(buf);
        return {r, buf};
    }
};

using NAME = std::pair<short, std::string>;

} // namespace

TEST_F(VxqDesc, NamesInEveryVersion)
{
    HINSTANCE m = Self();
    for (long v : kVersions) {
        SCOPED_TRACE(testing::Message() << "version 0x" << std::hex << v);
        const short s = SetOf(v);
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetBaseName(m, s, v, b); }), NAME(0, "Base d'essai"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetBaseShortName(m, s, v, b); }), NAME(0, "BESSAI"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetFileName(m, s, v, F_FAMILLE, b); }),
                  NAME(0, "Famille d'articles"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetFileShortName(m, s, v, F_FAMILLE, b); }),
                  NAME(0, "F_FAMILLE"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIFileName(m, s, v, 1, b); }), NAME(0, "Article"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetVracName(m, s, v, P_DOSSIER, b); }),
                  NAME(0, "Param\xE8tres dossier")); // OEM text handed out in ANSI
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIVracShortName(m, s, v, 1, b); }), NAME(0, "P_V1"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetFieldName(m, s, v, FA_CODE, b); }),
                  NAME(0, "Code famille"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetFieldShortName(m, s, v, FA_CODE, b); }),
                  NAME(0, "FA_CodeFamille"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIFieldName(m, s, v, 5, b); }), NAME(0, "R\xE9"
                                                                                              "f\xE9rence"));
        // A field without a name string.
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetFieldName(m, s, v, FA_SANS, b); }), NAME(0, ""));
        // An identifier the set does not know.
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetFileName(m, s, v, UNKNOWN, b); }),
                  NAME(1, "unchanged"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetFieldName(m, s, v, F_FAMILLE, b); }),
                  NAME(1, "unchanged"));

        // Index names exist from 0x30003 on.
        if (HasIndexNames(v)) {
            EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIndexName(m, s, v, IFA_CODE, b); }),
                      NAME(0, "Code famille"));
            EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIndexShortName(m, s, v, IFA_CODE, b); }),
                      NAME(0, "IFA_CODE"));
            EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIIndexShortName(m, s, v, 2, b); }),
                      NAME(0, "IAR_REF"));
            EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIIndexName(m, s, v, 3, b); }),
                      NAME(-2374, "unchanged"));
        } else {
            EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIndexName(m, s, v, IFA_CODE, b); }), NAME(1, ""));
            EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIIndexShortName(m, s, v, 0, b); }), NAME(1, ""));
        }

        // Numbers outside their tables.
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIFileName(m, s, v, 2, b); }),
                  NAME(-2426, "unchanged"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIFileName(m, s, v, -1, b); }),
                  NAME(-2426, "unchanged"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIVracName(m, s, v, 7, b); }),
                  NAME(-2376, "unchanged"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIFieldName(m, s, v, 16, b); }),
                  NAME(-2620, "unchanged"));
        EXPECT_EQ(Name([&](char* b) { return VXQ_ResGetIFieldName(m, s, v, -3, b); }),
                  NAME(-2620, "unchanged"));
    }
}

TEST_F(VxqDesc, IdentifiersTypesAndFieldsInEveryVersion)
{
    HINSTANCE m = Self();
    for (long v : kVersions) {
        SCOPED_TRACE(testing::Message() << "version 0x" << std::hex << v);
        const short s = SetOf(v);
        short pos = -9;
        EXPECT_EQ(VXQ_ResGetFileInd(m, s, v, F_ARTICLE, &pos), 0);
        EXPECT_EQ(pos, 1);
        EXPECT_EQ(VXQ_ResGetVracInd(m, s, v, P_V1, &pos), 0);
        EXPECT_EQ(pos, 1);
        EXPECT_EQ(VXQ_ResGetIndexInd(m, s, v, IAR_REF, &pos), 0);
        EXPECT_EQ(pos, 2);
        EXPECT_EQ(VXQ_ResGetIndexInd(m, s, v, IFA_INTITULE, &pos), 0);
        EXPECT_EQ(pos, 1);
        EXPECT_EQ(VXQ_ResGetFieldType(m, s, v, FA_PRIX, &pos), 0); // the field's number, not its type
        EXPECT_EQ(pos, 3);
        pos = -9;
        EXPECT_EQ(VXQ_ResGetFileInd(m, s, v, FA_CODE, &pos), 1); // a field's identifier is no file's
        EXPECT_EQ(pos, -9);

        long code = 0;
        EXPECT_EQ(VXQ_ResGetBaseType(m, s, v, &code), 0);
        EXPECT_EQ(code, 0x54455354); // "TEST"

        short type = -1;
        EXPECT_EQ(VXQ_ResGetIFileType(m, s, v, 1, &type), 0);
        EXPECT_EQ(type, 1);
        EXPECT_EQ(VXQ_ResGetIVracType(m, s, v, 0, &type), 0);
        EXPECT_EQ(type, 3);
        EXPECT_EQ(VXQ_ResGetIFileType(m, s, v, 2, &type), -2426);
        EXPECT_EQ(VXQ_ResGetIVracType(m, s, v, 7, &type), -2376);

        // Walking a record: the file's type, its fields, a sub-structure.
        short t[3] = {}, f[4] = {};
        ASSERT_EQ(VXQ_ResGetType(m, s, v, 0, t), 0);
        EXPECT_EQ(t[0], 129);
        EXPECT_EQ(t[1], 5);
        EXPECT_EQ(t[2], 0);
        ASSERT_EQ(VXQ_ResGetField(m, s, v, 2, f), 0);
        EXPECT_EQ(f[0], 47);
        EXPECT_EQ(f[1], 72);
        EXPECT_EQ(f[2], 1);
        EXPECT_EQ(f[3], -2); // type entry 2, S_ADRESSE
        ASSERT_EQ(VXQ_ResGetType(m, s, v, 2, t), 0);
        EXPECT_EQ(t[0], 72);
        EXPECT_EQ(t[1], 2);
        EXPECT_EQ(t[2], 7);
        ASSERT_EQ(VXQ_ResGetField(m, s, v, 6, f), 0); // AR_Stat: three shorts
        EXPECT_EQ(f[0], 19);
        EXPECT_EQ(f[1], 2);
        EXPECT_EQ(f[2], 3);
        EXPECT_EQ(f[3], 1);
        EXPECT_EQ(VXQ_ResGetType(m, s, v, 10, t), -2620);
        EXPECT_EQ(VXQ_ResGetField(m, s, v, 16, f), -2620);

        long flag = -1;
        EXPECT_EQ(VXQ_ResGetFieldFlag(m, s, 1, &flag), 0);
        EXPECT_EQ(flag, 2);
        EXPECT_EQ(VXQ_ResGetFieldFlag(m, s, 2, &flag), 0);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(VXQ_ResGetFieldFlag(m, s, 16, &flag), -2620);
    }
}

TEST_F(VxqDesc, FieldValuesInARecordImage)
{
    HINSTANCE m = Self();
    for (long v : {0x20003L, 0x40000L, 0x60000L}) {
        const short s = SetOf(v);
        unsigned char record[129];
        std::memset(record, 0xAA, sizeof record);
        const double price = 12.5;
        EXPECT_EQ(VXQ_ResSetFieldVal(m, s, v, FA_PRIX, record, &price), 0);
        double read = 0;
        std::memcpy(&read, record + 119, 8);
        EXPECT_EQ(read, 12.5);
        EXPECT_EQ(record[118], 0xAA);
        EXPECT_EQ(record[127], 0xAA);
        read = 0;
        EXPECT_EQ(VXQ_ResGetFieldVal(m, s, v, FA_PRIX, record, &read), 0);
        EXPECT_EQ(read, 12.5);
        char address[72];
        EXPECT_EQ(VXQ_ResGetFieldVal(m, s, v, FA_ADRESSE, record, address), 0);
        EXPECT_EQ(static_cast<unsigned char>(address[0]), 0xAA);
        EXPECT_EQ(VXQ_ResGetFieldVal(m, s, v, UNKNOWN, record, &read), 1);
    }
}

TEST_F(VxqDesc, CountsAndIndexesFromVdxb)
{
    HINSTANCE m = Self();
    for (long v : kVersions) {
        SCOPED_TRACE(testing::Message() << "version 0x" << std::hex << v);
        const short s = SetOf(v);
        short n = -1;
        EXPECT_EQ(VXQ_ResGetRecordNb(m, s, &n), 0);
        EXPECT_EQ(n, 2);
        EXPECT_EQ(VXQ_ResGetVracNb(m, s, &n), 0);
        EXPECT_EQ(n, 7);
        EXPECT_EQ(VXQ_ResGetIndexNb(m, s, 0, &n), 0);
        EXPECT_EQ(n, 2);
        EXPECT_EQ(VXQ_ResGetIndexNb(m, s, 2, &n), -2426);

        VXQINDEXDESC d;
        std::memset(&d, 0x55, sizeof d);
        ASSERT_EQ(VXQ_ResGetIndexDesc(m, s, 2, &d), 0);
        EXPECT_EQ(d.nFile, 1);
        EXPECT_EQ(d.nPartNb, 0);
        EXPECT_EQ(d.nFlags, 0);
        EXPECT_EQ(d.parts[0].nOffset, 0);
        EXPECT_EQ(d.parts[0].nLen, 19);
        EXPECT_EQ(d.parts[0].nType, 0);
        EXPECT_EQ(VXQ_ResGetIndexDesc(m, s, 3, &d), 1);

        EXPECT_EQ(VXQ_ResGetIndexIndice(m, s, 1, &n), 0);
        EXPECT_EQ(n, 1);
        EXPECT_EQ(VXQ_ResGetIndexIndice(m, s, 2, &n), 0); // the first index of its file
        EXPECT_EQ(n, 0);
        EXPECT_EQ(VXQ_ResGetIndexIndice(m, s, 3, &n), 1);
        EXPECT_EQ(VXQ_ResGetIndiceIndex(m, s, 1, 0, &n), 0);
        EXPECT_EQ(n, 2);
        EXPECT_EQ(VXQ_ResGetIndiceIndex(m, s, 0, 2, &n), -2374); // rank equal to the file's count
        EXPECT_EQ(VXQ_ResGetIndiceIndex(m, s, 2, 0, &n), -2426);
    }
}

TEST_F(VxqDesc, VdxbNeedsAStartedEngine)
{
    short n = -1;
    access.intfVersion = 0; // VX_Init not called
    EXPECT_EQ(VXQ_ResGetRecordNb(Self(), SET_FIRST, &n), -2001);
    EXPECT_EQ(n, -1);
}

TEST_F(VxqDesc, MissingAndInvalidResources)
{
    HINSTANCE m = Self();
    char b[VodexCore::VXQ_NAMELEN] = "unchanged";
    short n = -1;
    long flag = -1;
    EXPECT_EQ(VXQ_ResGetBaseName(m, SET_MISSING, 0x60000, b), -2000);
    EXPECT_EQ(VXQ_ResGetFileName(m, SET_MISSING, 0x60000, F_FAMILLE, b), -2000);
    EXPECT_EQ(VXQ_ResGetRecordNb(m, SET_MISSING, &n), -2000);
    EXPECT_EQ(VXQ_ResGetFieldFlag(m, SET_MISSING, 0, &flag), -2000);
    EXPECT_STREQ(b, "unchanged");

    // CTDS of format 0x10002: refused; CTID of format 0x10000: no identifier
    // (checked before CTDS is read); CEXT of another format: value 0.
    EXPECT_EQ(VXQ_ResGetIFileName(m, SET_BADFORMAT, 0x60000, 0, b), -2001);
    EXPECT_EQ(VXQ_ResGetBaseName(m, SET_BADFORMAT, 0x60000, b), -2001);
    EXPECT_EQ(VXQ_ResGetFileName(m, SET_BADFORMAT, 0x60000, F_FAMILLE, b), 1);
    EXPECT_EQ(VXQ_ResGetFileInd(m, SET_BADFORMAT, 0x60000, F_FAMILLE, &n), 1);
    EXPECT_EQ(VXQ_ResGetFieldFlag(m, SET_BADFORMAT, 0, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_STREQ(b, "unchanged");

    // CTID of format 0x10005: refused.
    EXPECT_EQ(VXQ_ResGetFileInd(m, SET_BADCTID, 0x60000, F_FAMILLE, &n), -2001);
    // A name without ';' serves as both.
    EXPECT_EQ(VXQ_ResGetBaseName(m, SET_BADCTID, 0x60000, b), 0);
    EXPECT_STREQ(b, "Identifiants invalides");
    EXPECT_EQ(VXQ_ResGetBaseShortName(m, SET_BADCTID, 0x60000, b), 0);
    EXPECT_STREQ(b, "Identifiants invalides");
}

namespace {

// A copy of this program with the resources of one set under another id,
// CTDS patched: a module carrying a malformed set.
class CMALFORMEDSET {
public:
    static constexpr short SET = 3900;

    CMALFORMEDSET(short from, const std::function<void(std::vector<uint8_t>&)>& patchCtds)
    {
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        m_path = "vxq_malformed.exe";
        DeleteFileA(m_path.c_str());
        EXPECT_TRUE(CopyFileA(self, m_path.c_str(), FALSE));
        HANDLE u = BeginUpdateResourceA(m_path.c_str(), FALSE);
        EXPECT_NE(u, nullptr);
        for (const char* type : {"CTDS", "CTID", "CSTR", "CEXT"}) {
            HRSRC r = FindResourceA(nullptr, MAKEINTRESOURCEA(from), type);
            if (!r) continue;
            const uint8_t* p = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, r)));
            std::vector<uint8_t> bytes(p, p + SizeofResource(nullptr, r));
            if (std::strcmp(type, "CTDS") == 0) patchCtds(bytes);
            EXPECT_TRUE(
                UpdateResourceA(u, type, MAKEINTRESOURCEA(SET), 0, bytes.data(), DWORD(bytes.size())));
        }
        EXPECT_TRUE(EndUpdateResourceA(u, FALSE));
        m_module = LoadLibraryExA(m_path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        EXPECT_NE(m_module, nullptr);
    }
    ~CMALFORMEDSET()
    {
        if (m_module) FreeLibrary(m_module);
        DeleteFileA(m_path.c_str());
    }
    HINSTANCE Module() const { return m_module; }

private:
    std::string m_path;
    HMODULE m_module = nullptr;
};

} // namespace

// A field entry whose offset or size leaves its structure: the value queries
// refuse it (-2017) instead of copying outside the record; the other fields
// of the set still work.
TEST_F(VxqDesc, FieldOutsideItsStructureIsRefused)
{
    const long v = 0x60000;
    const short from = SetOf(v);
    short prix = -1;
    ASSERT_EQ(VXQ_ResGetFieldType(Self(), from, v, FA_PRIX, &prix), 0);
    struct {
        const char* what;
        uint16_t at, value; // byte of the field entry, its new value
    } const cases[] = {
        {"offset far past the record", 2, 60000},
        {"offset at the record's end", 2, 125},
        {"element size", 4, 40000},
        {"element count", 6, 9000},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        CMALFORMEDSET set(from, [&](std::vector<uint8_t>& ctds) {
            uint32_t fields;
            std::memcpy(&fields, &ctds[4 + 4], 4); // second section offset: the field entries
            std::memcpy(&ctds[fields + 12u * unsigned(prix) + k.at], &k.value, 2);
        });
        HINSTANCE m = set.Module();
        ASSERT_NE(m, nullptr);
        unsigned char record[129];
        std::memset(record, 0xAA, sizeof record);
        double value = 1.5;
        EXPECT_EQ(VXQ_ResGetFieldVal(m, CMALFORMEDSET::SET, v, FA_PRIX, record, &value), -2017);
        EXPECT_EQ(value, 1.5);
        EXPECT_EQ(VXQ_ResSetFieldVal(m, CMALFORMEDSET::SET, v, FA_PRIX, record, &value), -2017);
        EXPECT_EQ(record[119], 0xAA);
        char code[32];
        EXPECT_EQ(VXQ_ResGetFieldVal(m, CMALFORMEDSET::SET, v, FA_CODE, record, code), 0);
    }
}
