/*
 * Handles the administrator requirement on Windows. One function checks whether the caller's token
 * includes the built-in Administrators group. Another starts the program again through the shell's
 * elevation verb, passing the same arguments and working folder. A third tells the user why the
 * menu will not run.
 */
#include "app/win/Administrator.h"

#include "actions/OrbEscape.h"
#include "app/StartupRules.h"
#include "framework/ErrorMode.h"
#include "framework/Handles.h"

#include <shellapi.h>

#include <vector>

namespace orb {

bool IsUserAdmin() {
    HANDLE raw = nullptr;
    // An impersonation token on the thread takes precedence; the process token is used only when
    // the thread has none or cannot open it.
    if (!OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &raw))
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return false;
    KernelHandle token(raw);
    // As large as the token's groups need: an administrator may belong to many.
    DWORD size = 0;
    // This first call only reports the size the groups need; a size of zero means the query itself
    // failed.
    GetTokenInformation(token.get(), TokenGroups, nullptr, 0, &size);
    if (size == 0) return false;
    // The buffer is held in 64-bit elements so that the TOKEN_GROUPS record laid over it is
    // suitably aligned.
    std::vector<uint64_t> storage((size + sizeof(uint64_t) - 1) / sizeof(uint64_t));
    auto* buffer = reinterpret_cast<unsigned char*>(storage.data());
    if (!GetTokenInformation(token.get(), TokenGroups, buffer, size, &size)) return false;
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    // This builds the built-in Administrators group SID, which is compared against each group in
    // the token.
    if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                  &administrators))
        return false;
    bool found = false;
    auto* groups = reinterpret_cast<TOKEN_GROUPS*>(buffer);
    // The loop stops at the first match; the SID is freed on every path past its allocation.
    for (DWORD i = 0; i < groups->GroupCount && !found; ++i) found = EqualSid(groups->Groups[i].Sid, administrators);
    FreeSid(administrators);
    return found;
}

bool RelaunchElevated(const std::vector<std::wstring>& arguments) {
    std::wstring program = moduleFileName();
    std::wstring parameters = RelaunchParameters(arguments);
    std::wstring directory(MAX_PATH, L'\0');
    // A failed call returns 0 and leaves the folder empty, in which case the shell picks the
    // folder.
    directory.resize(GetCurrentDirectoryW(MAX_PATH, directory.data()));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The "runas" verb makes the shell show the elevation prompt. A refused prompt or a shell
    // failure returns false.
    info.lpVerb = L"runas";
    info.lpFile = program.c_str();
    info.lpParameters = parameters.c_str();
    info.lpDirectory = directory.c_str();
    info.nShow = SW_SHOWNORMAL;
    StartedProgramErrorMode childMode;
    return ShellExecuteExW(&info) != FALSE;
}

void ShowAdminMessage(const std::wstring& adminMsg, const std::wstring& title) {
    std::wstring text = adminMsg.empty() ? L"You need the administrative privilege to launch this CD." : adminMsg;
    try {
        // On a malformed escape, text keeps its unescaped form and is shown as it is.
        text = UnescapeText(text);
    } catch (const std::exception&) {
        // A broken escape still tells the user why the menu ends.
    }
    MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_ICONEXCLAMATION);
}

}  // namespace orb
