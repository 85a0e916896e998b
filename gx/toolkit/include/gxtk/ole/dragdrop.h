// OLE drag and drop for toolkit windows: the drop target of one window, a
// data object carrying one payload, and the drop source of the modal drag
// loop. Screens derive their own from these.
//
//   class CMYTARGET : public RAZOdiz::CDROPTARGET {
//       short Init(HWND w) override { AddFormat(CF_HDROP); return Register(w); }
//       short OnDragEnter(LONG x, LONG y, DWORD* effect) override;  // client coordinates
//       ...
//   };
//   // window set-up: target = new CMYTARGET; target->Init(window);
//   // WM_DESTROY:    target->Revoke(); target->Release();
//
//   // A drag: data object with its format and payload, then the loop.
//   auto* data = new CMYDATA;            // Init adds the format
//   data->Init(); data->SetPayload(block);
//   auto* source = new RAZOdiz::CDROPSOURCE;
//   source->DoDragDrop(data, DROPEFFECT_MOVE | DROPEFFECT_COPY, &effect);
//   source->Release(); data->Release();
//
// Kept true:
//  1. Counts are plain (user-interface thread); every object starts with
//     its creator's one reference and deletes itself at 0.
//  2. A target holds the data object of the drag in progress only: from a
//     successful DragEnter to DragLeave or Drop; a failed DragEnter keeps
//     none and answers DROPEFFECT_NONE.
//  3. The effect offered to the hooks follows the keys, the same in every
//     call: move; copy with Ctrl; link with Ctrl and Shift.
//  4. Format lists hold each clipboard format once; a second addition
//     answers 1 and leaves the list as it was.
//  5. The IDropTarget methods answer the hooks' 16-bit codes as they are
//     (0 is S_OK); nothing thrown crosses a COM method.
#pragma once

#include <windows.h>

#include <ole2.h>

#include "gxtk/base/hdlarray.h"

// Clipboard formats of the drags inside the programs (fixed numbers, not
// registered by name), beside CF_HDROP for files from the shell.
constexpr CLIPFORMAT GXCF_OUTBITEM = CF_PRIVATEFIRST;     // one outlook-bar item
constexpr CLIPFORMAT GXCF_MENUITEM = CF_PRIVATEFIRST + 1; // an item of the menu editor's tree

// The effect the keys of a drag ask for (MK_* bits).
DWORD DragEffectFromKeys(DWORD keyState) noexcept;

namespace RAZOdiz {

class CDROPTARGET : public IDropTarget {
public:
    CDROPTARGET() = default;
    CDROPTARGET(const CDROPTARGET&) = delete;
    CDROPTARGET& operator=(const CDROPTARGET&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keys, POINTL pt, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keys, POINTL pt, DWORD* effect) override;
    virtual ~CDROPTARGET();

    // The subclass's set-up, called by the window that owns the target: it
    // adds its formats and registers the window. Default: nothing, 0.
    virtual short Init(HWND window);

    // 0; 1 for a format already accepted (the list is unchanged).
    short AddFormat(CLIPFORMAT format) noexcept;
    bool HasFormat(CLIPFORMAT format) const noexcept;
    // RegisterDragDrop for the window; 0 or the OLE error as a code.
    short Register(HWND window) noexcept;
    // RevokeDragDrop of the registered window, then forgotten.
    short Revoke() noexcept;

    HWND GetWindow() const noexcept { return m_window; }
    // The accepted format found at DragEnter.
    CLIPFORMAT GetFormat() const noexcept { return m_format; }
    // The data object of the drag in progress, null between drags (no
    // reference is added).
    IDataObject* GetDataObject() const noexcept { return m_data; }

protected:
    // Points in the window's client coordinates; effect in and out. 0, or
    // an error code that the IDropTarget call answers.
    virtual short OnDragEnter(LONG x, LONG y, DWORD* effect) = 0;
    virtual short OnDragOver(LONG x, LONG y, DWORD* effect) = 0;
    virtual short OnDragLeave() = 0;
    virtual short OnDrop(LONG x, LONG y, DWORD* effect) = 0;

private:
    void HoldData(IDataObject* data) noexcept;
    POINT ToClient(POINTL pt) const noexcept;

    IDataObject* m_data = nullptr;
    HWND m_window = nullptr;
    CLIPFORMAT m_format = 0;
    LONG m_refs = 1;
    HDLARRAY m_formats = nullptr; // CLIPFORMAT, created on the first addition
};

class CDATAOBJECT : public IDataObject {
public:
    CDATAOBJECT() = default;
    CDATAOBJECT(const CDATAOBJECT&) = delete;
    CDATAOBJECT& operator=(const CDATAOBJECT&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // A new shareable block with a copy of the payload (none without one);
    // the caller owns it.
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    // Copies the payload into the caller's global block; STG_E_MEDIUMFULL,
    // nothing copied, when that block is smaller than the payload.
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    // DV_E_TYMED for no medium or one of the media other than global
    // memory alone; else S_OK for an offered format, DV_E_FORMATETC.
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    // The offered formats in list order (the direction is not looked at).
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP DUnadvise(DWORD connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** out) override;
    virtual ~CDATAOBJECT();

    // Subclasses add their format here. Default: nothing, 0.
    virtual short Init();

    short AddFormat(CLIPFORMAT format) noexcept;
    bool HasFormat(CLIPFORMAT format) const noexcept;
    long GetFormatCount() const noexcept;
    // 0 for an index outside the list.
    CLIPFORMAT GetFormat(long index) const noexcept;
    // Frees the payload and keeps a copy of block (none for null); 0 or
    // the failure's code.
    short SetPayload(HGLOBAL block) noexcept;
    HGLOBAL GetPayload() const noexcept { return m_payload; }

private:
    LONG m_refs = 1;
    HDLARRAY m_formats = nullptr; // CLIPFORMAT
    HGLOBAL m_payload = nullptr;
};

class CDROPSOURCE : public IDropSource {
public:
    CDROPSOURCE() = default;
    CDROPSOURCE(const CDROPSOURCE&) = delete;
    CDROPSOURCE& operator=(const CDROPSOURCE&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override;
    STDMETHODIMP GiveFeedback(DWORD effect) override;
    virtual ~CDROPSOURCE() = default;

    // Default: Escape was pressed.
    virtual bool IsCancelled(BOOL escape, DWORD keys);
    // Default: the left button is up.
    virtual bool IsDropped(BOOL escape, DWORD keys);
    // Non-zero when it set a cursor of its own. Default: 0, the system's.
    virtual short SetDragCursor(DWORD effect);
    // The modal drag loop; 0 when it ended by a drop or a cancel, else the
    // OLE error as a code. The effect of the drop is in *effect.
    short DoDragDrop(IDataObject* data, DWORD allowed, DWORD* effect) noexcept;

private:
    LONG m_refs = 1;
};

} // namespace RAZOdiz
