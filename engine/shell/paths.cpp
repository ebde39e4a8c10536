#include "engine/shell/paths.h"

#include "engine/platform/files.h"
#include "engine/platform/sjis.h"
#include "engine/shell/engine.h"

namespace tamrik {

std::string DataFile(Engine& e, std::string_view folder, std::string_view sjis_name) {
  std::string path = e.shell.DatPath;
  path += folder;
  bool ascii = true;
  for (unsigned char c : sjis_name) ascii = ascii && c < 0x80;
  path += ascii ? std::string(sjis_name) : e.platform.codec->SjisToUtf8(sjis_name);
  return CutTo(path, kShortStringMax);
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
