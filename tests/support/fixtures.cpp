/*
 * Builds throwaway folders on disk for tests and starts a headless engine on them. A GameFolder
 * owns a TempDir and fills it with start-up pictures and probe sounds when constructed; its other
 * methods add files through WriteFile and WriteBmp, which create the parent folder first.
 * StartEngine then passes the folder's paths to the engine, so whatever the start needs must be
 * laid out before that call. Failures inside the helpers are reported through googletest, so these
 * functions belong inside a running test.
 */
#include "support/fixtures.h"

#include <QImage>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/graphics/cursor.h"
#include "support/media_files.h"
#include "tools/scenario/assembler.h"

namespace tamrik::test {
namespace fs = std::filesystem;

// The folder name joins test name, process id and a counter, as in Suite.Case.4711.0. The id keeps
// test processes running side by side apart, and the counter separates several folders of one
// test.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // Null when no test is running, for instance in a static fixture; the name then falls back to
  // "dir".
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "dir";
  // Parameterized tests have slashes in their names, which would otherwise become nested folders.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  path_ = fs::path(TAMRIK_TEST_TMP) / (name + "." + std::to_string(::getpid()) + "." +
                                       std::to_string(counter++));
  // Process ids are reused, so a folder left by an earlier run could bear the same name; clear it
  // first.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

SettingsFolderScope::SettingsFolderScope() {
  // An unset variable leaves saved_ empty, which differs from one set to an empty string, so the
  // destructor can restore either state.
  if (const char* v = std::getenv("TAMRIK_WINDIR")) saved_ = v;
  setenv("TAMRIK_WINDIR", dir_.str().c_str(), 1);
}

// This body runs before dir_ is destroyed, so the variable stops naming the folder before the
// folder goes.
SettingsFolderScope::~SettingsFolderScope() {
  if (saved_) {
    setenv("TAMRIK_WINDIR", saved_->c_str(), 1);
  } else {
    unsetenv("TAMRIK_WINDIR");
  }
}

void WriteFile(const fs::path& file, const Bytes& data) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

void WriteText(const fs::path& file, const std::string& text) {
  WriteFile(file, Bytes(text.begin(), text.end()));
}

// A file that cannot be opened reads as empty bytes, the same as an empty file.
Bytes ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBmp(const fs::path& file, const Surface& s) {
  fs::create_directories(file.parent_path());
  // The image borrows the surface's pixels, four bytes each with no padding between rows; the
  // conversion below makes the 24-bit copy that is saved.
  const QImage image(reinterpret_cast<const uchar*>(s.Data()), s.Width(), s.Height(), s.Width() * 4,
                     QImage::Format_RGB32);
  // A failed ASSERT returns from this function only; the caller carries on with the test marked as
  // failed.
  ASSERT_TRUE(image.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(file.string()), "BMP"));
}

void WriteBmp(const fs::path& file, int w, int h, Color fill) { WriteBmp(file, Surface(w, h, fill)); }

GameFolder::GameFolder() {
  const fs::path cg = dir_.path() / "data" / "CG";
  WriteBmp(cg / "KURO.BMP", 640, 480, kBlack);
  Surface mesh(640, 480, kWhite);
  // One black dot in every 4 x 4 block, 160 x 120 dots on white.
  for (int y = 0; y < 480; y += 4) {
    for (int x = 0; x < 640; x += 4) mesh.SetPixel(x, y, kBlack);
  }
  WriteBmp(cg / "MESH.BMP", mesh);
  WriteBmp(cg / "_CGBK.BMP", 32, 32, kBlack);
  WriteBmp(cg / "CHU.BMP", 24, 48, Rgb(255, 0, 0));
  WriteBmp(cg / "WK00.BMP", 628, 100, Rgb(200, 200, 255));
  WriteBmp(cg / "WALL00.BMP", 100, 100, Rgb(0, 64, 0));
  fs::create_directories(dir_.path() / "data" / "SNX");
  // The probe sounds, so that every sound source is available.
  WriteFile(dir_.path() / "data" / "SOUND" / "QV00.WAV", WaveFile(100));
  WriteFile(dir_.path() / "data" / "SOUND" / "QV00.MID", MidiNote(100));
  fs::create_directories(dir_.path() / "data" / "CURSOR");
  fs::create_directories(dir_.path() / "slots");
}

void GameFolder::Scenario(const std::string& name, const Bytes& bytes) const {
  WriteFile(dir_.path() / "data" / "SNX" / (name + ".SNX"), bytes);
}

void GameFolder::ScenarioSource(const std::string& name, std::string_view source) const {
  Scenario(name, Assemble(source));
}

void GameFolder::Picture(const std::string& name, int w, int h, Color fill) const {
  WriteBmp(dir_.path() / "data" / "CG" / (name + ".BMP"), w, h, fill);
}

void GameFolder::Cursors(std::initializer_list<int> numbers) const {
  const auto dir = dir_.path() / "data" / "CURSOR";
  for (int n : numbers) {
    WriteBmp(dir / CursorFileName(n, false), 8, 8, kBlack);
    WriteBmp(dir / CursorFileName(n, true), 8, 8, kWhite);
  }
}

std::filesystem::path FreshSlotFolder(const std::filesystem::path& slots,
                                      const std::filesystem::path& startup_slot) {
  std::filesystem::create_directories(slots);
  for (const char* name :
       {"DATA00", "DATA01", "DATA02", "DATA03", "DATA04", "DATA05", "DATA06", "DATAFF"}) {
    // Without an overwrite option copy_file throws when the target exists, so the folder must not
    // yet hold any of these names.
    std::filesystem::copy_file(startup_slot, slots / name);
  }
  return slots;
}

std::unique_ptr<headless::HeadlessEngine> StartEngine(const GameFolder& game, int screen_w,
                                                      int screen_h) {
  auto h = std::make_unique<headless::HeadlessEngine>(screen_w, screen_h);
  StartupOptions options;
  // The engine takes the slots folder as its executable's folder. Success is not reported from
  // here: the fixtures check shell.started themselves.
  options.exe_folder = game.slots();
  options.data_dir = game.data();
  h->Start(options);
  return h;
}

Bytes Assemble(std::string_view source) {
  const scenario::Assembly assembly = scenario::Assemble(source, "test");
  if (!assembly.ok()) {
    // ADD_FAILURE does not stop the function, so each diagnostic gets its own report and the bytes
    // are still returned.
    for (const scenario::Diagnostic& d : assembly.diagnostics) ADD_FAILURE() << d.ToString();
  }
  return assembly.bytes;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

int RunRunner(const std::vector<std::string>& args, const std::string& env) {
  std::ostringstream cmd;
  // Left unquoted so that the shell reads it as NAME=value assignments for this one command. The
  // arguments below are single-quoted and so must not contain a single quote.
  if (!env.empty()) cmd << env << ' ';
  cmd << "'" << TAMRIK_RUN << "'";
  for (const auto& a : args) cmd << " '" << a << "'";
  cmd << " >/dev/null 2>&1";
  const int status = std::system(cmd.str().c_str());
  // -1 means that the shell did not exit normally, so there is no exit status to give.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tamrik::test
