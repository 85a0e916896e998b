// Translation of structured exceptions (access violation, division by zero,
// ...) into thrown FAILINFO.
//
// A vectored handler sees the fault first. When it was raised by code of the
// suite, it makes the faulting thread look as if the faulting instruction
// had called gxcore_se_raise (sehstub.S), which throws FAILINFO(code); the
// C++ unwinder then runs the destructors and finds the catch as for any
// throw. This needs:
//  1. The faulting code built with -fnon-call-exceptions, so that the
//     faulting instruction lies inside a call-site of its unwind tables:
//     hence only the main program and registered modules are translated,
//     never the system's DLLs nor the compiler's run-time DLLs.
//  2. A return address of fault + 1: the personality looks up "return
//     address - 1", which must fall on the faulting instruction.
//  3. No translation of a stack overflow: there is no stack left to throw.
#include <atomic>
#include <cstdint>

#include <windows.h>

#include "gxcore/failinfo.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;
extern "C" void gxcore_se_raise(); // sehstub.S: calls GXCoreRaiseSystemFailure(rcx)

extern "C" [[noreturn]] void GXCoreRaiseSystemFailure(unsigned int code)
{
    throw GXCore::FAILINFO(code);
}

namespace GXCore {

namespace {

// Images whose faults are translated. Slots are written under the loader
// lock (module attach and detach) and read lock-free by the handler.
struct IMAGERANGE {
    std::atomic<uintptr_t> base{0};
    std::atomic<uintptr_t> end{0};
};
constexpr int MAX_IMAGES = 64;
IMAGERANGE g_images[MAX_IMAGES];
std::atomic<void*> g_handler{nullptr};

uintptr_t ImageEnd(uintptr_t base)
{
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return base + nt->OptionalHeader.SizeOfImage;
}

void AddImage(void* module)
{
    uintptr_t base = reinterpret_cast<uintptr_t>(module);
    if (!base) return;
    for (auto& slot : g_images)
        if (slot.base.load() == base) return;
    for (auto& slot : g_images) {
        if (slot.base.load() == 0) {
            slot.end.store(ImageEnd(base));
            slot.base.store(base);
            return;
        }
    }
    // Table full: faults in that module stay untranslated (a crash, as without translator).
}

bool IsSuiteCode(uintptr_t pc)
{
    for (auto& slot : g_images) {
        uintptr_t base = slot.base.load();
        if (base && pc >= base && pc < slot.end.load()) return true;
    }
    return false;
}

LONG CALLBACK TranslateFault(EXCEPTION_POINTERS* ep)
{
    const EXCEPTION_RECORD* rec = ep->ExceptionRecord;
    DWORD code = rec->ExceptionCode;
    if ((code & 0xF0000000UL) != 0xC0000000UL || code == STATUS_STACK_OVERFLOW)
        return EXCEPTION_CONTINUE_SEARCH;
    if (rec->ExceptionFlags & EXCEPTION_NONCONTINUABLE) return EXCEPTION_CONTINUE_SEARCH;
    CONTEXT* ctx = ep->ContextRecord;
    uintptr_t pc = static_cast<uintptr_t>(ctx->Rip);
    if (!IsSuiteCode(pc)) return EXCEPTION_CONTINUE_SEARCH;

    // A call from the faulting instruction: x64 code has no red zone, so the
    // slot below the stack pointer is free.
    ctx->Rsp -= sizeof(DWORD64);
    *reinterpret_cast<DWORD64*>(ctx->Rsp) = pc + 1;
    ctx->Rcx = code;
    ctx->Rip = reinterpret_cast<DWORD64>(&gxcore_se_raise);
    return EXCEPTION_CONTINUE_EXECUTION;
}

} // namespace

void SETranslatorInstall(void* module)
{
    if (!g_handler.load()) {
        AddImage(GetModuleHandleA(nullptr));
        AddImage(&__ImageBase);
        void* expected = nullptr;
        void* handler = AddVectoredExceptionHandler(1, TranslateFault);
        if (handler && !g_handler.compare_exchange_strong(expected, handler))
            RemoveVectoredExceptionHandler(handler);
    }
    AddImage(module);
}

void SETranslatorRemove(void* module)
{
    // The handler lives in this library: it goes when the library goes.
    if (module == &__ImageBase) {
        if (void* handler = g_handler.exchange(nullptr)) RemoveVectoredExceptionHandler(handler);
    }
    // The program stays translated for as long as the handler exists.
    if (!module || module == GetModuleHandleA(nullptr)) return;
    uintptr_t base = reinterpret_cast<uintptr_t>(module);
    for (auto& slot : g_images)
        if (slot.base.load() == base) slot.base.store(0);
}

} // namespace GXCore
