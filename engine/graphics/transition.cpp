#include "engine/graphics/transition.h"

#include "engine/script/image.h"
#include "engine/shell/engine.h"

namespace tamrik {
namespace {

// Placeholder until the transitions land: reads the picture name so the instruction
// stream stays aligned, and shows nothing.
void MeshOutPlaceholder(Engine& e) { FetchText(e); }
void Nothing(Engine& e) { e.shell.MainProc = nullptr; }

}  // namespace

const WaitState MeshOutProc{"MeshOutProc", MeshOutPlaceholder};
const WaitState SwapProc{"SwapProc", Nothing};
const WaitState MeshInProc{"MeshInProc", Nothing};

}  // namespace tamrik
