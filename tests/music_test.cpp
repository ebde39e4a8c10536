/*
 * Checks how the engine drives the media player: starting, repeating, stopping and reopening
 * music, switching sources, and trying the sources at startup. A recording player sits between the
 * engine and the silent headless one, forwards the commands and notes opens, plays and stops in
 * order, so tests can compare whole logs. Fixture tests move time by explicit ticks of 20 ms, so a
 * 100 ms piece lasts 5. Startup plays its probe sounds through the same recorder, so a test that
 * cares only about later commands clears the log after Start.
 */
#include "engine/music/music.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/fixtures.h"
#include "support/media_files.h"

namespace tamrik {
namespace {

using Log = std::vector<std::string>;

// The silent player with a record of every command the engine gives it.
class RecordingPlayer final : public MediaPlayer {
 public:
  // The inner player is held by reference and must outlive this wrapper. data_dir must end with
  // its separator, or the logged names would begin with one.
  RecordingPlayer(MediaPlayer& inner, std::string data_dir)
      : inner_(inner), data_dir_(std::move(data_dir)) {}

  const std::string& FileName() const override { return inner_.FileName(); }
  void SetFileName(const std::string& path) override { inner_.SetFileName(path); }
  // The entry is written after the inner player has answered, because its text tells whether the
  // open succeeded.
  bool Open() override {
    const bool ok = inner_.Open();
    log.push_back((ok ? "open " : "open failed ") + Relative(FileName()));
    return ok;
  }
  void Play() override {
    inner_.Play();
    // Decided anew at each play, so a forced error lasts until the next play. Error then returns 1
    // whatever the inner player reports.
    play_error_ = failing_plays.count(Relative(FileName())) > 0;
    log.push_back("play");
  }
  void Stop() override {
    inner_.Stop();
    log.push_back("stop");
  }
  bool Stopped() const override { return inner_.Stopped(); }
  int Error() const override { return play_error_ ? 1 : inner_.Error(); }

  Log log;
  std::set<std::string> failing_plays;  // files whose play reports an error

 private:
  // A path outside the data folder keeps its full text behind a "?", so it cannot pass for an
  // expected entry.
  std::string Relative(const std::string& path) const {
    return path.rfind(data_dir_, 0) == 0 ? path.substr(data_dir_.size()) : "?" + path;
  }
  MediaPlayer& inner_;
  std::string data_dir_;
  bool play_error_ = false;
};

class Music : public testing::Test {
 protected:
  // BGM01 exists once for each source, with a different length and path, so a log or a repeat
  // shows which file was taken. The files must be written before Start for the startup scenario to
  // find them.
  void SetUp() override {
    game_.ScenarioSource("INIT", "click");
    Sound("SOUND/BGM01.WAV", test::WaveFile(100));       // 5 ticks
    Sound("SOUND/BGM01.MID", test::MidiNote(200));       // 10 ticks
    Sound("SOUND/SC88/BGM01.MID", test::MidiNote(300));  // 15 ticks
  }
  void Sound(const std::string& file, const test::Bytes& bytes) {
    test::WriteFile(game_.root() / "data" / file, bytes);
  }
  // Builds a new engine and a new recorder, so a test may call it repeatedly and begin each time
  // with an empty log. failing_plays names files, relative to the data folder, whose play is to
  // report an error during startup.
  void Start(const std::set<std::string>& failing_plays = {}) {
    h_ = std::make_unique<headless::HeadlessEngine>();
    player_ = std::make_unique<RecordingPlayer>(h_->media, game_.data());
    player_->failing_plays = failing_plays;
    // The recorder has to be in place before the engine starts, or the commands of the startup
    // probe would be missing from the log.
    h_->platform.media = player_.get();
    StartupOptions options;
    options.exe_folder = game_.slots();
    options.data_dir = game_.data();
    ASSERT_TRUE(h_->Start(options));
    // The forced errors are meant for startup alone; left set, they would also hit later plays of
    // the same files.
    player_->failing_plays.clear();
  }
  Engine& e() { return h_->engine; }
  Log& log() { return player_->log; }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) h_->Tick();
  }
  // The player picks a sound source in the settings panel.
  void Pick(const char* control) {
    e().controls["ConfigPanel"].visible = true;
    ActOnControl(e(), control, ControlAction::Click);
  }
  // Gives the player's current file relative to the data folder. An empty name is answered first,
  // because substr with a start past the end of the string throws.
  std::string MediaFile() {
    const std::string& f = e().platform.media->FileName();
    return f.empty() ? "" : f.substr(game_.data().size());
  }
  bool Checked(const char* control) { return e().controls[control].checked; }

