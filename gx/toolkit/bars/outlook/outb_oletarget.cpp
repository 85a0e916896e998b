// The bar's OLE drop target and the data object of an item dragged out of
// a bar, on the toolkit's drag and drop classes.
#include <cstring>
#include <new>

#include "bars/outlook/outb_internal.h"
#include "bars/outlook/outb_ole.h"
#include "gxcore/errcodes.h"

using namespace GXCore::ErrCodes;
using namespace outb;

namespace {

// The dragged data as the drop target's hooks read it: the files' block
// stays the medium's, released by the caller.
bool ReadData(IDataObject* object, CLIPFORMAT format, DROPDATA* data, STGMEDIUM* medium) noexcept
{
    *medium = STGMEDIUM{};
    if (!object) return false;
    FORMATETC fe{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    if (FAILED(object->GetData(&fe, medium)) || medium->tymed != TYMED_HGLOBAL || !medium->hGlobal) {
        ReleaseStgMedium(medium);
        *medium = STGMEDIUM{};
        return false;
    }
    *data = DROPDATA{};
    if (format == CF_HDROP) {
        data->files = true;
        data->drop = static_cast<HDROP>(medium->hGlobal);
        return true;
    }
    const void* p = GlobalLock(medium->hGlobal);
    if (!p) return false;
    SIZE_T size = GlobalSize(medium->hGlobal);
    std::memcpy(&data->item, p, size < sizeof data->item ? size : sizeof data->item);
    GlobalUnlock(medium->hGlobal);
    data->item.name[kNameSize - 1] = data->item.path[kPathSize - 1] = data->item.className[kNameSize - 1] =
        '\0';
    return true;
}

} // namespace

namespace RAZOdiz {

CDROPTARGETOUTB::~CDROPTARGETOUTB()
{
    if (m_bar && IsWindow(m_bar)) SetMark(m_bar, &m_mark, -1);
}

short CDROPTARGETOUTB::Init(HWND bar)
{
    m_bar = bar;
    short code = AddFormat(CF_HDROP);
    if (!code) code = AddFormat(GXCF_OUTBITEM);
    if (!code) code = Register(bar);
    return code;
}

short CDROPTARGETOUTB::OnDragEnter(LONG, LONG, DWORD*)
{
    return 0;
}

short CDROPTARGETOUTB::OnDragOver(LONG x, LONG y, DWORD* effect)
{
    DROPDATA data;
    STGMEDIUM medium;
    if (!ReadData(GetDataObject(), GetFormat(), &data, &medium)) {
        *effect = DROPEFFECT_NONE;
        return 0;
    }
    outb::DragOver(m_bar, data, POINT{x, y}, effect, &m_mark);
    ReleaseStgMedium(&medium);
    return 0;
}

short CDROPTARGETOUTB::OnDragLeave()
{
    outb::DragLeave(m_bar, &m_mark);
    return 0;
}

short CDROPTARGETOUTB::OnDrop(LONG x, LONG y, DWORD* effect)
{
    DROPDATA data;
    STGMEDIUM medium;
    if (!ReadData(GetDataObject(), GetFormat(), &data, &medium)) {
        SetMark(m_bar, &m_mark, -1);
        return GXERR_NOMEMORY;
    }
    outb::Drop(m_bar, data, POINT{x, y}, effect, &m_mark);
    ReleaseStgMedium(&medium);
    return 0;
}

short CDATAOBJECTOUTB::Init()
{
    return AddFormat(GXCF_OUTBITEM);
}

short CDATAOBJECTOUTB::SetItemPayload(short command, const char* name, const char* path) noexcept
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(OUTBDRAGITEM));
    if (!block) return GXERR_NOMEMORY;
    auto* item = static_cast<OUTBDRAGITEM*>(GlobalLock(block));
    if (!item) {
        GlobalFree(block);
        return GXERR_NOMEMORY;
    }
    item->command = command;
    lstrcpynA(item->name, name ? name : "", kNameSize);
    lstrcpynA(item->path, path ? path : "", kPathSize);
    MainClassName(item->className);
    GlobalUnlock(block);
    short code = SetPayload(block);
    GlobalFree(block);
    return code;
}

} // namespace RAZOdiz

namespace outb {

void* DropTargetCreate(HWND bar) noexcept
{
    auto* target = new (std::nothrow) RAZOdiz::CDROPTARGETOUTB;
    if (!target) return nullptr;
    if (target->Init(bar)) {
        target->Revoke();
        target->Release();
        return nullptr;
    }
    return target;
}

void DropTargetFree(void* target) noexcept
{
    if (!target) return;
    auto* t = static_cast<RAZOdiz::CDROPTARGETOUTB*>(target);
    t->Revoke();
    t->Release();
}

DWORD DragItemOut(HWND, const OUTBDRAGITEM& item) noexcept
{
    auto* data = new (std::nothrow) RAZOdiz::CDATAOBJECTOUTB;
    if (!data) return DROPEFFECT_NONE;
    DWORD effect = DROPEFFECT_NONE;
    if (!data->Init() && !data->SetItemPayload(item.command, item.name, item.path)) {
        if (auto* source = new (std::nothrow) RAZOdiz::CDROPSOURCE) {
            if (source->DoDragDrop(data, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect))
                effect = DROPEFFECT_NONE;
            source->Release();
        }
    }
    data->Release();
    return effect;
}

} // namespace outb
