// The real media player, on SDL's disk audio driver: what it would send to the sound card
// lands in a file.
#include "platform/sdl_mixer/sdl_media_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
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
  // The General MIDI soundfont that the set-up installs (or SDL_SOUNDFONTS names).
  static bool HaveSoundFont() {
    const char* env = std::getenv("SDL_SOUNDFONTS");
    return (env && *env) || sdl::SystemSoundFont();
  }
  // Polls until done() holds; false when it still does not after a generous limit, so that
  // a loaded machine only makes the test slower.
  template <typename Done>
  static bool WaitFor(Done done) {
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (Clock::now() > limit) return false;
      std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
  }
  // Plays a file until the player reports it stopped. The lower bound counts from the call
  // of Play() and the deadline from its return, and both come from the polls themselves,
  // so a busy machine that starts the piece or wakes the poll late cannot make them fail.
  struct Run {
    Clock::duration last_playing{};  // from Play()'s return to the last poll finding it playing
    Clock::duration stopped{};       // from Play()'s call to the first poll finding it stopped
  };
  static Run PlayToTheEnd(sdl::SdlMediaPlayer& player) {
    Run run;
    const auto called = Clock::now();
    player.Play();
    const auto returned = Clock::now();
    EXPECT_EQ(player.Error(), 0);
    const bool ended = WaitFor([&] {
      const auto before = Clock::now();
      if (player.Stopped()) {
        run.stopped = Clock::now() - called;
        return true;
      }
      run.last_playing = before - returned;
      return false;
    });
    EXPECT_TRUE(ended) << "still playing after 10 s";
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
  ASSERT_TRUE(HaveSoundFont()) << "no General MIDI soundfont: scripts/install-deps.sh installs one";
  sdl::SdlMediaPlayer player;
  player.SetFileName(Write("HALF.MID", test::MidiNote(500)));
  ASSERT_TRUE(player.Open());
  const Run run = PlayToTheEnd(player);
  // Reported stopped from its end on, and never playing later than two ticks after it. The
  // bounds come from the polls themselves, so a busy machine that wakes the poll late
  // cannot make them fail.
  EXPECT_GE(run.stopped, milliseconds(500));
  EXPECT_LT(run.last_playing, milliseconds(540));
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
  ASSERT_TRUE(HaveSoundFont()) << "no General MIDI soundfont: scripts/install-deps.sh installs one";
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    {
      sdl::SdlMediaPlayer player;
      player.SetFileName(Write(f.name, f.bytes));
      ASSERT_TRUE(player.Open());
      PlayToTheEnd(player);
      // The output lags the player by a buffer or two: wait for the sound to arrive before
      // the device closes.
      WaitFor([&] {
        const auto [peak, loud] = Loudness();
        return peak > 2000 && loud > 2000u;
      });
    }
    const auto [peak, loud] = Loudness();
    EXPECT_GT(peak, 2000);
    EXPECT_GT(loud, 2000u);  // more than a click: about 10 ms of sound at least
  }
}

TEST_F(SdlPlayer, LeavesTheTerminationSignalsToTheProcess) {
  sdl::SdlMediaPlayer player;
  for (const int signal : {SIGTERM, SIGINT}) {
    struct sigaction action {};
    ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
  }
}

}  // namespace
}  // namespace tamrik