  test::GameFolder game_;
  std::unique_ptr<headless::HeadlessEngine> h_;
  std::unique_ptr<RecordingPlayer> player_;
};

TEST_F(Music, TheSameNameTwiceGoesOnAndRepeatsWhenThePieceEnds) {
  Start();
  log().clear();
  PlayMusic(e(), "BGM01");
  Ticks(2);
  PlayMusic(e(), "BGM01");
  EXPECT_EQ(log(), (Log{"open SOUND/BGM01.WAV", "play"}));
  // The piece lasts 5 ticks from its first start: a restart by the second call would move
  // the repeat to tick 7.
  Ticks(2);
  EXPECT_EQ(log().size(), 2u);
  Ticks(1);
  EXPECT_EQ(log(), (Log{"open SOUND/BGM01.WAV", "play", "play"}));
  // The repeat began at tick 5, so the piece ends again at tick 10: one open and three plays make
  // four entries.
  Ticks(5);
  EXPECT_EQ(log().size(), 4u);
  EXPECT_EQ(e().music.bgmname, "BGM01");
  EXPECT_TRUE(e().music.bgmloop);
}

TEST_F(Music, APlayOncePieceIsNotRepeatedUntilItsNameComesAgain) {
  // music "BGM01", play-once, click wait
  game_.ScenarioSource("INIT", "music \"BGM01\"\nmusiconce\nclick");
  Start();
  log().clear();
  Ticks(1);
  EXPECT_EQ(log(), (Log{"open SOUND/BGM01.WAV", "play"}));
  EXPECT_FALSE(e().music.bgmloop);
  // The piece lasts 5 ticks and ends well within these 20; with bgmloop false, no further play
  // follows.
  Ticks(20);
  EXPECT_EQ(log().size(), 2u);
  // Same file: no new open; the next tick's check starts it again, and it repeats.
  PlayMusic(e(), "BGM01");
  EXPECT_EQ(log().size(), 2u);
  Ticks(1);
  EXPECT_EQ(log(), (Log{"open SOUND/BGM01.WAV", "play", "play"}));
  Ticks(5);
  EXPECT_EQ(log().size(), 4u);
}

// The change comes after 2 of the 5 ticks, so it acts in mid-piece. It logs an open and a play
// with no stop before them, and the path shows the source: SOUND/SC88 for MidiBtn2, SOUND for
// MidiBtn.
TEST_F(Music, ASourceChangeReopensTheMusicInTheNewSource) {
  Start();
  PlayMusic(e(), "BGM01");
  Ticks(2);
  log().clear();
  Pick("MidiBtn2");
  EXPECT_EQ(log(), (Log{"open SOUND/SC88/BGM01.MID", "play"}));
  Pick("MidiBtn");
  EXPECT_EQ(MediaFile(), "SOUND/BGM01.MID");
  // The source already selected and the group box's frame change nothing audible.
  log().clear();
  Pick("MidiBtn");
  Pick("SoundGroupBox");
  EXPECT_EQ(log(), Log{});
  EXPECT_TRUE(e().music.bgmloop);
}

// Muting empties the player's file name but leaves bgmname and bgmloop alone, and these are what a
// later source change needs to bring the music back.
TEST_F(Music, NoSourceSilencesTheMusicButKeepsItsName) {
  Start();
  PlayMusic(e(), "BGM01");
  log().clear();
  Pick("MuteBtn");
  EXPECT_EQ(log(), (Log{"stop"}));
  EXPECT_EQ(MediaFile(), "");
  EXPECT_EQ(e().music.bgmname, "BGM01");
  EXPECT_TRUE(e().music.bgmloop);
  Ticks(10);  // ended music is not restarted without a source
  EXPECT_EQ(log().size(), 1u);
  // A music instruction meanwhile is remembered; a source then starts it from its beginning.
  PlayMusic(e(), "BGM01");
  EXPECT_EQ(MediaFile(), "");
  Pick("WaveBtn");
  // The first stop is the mute's. The open comes only with the new source, although the same name
  // was already asked for while muted.
  EXPECT_EQ(log(), (Log{"stop", "stop", "open SOUND/BGM01.WAV", "play"}));
}

