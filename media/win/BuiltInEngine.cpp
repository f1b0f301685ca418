/*
 * Extracts the engine library from a packed resource into a private folder, loads it and resolves
 * its exports. The instance then records itself as the process's current engine. Each new engine
 * remembers the previous current one, which is restored only while this one is still current.
 * Playback calls go through the resolved pointers and do nothing once the engine is unloaded.
 * Destruction undoes the steps in reverse order: current, library, file.
 */
#include "media/win/BuiltInEngine.h"

#include <utility>

#include "actions/TempNames.h"
#include "core/Errors.h"
#include "framework/Handles.h"
#include "framework/SystemLibrary.h"

namespace orb {

namespace {

BuiltInEngine* g_current = nullptr;

template <class F>
F exportOf(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::vector<uint8_t> engineBytes(HMODULE module, const wchar_t* resourceName) {
    std::vector<uint8_t> library = packedResourceBytes(L"BINDATA", resourceName, module);
    if (library.empty()) throw OrbError("Resource BINP not found");
    return library;
}

}  // namespace

BuiltInEngine* BuiltInEngine::current() { return g_current; }

BuiltInEngine::BuiltInEngine(HMODULE module, const wchar_t* resourceName)
    : file_(folder_.write(kEngineFileName, engineBytes(module, resourceName))) {
    load();
    // Swaps this engine in as current and keeps the old value for the destructor.
    previous_ = std::exchange(g_current, this);
}

BuiltInEngine::~BuiltInEngine() {
    // Only restored when no later engine has taken over.
    if (g_current == this) g_current = previous_;
    unload();
    // The folder takes the file with it once nothing holds it.
    file_.handle.reset();
}

void BuiltInEngine::load() {
    // A library that cannot load must not stop the program with a system box.
    module_ = loadLibraryFrom(file_.path);
    if (!module_) return;
    play_ = exportOf<PlayFn>(module_, "Orb_Audiere_Play");
    playFile_ = exportOf<PlayFileFn>(module_, "Orb_Audiere_PlayFile");
    stop_ = exportOf<StopFn>(module_, "Orb_Audiere_Stop");
    isPlaying_ = exportOf<IsPlayingFn>(module_, "Orb_Audiere_IsPlaying");
    // playFile_ is optional; if any of the other three is missing, the library is freed again and
    // loaded() reports false.
    if (!play_ || !stop_ || !isPlaying_) unload();
}

void BuiltInEngine::unload() {
    if (module_) {
        // The sound is stopped before FreeLibrary, so no playback runs on in the freed module.
        if (stop_) stop_();
        FreeLibrary(module_);
    }
    module_ = nullptr;
    play_ = nullptr;
    playFile_ = nullptr;
    stop_ = nullptr;
    isPlaying_ = nullptr;
}

void BuiltInEngine::play(const void* data, int32_t size, bool loop, EngineFormat format) const {
    if (play_) play_(data, size, loop ? 1 : 0, static_cast<int32_t>(format));
}

void BuiltInEngine::stop() const {
    if (stop_) stop_();
}

// False when unloaded, because isPlaying_ is null then.
bool BuiltInEngine::isPlaying() const { return isPlaying_ && isPlaying_() != 0; }

}  // namespace orb
