/*
 * Keeps the one installed engine maker in a file-wide pointer; MakeMusicEngine gives null until a
 * maker is set.
 */
#include "media/MusicEngine.h"

namespace orb {

namespace {
MusicEngineMaker g_maker = nullptr;
}  // namespace

void SetMusicEngineMaker(MusicEngineMaker maker) { g_maker = maker; }

std::unique_ptr<MusicEngine> MakeMusicEngine() { return g_maker ? g_maker() : nullptr; }

}  // namespace orb
