#include "engine/text/message.h"

#include "engine/script/image.h"
#include "engine/shell/engine.h"

namespace tamrik {

const std::array<Color, 16> col16 = {
    Rgb(0, 0, 0),     Rgb(0, 0, 255),   Rgb(255, 0, 0),     Rgb(255, 0, 255),
    Rgb(0, 255, 0),   Rgb(0, 255, 255), Rgb(128, 128, 0),   Rgb(192, 192, 192),
    Rgb(128, 128, 128), Rgb(0, 0, 128), Rgb(128, 0, 0),     Rgb(128, 0, 128),
    Rgb(0, 128, 0),   Rgb(0, 128, 128), Rgb(255, 255, 0),   Rgb(255, 255, 255)};

namespace {
void Nothing(Engine& e) { e.shell.MainProc = nullptr; }
}  // namespace

// Placeholder until the typing lands: reads the operands so the stream stays aligned.
void StartMessage(Engine& e, int) {
  const std::uint8_t mode = FetchByte(e);
  if (mode == 1) {
    e.text.txt = FetchText(e);
  } else if (mode == 2) {
    FetchWord(e);
  }
}

const WaitState TypeProc{"TypeProc", Nothing};

}  // namespace tamrik
