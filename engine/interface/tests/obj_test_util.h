// Shared fixture of the object API tests: a program's factory with record,
// parameter-record and index classes over the interface test set (3300),
// whose hooks write their calls to a journal and can be told to fail.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gxcore/failinfo.h"
#include "intf_test_util.h"
#include "vodex/intf/obj.h"

namespace objtest {

using namespace VodexObjet;
using intftest::F_ARTICLE;
using intftest::F_FAMILLE;
using intftest::IAR_NO;
using intftest::IAR_REF;
using intftest::IFA_CODE;
using intftest::P_AUTRE;
using intftest::P_DOSSIER;

constexpr short HOOKFAIL = -1234; // the code a failing hook raises

// The code of the FAILINFO that stmt raises, 0 when none.
#define OBJ_CODE(stmt)                                                                                       \
    [&]() -> short {                                                                                         \
        try {                                                                                                \
            stmt;                                                                                            \
        } catch (const GXCore::FAILINFO& f_) {                                                               \
            return f_.GetErreur();                                                                           \
        }                                                                                                    \
        return 0;                                                                                            \
    }()

// Hook calls in order ("W.BeforeWrite", "D.AfterWrite", ...) and the hook
// that is to fail next (its journal name), once.
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> j;
    return j;
}
inline std::string& FailIn()
{
    static std::string f;
    return f;
}
// An action a hook runs (after journaling), with the hook's name.
inline std::function<void(const std::string&)>& OnHook()
{
    static std::function<void(const std::string&)> fn;
    return fn;
}
inline void Hooked(const std::string& name)
{
    Journal().push_back(name);
    if (OnHook()) OnHook()(name);
    if (FailIn() == name) {
        FailIn().clear();
        throw GXCore::FAILINFO(HOOKFAIL, HOOKFAIL);
    }
}

#pragma pack(push, 1)
struct ARTICLE {
    char ref[20];
    int32_t no;
    double prix;
};
struct FAMILLE {
    char code[12];
    int16_t type;
};
struct DOSSIER {
    char raison[36];
    int32_t nb;
};
#pragma pack(pop)

// A record class as the generated ones look: the image and the hooks.
template <class IMAGE, short FILE> class CTESTRECORD : public CVXRECORD {
public:
    CTESTRECORD() : CVXRECORD(FILE, nullptr) {}
    explicit CTESTRECORD(CVXDATABASE* db) : CVXRECORD(FILE, db) {}
    CTESTRECORD(const CTESTRECORD& other) : CVXRECORD(other), m(other.m) {}
    CTESTRECORD& operator=(const CTESTRECORD& other)
    {
        CVXRECORD::operator=(other);
        return *this;
    }

    IMAGE m = {};
    const void* GetImage() const override { return &m; }
    void* GetImage() override { return &m; }
    unsigned short GetImageSize() const override { return sizeof m; }

    void ValidFields() override { Hooked("ValidFields"); }
    void BeforeWrite() override { Hooked("BeforeWrite"); }
    void AfterWrite() override { Hooked("AfterWrite"); }
    void BeforeUpdate() override { Hooked("BeforeUpdate"); }
    void AfterUpdate() override { Hooked("AfterUpdate"); }
    void BeforeDelete() override { Hooked("BeforeDelete"); }
    void AfterDelete() override { Hooked("AfterDelete"); }

    const CTESTRECORD& Old() const { return static_cast<const CTESTRECORD&>(GetOldValue()); }
};

class CFARTICLE : public CTESTRECORD<ARTICLE, F_ARTICLE> {
public:
    using CTESTRECORD::CTESTRECORD;
    void Set(const char* ref, double prix = 0)
    {
        Clear();
        std::strncpy(m.ref, ref, sizeof m.ref - 1);
        m.prix = prix;
    }
    std::string Ref() const { return std::string(m.ref, strnlen(m.ref, sizeof m.ref)); }
};
using CFFAMILLE = CTESTRECORD<FAMILLE, F_FAMILLE>;

