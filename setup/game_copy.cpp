/*
 * Copies a game from a folder or a disc image into a staging folder beside the destination, then
 * swaps it in by renaming. CopyGameToDisk sets up staging and picks CopyFolder or CopyImage, which
 * write each file through a SafeFileWriter and report progress after each block. The destination
 * is touched only when that copy has returned Copied, and the former copy is kept under another
 * name until the new one is in place. A failed or cancelled copy has its staging folder removed.
 */
#include "setup/game_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/platform/safe_file.h"
#include "setup/disc_image.h"

namespace tamrik::setup {
namespace fs = std::filesystem;
namespace {

// Suffixes such as ".old" must extend the folder's name, not name something inside it: "/games/x/"
// becomes "/games/x". A lone "/" is kept.
std::string WithoutSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string Reason(int error_number) {
  return std::generic_category().message(error_number);
}

// The file of the image being written into the staging folder, put in place when the next
// entry begins or the reading ends.
class ImageFileOut {
 public:
  bool Open(const std::string& path) {
    // Replaces any writer still held, so Close must come first or the earlier file is dropped
    // without its Commit. Write needs a file opened here.
    out_.emplace(path);
    return out_->opened();
  }
  bool Write(const std::uint8_t* data, std::size_t size) { return out_->Write(data, size); }
  bool Close() {
    // Nothing open counts as success, which lets the caller close before the first entry and after
    // folders.
    if (!out_) return true;
    const bool ok = out_->Commit();
    // The text is saved before reset, since the writer that holds the reason is gone afterwards.
    if (!ok) failure_ = out_->destination() + ": " + out_->error();
    out_.reset();
    return ok;
  }
  // The failure of Open or Write, or of the last Close.
  std::string failure() const {
    return out_ ? out_->destination() + ": " + out_->error() : failure_;
  }

