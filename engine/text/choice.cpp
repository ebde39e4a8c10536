#include "engine/text/choice.h"

#include "engine/script/image.h"
#include "engine/shell/engine.h"

namespace tamrik {
namespace {
void Nothing(Engine& e) { e.shell.MainProc = nullptr; }
}  // namespace

// Placeholder until the menu lands: reads the operands so the stream stays aligned.
void StartChoice(Engine& e) {
  e.text.selvar = FetchWord(e);
  do {
    FetchText(e);
  } while (e.script.snx[e.script.inx] != 0);
  FetchByte(e);
}

const WaitState ChoiceProc{"ChoiceProc", Nothing};

}  // namespace tamrik
