// Disc images as players keep them: raw 2352-byte sectors (BIN/CUE, CCD/IMG, MDF/MDS, and a
// raw file named without its sheet) read in place to the same files as the plain ISO; names
// with a version suffix or a trailing dot; and files refused with a Japanese message that
// names their format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "setup/disc_image.h"
#include "setup/disc_image_formats.h"
#include "setup/medium.h"
#include "support/fixtures.h"

namespace tamrik::setup {
namespace {
namespace fs = std::filesystem;
using test::Bytes;
using Contents = std::map<std::string, Bytes>;

// Sizes in bytes: the user data of one sector, the whole raw sector around it, and the subchannel
// bytes that may follow. A sector with subchannel therefore takes 2352 + 96 = 2448 bytes in the
// file.
constexpr std::size_t kBlock = 2048, kRaw = 2352, kSubchannel = 96;

// The standard fixes the sequence of mt19937 for a seed, so the same size and seed give the same
// bytes at each call. GameFiles() relies on this: the tests call it again for the expected
// contents instead of keeping a copy.
Bytes Pattern(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  Bytes b(size);
  for (auto& byte : b) byte = static_cast<std::uint8_t>(random());
  return b;
}

// A game folder: TAMRIK/ with a signed DATA00, a picture spanning several sectors and a
// scenario in a subfolder.
Contents GameFiles() {
  Bytes slot(1088, 0);
  // Eight bytes take the seven letters and the string's terminating zero.
  std::memcpy(slot.data(), "Morvane", 8);
  slot[600] = 7;
  // 5000 bytes fill three 2048-byte blocks in part and 20000 fill ten, so a reader that let header
  // or filler bytes through between sectors, or kept the padding of the last block, would change
  // these contents.
  return {{"TAMRIK/DATA00", slot},
          {"TAMRIK/CG/TITLE.BMP", Pattern(5000, 1)},
          {"TAMRIK/SNX/START.SNX", Pattern(20000, 2)}};
}

void WriteTree(const fs::path& root, const Contents& files) {
  for (const auto& [name, bytes] : files) test::WriteFile(root / name, bytes);
}

// Runs xorriso through the shell and returns the image's bytes. The options in names go in
// unquoted, so one string can hold several; the paths stand in single quotes and must not contain
// one. The tool's output is discarded, so a failure shows by its exit status alone, and the
// expectation does not stop the caller.
Bytes MakeIso(const fs::path& folder, const fs::path& iso, const std::string& names) {
  const std::string cmd = "xorriso -as mkisofs -quiet " + names + " -V TAMRIK -o '" + iso.string() +
                          "' '" + folder.string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "xorriso could not make the disc image";
  return test::ReadFile(iso);
}

// Decides the mode byte of the sector header and where the user data starts: at byte 16 in Mode 1,
// at byte 24 in Mode 2 Form 1 because of the 8-byte subheader.
enum class Mode { One, TwoForm1 };

// Packs two decimal digits into one byte, as sector headers store addresses: 59 becomes 5 * 16 + 9
// = 0x59. It holds for values from 0 to 99.
std::uint8_t Bcd(int v) {
  return static_cast<std::uint8_t>(v / 10 * 16 + v % 10);
}

// The ISO's blocks as raw sectors: sync, header (address and mode), a Mode 2 subheader, the
// user data, then error-correction filler; with subchannel bytes after each when asked.
Bytes RawSectors(const Bytes& iso, Mode mode, bool subchannel = false) {
  // The ISO's size must be a multiple of 2048, because the last round copies a full block too.
  Bytes out;
  for (std::size_t block = 0; block * kBlock < iso.size(); ++block) {
    Bytes s = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    // Disc addresses run 150 sectors (two seconds) ahead of the block number. Block 0 gets 150,
    // written as minute 0, second 2, frame 0; block 4350 gets 4500, which is minute 1 exactly.
    const int address = static_cast<int>(block) + 150;
    s.insert(s.end(), {Bcd(address / 4500), Bcd(address / 75 % 60), Bcd(address % 75),
                       static_cast<std::uint8_t>(mode == Mode::One ? 1 : 2)});
    // The subheader is four bytes written twice. The 8 marks a data sector, and the clear form bit
    // makes it Form 1, with 2048 bytes of user data.
    if (mode == Mode::TwoForm1) s.insert(s.end(), {0, 0, 8, 0, 0, 0, 8, 0});
    s.insert(s.end(), iso.begin() + block * kBlock, iso.begin() + (block + 1) * kBlock);
    // Fills the 288 bytes left in a Mode 1 sector, or the 280 left in Mode 2 Form 1. The filler is
    // a constant and not a computed code, so a reader that verified error correction would reject
    // these images.
    s.resize(kRaw, 0xEC);
    if (subchannel) s.resize(kRaw + kSubchannel, 0xA5);
    out.insert(out.end(), s.begin(), s.end());
  }
  return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Writes a value in little-endian order into a buffer that must already be long enough. T sets the
// width, which is why calls with a plain literal name it: Put<std::uint16_t> writes two bytes
// where an int would write four. For example, 2352 (0x930) becomes 30 09.
template <typename T>
void Put(Bytes& b, std::size_t at, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) b[at + i] = static_cast<std::uint8_t>(value >> 8 * i);
}

// The tests fill this by position in braces, so the order of the fields matters.
struct MdsTrack {
  std::uint8_t mode;  // 0xA9 audio, 0xAA Mode 1, 0xAC Mode 2 Form 1
  std::uint8_t point;
  std::uint16_t sector_size;
  // Counted in sectors, while start_offset is in bytes: a track at sector 10 behind 2448-byte
  // sectors has the offset 24480.
  std::uint32_t start_sector;
  std::uint64_t start_offset;
};

// An MDS descriptor of one session: the three table entries, then the tracks.
Bytes Mds(const std::vector<MdsTrack>& tracks) {
  const std::size_t blocks = 3 + tracks.size();
  // The layout is a header of 0x58 bytes, one session block of 0x18, then blocks of 0x50 bytes
  // from 0x70 on. One track makes four blocks and 0x70 + 4 * 0x50 = 432 bytes.
  Bytes b(0x58 + 0x18 + blocks * 0x50, 0);
  std::memcpy(b.data(), "MEDIA DESCRIPTOR", 16);
  b[0x10] = 1, b[0x11] = 3;
  Put<std::uint16_t>(b, 0x14, 1);
  // The position of the session block; the session block in turn holds the position of the first
  // track block, 0x70. Both must agree with the sizes used for the buffer.
  Put<std::uint32_t>(b, 0x50, 0x58);
  // The count includes the three table entries, which the next line counts on their own.
  b[0x58 + 0x0A] = static_cast<std::uint8_t>(blocks);
  b[0x58 + 0x0B] = 3;
  Put<std::uint32_t>(b, 0x58 + 0x14, 0x70);
  for (std::size_t i = 0; i < blocks; ++i) {
    const std::size_t at = 0x70 + i * 0x50;
    if (i < 3) {
      // The table entries take the points 0xA0 to 0xA2 and keep a mode of zero, so a reader has to
      // pass over them to reach the real tracks.
      b[at + 0x04] = static_cast<std::uint8_t>(0xA0 + i);
      continue;
    }
    const MdsTrack& t = tracks[i - 3];
    b[at] = t.mode;
    // Set when the sectors are longer than 2352 bytes, that is, when subchannel bytes follow each
    // one.
    b[at + 0x01] = t.sector_size > kRaw ? 0x08 : 0;
    b[at + 0x04] = t.point;
    Put(b, at + 0x10, t.sector_size);
    Put(b, at + 0x24, t.start_sector);
    Put(b, at + 0x28, t.start_offset);
    Put<std::uint32_t>(b, at + 0x30, 1);
  }
  return b;
}

// Every file of an image with its bytes, read through the installer's reader.
std::optional<Contents> ReadAll(const std::string& image, std::string* error) {
  // Collects the contents through the reader's callbacks: the first leaves directories out, the
  // second opens an entry for a file, and the third adds its data piece by piece.
  Contents files;
  const bool ok = DiscImage(image).Read(
      [](const ImageEntry& e) { return !e.directory; },
      [&files](const ImageEntry& e) {
        // Indexing the map creates the entry, so a file without any data still appears in the
        // result.
        files[e.path];
        return true;
      },
      [&files](const ImageEntry& e, const std::uint8_t* data, std::size_t size) {
        // Appends because a file may arrive in several pieces. A path delivered twice would end up
        // with doubled contents and fail the comparison.
        files[e.path].insert(files[e.path].end(), data, data + size);
        return true;
      },
      error);
  // Whatever was read before the failure is dropped, so a partial read cannot pass for a whole
  // one.
  if (!ok) return std::nullopt;
  return files;
}

// The game folder's ISO (Rock Ridge and Joliet names), made once for all tests.
class RawDiscImages : public testing::Test {
 protected:
  // googletest calls this once before the first test of the fixture, so xorriso runs for these two
  // images once and not for each test. The tests share the results through const accessors and
  // copy them before changing a byte.
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    WriteTree(dir_->path() / "game", GameFiles());
    iso_ = new Bytes(MakeIso(dir_->path() / "game", dir_->path() / "game.iso", "-J -R"));
    // The same volume as a track at disc address 300 with addresses from the disc's start, as
    // a data track after audio tracks is written.
    placed_iso_ = new Bytes(MakeIso(dir_->path() / "game", dir_->path() / "placed.iso",
                                    "-J -R -C 0," + std::to_string(kPlacedAt)));
    // xorriso records the size of the session alone; on a disc the volume spans the tracks
    // before it too.
    for (std::size_t block = 16; (*placed_iso_)[block * kBlock] != 255; ++block) {
      // The volume descriptors start at block 16 and end with the one whose first byte is 255.
      // Byte 80 holds the volume's size in blocks, and each descriptor before the end is patched
      // so that the primary and the Joliet one agree.
      const std::size_t at = block * kBlock + 80;
      Bytes& b = *placed_iso_;
      // Reads the little-endian half of the field and adds the 300 sectors in front: a session of
      // 200 blocks becomes a volume of 500.
      const std::uint32_t size = static_cast<std::uint32_t>(
          (b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24) + kPlacedAt);
      for (int i = 0; i < 4; ++i) {
        // The field stores the number twice, little-endian in bytes 0 to 3 and big-endian in bytes
        // 4 to 7. The lowest byte therefore goes to both ends, at + 0 and at + 7.
        b[at + i] = static_cast<std::uint8_t>(size >> 8 * i);
        b[at + 7 - i] = static_cast<std::uint8_t>(size >> 8 * i);
      }
    }
  }
  static void TearDownTestSuite() {
    delete iso_;
    delete placed_iso_;
    delete dir_;
  }
  static const Bytes& Iso() { return *iso_; }
  static const Bytes& PlacedIso() { return *placed_iso_; }
  // The sector where the data track starts. The addresses inside the placed ISO, the audio put
  // before it and the positions in the sheets all use it and must stay equal.
  static constexpr std::size_t kPlacedAt = 300;