 private:
  std::optional<SafeFileWriter> out_;
  std::string failure_;
};

// Copies the files of a folder medium into staging.
GameCopyResult CopyFolder(const Medium& medium, const std::vector<GameFile>& files,
                          const std::string& staging, std::uint64_t total,
                          const CopyProgress& progress, std::string* error) {
  std::uint64_t done = 0;
  std::vector<std::uint8_t> buf(1 << 20);
  for (const GameFile& f : files) {
    std::error_code ec;
    // A trailing slash marks a folder, which is created and has no data to copy; relative must not
    // be empty.
    if (f.relative.back() == '/') {
      fs::create_directories(staging + f.relative, ec);
      if (ec) {
        *error = staging + f.relative + ": " + ec.message();
        return GameCopyResult::Failed;
      }
      continue;
    }
    const std::string source = medium.path + f.relative;
    std::FILE* in = std::fopen(source.c_str(), "rb");
    if (!in) {
      *error = source + ": " + Reason(errno);
      return GameCopyResult::Failed;
    }
    SafeFileWriter out(staging + f.relative);
    if (!out.opened()) {
      std::fclose(in);
      *error = out.destination() + ": " + out.error();
      return GameCopyResult::Failed;
    }
    std::size_t got;
    while ((got = std::fread(buf.data(), 1, buf.size(), in)) > 0) {
      if (!out.Write(buf.data(), got)) {
        std::fclose(in);
        *error = out.destination() + ": " + out.error();
        return GameCopyResult::Failed;
      }
      done += got;
      // Asked after each block of at most 1 MiB, so a cancel takes effect within one block. The
      // current file is then left uncommitted.
      if (!progress(done, total)) {
        std::fclose(in);
        return GameCopyResult::Cancelled;
      }
    }
    const bool read_failed = std::ferror(in) != 0;
    const int read_errno = errno;
    std::fclose(in);
    if (read_failed) {
      *error = source + ": " + Reason(read_errno);
      return GameCopyResult::Failed;
    }
    if (!out.Commit()) {
      *error = out.destination() + ": " + out.error();
      return GameCopyResult::Failed;
    }
  }
  return GameCopyResult::Copied;
}

// Extracts the game folder of an image medium into staging.
GameCopyResult CopyImage(const Medium& medium, const std::string& staging, std::uint64_t total,
                         const CopyProgress& progress, std::string* error) {
  std::uint64_t done = 0;
  ImageFileOut out;
  std::string failure;
  bool cancelled = false;
  // Cuts the game folder's prefix: with inner "GAME/", "GAME/DATA/A.BIN" gives "DATA/A.BIN". The
  // path must be at least as long as inner, or substr throws.
  const auto rest = [&medium](const ImageEntry& e) { return e.path.substr(medium.inner.size()); };
  const bool ok = DiscImage(medium.path)
                      .Read(
                          [&](const ImageEntry& e) {
                            // The length test comes first because rest relies on it; being strict,
                            // it also leaves out the game folder itself. Engine files are not
                            // extracted.
                            return e.path.size() > medium.inner.size() &&
                                   e.path.compare(0, medium.inner.size(), medium.inner) == 0 &&
                                   !IsEngineFile(rest(e));
                          },
                          [&](const ImageEntry& e) {
                            // A new entry is the sign that the previous file is complete.
                            // Committing it before anything else also puts it on disk in time for
                            // a second name that copies from it.
                            if (!out.Close()) {
                              failure = out.failure();
                              return false;
                            }
                            const std::string target = staging + rest(e);
                            std::error_code ec;
                            fs::create_directories(
                                e.directory ? target : fs::path(target).parent_path().string(), ec);
                            if (ec) {
                              failure = target + ": " + ec.message();
                              return false;
                            }
                            if (!e.same_as.empty()) {
                              // A second name: its data is that of a file copied before, when
                              // that file is of the game folder.
                              const std::string first =
                                  staging + e.same_as.substr(std::min(e.same_as.size(),
                                                                     medium.inner.size()));
                              // The clamp above only keeps substr from throwing on a short
                              // same_as; this prefix test is what rejects a name outside the game
                              // folder.
                              if (e.same_as.compare(0, medium.inner.size(), medium.inner) != 0 ||
                                  !fs::is_regular_file(first, ec)) {
                                return true;
                              }
                              fs::copy_file(first, target, fs::copy_options::overwrite_existing,
                                            ec);
                              if (ec) {
                                failure = target + ": " + ec.message();
                                return false;
                              }
                              // These bytes do not pass through the data callback, so they are
                              // counted here.
                              done += e.size;
                              cancelled = !progress(done, total);
                              return !cancelled;
                            }
                            if (!e.directory && !out.Open(target)) {
                              failure = out.failure();
                              return false;
                            }
                            return true;
                          },
                          [&](const ImageEntry&, const std::uint8_t* data, std::size_t size) {
                            if (!out.Write(data, size)) {
                              failure = out.failure();
                              return false;
                            }
                            done += size;
                            if (!progress(done, total)) {
                              cancelled = true;
                              return false;
                            }
                            return true;
                          },
                          error);
  // The callbacks stop the reading by returning false, so their own reasons are checked before ok.
  // What remains is an error from Read itself, which gets the image's path in front.
  if (cancelled) return GameCopyResult::Cancelled;
  if (!failure.empty()) {
    *error = failure;
    return GameCopyResult::Failed;
  }
  if (!ok) {
    *error = medium.path + ": " + *error;
    return GameCopyResult::Failed;
  }
  // No entry follows the last file to close it, so it is committed here, and a failure still fails
  // the whole copy.
  if (!out.Close()) {
    *error = out.failure();
    return GameCopyResult::Failed;
  }
  return GameCopyResult::Copied;
}

}  // namespace

GameCopyResult CopyGameToDisk(const Medium& medium, const std::string& destination,
                              const CopyProgress& progress, std::string* error) {
  std::string reason;
  // The helpers write through error without checking it, so a caller's null is replaced by a local
  // string.
  if (!error) error = &reason;
  // Needed for both kinds of medium: an image uses the list only for the total size, a folder also
  // for the files to copy.
  const auto files = GameFiles(medium, error);
  if (!files) return GameCopyResult::Failed;
  const std::string target = WithoutSlash(destination);
  // "/games/x" is staged in "/games/x.partial/", in the same parent folder, so that a rename can
  // put it in place without copying the data again.
  const std::string staging = target + ".partial/";
  std::error_code ec;
  fs::remove_all(staging, ec);  // a copy that a crash cut short
  fs::create_directories(staging, ec);
  if (ec) {
    *error = staging + ": " + ec.message();
    return GameCopyResult::Failed;
  }
  const std::uint64_t total = TotalSize(*files);
  GameCopyResult result = medium.kind == MediumKind::Image
                              ? CopyImage(medium, staging, total, progress, error)
                              : CopyFolder(medium, *files, staging, total, progress, error);
  if (result == GameCopyResult::Copied) {
    // The former copy gives way only now that the new one is whole.
    const std::string old = target + ".old";
    // A leftover ".old" folder would block the rename below. On a first install there is no
    // target, and that rename is skipped.
    fs::remove_all(old, ec);
    if (fs::exists(target, ec)) fs::rename(target, old, ec);
    if (!ec) fs::rename(WithoutSlash(staging), target, ec);
    if (ec) {
      *error = target + ": " + ec.message();
      result = GameCopyResult::Failed;
      std::error_code back;
      // If the old copy was moved away but the new one could not take its place, the old one is
      // moved back. The separate error code leaves the reported reason alone.
      if (!fs::exists(target, back) && fs::exists(old, back)) fs::rename(old, target, back);
    } else {
      // The new copy is already in place, so a failure to delete the old one does not change the
      // result.
      fs::remove_all(old, ec);
    }
  }
  if (result != GameCopyResult::Copied) fs::remove_all(staging, ec);
  return result;
}

}  // namespace tamrik::setup
