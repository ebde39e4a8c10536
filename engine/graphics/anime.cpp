#include "engine/graphics/anime.h"

#include "engine/script/image.h"
#include "engine/shell/engine.h"

namespace tamrik {
namespace {
void Nothing(Engine& e) { e.shell.MainProc = nullptr; }
}  // namespace

// Placeholder until the animation lands: reads the strip number and shows nothing.
void StartAnime(Engine& e) { FetchByte(e); }

const WaitState AnimeProc{"AnimeProc", Nothing};

}  // namespace tamrik
