/*
 * Keeps one process-wide table from cursor ids to cursor handles. A slot either owns its cursor or
 * borrows a shared one, and an id without a slot gets the system arrow.
 */
#include "framework/CursorTable.h"

#include "core/Identifiers.h"

namespace orb {

namespace {
HCURSOR systemCursor(LPCWSTR id) { return LoadCursorW(nullptr, id); }
}  // namespace

CursorTable& CursorTable::screen() {
    static CursorTable table;
    return table;
}

CursorTable::CursorTable() {
    setShared(kCursorSlotEdit, systemCursor(IDC_IBEAM));
    // The framework's hand-point cursor is the system's hand.
    setShared(kCrHandPoint, systemCursor(IDC_HAND));
}

HCURSOR CursorTable::get(int id) const {
    auto found = slots_.find(id);
    return found != slots_.end() ? found->second.cursor : systemCursor(IDC_ARROW);
}

void CursorTable::adopt(int id, CursorHandle cursor) {
    if (!cursor) {
        slots_.erase(id);
        return;
    }
    // Assigning owned replaces, and so releases, any cursor the slot owned before.
    Slot& slot = slots_[id];
    slot.cursor = cursor.get();
    slot.owned = std::move(cursor);
}

void CursorTable::setShared(int id, HCURSOR cursor) {
    if (!cursor) {
        slots_.erase(id);
        return;
    }
    Slot& slot = slots_[id];
    // Dropping owned first lets a slot switch from an owned cursor to a shared one.
    slot.owned.reset();
    slot.cursor = cursor;
}

}  // namespace orb
