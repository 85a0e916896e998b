// What the OLE stand-in offers its tests: the classes, interfaces and
// entry points of oleteststandin.dll (oletest.idl gives the type library).
#pragma once

#include <windows.h>

#include <ole2.h>

namespace oletest {

// "GxTest.EventSource" (class information only), "GxTest.EventSource2"
// (IProvideClassInfo2) and the ActiveX test control "GxTest.Control".
const CLSID kClsidEventSource = {
    0xc530eddf, 0x8c9f, 0x4876, {0x90, 0xe5, 0x6e, 0x62, 0xe2, 0xf2, 0x88, 0x42}};
const CLSID kClsidEventSource2 = {
    0x3f1856cd, 0x974c, 0x4678, {0xb4, 0x15, 0xf4, 0xb7, 0xa7, 0x47, 0x49, 0xd8}};
const CLSID kClsidControl = {0x9a274275, 0x5315, 0x4110, {0xb0, 0x4f, 0x88, 0x5d, 0x76, 0xa2, 0xf3, 0xf2}};
// The default outgoing interface (Ping; Values(long, double, short)) and
// the other one (Other(long)).
const IID kIidSourceEvents = {0x2826fa7d, 0x6f77, 0x40fe, {0xa3, 0x83, 0x6d, 0xf4, 0xbe, 0x21, 0xe8, 0xd9}};
const IID kIidOtherEvents = {0x6f217582, 0x1d8d, 0x4fb9, {0x8d, 0x30, 0xfc, 0x02, 0xdf, 0x4d, 0xd8, 0x47}};
const IID kIidEventSource = {0x886a66ac, 0xd182, 0x40bd, {0xbf, 0xa7, 0xf4, 0x4f, 0x2a, 0x39, 0xf7, 0xa3}};

constexpr const char* kProgIdSource = "GxTest.EventSource";
constexpr const char* kProgIdSource2 = "GxTest.EventSource2";
constexpr const char* kProgIdControl = "GxTest.Control";

// Events fired by IGxEventSource::Fire.
enum : LONG { kFirePing = 1, kFireValues = 2, kFireOther = 3 };
// Which connection point IGxEventSource::Connections counts.
enum : LONG { kPointDefault = 0, kPointOther = 1 };

struct IGxEventSource : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Fire(LONG which) = 0;
    virtual HRESULT STDMETHODCALLTYPE Connections(LONG which, LONG* count) = 0;
    // Non-zero: Advise refuses every new connection (CONNECT_E_ADVISELIMIT).
    virtual HRESULT STDMETHODCALLTYPE Refuse(LONG refuse) = 0;
};

// Entry points of the DLL, looked up by name.
// The journal of the test control's calls, one line each ("\n" ended).
typedef int(WINAPI* JournalFn)(char* buffer, int size);
// Empties the journal and sets the misc status the next controls answer.
typedef void(WINAPI* ResetFn)(DWORD miscStatus);
// Objects of the DLL still alive.
typedef LONG(WINAPI* LiveFn)();

} // namespace oletest
