// The message box and the typing of scenario text.
//
// Text codes inside a message: 1 new line, 2 new page (clears the box, continues at row 1),
// 3 c colour col16[c], 4 s font size s pixels, 5 wait for a click (the marker blinks).
// Row 0 of the box is the speaker row; a full page continues at row 0 without waiting.
#pragma once

#include <array>

#include "engine/platform/geometry.h"
#include "engine/shell/wait_state.h"

namespace tamrik {

struct Engine;

// The 16 colours of text codes and region maps.
extern const std::array<Color, 16> col16;

// Pixels added to the font size to give the line pitch.
inline constexpr int lgap = 3;

// Where the click marker blinks while the typing waits for a click.
inline constexpr Rect kMarkerRect{584, 446, 608, 470};

// Reads the message operands and starts typing; speaker 0 is narration. Speakers 1 and 2
// name mcr[1] and mcr[0], speakers 3 to 18 mcr[3] to mcr[18]; speakers 19 to 21 clear the
// box without a label.
void StartMessage(Engine& e, int speaker);
extern const WaitState TypeProc;

}  // namespace tamrik
