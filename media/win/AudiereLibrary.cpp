/*
 * Binds the audio library at run time. load resolves every name in adr::kEntryPointNames into
 * entries_ and keeps the module only if all of them resolve. The open* wrappers cast stored
 * addresses to their call signatures and return null while no module is bound. instance gives one
 * binding per process, released at static destruction through unload.
 */
#include "media/win/AudiereLibrary.h"

#include "framework/SystemLibrary.h"

namespace orb {

namespace {

// Positions of the called functions within entries_, which follows the order of
// adr::kEntryPointNames.
enum Entry : size_t { kOpenDevice = 14, kOpenSampleSource = 17, kOpenSampleSourceW = 18, kOpenSound = 20 };

template <class F>
F as(FARPROC p) {
    // Casts through void* to the function type F; each call is correct only when F matches the
    // exported function.
    return reinterpret_cast<F>(reinterpret_cast<void*>(p));
}

}  // namespace

AudiereLibrary& AudiereLibrary::instance() {
    static AudiereLibrary library;
    return library;
}

void AudiereLibrary::load(const std::wstring& path) {
    if (module_) return;
    auto separator = [&](size_t i) { return path[i] == L'\\' || path[i] == L'/'; };
    // A path counts as absolute with a drive letter followed by a separator, as in "C:\x", or with
    // two leading separators, as in "\\server\share". Any other path returns with no library.
    bool absolute = path.size() > 2 && ((path[1] == L':' && separator(2)) || (separator(0) && separator(1)));
    if (!absolute) return;
    HMODULE module = loadLibraryFrom(path);
    if (!module) return;
    bool complete = true;
    // On a partial match the module is freed and the table cleared. module_ is set only when every
    // entry resolved, so available() never reports a half-bound library.
    for (size_t i = 0; i < kEntryCount; ++i) {
        entries_[i] = GetProcAddress(module, adr::kEntryPointNames[i]);
        complete &= entries_[i] != nullptr;
    }
    if (!complete) {
        FreeLibrary(module);
        entries_.fill(nullptr);
        return;
    }
    module_ = module;
}

void AudiereLibrary::loadBesideProgram() {
    if (oneFileMenu_) return;
    std::wstring program = moduleFileName();
    // With no backslash in the program path, find_last_of gives npos and npos + 1 wraps to 0. That
    // leaves the bare name "audiere.dll", which load rejects as relative.
    load(program.substr(0, program.find_last_of(L'\\') + 1) + L"audiere.dll");
}

void AudiereLibrary::unload() {
    if (module_) FreeLibrary(module_);
    module_ = nullptr;
    entries_.fill(nullptr);
}

adr::AudioDevice* AudiereLibrary::openDevice(const char* name, const char* parameters) const {
    using F = adr::AudioDevice*(ADR_CALL*)(const char*, const char*);
    return module_ ? as<F>(entries_[kOpenDevice])(name, parameters) : nullptr;
}

adr::SampleSource* AudiereLibrary::openSampleSource(const char* fileName, adr::FileFormat format) const {
    using F = adr::SampleSource*(ADR_CALL*)(const char*, adr::FileFormat);
    return module_ ? as<F>(entries_[kOpenSampleSource])(fileName, format) : nullptr;
}

adr::SampleSource* AudiereLibrary::openSampleSourceW(const wchar_t* fileName, adr::FileFormat format) const {
    using F = adr::SampleSource*(ADR_CALL*)(const wchar_t*, adr::FileFormat);
    return module_ ? as<F>(entries_[kOpenSampleSourceW])(fileName, format) : nullptr;
}

adr::OutputStream* AudiereLibrary::openSound(adr::AudioDevice* device, adr::SampleSource* source,
                                             bool streaming) const {
    using F = adr::OutputStream*(ADR_CALL*)(adr::AudioDevice*, adr::SampleSource*, bool);
    return module_ ? as<F>(entries_[kOpenSound])(device, source, streaming) : nullptr;
}

}  // namespace orb
