#include "engine/text/pick.h"

#include "engine/script/image.h"
#include "engine/shell/engine.h"

namespace tamrik {
namespace {
void Nothing(Engine& e) { e.shell.MainProc = nullptr; }
}  // namespace

// Placeholder until the pick lands: reads the operands so the stream stays aligned.
void StartPick(Engine& e) {
  e.text.selvar = FetchWord(e);
  FetchText(e);
  FetchByte(e);
  FetchByte(e);
}

void RestoreCursor(Engine&) {}

const WaitState PickPressProc{"PickPressProc", Nothing};
const WaitState PickReleaseProc{"PickReleaseProc", Nothing};

}  // namespace tamrik
