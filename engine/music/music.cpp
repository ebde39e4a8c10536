#include "engine/music/music.h"

#include <string_view>

#include "engine/platform/sjis.h"
#include "engine/shell/engine.h"
#include "engine/shell/paths.h"

namespace tamrik {
namespace {

// MIDI files arranged for the richer sound module live in a subfolder of the sound folder.
constexpr std::string_view kSc88Folder = "SC88/";

bool Selected(Engine& e, std::string_view button) {
  return e.controls[button].checked;
}

// The music's file in the selected source (the first selected of MIDI, MIDI for the richer
// module, WAVE); "" when none of them is selected.
std::string MusicFile(Engine& e, const std::string& name) {
  if (Selected(e, "MidiBtn")) return DataFile(e, SNDDIR, name + ".MID");
  if (Selected(e, "MidiBtn2")) {
    return DataFile(e, std::string(SNDDIR) + std::string(kSc88Folder), name + ".MID");
  }
  if (Selected(e, "WaveBtn")) return DataFile(e, SNDDIR, name + ".WAV");
  return "";
}

// Opens and plays a probe file; false when either fails.
bool ProbePlays(Engine& e, std::string_view file) {
  MediaPlayer& player = *e.platform.media;
  player.SetFileName(DataFile(e, SNDDIR, file));
  e.music.media_open = player.Open();
  if (!e.music.media_open) return false;
  player.Play();
  return player.Error() == 0;
}

}  // namespace

void PlayMusic(Engine& e, const std::string& name) {
  MusicState& m = e.music;
  MediaPlayer& player = *e.platform.media;
  m.bgmloop = true;
  m.bgmname = CutTo(name, kNameMax);
  if (Selected(e, "MuteBtn")) {
    player.Stop();
    player.SetFileName("");
    return;
  }
  // The path comes from the whole name; only a later source change sees the cut one.
  const std::string path = MusicFile(e, name);
  if (path.empty() || path == player.FileName()) return;
  player.SetFileName(path);
  m.media_open = player.Open();
  if (!m.media_open) {
    ReportFileError(e, path);
    return;
  }
  player.Play();
}

void StopMusic(Engine& e) {
  MediaPlayer& player = *e.platform.media;
  player.Stop();
  e.music.bgmname.clear();
  player.SetFileName("");
  e.music.bgmloop = false;
}

void MusicEndOfTick(Engine& e) {
  const MusicState& m = e.music;
  MediaPlayer& player = *e.platform.media;
  if (m.bgmloop && m.media_open && !Selected(e, "MuteBtn") && player.Stopped() &&
      !player.FileName().empty()) {
    player.Play();  // from the beginning: the piece stands at its end
  }
}

void MidiBtnClick(Engine& e) {
  const std::string name = e.music.bgmname;
  if (!name.empty()) PlayMusic(e, name);
}

void ProbeSoundSources(Engine& e) {
  Controls& c = e.controls;
  if (!ProbePlays(e, "QV00.WAV")) {
    c["WaveBtn"].enabled = false;
    CheckRadio(e, "MidiBtn");
  }
  // The richer module's MIDI stands or falls with the plain one.
  if (!ProbePlays(e, "QV00.MID")) {
    c["MidiBtn"].enabled = false;
    c["MidiBtn2"].enabled = false;
    CheckRadio(e, c["WaveBtn"].enabled ? "WaveBtn" : "MuteBtn");
  }
}

}  // namespace tamrik
