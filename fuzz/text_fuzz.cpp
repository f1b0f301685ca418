// The routines that read text a project, a web page or the command line hands
// over: escapes, macros, links and what the dispatcher makes of them, where a
// web page came from, the start-up's command line and the eject program's. The
// first byte picks the routine; the rest is the text, as UTF-16 code units (two
// bytes each) or as bytes. Every input must end in a result or in one of our errors.
//
//   build/fuzz/fuzz/text_fuzz -max_total_time=120 -rss_limit_mb=2048 -max_len=4096
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FakeActionSystem.h"
#include "actions/ActionDispatch.h"
#include "actions/ActionText.h"
#include "actions/OrbEscape.h"
#include "actions/OrbMacros.h"
#include "app/OrbForm.h"
#include "app/StartupRules.h"
#include "core/Errors.h"
#include "core/Text.h"
#include "ejector/EjectorArgs.h"
#include "hosts/DocumentOrigin.h"

using namespace orb;

namespace {

std::wstring wide(const uint8_t* data, size_t size) {
    std::wstring text;
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
    return text;
}

// The dispatcher on a window whose system writes everything down and does nothing.
void dispatch(const std::wstring& text, uint8_t how) {
    TOrbForm form(nullptr);
    form.pageCount = 3;
    form.pages.lines = {L"Home", L"Two", L"Three", L"Four"};
    orbtest::FakeActionSystem system(form);
    system.shellResult = how & 0x20 ? 2 : 42;
    ActionDispatcher dispatcher(form, system);
    const LinkOrigin origins[] = {LinkOrigin::Menu, LinkOrigin::LocalPage, LinkOrigin::RemotePage};
    dispatcher.handleLink(text, origins[how % 3]);
    dispatcher.performAction(static_cast<TOrbActionType>(how % 18), text, text, TOrbWindowMode::awmNormal);
    // A link from a remote page never starts anything.
    if (how % 3 == 2) {
        for (const std::wstring& line : system.log)
            if (line.rfind(L"launch", 0) == 0 || line.rfind(L"runas", 0) == 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    static const bool prepared = [] {
        MacroValues& v = processMacroValues();
        v.cdrom = L"E:";
        v.winDir = L"C:\\WINDOWS";
        v.sysDir = L"C:\\WINDOWS\\system32";
        v.desktop = L"C:\\Desktop";
        v.environment = [](const std::wstring& name) { return name.size() < 4 ? name + name : std::wstring(); };
        return true;
    }();
    (void)prepared;
    const std::wstring text = wide(rest, restSize);
    try {
        switch (mode % 6) {
            case 0: {
                std::wstring plain = UnescapeText(text, windows1252());
                // Escaping and unescaping gives back what was escaped.
                if (UnescapeText(EscapeText(plain), windows1252()) != plain) std::abort();
                break;
            }
            case 1: (void)ExpandMacros(text); break;
            case 2: {
                ParsedLink link = parseLink(text);
                (void)linkCommandAllowed(linkCommandOf(link.command), LinkOrigin::RemotePage);
                (void)linkAddressAllowed(text, LinkOrigin::RemotePage);
                (void)splitProgram(fullyDecoded(link.argument));
                (void)pageIndexByName(upperCase(link.argument), {L"HOME", L"TWO"}, 1);
                (void)jumpTarget(text, 1, 3, mode & 0x40);
                // Where a web page says it came from decides whether its links may drive the menu.
                (void)isLocalDocument(text, L"\\\\server\\share\\disc");
                break;
            }
            case 3: dispatch(text, mode); break;
            case 4: {
                std::vector<std::wstring> arguments = SplitCommandLine(text);
                (void)ParseCommandLine(arguments);
                if (!arguments.empty()) (void)RelaunchParameters(arguments);
                break;
            }
            case 5: {
                ejector::Request r =
                    ejector::parseCommandLine(std::string_view(reinterpret_cast<const char*>(rest), restSize));
                if (r.drive && (r.drive < 'A' || r.drive > 'Z')) std::abort();
                if (r.mutexName[ejector::kMaxMutexName] != 0) std::abort();
                break;
            }
        }
    } catch (const OrbError&) {
        // A broken escape or an unreadable number is an ordinary outcome.
    }
    return 0;
}
