/*
 * A move-only owner for one handle, parameterised by traits that give the handle's invalid value
 * and its close call, with named types for each kind of handle the program holds. SelectedObject
 * selects a GDI object for a scope and puts the previous selection back at its end.
 */
#pragma once
// RAII over the handles the program holds.
#include <utility>

#include "framework/Win32.h"

namespace orb {

// Traits must supply static invalid() and close(H); close is only ever called on a handle that
// differs from invalid().
template <class H, class Traits>
class UniqueResource {
public:
    UniqueResource() = default;
    explicit UniqueResource(H h) : h_(h) {}
    ~UniqueResource() { reset(); }
    // The source is left holding the invalid value, so its destructor closes nothing.
    UniqueResource(UniqueResource&& o) noexcept : h_(std::exchange(o.h_, Traits::invalid())) {}
    UniqueResource& operator=(UniqueResource&& o) noexcept {
        // Self-move is skipped, because reset would otherwise close the handle it is about to
        // keep.
        if (this != &o) reset(std::exchange(o.h_, Traits::invalid()));
        return *this;
    }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;

    H get() const { return h_; }
    explicit operator bool() const { return h_ != Traits::invalid(); }
    // Ownership passes to the caller, who must close the handle; this object then holds the
    // invalid value.
    H release() { return std::exchange(h_, Traits::invalid()); }
    // The old handle is closed before the new one is stored, so h must not be the handle already
    // held.
    void reset(H h = Traits::invalid()) {
        if (h_ != Traits::invalid()) Traits::close(h_);
        h_ = h;
    }

private:
    H h_ = Traits::invalid();
};

// CreateFile and FindFirstFile report failure with INVALID_HANDLE_VALUE, but mutexes and processes
// report it with null, which is why two traits share CloseHandle.
struct FileHandleTraits {
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) { CloseHandle(h); }
};
struct KernelHandleTraits {
    static HANDLE invalid() { return nullptr; }
    static void close(HANDLE h) { CloseHandle(h); }
};
struct GdiTraits {
    static HGDIOBJ invalid() { return nullptr; }
    static void close(HGDIOBJ h) { DeleteObject(h); }
};
// Memory DCs are deleted with DeleteDC; a DC from GetDC would need ReleaseDC instead.
struct MemoryDcTraits {
    static HDC invalid() { return nullptr; }
    static void close(HDC h) { DeleteDC(h); }
};

struct MenuTraits {
    static HMENU invalid() { return nullptr; }
    static void close(HMENU h) { DestroyMenu(h); }
};
struct FindTraits {
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) { FindClose(h); }
};

using FileHandle = UniqueResource<HANDLE, FileHandleTraits>;      // CreateFile
using MenuHandle = UniqueResource<HMENU, MenuTraits>;             // menus not attached to a window
using FindHandle = UniqueResource<HANDLE, FindTraits>;            // FindFirstFile
using KernelHandle = UniqueResource<HANDLE, KernelHandleTraits>;  // mutexes, processes
using GdiObject = UniqueResource<HGDIOBJ, GdiTraits>;
using MemoryDc = UniqueResource<HDC, MemoryDcTraits>;

// Selects an object into a device context for the scope.
class SelectedObject {
public:
    // SelectObject returns what was selected before, and the destructor puts it back, so obj stays
    // selected only for this object's lifetime.
    SelectedObject(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
    ~SelectedObject() { SelectObject(dc_, old_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace orb
