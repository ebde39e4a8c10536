#include "setup/installer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/platform/files.h"
#include "engine/platform/profile.h"
#include "engine/shell/paths.h"

namespace tamrik::setup {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kProfileBuffer = 300;

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

std::string Reason(int error_number) {
  return std::generic_category().message(error_number);
}

CopyResult Fail(CopyResult result, std::string* error, int error_number) {
  if (error) *error = Reason(error_number);
  return result;
}

}  // namespace

std::string_view EngineFile() {
  return TAMRIK_ENGINE_FILE;
}

std::string InstallFolder(std::string chosen) {
  return WithSlash(std::move(chosen)) + std::string(kGameFolder);
}

std::vector<CopyStep> CopyPlan(const std::string& srcdir, const std::string& instdir) {
  const std::string slot = srcdir + std::string(kStartupSlot);
  std::vector<CopyStep> plan;
  for (const char* name :
       {"DATA00", "DATA01", "DATA02", "DATA03", "DATA04", "DATA05", "DATA06", "DATAFF"}) {
    plan.push_back({slot, instdir + name, false});
  }
  const std::string engine(EngineFile());
  plan.push_back({srcdir + engine, instdir + engine, true});
  return plan;
}

std::int64_t WholeMegabytes(std::int64_t bytes) {
  return bytes / (1024 * 1024);
}

std::int64_t FreeMegabytes(const std::string& path) {
  std::error_code ec;
  const fs::space_info info = fs::space(path, ec);
  if (ec || info.available == static_cast<std::uintmax_t>(-1)) return WholeMegabytes(-1);
  const auto cap = static_cast<std::uintmax_t>(std::numeric_limits<std::int64_t>::max());
  return WholeMegabytes(static_cast<std::int64_t>(std::min(info.available, cap)));
}

std::string FreeSpaceText(std::int64_t freemb) {
  return std::to_string(freemb) + " Mbytes Free,";
}

CopyResult CopyFileWhole(const std::string& src, const std::string& dst, bool executable,
                         std::string* error) {
  const std::string source = ResolvePath(src);
  std::vector<std::uint8_t> data;
  {
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) return CopyResult::SourceMissing;
    std::uint8_t buf[65536];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, in)) > 0) data.insert(data.end(), buf, buf + got);
    const int read_errno = errno;
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return Fail(CopyResult::ReadError, error, read_errno);
  }

  const std::string temp = dst + ".tmp";
  std::FILE* out = std::fopen(temp.c_str(), "wb");
  if (!out) return CopyResult::CannotCreate;
  int write_errno = 0;
  bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), out) == data.size();
  if (ok) ok = std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
  if (!ok) write_errno = errno;
  if (std::fclose(out) != 0 && ok) {
    ok = false;
    write_errno = errno;
  }
  std::error_code ec;
  if (ok && executable) {
    constexpr fs::perms run_bits =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const fs::perms from = fs::status(source, ec).permissions() & run_bits;
    if (!ec) fs::permissions(temp, from, fs::perm_options::add, ec);
    if (ec) {
      ok = false;
      write_errno = ec.value();
    }
  }
  if (!ok) {
    std::remove(temp.c_str());
    return Fail(CopyResult::WriteError, error, write_errno);
  }
  fs::rename(temp, dst, ec);
  if (ec) {
    std::remove(temp.c_str());
    return Fail(CopyResult::WriteError, error, ec.value());
  }
  return CopyResult::Copied;
}

std::string MediumFolder(const std::string& program_folder) {
  const std::string own = WithSlash(program_folder);
  std::error_code ec;
  if (fs::is_directory(own + std::string(kGameFolder), ec)) return own;
  const std::string shared = (fs::path(own) / "../share/tamrik/").lexically_normal().string();
  if (fs::is_directory(shared + std::string(kGameFolder), ec)) return shared;
  return own;  // no medium: the missing files are reported with the installer's own folder
}

Installer::Installer(Dialogs& dialogs, ProcessStarter& starter, const std::string& program_folder)
    : dialogs_(dialogs),
      starter_(starter),
      srcdir_(WithSlash(program_folder) + std::string(kGameFolder)) {}

