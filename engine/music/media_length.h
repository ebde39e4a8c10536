// The playing time of WAVE and MIDI files, from the files' own headers and timing.
#pragma once

#include <cstdint>
#include <vector>

namespace tamrik {

// Milliseconds the piece plays, or -1 when the data is not a well-formed WAVE or MIDI file.
//  - WAVE: the data chunk's size over the format's byte rate (rounded down).
//  - MIDI (formats 0 and 1): the latest end of any track (its end-of-track event, else its
//    last event), timed by the tempo changes of all tracks, or by SMPTE frames when the
//    division says so (rounded up, so that the piece is never cut short).
std::int64_t MediaLengthMs(const std::vector<std::uint8_t>& data);

}  // namespace tamrik
