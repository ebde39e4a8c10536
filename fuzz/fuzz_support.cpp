/*
 * Builds the disk and Qt surroundings that the fuzz targets run in. The folder is filled once with
 * generated pictures, and later calls write scenario and slot files into it, so each input starts
 * from known files. A failed write aborts the process, because a run on missing files would test
 * nothing.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <fstream>

namespace tamrik::fuzz {
namespace fs = std::filesystem;
namespace {

void WriteBytes(const fs::path& file, const void* bytes, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  // A failed open also leaves the stream in a failed state, so this one check covers it too.
  if (!out) std::abort();
}

void WriteBmp(const fs::path& file, int w, int h, QRgb fill, bool mesh = false) {
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(fill);
  if (mesh) {
    for (int y = 0; y < h; y += 2) {
      // Black dots go on even rows only, in every second column, shifted by one on alternate drawn
      // rows: row 0 starts at x = 0, row 2 at x = 1, row 4 at 0 again.
      for (int x = y % 4 / 2; x < w; x += 2) image.setPixel(x, y, qRgb(0, 0, 0));
    }
  }
  if (!image.save(QString::fromStdString(file.string()), "BMP")) std::abort();
}

// Saves sync their files to the disk, which would make each input wait on it: the folder lives
// in memory where the system offers a place there.
fs::path FolderBase() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path();
}

}  // namespace

void InitQt() {
  // QGuiApplication keeps references to argc and argv, so they must outlive this call.
  static int argc = 1;
  static char name[] = "tamrik-fuzz";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Lives for the whole process, like the application of the engine program.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

// The process id in the name keeps fuzzers running side by side apart. A folder left by an earlier
// process with the same id is deleted first.
GameFolder::GameFolder() : root_(FolderBase() / ("tamrik-fuzz." + std::to_string(::getpid()))) {
  fs::remove_all(root_);
  const fs::path data = root_ / "data";
  for (const char* sub : {"CG", "SNX", "SOUND", "CURSOR"}) fs::create_directories(data / sub);
  fs::create_directories(root_ / "slots");
  const fs::path cg = data / "CG";
  WriteBmp(cg / "KURO.BMP", 640, 480, qRgb(0, 0, 0));
  WriteBmp(cg / "MESH.BMP", 640, 480, qRgb(255, 255, 255), true);
  WriteBmp(cg / "_CGBK.BMP", 32, 32, qRgb(0, 0, 0));
  WriteBmp(cg / "CHU.BMP", 24, 48, qRgb(255, 0, 0));
  WriteBmp(cg / "WK00.BMP", 628, 100, qRgb(200, 200, 255));
  WriteBmp(cg / "WALL00.BMP", 16, 16, qRgb(0, 64, 0));
  // A picture, a framed picture and cursor sprites that scenarios can name.
  WriteBmp(cg / "CG01.BMP", 640, 480, qRgb(40, 80, 120));
  WriteBmp(cg / "FRAME.BMP", 640, 480, qRgb(90, 90, 90));
  WriteBmp(data / "CURSOR" / "C01.BMP", 32, 32, qRgb(255, 255, 255));
  WriteBmp(data / "CURSOR" / "M01.BMP", 32, 32, qRgb(0, 0, 0));
  ResetSlots();
}

GameFolder::~GameFolder() {
  // With an error code remove_all reports failure instead of throwing, which a destructor must not
  // do.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void GameFolder::Scenario(std::string_view name, const std::uint8_t* bytes,
                          std::size_t size) const {
  WriteBytes(root_ / "data" / "SNX" / (std::string(name) + ".SNX"), bytes, size);
}

void GameFolder::Slot(std::string_view name, const std::uint8_t* bytes, std::size_t size) const {
  WriteBytes(root_ / "slots" / std::string(name), bytes, size);
}

void GameFolder::ResetSlots() const {
  const fs::path slots = root_ / "slots";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(slots, ec)) fs::remove_all(entry.path(), ec);
  const auto slot = StartupSlot();
  WriteBytes(slots / "DATA00", slot.data(), slot.size());
}

std::vector<std::uint8_t> StartupSlot() {
  std::vector<std::uint8_t> slot(1088, 0);
  const char signature[] = "Morvane";
  // Eight bytes are copied: the seven letters and their terminating zero.
  std::copy(signature, signature + 8, slot.begin());
  slot[8] = 100;
  slot[9] = 1;
  slot[10] = 32;
  slot[11] = 1;
  const char* names[] = {"\x8e\x52\x93\x63", "\x91\xbe\x98\x59", "\x89\xd4\x8e\x71", "\x88\xa2"};
  for (int i = 0; i < 4; ++i) {
    const std::string_view n = names[i];
    // Names start 12 bytes apart, at 16, 28, 40 and 52; the zero fill ends each one.
    std::copy(n.begin(), n.end(), slot.begin() + 16 + 12 * i);
  }
  slot[64] = 1;  // work[0] != 0: an empty slot
  return slot;
}

}  // namespace tamrik::fuzz
