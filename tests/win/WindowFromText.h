#pragma once
// A main window read from project text, with its window and the windows and
// peers of its controls, as the program makes them.
#include <memory>
#include <string>

#include "app/ControlClasses.h"
#include "app/OrbForm.h"
#include "controls/win/DrawnPeers.h"
#include "core/ComponentReader.h"
#include "core/ComponentStream.h"
#include "core/TextForm.h"
#include "framework/ControlPeers.h"
#include "framework/FormWindow.h"
#include "hosts/win/HostPeers.h"

namespace orbtest {

struct WindowFromText {
    explicit WindowFromText(const std::string& text, const wchar_t* windowClass = L"TfrmTextTest") {
        orb::ClassRegistry registry;
        orb::RegisterControlClasses(registry);
        auto bytes = orb::objectTreeToBytes(orb::parseTextForm(text));
        orb::MemoryView stream(bytes);
        orb::readComponentStream(stream, form, registry);
        auto owned = std::make_unique<orb::FormWindow>(form, windowClass);
        window = owned.get();
        hwnd = owned->hwnd();
        form.setPeer(std::move(owned));
        orb::attachControlPeers(form, hwnd, &orb::DrawnPeerFor, &orb::HostedWindowFor);
    }
    template <class C>
    C& get(const char* name) {
        return *dynamic_cast<C*>(form.findComponent(name));
    }
    orb::TfrmMain form{nullptr};
    orb::FormWindow* window = nullptr;
    HWND hwnd = nullptr;
};

}  // namespace orbtest