// Unlike muting, musicstop also clears bgmname and bgmloop, so a new source has nothing to reopen.
// All three commands come from a single tick, since the scenario does not wait before its click.
TEST_F(Music, AfterTheStopInstructionASourceChangePlaysNothing) {
  // music "BGM01", music stop, click wait
  game_.ScenarioSource("INIT", "music \"BGM01\"\nmusicstop\nclick");
  Start();
  log().clear();
  Ticks(1);
  EXPECT_EQ(log(), (Log{"open SOUND/BGM01.WAV", "play", "stop"}));
  EXPECT_EQ(e().music.bgmname, "");
  EXPECT_FALSE(e().music.bgmloop);
  EXPECT_EQ(MediaFile(), "");
  Pick("MidiBtn");
  Ticks(10);
  EXPECT_EQ(log().size(), 3u);
}

// A failed open still records the name in bgmname. That makes a second request for the same name
// count as already handled, and it gives a source change a name to look up again.
TEST_F(Music, AFileThatCannotBeOpenedIsReportedAndRetriedOnlyByASourceChange) {
  Start();
  log().clear();
  PlayMusic(e(), "NOSUCH");
  ASSERT_EQ(h_->dialogs.shown.size(), 1u);
  EXPECT_EQ(h_->dialogs.shown[0].kind, DialogKind::Error);
  EXPECT_NE(h_->dialogs.shown[0].text.find("SOUND/NOSUCH.WAV"), std::string::npos);
  EXPECT_EQ(e().music.bgmname, "NOSUCH");
  Ticks(5);                  // nothing open: the end-of-tick check leaves the player alone
  PlayMusic(e(), "NOSUCH");  // the same file again: no second attempt
  EXPECT_EQ(log(), (Log{"open failed SOUND/NOSUCH.WAV"}));
  EXPECT_EQ(h_->dialogs.shown.size(), 1u);

  // The name now exists for MidiBtn2 only, so the successful play proves that the lookup was made
  // again in the new source's folder.
  Sound("SOUND/SC88/NOSUCH.MID", test::MidiNote(100));
  Pick("MidiBtn2");
  EXPECT_EQ(log().back(), "play");
  EXPECT_EQ(MediaFile(), "SOUND/SC88/NOSUCH.MID");

  // A stop after a failed open does no harm.
  PlayMusic(e(), "GONE");
  StopMusic(e());
  Ticks(2);
  EXPECT_FALSE(e().shell.ended);
  // One dialog came from NOSUCH and one from GONE; neither the stop nor the ticks after it add
  // another.
  EXPECT_EQ(h_->dialogs.shown.size(), 2u);
}

