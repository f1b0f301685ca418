/*
 * Turns cursor values into system cursor handles through a temporary file. Keeps the screen's
 * cursor table slots in step with a form's three cursor values.
 */
#include "media/win/CursorData.h"

#include "actions/win/TempFiles.h"
#include "graphics/PictureDecode.h"

namespace orb {

CursorHandle cursorFromData(const TCursorData& data) {
    if (data.isEmpty()) return {};
    // The system's cursor loader believes the file's headers: only a cursor,
    // an icon or an animated cursor we can read ourselves goes to it.
    const PictureFormat format = sniffPictureFormat(data.bytes());
    if ((format != PictureFormat::Cur && format != PictureFormat::Ico && format != PictureFormat::Ani) ||
        !decodePicture(data.bytes()).ok())
        return {};
    std::wstring file;
    try {
        file = NewTempFileName();
        FillTempFile(file, data.bytes());
        CursorHandle cursor(LoadCursorFromFileW(file.c_str()));
        // The file is deleted as soon as the loader returns, whether or not a cursor came back.
        DeleteFileW(file.c_str());
        return cursor;
    } catch (...) {
        if (!file.empty()) DeleteFileW(file.c_str());
        return {};
    }
}

void fillCursorSlot(CursorTable& table, int slot, const TCursorData& data) {
    if (data.isEmpty()) {
        // The edit slot gets the system's I-beam; any other slot gets null, set as shared rather
        // than adopted.
        table.setShared(slot, slot == kCursorSlotEdit ? LoadCursorW(nullptr, IDC_IBEAM) : nullptr);
        return;
    }
    if (CursorHandle cursor = cursorFromData(data)) table.adopt(slot, std::move(cursor));
}

void WatchFormCursors(TOrbForm& form) {
    struct Binding {
        TCursorData* data;
        int slot;
    };
    for (Binding b : {Binding{&form.orbCursor, kCursorSlotNormal}, Binding{&form.orbHotCursor, kCursorSlotHot},
                      Binding{&form.orbEditCursor, kCursorSlotEdit}}) {
        fillCursorSlot(CursorTable::screen(), b.slot, *b.data);
        // The handler copies the binding, so the form's cursor value must outlive it.
        b.data->onChange = [b] { fillCursorSlot(CursorTable::screen(), b.slot, *b.data); };
    }
}

}  // namespace orb
