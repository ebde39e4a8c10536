// The browser build's media player over a recording music output: which files it hands to
// the page, and when a piece counts as ended.
#include "platform/web/web_media_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/fixtures.h"
#include "support/media_files.h"

namespace tamrik {
namespace {

class RecordingOutput final : public web::MusicOutput {
 public:
  bool Open(bool midi, const std::vector<std::uint8_t>& data) override {
    calls.push_back(midi ? "open midi" : "open wave");
    opened = data;
    return accept;
  }
  void Play() override { calls.push_back("play"); }
  void Stop() override { calls.push_back("stop"); }
  void Close() override { calls.push_back("close"); }
  void SetVolume(int percent) override { calls.push_back("volume " + std::to_string(percent)); }
  double ElapsedMs() const override { return elapsed_ms; }

  bool accept = true;
  double elapsed_ms = 0;
  std::vector<std::string> calls;
  test::Bytes opened;
};

class WebPlayer : public testing::Test {
 protected:
  std::string Write(const std::string& name, const test::Bytes& bytes) const {
    test::WriteFile(dir_.path() / name, bytes);
    return dir_.str() + name;
  }
  bool Open(const std::string& path) {
    player_.SetFileName(path);
    return player_.Open();
  }

  test::TempDir dir_;
  RecordingOutput output_;
  web::WebMediaPlayer player_{output_};
};

TEST_F(WebPlayer, HandsOverWaveAndMidiFilesAsTheyAre) {
  const struct {
    const char* name;
    test::Bytes bytes;
    const char* call;
  } cases[] = {
      {"a.wav", test::WaveFile(300), "open wave"},
      {"b.mid", test::MidiNote(300), "open midi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    output_.calls.clear();
    ASSERT_TRUE(Open(Write(c.name, c.bytes)));
    EXPECT_EQ(player_.Error(), 0);
    EXPECT_EQ(output_.calls.back(), c.call);
    EXPECT_EQ(output_.opened, c.bytes);
  }
  // The name is looked up case-insensitively, as data from old media needs.
  EXPECT_TRUE(Open(dir_.str() + "A.WAV"));
}

TEST_F(WebPlayer, RefusesWhatIsNoWaveOrMidiAndWhatThePageCannotTake) {
  ASSERT_TRUE(Open(Write("good.wav", test::WaveFile(300))));
  const std::string refused[] = {
      dir_.str() + "missing.wav",
      Write("text.wav", {'h', 'e', 'l', 'l', 'o'}),
      Write("cut.mid", [] {
        test::Bytes b = test::MidiNote(300);
        b.resize(b.size() - 3);  // the track chunk cut off
        return b;
      }()),
  };
  for (const std::string& path : refused) {
    SCOPED_TRACE(path);
    output_.calls.clear();
    EXPECT_FALSE(Open(path));
    EXPECT_EQ(player_.Error(), 1);
    EXPECT_TRUE(output_.calls.empty() || output_.calls == std::vector<std::string>{"close"});
    player_.Play();
    EXPECT_EQ(player_.Error(), 1);
    EXPECT_TRUE(player_.Stopped());
    EXPECT_EQ(std::count(output_.calls.begin(), output_.calls.end(), "play"), 0);
  }
  output_.accept = false;  // a page without music, or MIDI without its synthesizer
  EXPECT_FALSE(Open(Write("b.mid", test::MidiNote(300))));
  EXPECT_EQ(player_.Error(), 1);
}

TEST_F(WebPlayer, APieceEndsOnceItsOwnLengthHasSounded) {
  ASSERT_TRUE(Open(Write("a.mid", test::MidiNote(1000))));
  EXPECT_TRUE(player_.Stopped()) << "nothing plays before Play()";

  player_.Play();
  // Waiting to sound (before the page's first gesture): however long, it has not ended.
  output_.elapsed_ms = 0;
  EXPECT_FALSE(player_.Stopped());
  output_.elapsed_ms = 999.5;
  EXPECT_FALSE(player_.Stopped());

  output_.calls.clear();
  output_.elapsed_ms = 1000;
  EXPECT_TRUE(player_.Stopped());
  // The output is silenced at once, so that a repeat follows without the tail overlapping.
  EXPECT_EQ(output_.calls, std::vector<std::string>{"stop"});
  EXPECT_TRUE(player_.Stopped());

  // The repeat starts from the beginning; Stop() ends it whatever the clock says.
  player_.Play();
  output_.elapsed_ms = 0;
  EXPECT_FALSE(player_.Stopped());
  player_.Stop();
  EXPECT_TRUE(player_.Stopped());
}

TEST_F(WebPlayer, OpeningAnotherPieceClosesTheOneBeforeAndVolumeIsClamped) {
  ASSERT_TRUE(Open(Write("a.wav", test::WaveFile(300))));
  player_.Play();
  output_.calls.clear();
  ASSERT_TRUE(Open(Write("b.wav", test::WaveFile(300))));
  EXPECT_EQ(output_.calls, (std::vector<std::string>{"close", "open wave"}));
  EXPECT_TRUE(player_.Stopped()) << "a new piece waits for Play()";

  output_.calls.clear();
  for (int percent : {-5, 40, 250}) player_.SetVolume(percent);
  EXPECT_EQ(output_.calls, (std::vector<std::string>{"volume 0", "volume 40", "volume 100"}));
}

}  // namespace
}  // namespace tamrik