std::string Installer::SettingsFile() {
  return SettingsFolder() + std::string(kSettingsFile);
}

bool Installer::StartGame() {
  const std::string settings = SettingsFile();
  const std::string exe_path =
      ReadProfileString(settings, kSettingsSection, "ExePath", "x", kProfileBuffer);
  if (exe_path == "x") return false;
  // The engine refuses to start without its data folder, so a settings file that cannot take
  // it (and does not hold it already) is reported rather than starting a game that fails.
  if (!WriteProfileString(settings, kSettingsSection, "DatPath", srcdir_) &&
      ReadProfileString(settings, kSettingsSection, "DatPath", "x", kProfileBuffer) != srcdir_) {
    dialogs_.Show(DialogKind::Error, std::string(kFileError) + "\n" + settings, {DialogButton::OK});
    return true;
  }
  const std::string engine = exe_path + std::string(EngineFile());
  if (!starter_.Start(engine)) {
    dialogs_.Show(DialogKind::Error, engine + std::string(kCannotStartSuffix), {DialogButton::OK});
  }
  return true;
}

void Installer::UpdateFreeSpace(const std::string& drive_root) {
  freemb_ = FreeMegabytes(drive_root);
}

Next Installer::Button1Click(const std::string& chosen_folder) {
  instdir_ = InstallFolder(chosen_folder);
  if (freemb_ <= 0) {
    dialogs_.Show(DialogKind::Error, kNoSpace, {DialogButton::OK});
    return Next::End;
  }
  const std::string question = std::string(kConfirmPrefix) + instdir_ + std::string(kConfirmSuffix);
  if (dialogs_.Show(DialogKind::Information, question, {DialogButton::OK, DialogButton::Cancel}) !=
      DialogButton::OK) {
    return Next::Stay;
  }
  // One level only; a folder that cannot be made shows up as the first copy's write error.
  std::error_code ec;
  fs::create_directory(instdir_, ec);
  for (const CopyStep& step : CopyPlan(srcdir_, instdir_)) {
    switch (CopyOneFile(step.source, step.destination, step.executable)) {
      case Copy::Done:
        break;
      case Copy::Stop:
        return Next::Stay;
      case Copy::End:
        return Next::End;
    }
  }
  const std::string settings = SettingsFile();
  if (!WriteProfileString(settings, kSettingsSection, "ExePath", instdir_)) {
    dialogs_.Show(DialogKind::Error, std::string(kFileError) + "\n" + settings, {DialogButton::OK});
    return Next::Stay;
  }
  if (dialogs_.Show(DialogKind::Information, kFinished, {DialogButton::Yes, DialogButton::No}) ==
      DialogButton::Yes) {
    return StartGame() ? Next::End : Next::Stay;
  }
  return Next::End;
}

Next Installer::Button2Click() {
  return dialogs_.Show(DialogKind::Error, kAbort, {DialogButton::OK, DialogButton::Cancel}) ==
                 DialogButton::OK
             ? Next::End
             : Next::Stay;
}

Installer::Copy Installer::CopyOneFile(const std::string& src, const std::string& dst,
                                       bool executable) {
  std::string reason;
  switch (CopyFileWhole(src, dst, executable, &reason)) {
    case CopyResult::Copied:
      return Copy::Done;
    case CopyResult::SourceMissing:
      dialogs_.Show(DialogKind::Error, src + std::string(kNotFoundSuffix), {DialogButton::OK});
      return Copy::End;
    case CopyResult::CannotCreate:
      dialogs_.Show(DialogKind::Error, kCannotWrite, {DialogButton::OK});
      return Copy::End;
    case CopyResult::ReadError:
      dialogs_.Show(DialogKind::Error, std::string(kFileError) + "\n" + src + "\n" + reason,
                    {DialogButton::OK});
      return Copy::Stop;
    case CopyResult::WriteError:
      dialogs_.Show(DialogKind::Error, std::string(kFileError) + "\n" + dst + "\n" + reason,
                    {DialogButton::OK});
      return Copy::Stop;
  }
  return Copy::Stop;
}

}  // namespace tamrik::setup