  // A new folder for each test, since googletest builds the fixture anew each time; dir_ lives for
  // the whole suite.
  test::TempDir here_;

 private:
  static inline test::TempDir* dir_ = nullptr;
  static inline Bytes* iso_ = nullptr;
  static inline Bytes* placed_iso_ = nullptr;
};

// Each case puts its files into a folder of its own and opens one of them by name. The contents
// must equal GameFiles() exactly, with no file missing or added, and OpenMedium must then find the
// game folder in the same image.
TEST_F(RawDiscImages, EveryLayoutReadsTheGameByteForByte) {
  const Bytes mode1 = RawSectors(Iso(), Mode::One);
  const Bytes mode2 = RawSectors(Iso(), Mode::TwoForm1);
  const std::size_t sectors = mode1.size() / kRaw;
  // The data track's pregap of 150 sectors kept in the file, the data, then an audio track
  // with a pregap of its own.
  const Bytes pregap(150 * kRaw, 0), outro(170 * kRaw, 0x44);
  // Turns a sector count into a cue sheet's minute:second:frame with 75 frames to the second: 300
  // becomes 00:04:00. Unlike the addresses in sector headers, these positions count from the start
  // of the file, so no 150 is added.
  const auto msf = [](std::size_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%02zu:%02zu:%02zu", frames / 75 / 60, frames / 75 % 60,
                  frames % 75);
    return std::string(text);
  };
  struct Case {
    const char* name;
    std::map<std::string, Bytes> files;
    // The file handed to the reader: a sheet, or a data file whose sheet, if there is one, the
    // reader has to find itself.
    std::string open;
  };
  const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  // Where the data does not start the file, the sheet's position leads to it: the kept pregap puts
  // it at byte 150 * 2352 = 352800, the placed track at 300 * 2352 = 705600. A track after the
  // data also marks its end, as the 170 audio sectors in the mixed image must not be read as part
  // of the volume.
  const Case cases[] = {
      {"BIN/CUE, Mode 1, the cue named",
       {{"game.bin", mode1},
        {"game.cue", text("FILE \"game.bin\" BINARY\n  TRACK 01 MODE1/2352\n"
                          "    INDEX 01 00:00:00\n")}},
       "game.cue"},
      {"BIN/CUE, Mode 2 Form 1, the bin named with its cue beside it",
       {{"Game (Disc).bin", mode2},
        {"Game (Disc).cue", text("FILE \"Game (Disc).bin\" BINARY\r\n  TRACK 01 MODE2/2352\r\n"
                                 "    INDEX 01 00:00:00\r\n")}},
       "Game (Disc).bin"},
      {"a raw Mode 2 bin named without a sheet", {{"alone.bin", mode2}}, "alone.bin"},
      {"a file per track, the audio tracks' files not kept",
       {{"Game (Track 1).bin", mode1},
        {"Game.cue", text("FILE \"Game (Track 1).bin\" BINARY\n  TRACK 01 MODE1/2352\n"
                          "    INDEX 01 00:00:00\nFILE \"Game (Track 2).bin\" BINARY\n"
                          "  TRACK 02 AUDIO\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n")}},
       "Game.cue"},
      {"the data track's pregap kept and an audio track after it, named in another case",
       {{"MIXED.BIN", Join({pregap, mode2, outro})},
        {"mixed.cue", text("REM made by a ripper\nFILE \"sub\\..\\mixed.bin\" BINARY\n"
                           "  TRACK 01 MODE2/2352\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00\n"
                           "  TRACK 02 AUDIO\n    INDEX 00 " +
                           msf(150 + sectors) + "\n    INDEX 01 " + msf(300 + sectors) + "\n")}},
       "mixed.cue"},
      {"audio first, the data track's addresses counted from the disc's start, CCD",
       {{"placed.img", Join({Bytes(kPlacedAt * kRaw, 0x33), RawSectors(PlacedIso(), Mode::One)})},
        {"placed.ccd",
         text("[TRACK 1]\nMODE=0\nINDEX 1=0\n[TRACK 2]\nMODE=1\nINDEX 0=" +
              std::to_string(kPlacedAt - 150) + "\nINDEX 1=" + std::to_string(kPlacedAt) + "\n")}},
       "placed.ccd"},
      {"audio first, the data track's addresses counted from the disc's start, BIN/CUE",
       {{"placed.bin", Join({Bytes(kPlacedAt * kRaw, 0x33), RawSectors(PlacedIso(), Mode::One)})},
        {"placed.cue", text("FILE placed.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                            "TRACK 02 MODE1/2352\nINDEX 01 " +
                            msf(kPlacedAt) + "\n")}},
       "placed.cue"},
      {"a plain ISO through a cue sheet",
       {{"plain.iso", Iso()},
        {"plain.cue", text("FILE plain.iso BINARY\nTRACK 1 MODE1/2048\nINDEX 1 00:00:00\n")}},
       "plain.cue"},
      {"CCD/IMG with SUB, Mode 1",
       {{"game.img", mode1},
        {"game.sub", Bytes(sectors * kSubchannel, 0xA5)},
        {"game.ccd", text("[CloneCD]\nVersion=3\n[Disc]\nTocEntries=4\nSessions=1\n"
                          "[Entry 0]\nPoint=0xa0\n[TRACK 1]\nMODE=1\nINDEX 1=0\n")}},
       "game.ccd"},
      {"CCD/IMG without SUB, Mode 2, the img named, the sheet in capitals",
       {{"game.img", Join({mode2, outro})},
        {"GAME.CCD",
         text("[TRACK 1]\nMODE=2\nINDEX 1=0\n[TRACK 2]\nMODE=0\nINDEX 0=" +
              std::to_string(sectors) + "\nINDEX 1=" + std::to_string(sectors + 2) + "\n")}},
       "game.img"},
      {"MDF/MDS, an audio track then Mode 1 with subchannel",
       {{"game.mdf",
         Join({Bytes(10 * (kRaw + kSubchannel), 0x33), RawSectors(Iso(), Mode::One, true)})},
        {"game.mds", Mds({{0xA9, 1, kRaw + kSubchannel, 0, 0},
                          {0xAA, 2, kRaw + kSubchannel, 10, 10 * (kRaw + kSubchannel)}})}},
       "game.mds"},
      {"MDF/MDS, Mode 2 Form 1",
       {{"game.mdf", mode2}, {"game.mds", Mds({{0xAC, 1, kRaw, 0, 0}})}},
       "game.mds"},
      {"a raw file with subchannel named without a sheet",
       {{"lone.mdf", RawSectors(Iso(), Mode::TwoForm1, true)}},
       "lone.mdf"},
  };
  const Contents expected = GameFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    WriteTree(dir.path(), c.files);
    const std::string image = dir.str() + c.open;
    std::string error;
    const auto files = ReadAll(image, &error);
    ASSERT_TRUE(files) << error;
    // Compared inside EXPECT_TRUE so that a mismatch does not print tens of thousands of bytes.
    EXPECT_TRUE(*files == expected);
    const auto medium = OpenMedium(image, MediumOrigin::CommandLine, &error);
    ASSERT_TRUE(medium) << error;
    EXPECT_EQ(medium->kind, MediumKind::Image);
    EXPECT_EQ(medium->inner, "TAMRIK/");
  }
}

