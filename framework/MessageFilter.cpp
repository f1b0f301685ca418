/*
 * Looks the two filter calls up once, by name, into a function-local static that tests may
 * overwrite. It lets a message through with the window's own filter when that call and a window
 * exist, otherwise with the process-wide filter.
 */
#include "framework/MessageFilter.h"

#include "framework/SystemLibrary.h"

namespace orb {

namespace {

constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW for a window, MSGFLT_ADD for the process

}  // namespace

MessageFilterCalls& messageFilterCalls() {
    static MessageFilterCalls calls{
        systemFunction<decltype(MessageFilterCalls::forWindow)>(L"user32.dll", "ChangeWindowMessageFilterEx"),
        systemFunction<decltype(MessageFilterCalls::forProcess)>(L"user32.dll", "ChangeWindowMessageFilter")};
    return calls;
}

bool AllowMessageThroughFilter(HWND window, UINT message) {
    // Message 0 is refused before any call is made.
    if (message == 0) return false;
    const MessageFilterCalls& calls = messageFilterCalls();
    // The per-window call takes precedence; the process-wide one is used only when it is absent or
    // no window is given.
    if (calls.forWindow && window) return calls.forWindow(window, message, kAllow, nullptr) != FALSE;
    if (calls.forProcess) return calls.forProcess(message, kAllow) != FALSE;
    return false;
}

}  // namespace orb
