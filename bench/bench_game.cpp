/*
 * Builds a throwaway game folder on disk and starts a headless engine on it. The constructor makes
 * a fresh temporary root and fills it with stock pictures and subfolders; a benchmark then adds
 * its own scenarios, pictures or other files, calls Start and drives the engine it gets back. File
 * contents go through two helpers that create missing parent folders first. The folder is deleted
 * with the BenchGame object, which the benchmarks declare before the engine and which therefore
 * outlives it.
 */
#include "bench_game.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace tamrik::bench {
namespace fs = std::filesystem;
namespace {

void WriteFile(const fs::path& file, const Bytes& data) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

void WriteBmp(const fs::path& file, const Surface& s) {
  fs::create_directories(file.parent_path());
  // The QImage borrows the surface's pixels, four bytes each, without copying them; the conversion
  // to RGB888 makes a separate image, so the BMP is saved with 24 bits a pixel.
  const QImage image(reinterpret_cast<const uchar*>(s.Data()), s.Width(), s.Height(),
                     s.Width() * 4, QImage::Format_RGB32);
  if (!image.convertToFormat(QImage::Format_RGB888)
           .save(QString::fromStdString(file.string()), "BMP")) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    std::abort();
  }
}

}  // namespace

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Text(const std::string& sjis) {
  Bytes out(sjis.begin(), sjis.end());
  out.push_back(0);
  return out;
}

Surface BusyPicture(int w, int h, std::uint32_t seed) {
  Surface s(w, h);
  // Unsigned arithmetic wraps, so a given seed and size yield the same picture on every run.
  std::uint32_t r = seed * 2654435761u + 1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      r = r * 1664525u + 1013904223u;
      // The top four bits give noise of 0 to 15. The masks below wrap a sum past 255 rather than
      // clamp it: at x = 639 of 640 the ramp is 254, and noise 15 makes 269, stored as 13.
      const int noise = static_cast<int>(r >> 28);
      s.SetPixel(x, y, Rgb((x * 255 / w + noise) & 255, (y * 255 / h + noise) & 255,
                           ((x + y) * 255 / (w + h) + seed) & 255));
    }
  }
  return s;
}

BenchGame::BenchGame() {
  // mkdtemp replaces the six X characters in place, so it needs a writable string, which
  // afterwards holds the real path.
  std::string pattern = (fs::temp_directory_path() / "tamrik-bench.XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  root_ = pattern;
  const fs::path cg = root_ / "data" / "CG";
  WriteBmp(cg / "KURO.BMP", Surface(640, 480, kBlack));
  Surface mesh(640, 480, kWhite);
  for (int y = 0; y < 480; y += 4) {
    for (int x = 0; x < 640; x += 4) mesh.SetPixel(x, y, kBlack);
  }
  WriteBmp(cg / "MESH.BMP", mesh);
  // A 32 x 32 cursor sprite, black outside the arrow.
  Surface sprite(32, 32, kBlack);
  for (int y = 0; y < 32; ++y) {
    // Row y gets y / 2 + 1 white pixels from the left edge: one in row 0, sixteen in row 31.
    for (int x = 0; x <= y / 2; ++x) {
      sprite.SetPixel(x, y, Rgb(255, 255, 255));
    }
  }
  WriteBmp(cg / "_CGBK.BMP", sprite);
  fs::create_directories(root_ / "data" / "CURSOR");
  WriteBmp(cg / "CHU.BMP", BusyPicture(24, 48, 3));
  WriteBmp(cg / "WK00.BMP", BusyPicture(628, 100, 4));
  WriteBmp(cg / "WK01.BMP", BusyPicture(640, 480, 5));
  WriteBmp(cg / "WK02.BMP", BusyPicture(640, 480, 6));
  WriteBmp(cg / "WALL00.BMP", BusyPicture(100, 100, 7));
  WriteBmp(cg / "BG01.BMP", BusyPicture(640, 480, 8));
  WriteBmp(cg / "_CG01.BMP", BusyPicture(448, 358, 9));
  fs::create_directories(root_ / "data" / "SNX");
  fs::create_directories(root_ / "data" / "SOUND");
  fs::create_directories(root_ / "slots");
}

BenchGame::~BenchGame() {
  // With an error code, remove_all reports a file system failure through ec instead of throwing
  // out of the destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void BenchGame::Scenario(const std::string& name, const Bytes& bytes) const {
  WriteFile(root_ / "data" / "SNX" / (name + ".SNX"), bytes);
}

void BenchGame::File(const std::string& path, const Bytes& bytes) const {
  WriteFile(root_ / "data" / path, bytes);
}

void BenchGame::Picture(const std::string& name, const Surface& s) const {
  WriteBmp(root_ / "data" / "CG" / (name + ".BMP"), s);
}

std::unique_ptr<headless::HeadlessEngine> BenchGame::Start() const {
  auto h = std::make_unique<headless::HeadlessEngine>();
  StartupOptions options;
  options.exe_folder = slots();
  options.data_dir = data();
  if (!h->Start(options)) {
    std::fprintf(stderr, "the engine did not start on %s\n", data().c_str());
    std::abort();
  }
  return h;
}

}  // namespace tamrik::bench
