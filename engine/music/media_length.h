// The playing time of WAVE and MIDI files, from the files' own headers and timing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamrik {

// Milliseconds the piece plays, or -1 when the data is neither a WAVE nor a MIDI file.
std::int64_t MediaLengthMs(const std::vector<std::uint8_t>& data);

}  // namespace tamrik
