// The event sink against the stand-in's event sources: the default
// outgoing interface found through the class information, events reaching
// the receiver by slot, and connections refused or impossible.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <ocidl.h>

#include "gxmod/event.h"
#include "gxtest/oleteststandin.h"

using RAZOdiz::CEVENT;
using RAZOdiz::CEVTUNKNOWN;

namespace {

// The events of the default interface, in its order.
class SourceEvents {
public:
    virtual void Ping() = 0;
    virtual void Values(long count, double amount, short code) = 0;
};

class Receiver : public CEVTUNKNOWN, public SourceEvents {
public:
    void* GetEventInterface() override { return static_cast<SourceEvents*>(this); }
    void Ping() override { calls.push_back("Ping"); }
    void Values(long count, double amount, short code) override
    {
        calls.push_back("Values " + std::to_string(count) + " " + std::to_string(amount) + " " +
                        std::to_string(code));
    }
    std::vector<std::string> calls;
};

// Only the class information of a real source: no connection points.
class NoPoints : public IProvideClassInfo {
public:
    explicit NoPoints(IUnknown* real)
    {
        real->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&m_info));
    }
    virtual ~NoPoints() { m_info->Release(); }
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IProvideClassInfo)) return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG left = --m_refs;
        if (!left) delete this;
        return left;
    }
    STDMETHODIMP GetClassInfo(ITypeInfo** out) override { return m_info->GetClassInfo(out); }

private:
    ULONG m_refs = 1;
    IProvideClassInfo* m_info = nullptr;
};

// The references held on an object besides the caller's.
ULONG OthersRefs(IUnknown* o)
{
    o->AddRef();
    return o->Release() - 1;
}

LONG Connections(oletest::IGxEventSource* s, LONG which)
{
    LONG n = -1;
    s->Connections(which, &n);
    return n;
}

class EventTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        OleInitialize(nullptr);
        Registered = gxtest::OleTestStandinRegister(true);
    }
    static void TearDownTestSuite()
    {
        gxtest::OleTestStandinRegister(false);
        OleUninitialize();
    }
    void SetUp() override { ASSERT_TRUE(Registered); }
    oletest::IGxEventSource* Create(const CLSID& clsid)
    {
        oletest::IGxEventSource* s = nullptr;
        EXPECT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, oletest::kIidEventSource,
                                         reinterpret_cast<void**>(&s)));
        return s;
    }
    static inline bool Registered = false;
};

} // namespace

TEST_F(EventTest, OnlyTheDefaultSourceInterfaceIsSunkAndItsEventsReachTheReceiver)
{
    // With class information only, the walk skips the non-default source
    // interface listed first; with IProvideClassInfo2 the source names it.
    for (const CLSID* clsid : {&oletest::kClsidEventSource, &oletest::kClsidEventSource2}) {
        oletest::IGxEventSource* source = Create(*clsid);
        ASSERT_TRUE(source);
        auto* receiver = new Receiver;
        auto* sink = new CEVENT(source, receiver, GUID_NULL);
        ASSERT_EQ(0, sink->Connect());
        EXPECT_TRUE(sink->IsConnected());
        EXPECT_TRUE(IsEqualIID(oletest::kIidSourceEvents, sink->GetEventIid()));
        EXPECT_EQ(1, Connections(source, oletest::kPointDefault));
        EXPECT_EQ(0, Connections(source, oletest::kPointOther));

        source->Fire(oletest::kFirePing);
        source->Fire(oletest::kFireValues);
        source->Fire(oletest::kFireOther); // nobody listens there
        EXPECT_EQ((std::vector<std::string>{"Ping", "Values 3 2.500000 7"}), receiver->calls);

        EXPECT_EQ(0, sink->Unadvise());
        EXPECT_FALSE(sink->IsConnected());
        EXPECT_EQ(0, Connections(source, oletest::kPointDefault));
        EXPECT_EQ(0, sink->Unadvise()); // twice: nothing more
        source->Fire(oletest::kFirePing);
        EXPECT_EQ(2u, receiver->calls.size());

        receiver->AddRef(); // kept past the sink to see the sink's reference go
        EXPECT_EQ(0u, sink->Release());
        EXPECT_EQ(1u, receiver->Release());
        EXPECT_EQ(0u, receiver->Release());
        EXPECT_EQ(0u, OthersRefs(source));
        source->Release();
    }
    EXPECT_EQ(0, gxtest::OleTestLive());
}