// The first open uses all 20 letters, while bgmname keeps the first 16, ending in P. A source
// change works from bgmname, so the MIDI file must carry the short name to be found.
TEST_F(Music, ALongNamePlaysInFullButASourceChangeLooksUpIts16Bytes) {
  Sound("SOUND/ABCDEFGHIJKLMNOPQRST.WAV", test::WaveFile(100));
  Sound("SOUND/ABCDEFGHIJKLMNOP.MID", test::MidiNote(100));
  Start();
  log().clear();
  PlayMusic(e(), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(e().music.bgmname, "ABCDEFGHIJKLMNOP");
  Pick("MidiBtn");
  EXPECT_EQ(log(), (Log{"open SOUND/ABCDEFGHIJKLMNOPQRST.WAV", "play",
                        "open SOUND/ABCDEFGHIJKLMNOP.MID", "play"}));
}

// Startup tries both probe files, the wave first, and goes on to the second whatever the first
// gave. A source stays enabled if its file opens and its play reports no error. The selection
// falls from WaveBtn to MidiBtn to MuteBtn, taking the first that is usable.
TEST_F(Music, TheStartupProbeDisablesTheSourcesThatCannotPlay) {
  const struct {
    const char* label;
    bool wave_file, midi_file;    // the probe file exists (and decodes)
    std::set<std::string> plays;  // probe files whose play reports an error
    bool wave, midi;              // enabled afterwards (MidiBtn2 follows MidiBtn)
    const char* selected;
    Log log;
  } cases[] = {
      {"both play",
       true,
       true,
       {},
       true,
       true,
       "WaveBtn",
       {"open SOUND/QV00.WAV", "play", "open SOUND/QV00.MID", "play"}},
      {"no wave file",
       false,
       true,
       {},
       false,
       true,
       "MidiBtn",
       {"open failed SOUND/QV00.WAV", "open SOUND/QV00.MID", "play"}},
      {"wave plays with an error",
       true,
       true,
       {"SOUND/QV00.WAV"},
       false,
       true,
       "MidiBtn",
       {"open SOUND/QV00.WAV", "play", "open SOUND/QV00.MID", "play"}},
      {"midi does not decode",
       true,
       false,
       {},
       true,
       false,
       "WaveBtn",
       {"open SOUND/QV00.WAV", "play", "open failed SOUND/QV00.MID"}},
      {"neither",
       false,
       false,
       {},
       false,
       false,
       "MuteBtn",
       {"open failed SOUND/QV00.WAV", "open failed SOUND/QV00.MID"}},
      {"both play with errors",
       true,
       true,
       {"SOUND/QV00.WAV", "SOUND/QV00.MID"},
       false,
       false,
       "MuteBtn",
       {"open SOUND/QV00.WAV", "play", "open SOUND/QV00.MID", "play"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto sound = game_.root() / "data" / "SOUND";
    // The cases share one game folder, so both probe files are written again each time; otherwise
    // a file removed or damaged by one case would carry over into the next.
    Sound("SOUND/QV00.WAV", test::WaveFile(100));
    Sound("SOUND/QV00.MID", test::MidiNote(100));
    if (!c.wave_file) std::filesystem::remove(sound / "QV00.WAV");
    // The wave case removes its file, while this one leaves six bytes: the MThd magic with its
    // header cut short. An open must therefore fail for a file that exists but does not decode.
    if (!c.midi_file) Sound("SOUND/QV00.MID", {'M', 'T', 'h', 'd', 0, 0});
    Start(c.plays);
    EXPECT_EQ(log(), c.log);
    EXPECT_EQ(e().controls["WaveBtn"].enabled, c.wave);
    EXPECT_EQ(e().controls["MidiBtn"].enabled, c.midi);
    EXPECT_EQ(e().controls["MidiBtn2"].enabled, c.midi);
    EXPECT_TRUE(Checked(c.selected));
    EXPECT_TRUE(h_->dialogs.shown.empty());  // the probe reports nothing
    EXPECT_FALSE(e().music.bgmloop);
    EXPECT_EQ(e().music.bgmname, "");
    // The probe sound plays once.
    log().clear();
    Ticks(10);
    EXPECT_EQ(log(), Log{});
  }
}

// Without the wave probe file, startup disables WaveBtn and selects MidiBtn. The click on WaveBtn
// must then leave both the selection and the open file as they were.
TEST_F(Music, ADisabledSourceCannotBeChosen) {
  std::filesystem::remove(game_.root() / "data" / "SOUND" / "QV00.WAV");
  Start();
  PlayMusic(e(), "BGM01");
  Pick("WaveBtn");
  EXPECT_TRUE(Checked("MidiBtn"));
  EXPECT_EQ(MediaFile(), "SOUND/BGM01.MID");
}

// A file that cannot be opened gives an empty string, so the checks on its text fail instead of
// the read itself.
std::string Slurp(const std::string& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Music, TheRunnerReportsTheMusicAndTheSoundSettings) {
  game_.ScenarioSource("INIT", "music \"BGM01\"\nclick");
  // Removing the wave probe file makes the enabled states differ, so the expected false for
  // WaveBtn cannot come from a report that marks everything true.
  std::filesystem::remove(game_.root() / "data" / "SOUND" / "QV00.WAV");
  test::TempDir out;
  test::WriteText(out.path() / "input.txt",
                  "2 click right\n3 click right\n4 widget MidiBtn2 click\n");
  const std::string state = out.str() + "state.json";
  ASSERT_EQ(test::RunRunner({"--data", game_.data(), "--slots", game_.slots(), "--ticks", "5",
                             "--input", out.str() + "input.txt", "--state", state}),
            0);
  const std::string json = Slurp(state);
  EXPECT_NE(json.find("\"bgmname\":\"BGM01\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"bgmloop\":true"), std::string::npos);
  // The state holds the player's full path, data folder included, unlike the relative names in the
  // recorder's log.
  EXPECT_NE(json.find("\"media_file\":\"" + game_.data() + "SOUND/SC88/BGM01.MID\""),
            std::string::npos);
  EXPECT_NE(json.find("\"source\":\"midi2\""), std::string::npos);
  EXPECT_NE(json.find("\"WaveBtn\":false,\"MidiBtn\":true,\"MidiBtn2\":true"), std::string::npos);
}

}  // namespace
}  // namespace tamrik