template <class IMAGE> class CTESTVRAC : public CVXVRAC {
public:
    CTESTVRAC(short number, CVXDATABASE* db) : CVXVRAC(number, db) {}
    IMAGE m = {};
    const void* GetImage() const override { return &m; }
    void* GetImage() override { return &m; }
    unsigned short GetImageSize() const override { return sizeof m; }

    void ValidFields() override { Hooked("V.ValidFields"); }
    void BeforeWrite() override { Hooked("V.BeforeWrite"); }
    void AfterWrite() override { Hooked("V.AfterWrite"); }
    void BeforeDelete() override { Hooked("V.BeforeDelete"); }
    void AfterDelete() override { Hooked("V.AfterDelete"); }

    const CTESTVRAC& Old() { return static_cast<const CTESTVRAC&>(GetOldValue()); }
};
using CPDOSSIER = CTESTVRAC<DOSSIER>;
using CPAUTRE = CTESTVRAC<unsigned char[40]>;

class CTESTINDEX : public CVXINDEX {
public:
    CTESTINDEX(CVXDATABASE* db, short n) : CVXINDEX(n, db) {}
};

class CTESTFACTORY : public CVXFACTORY {
public:
    int records = 0, vracs = 0, indexes = 0;
    short vracFailAt = -1; // CreateVrac of this number raises -2376

    CVXRECORD* CreateRecord(CVXDATABASE* db, short file) override
    {
        ++records;
        if (file == F_ARTICLE) return new CFARTICLE(db);
        if (file == F_FAMILLE) return new CFFAMILLE(db);
        throw GXCore::FAILINFO(-2426, -2426);
    }
    CVXVRAC* CreateVrac(CVXDATABASE* db, short n) override
    {
        if (n == vracFailAt) throw GXCore::FAILINFO(-2376, -2376);
        ++vracs;
        if (n == P_DOSSIER) return new CPDOSSIER(n, db);
        if (n == P_AUTRE) return new CPAUTRE(n, db);
        throw GXCore::FAILINFO(-2376, -2376);
    }
    CVXINDEX* CreateIndex(CVXDATABASE* db, short n) override
    {
        ++indexes;
        return new CTESTINDEX(db, n);
    }
};

// What an observer received.
struct SEEN {
    short msg, file, wParam;
    LPARAM lParam;
};

class CRECORDER : public GXCore::COBSERVER {
public:
    std::vector<SEEN> seen;
    std::function<void(const SEEN&)> onSeen;
    void OnNotify(const GXCore::COBSERVABLE*, const GXCore::COBSERVABLEMSG& msg) override
    {
        const auto& m = static_cast<const CVXOBSERVABLEMSG&>(msg);
        SEEN s{m.GetMsg(), m.GetFile(), m.GetwParam(), m.GetlParam()};
        seen.push_back(s);
        if (onSeen) onSeen(s);
    }
};

// An engine started, a fresh base of the test set and a database object
// with the test factory; the base is opened by Open().
class COBJBASE : public intftest::CENGINE {
protected:
    CTESTFACTORY factory;
    CVXDATABASE db{&factory};
    std::string path;

    virtual std::string Name() const { return "obj.vdb"; }
    virtual short Mode() const { return 1; }
    void SetUp() override
    {
        intftest::CENGINE::SetUp();
        Journal().clear();
        FailIn().clear();
        OnHook() = nullptr;
        path = intftest::BasePath(Name());
        ASSERT_EQ(intftest::CreateBase(path), 0);
    }
    void TearDown() override
    {
        OnHook() = nullptr;
        db.Close();
        intftest::CENGINE::TearDown();
    }
    void Open()
    {
        tagPATHREF p = intftest::PathOf(path);
        db.Open(intftest::Self(), intftest::SET_ID, &p, Mode(), nullptr);
    }
    CFARTICLE& NewArticle(std::vector<std::unique_ptr<CFARTICLE>>& keep)
    {
        keep.emplace_back(new CFARTICLE(&db));
        return *keep.back();
    }
    // Inserts articles with these references (prices 1, 2, ...).
    void Insert(std::initializer_list<const char*> refs)
    {
        double prix = 1;
        for (const char* ref : refs) {
            CFARTICLE a(&db);
            a.Set(ref, prix++);
            a.Write();
        }
        Journal().clear();
    }
};

} // namespace objtest
