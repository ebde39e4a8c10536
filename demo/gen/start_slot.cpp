// The title's names (NAMES.TXT) and the start-up slot DATA00 that carries the initial
// settings, names, variables and flags.
#include <QStringEncoder>
#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo/gen/generators.h"
#include "engine/text/names.h"

namespace demo {
namespace {

std::string Sjis(const std::string& utf8) {
  QStringEncoder encoder("Shift_JIS");
  const QByteArray bytes = encoder.encode(QString::fromStdString(utf8));
  if (encoder.hasError()) throw std::runtime_error("name not in Shift-JIS: " + utf8);
  return bytes.toStdString();
}

void Save(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteNamesFile(const fs::path& file) {
  // The file states the engine's own built-in names, so the two can never differ.
  Save(file, tamrik::FormatNamesFile(tamrik::DemoTitleNames()));
}

void WriteStartupSlot(const fs::path& file) {
  const tamrik::TitleNames& n = tamrik::DemoTitleNames();
  std::string slot(1088, '\0');
  slot.replace(0, 7, "Morvane");
  slot[8] = 100;  // scale in per cent
  slot[9] = 1;    // cursor sprite
  slot[10] = 32;  // text speed setting
  slot[11] = 1;   // sound source: WAVE
  // Names at 16, 28, 40, 52: mcr[2], mcr[0], mcr[3], mcr[1] in 12-byte fields.
  const std::array<std::pair<int, int>, 4> fields{{{16, 2}, {28, 0}, {40, 3}, {52, 1}}};
  for (const auto& [offset, index] : fields) {
    const std::string name = Sjis(n.defmcr[static_cast<std::size_t>(index)]);
    slot.replace(static_cast<std::size_t>(offset), std::min<std::size_t>(name.size(), 11),
                 name.substr(0, 11));
  }
  // work[0] = 1: slot files copied from this one list as empty.
  slot[64] = 1;
  Save(file, slot);
}

}  // namespace demo
