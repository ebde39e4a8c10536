// The real media player, on SDL's disk audio driver: what it would send to the sound card
// lands in a file.
#include "platform/sdl_mixer/sdl_media_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/sdl_mixer/soundfont.h"
#include "support/fixtures.h"
#include "support/media_files.h"

namespace tamrik {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

class SdlPlayer : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  std::string output() const { return dir_.str() + "audio.raw"; }
  std::string Write(const std::string& name, const test::Bytes& bytes) const {
    test::WriteFile(dir_.path() / name, bytes);
    return dir_.str() + name;
  }
  static bool HaveSoundFont() {
    const char* env = std::getenv("SDL_SOUNDFONTS");
    return (env && *env) || sdl::SystemSoundFont();
  }
  // Plays a file until the player reports it stopped (for at most 3 s).
  struct Run {
    Clock::duration last_playing{};  // the last poll that found it playing began then
    Clock::duration stopped{};       // the first poll that found it stopped ended then
  };
  static Run PlayToTheEnd(sdl::SdlMediaPlayer& player) {
    Run run;
    const auto start = Clock::now();
    player.Play();
    EXPECT_EQ(player.Error(), 0);
    for (;;) {
      const auto before = Clock::now();
      const bool stopped = player.Stopped();
      run.stopped = Clock::now() - start;
      if (stopped || run.stopped > std::chrono::seconds(3)) break;
      run.last_playing = before - start;
      std::this_thread::sleep_for(milliseconds(2));
    }
    return run;
  }
  // The loudest sample the audio output got, and how many samples were not near silence.
  std::pair<int, std::size_t> Loudness() const {
    const test::Bytes raw = test::ReadFile(output());
    int peak = 0;
    std::size_t loud = 0;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
      const int v = std::abs(static_cast<std::int16_t>(raw[i] | raw[i + 1] << 8));
      peak = std::max(peak, v);
      if (v > 500) ++loud;
    }
    return {peak, loud};
  }

  test::TempDir dir_;
};

TEST_F(SdlPlayer, OpensOnlyFilesThatDecode) {
  sdl::SdlMediaPlayer player;
  const struct {
    const char* label;
    std::string path;
  } cases[] = {
      {"missing", dir_.str() + "NONE.WAV"},
      {"not media", Write("TEXT.MID", {'h', 'e', 'l', 'l', 'o'})},
      {"broken MIDI", Write("BROKEN.MID", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0})},
  };
  for (const auto& c : cases) {
    player.SetFileName(c.path);
    EXPECT_FALSE(player.Open()) << c.label;
    EXPECT_NE(player.Error(), 0) << c.label;
    EXPECT_TRUE(player.Stopped()) << c.label;
    player.Play();
    EXPECT_NE(player.Error(), 0) << c.label;
    player.Stop();  // harmless with nothing open
  }
}

TEST_F(SdlPlayer, MidiReportsStoppedAtItsMusicalEndAndPlaysAgainFromTheStart) {
  if (!HaveSoundFont()) GTEST_SKIP() << "no General MIDI soundfont installed";
  sdl::SdlMediaPlayer player;
  player.SetFileName(Write("HALF.MID", test::MidiNote(500)));
  ASSERT_TRUE(player.Open());
  const Run run = PlayToTheEnd(player);
  // Reported stopped from its end on, and never playing later than two ticks after it. The
  // bounds come from the polls themselves, so a busy machine that wakes the poll late
  // cannot make them fail.
  EXPECT_GE(run.stopped, milliseconds(500));
  EXPECT_LT(run.last_playing, milliseconds(540));
  EXPECT_LT(run.stopped, std::chrono::seconds(3));
  player.Play();
  EXPECT_FALSE(player.Stopped());
  player.Stop();
  EXPECT_TRUE(player.Stopped());
}

TEST_F(SdlPlayer, MidiAndWaveBothReachTheSoundOutput) {
  const struct {
    const char* name;
    test::Bytes bytes;
  } files[] = {{"TONE.WAV", test::WaveFile(300)}, {"NOTE.MID", test::MidiNote(300)}};
  for (const auto& f : files) {
    if (f.name[5] == 'M' && !HaveSoundFont()) continue;
    SCOPED_TRACE(f.name);
    {
      sdl::SdlMediaPlayer player;
      player.SetFileName(Write(f.name, f.bytes));
      ASSERT_TRUE(player.Open());
      PlayToTheEnd(player);
      // Let the last buffers reach the output before the device closes.
      std::this_thread::sleep_for(milliseconds(150));
    }
    const auto [peak, loud] = Loudness();
    EXPECT_GT(peak, 2000);
    EXPECT_GT(loud, 2000u);  // more than a click: about 10 ms of sound at least
  }
}

}  // namespace
}  // namespace tamrik