// List must give exactly the message of the case, and OpenMedium must refuse the same file with
// that message somewhere in its text.
TEST_F(RawDiscImages, FilesThatAreNoImageReadHereAreRefusedInJapaneseAndInstallNothing) {
  const Bytes mode1 = RawSectors(Iso(), Mode::One);
  const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  // With no tracks this is 0x70 + 3 * 0x50 = 352 bytes. The case below cuts it at 0x60, in the
  // middle of the session block.
  const Bytes mds = Mds({});
  Bytes mode0 = mode1;
  // Byte 15 follows the 12 sync bytes and the 3 address bytes. Only the first sector is changed.
  mode0[15] = 0;  // a sector of neither Mode 1 nor Mode 2
  // Put after a good ISO, this ending alone must turn the file into an NRG image, whatever its
  // name says.
  const Bytes nero_footer = {'N', 'E', 'R', '5', 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    std::map<std::string, Bytes> files;
    std::string open;
    std::string message;
  };
  const Case cases[] = {
      {{{"game.chd", Join({text("MComprHD"), Pattern(4000, 3)})}},
       "game.chd",
       "CHD 形式のディスクイメージは読めません。"},
      {{{"game.iso", Join({Iso(), nero_footer})}},
       "game.iso",
       "NRG 形式のディスクイメージは読めません。"},
      {{{"game.iso", Join({text("MComprHD"), Pattern(4000, 3)})}},
       "game.iso",
       "CHD 形式のディスクイメージは読めません。"},
      {{{"mode0.bin", mode0}}, "mode0.bin", "データのセクタのモードが読めません。"},
      {{{"game.cdi", Iso()}}, "game.cdi", "CDI 形式のディスクイメージは読めません。"},
      {{{"noise.bin", Pattern(100000, 4)}},
       "noise.bin",
       "ディスクイメージとして読めないファイルです。"},
      {{{"empty.iso", {}}}, "empty.iso", "ディスクイメージとして読めないファイルです。"},
      {{{"cut.bin", Bytes(mode1.begin(), mode1.end() - 1000)}},
       "cut.bin",
       "ディスクイメージの終わりが欠けています。"},
      {{{"lost.cue", text("FILE \"lost.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n")}},
       "lost.cue",
       "キューシートにあるファイル「lost.bin」が見つかりません。"},
      {{{"game.bin", mode1},
        {"absurd.cue", text("FILE game.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:99:00\n")}},
       "absurd.cue",
       "キューシートの 3 行目が読めません。"},
      {{{"game.bin", mode1},
        {"mode.cue", text("FILE game.bin BINARY\nTRACK 01 MODE3/2352\nINDEX 01 00:00:00\n")}},
       "mode.cue",
       "キューシートの 2 行目が読めません。"},
      {{{"game.bin", mode1},
        {"music.cue", text("FILE game.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n")}},
       "music.cue",
       "キューシートにデータのトラックがありません。"},
      {{{"game.bin", mode1},
        {"far.cue", text("FILE game.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 60:00:00\n")}},
       "far.cue",
       "データのトラックの始まりがファイルの終わりを越えています。"},
      {{{"game.bin", mode1},
        {"long.cue", text("FILE game.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n"
                          "TRACK 02 AUDIO\nINDEX 01 50:00:00\n")}},
       "long.cue",
       "ディスクイメージの終わりが欠けています。"},
      {{{"game.bin", mode1},
        {"shifted.cue", text("FILE game.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:01\n")}},
       "shifted.cue",
       "ディスクイメージとして読めないファイルです。"},
      {{{"game.img", mode1}, {"game.ccd", text("[TRACK 1]\nMODE=1\nINDEX 1=4000000\n")}},
       "game.ccd",
       "データのトラックの始まりがファイルの終わりを越えています。"},
      {{{"game.ccd", text("[TRACK 1]\nMODE=1\nINDEX 1=0\n")}},
       "game.ccd",
       "CCD ファイルと同じ名前の IMG ファイルが見つかりません。"},
      {{{"game.mdf", mode1}, {"game.mds", Bytes(mds.begin(), mds.begin() + 0x60)}},
       "game.mds",
       "MDS ファイルが読めません。"},
      {{{"game.mdf", mode1}, {"game.mds", Mds({{0xAA, 1, 1234, 0, 0}})}},
       "game.mds",
       "MDS ファイルが読めません。"},
      {{{"game.mdf", mode1}, {"game.mds", Mds({{0xAA, 1, kRaw, 0, 1000}})}},
       "game.mds",
       "データのトラックの位置にデータのセクタがありません。"},
  };
  for (const Case& c : cases) {
    // The message is part of the trace because several cases open files of the same name.
    SCOPED_TRACE(c.open + ": " + c.message);
    test::TempDir dir;
    WriteTree(dir.path(), c.files);
    const std::string image = dir.str() + c.open;
    std::string error;
    EXPECT_FALSE(DiscImage(image).List(&error));
    EXPECT_EQ(error, c.message);
    EXPECT_FALSE(OpenMedium(image, MediumOrigin::CommandLine, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST_F(RawDiscImages, ImagesCutAtASectorBoundaryAreToldCutShort) {
  // Cut before the directories, and after them in the files' data: refused when listed, or
  // when the data is read, with libarchive's reason on a second line when it read that far.
  const Bytes mode1 = RawSectors(Iso(), Mode::One);
  // Both cuts leave whole sectors, 20 * 2352 = 47040 bytes for the raw file and 20 * 2048 = 40960
  // for the ISO, so an odd file size cannot give them away; the reader has to notice that the
  // volume goes on past the end.
  for (const std::size_t sectors : {20, 24}) {
    SCOPED_TRACE(sectors);
    test::WriteFile(here_.path() / "cut.bin", Bytes(mode1.begin(), mode1.begin() + sectors * kRaw));
    test::WriteFile(here_.path() / "cut.iso",
                    Bytes(Iso().begin(), Iso().begin() + sectors * kBlock));
    for (const char* name : {"cut.bin", "cut.iso"}) {
      std::string error;
      EXPECT_FALSE(ReadAll(here_.str() + name, &error));
      // When there is no second line, find returns npos and substr keeps the whole text.
      EXPECT_EQ(error.substr(0, error.find('\n')), "ディスクイメージの終わりが欠けています。")
          << name;
    }
  }
}

// Some mastering tools keep a trailing dot in Joliet names ("DATA00.;1"); the Joliet record
// of a file made as DATA00X is patched to that name here.
TEST_F(RawDiscImages, JolietNamesWithATrailingDotMatch) {
  // DATA00X is as long as "DATA00.", so the patch changes one character and leaves the record's
  // length and all positions in the image as they were.
  Contents files = GameFiles();
  files["TAMRIK/DATA00X"] = files["TAMRIK/DATA00"];
  files.erase("TAMRIK/DATA00");
  WriteTree(here_.path() / "game", files);
  // Joliet names only: Rock Ridge names, which xorriso writes unless told not to, come first.
  Bytes iso = MakeIso(here_.path() / "game", here_.path() / "plain.iso", "--norock -J");
  // Joliet stores names as big-endian 16-bit characters, hence the zero before each letter. The
  // same name in the primary directory has single-byte letters and does not match.
  const Bytes joliet = {0, 'D', 0, 'A', 0, 'T', 0, 'A', 0, '0', 0, '0', 0, 'X'};
  int patched = 0;
  for (auto at = iso.begin();
       (at = std::search(at, iso.end(), joliet.begin(), joliet.end())) != iso.end(); ++at) {
    at[joliet.size() - 1] = '.';
    ++patched;
  }
  // Exactly one hit shows that the directory record was patched and that no other bytes of the
  // image were touched.
  ASSERT_EQ(patched, 1);
  const std::string image = here_.str() + "dotted.iso";
  test::WriteFile(image, iso);
  std::string error;
  const auto medium = OpenMedium(image, MediumOrigin::CommandLine, &error);
  ASSERT_TRUE(medium) << error;
  EXPECT_EQ(medium->inner, "TAMRIK/");
  const auto read = ReadAll(image, &error);
  ASSERT_TRUE(read) << error;
  // The file must come back under its name without the dot.
  EXPECT_EQ(read->at("TAMRIK/DATA00"), GameFiles()["TAMRIK/DATA00"]);
}

// Gives the sheet's text straight to the parser, with no files on disk, and checks where the first
// data track lies.
TEST(CueSheet, WrittenByHandOrByRippersItGivesTheFirstDataTrack) {
  struct Case {
    const char* sheet;
    std::string file;
    // In bytes from the start of the file: INDEX 01 00:00:10 with 2048-byte sectors gives 20480. A
    // PREGAP line adds nothing, since that silence is not stored in the file.
    std::uint64_t offset;
    // Where the user data starts inside a sector: 0 in a plain 2048-byte one, 16 in raw Mode 1, 24
    // in raw Mode 2.
    std::uint32_t user_offset;
    std::optional<std::uint64_t> sectors;  // unset: up to the end of the file
  };
  // The first sheet has a byte order mark, lower-case keywords, a file name with a space but no
  // quotes, and no final newline. In the last one the data ends at the next track's INDEX 00: ten
  // minutes are 10 * 60 * 75 = 45000 sectors.
  for (const Case& c : {
           Case{"\xEF\xBB\xBF"
                "file Game Disc.bin binary\r\n track 01 mode1/2352\r\n index 01 00:00:00",
                "Game Disc.bin", 0, 16, std::nullopt},
           Case{"CATALOG 0000000000000\nFILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n"
                "    INDEX 01 00:00:00\nFILE \"b.bin\" BINARY\n  TRACK 02 MODE2/2352\n"
                "    PREGAP 00:02:00\n    INDEX 01 00:00:00\n",
                "b.bin", 0, 24, std::nullopt},
           Case{"FILE x.iso BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:10\n", "x.iso", 10 * 2048,
                0, std::nullopt},
           // The next track's pregap appended to the data track's file.
           Case{"FILE \"data.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
                "  TRACK 02 AUDIO\n    INDEX 00 10:00:00\nFILE \"02.wav\" WAVE\n"
                "    INDEX 01 00:00:00\n",
                "data.bin", 0, 16, 45000},
       }) {
    std::string error;
    const auto track = ParseCueSheet(c.sheet, &error);
    ASSERT_TRUE(track) << c.sheet << "\n" << error;
    EXPECT_EQ(track->file, c.file);
    EXPECT_EQ(track->offset, c.offset);
    EXPECT_EQ(track->user_offset, c.user_offset);
    EXPECT_EQ(track->sectors, c.sectors);
  }
  // In order: an empty sheet, a track without a file, an unclosed quote, no INDEX 01, frame 75
  // where 74 is the highest, track 100 where 99 is the highest, and an INDEX 01 that lies before
  // its INDEX 00.
  for (const char* bad : {"", "TRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",
                          "FILE \"a.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",
                          "FILE a.bin BINARY\nTRACK 01 MODE1/2352\n",
                          "FILE a.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:75\n",
                          "FILE a.bin BINARY\nTRACK 100 MODE1/2352\nINDEX 01 00:00:00\n",
                          "FILE a.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 00 00:00:05\n"
                          "INDEX 01 00:00:00\n"}) {
    std::string error;
    EXPECT_FALSE(ParseCueSheet(bad, &error)) << bad;
    // The wording is left open here; a refusal only has to give some reason.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace tamrik::setup
