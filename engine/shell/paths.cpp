#include "engine/shell/paths.h"

#include <cstdint>

#include "engine/platform/files.h"
#include "engine/platform/sjis.h"
#include "engine/shell/engine.h"

namespace tamrik {

namespace {

// The longest start of the UTF-8 text s of at most max bytes that does not split a
// character.
std::string_view CutWholeUtf8(std::string_view s, std::size_t max) {
  if (s.size() <= max) return s;
  std::size_t end = max;
  while (end > 0 && (static_cast<std::uint8_t>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end);
}

}  // namespace

std::string DataFile(Engine& e, std::string_view folder, std::string_view sjis_name) {
  std::string path = e.shell.DatPath;
  path += folder;
  // The path is a short string. The name is cut in its own Shift-JIS bytes to the room the
  // folder leaves, never inside a character, and only then converted for the file system.
  if (path.size() >= kShortStringMax) return std::string(CutWholeUtf8(path, kShortStringMax));
  const std::string_view name = CutWhole(sjis_name, kShortStringMax - path.size());
  bool ascii = true;
  for (unsigned char c : name) ascii = ascii && c < 0x80;
  path += ascii ? std::string(name) : e.platform.codec->SjisToUtf8(name);
  return path;
}

bool LoadPicture(Engine& e, Surface& into, const std::string& path) {
  return e.platform.images->LoadBmp(ResolvePath(path), into);
}

void ReportFileError(Engine& e, const std::string& path) {
  e.platform.dialogs->Show(DialogKind::Error, "ファイルを開けません。\n" + path,
                           {DialogButton::OK});
}

bool LoadPictureOrReport(Engine& e, Surface& into, const std::string& path) {
  if (LoadPicture(e, into, path)) return true;
  ReportFileError(e, path);
  return false;
}

}  // namespace tamrik