TEST_F(EventTest, TheMethodTableFollowsTheEventInterface)
{
    oletest::IGxEventSource* source = Create(oletest::kClsidEventSource);
    auto* receiver = new Receiver;
    auto* sink = new CEVENT(source, receiver, GUID_NULL);
    receiver->Release();
    ASSERT_EQ(0, sink->Connect());
    ASSERT_EQ(0, sink->Connect()); // again: the same one connection
    EXPECT_EQ(1, Connections(source, oletest::kPointDefault));
    const INTERFACEDATA* table = sink->GetInterfaceData();
    ASSERT_TRUE(table);
    ASSERT_EQ(2u, table->cMembers);
    EXPECT_EQ(3u, sink->GetParamCount());
    const METHODDATA& ping = table->pmethdata[0];
    const METHODDATA& values = table->pmethdata[1];
    EXPECT_EQ(std::wstring(L"Ping"), ping.szName);
    EXPECT_EQ(1, ping.dispid);
    EXPECT_EQ(0u, ping.iMeth);
    EXPECT_EQ(0u, ping.cArgs);
    EXPECT_EQ(nullptr, ping.ppdata);
    EXPECT_EQ(CC_CDECL, ping.cc);
    EXPECT_EQ(VT_EMPTY, ping.vtReturn);
    EXPECT_EQ(std::wstring(L"Values"), values.szName);
    EXPECT_EQ(2, values.dispid);
    EXPECT_EQ(1u, values.iMeth);
    EXPECT_EQ(3u, values.cArgs);
    EXPECT_EQ(static_cast<WORD>(DISPATCH_METHOD), values.wFlags);
    ASSERT_TRUE(values.ppdata);
    const struct {
        const wchar_t* name;
        VARTYPE vt;
    } params[] = {{L"count", VT_I4}, {L"amount", VT_R8}, {L"code", VT_I2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::wstring(params[i].name), values.ppdata[i].szName) << i;
        EXPECT_EQ(params[i].vt, values.ppdata[i].vt) << i;
    }
    sink->Unadvise();
    sink->Release();
    source->Release();
}

TEST_F(EventTest, TheSinksDispatchReachesTheReceiverAndNothingElseIsAnswered)
{
    oletest::IGxEventSource* source = Create(oletest::kClsidEventSource2);
    auto* receiver = new Receiver;
    auto* sink = new CEVENT(source, receiver, GUID_NULL);
    receiver->Release();
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, sink->QueryInterface(IID_IDispatch, &out)); // not built yet
    EXPECT_EQ(nullptr, out);
    ASSERT_EQ(0, sink->Connect());
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(S_OK, sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
    ASSERT_TRUE(dispatch);
    DISPPARAMS none{};
    EXPECT_EQ(S_OK, dispatch->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr));
    EXPECT_EQ(std::vector<std::string>{"Ping"}, receiver->calls);
    dispatch->Release();
    for (const IID* iid : {&oletest::kIidSourceEvents, &IID_IConnectionPoint, &IID_IProvideClassInfo}) {
        out = reinterpret_cast<void*>(1);
        EXPECT_EQ(E_NOINTERFACE, sink->QueryInterface(*iid, &out));
        EXPECT_EQ(nullptr, out);
    }
    IUnknown* self = nullptr;
    EXPECT_EQ(S_OK, sink->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self)));
    EXPECT_EQ(static_cast<IUnknown*>(sink), self);
    self->Release();
    sink->Unadvise();
    EXPECT_EQ(0u, sink->Release());
    source->Release();
}

TEST_F(EventTest, AnIdentifierGivenIsUsedAsItIs)
{
    oletest::IGxEventSource* source = Create(oletest::kClsidEventSource2);
    auto* receiver = new Receiver;
    auto* sink = new CEVENT(source, receiver, oletest::kIidOtherEvents);
    receiver->Release();
    ASSERT_EQ(0, sink->Connect());
    EXPECT_TRUE(IsEqualIID(oletest::kIidOtherEvents, sink->GetEventIid()));
    EXPECT_EQ(0, Connections(source, oletest::kPointDefault));
    EXPECT_EQ(1, Connections(source, oletest::kPointOther));
    ASSERT_EQ(1u, sink->GetInterfaceData()->cMembers);
    EXPECT_EQ(std::wstring(L"Other"), sink->GetInterfaceData()->pmethdata[0].szName);
    sink->Unadvise();
    sink->Release();
    source->Release();
}

TEST_F(EventTest, ARefusedAdviseIsReportedAndLeavesTheSinkApart)
{
    oletest::IGxEventSource* source = Create(oletest::kClsidEventSource);
    source->Refuse(1);
    auto* receiver = new Receiver;
    auto* sink = new CEVENT(source, receiver, GUID_NULL);
    receiver->Release();
    EXPECT_EQ(1, sink->Connect());
    EXPECT_FALSE(sink->IsConnected());
    EXPECT_EQ(0, Connections(source, oletest::kPointDefault));
    EXPECT_EQ(0, sink->Unadvise());
    EXPECT_EQ(0u, sink->Release());
    EXPECT_EQ(0u, OthersRefs(source));
    source->Release();
}

TEST_F(EventTest, ASourceWithoutConnectionPointsCannotBeConnected)
{
    oletest::IGxEventSource* real = Create(oletest::kClsidEventSource);
    auto* source = new NoPoints(real);
    real->Release();
    auto* receiver = new Receiver;
    auto* sink = new CEVENT(source, receiver, GUID_NULL);
    receiver->Release();
    EXPECT_EQ(1, sink->Connect());
    EXPECT_FALSE(sink->IsConnected());
    EXPECT_TRUE(sink->GetInterfaceData()); // built all the same, freed by the release
    EXPECT_EQ(0, sink->Unadvise());
    EXPECT_EQ(0u, sink->Release());
    EXPECT_EQ(0u, source->Release());
    EXPECT_EQ(0, gxtest::OleTestLive());
}
