// The generators of the demo title's data files, one per kind of file.
#pragma once

#include <filesystem>

namespace demo {

namespace fs = std::filesystem;

// The engine's fixed pictures: black screen, mesh, message box, click marker, wallpaper,
// start-up cursor placeholder, and the two frames with the status column labels.
void WriteSystemPictures(const fs::path& cg);

// The story's pictures, region map and animation strip.
void WriteScenePictures(const fs::path& cg);

// Cursor sprites CSR01..CSR10 with their masks.
void WriteCursors(const fs::path& cursor);

// The probe sounds and the music pieces as WAVE, MIDI and SC88 MIDI.
void WriteSounds(const fs::path& sound);

// NAMES.TXT and the start-up slot DATA00.
void WriteNamesFile(const fs::path& file);
void WriteStartupSlot(const fs::path& file);

}  // namespace demo
