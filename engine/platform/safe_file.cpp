/*
 * Writes through a temporary file that takes the destination's name only in Commit. An open file_
 * means work is pending: Write and Commit refuse without it, and the destructor discards whatever
 * is still open.
 */
#include "engine/platform/safe_file.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace tamrik {
namespace fs = std::filesystem;

// The process id keeps two processes writing the same destination off each other's temporary file.
SafeFileWriter::SafeFileWriter(std::string destination)
    : destination_(std::move(destination)),
      temp_(destination_ + ".tmp" + std::to_string(::getpid())) {
  file_ = std::fopen(temp_.c_str(), "wb");
  if (!file_) Fail(errno);
}

SafeFileWriter::~SafeFileWriter() {
  Abandon();
}

void SafeFileWriter::Fail(int error_number) {
  if (error_.empty()) error_ = std::generic_category().message(error_number);
}

void SafeFileWriter::Abandon() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  std::remove(temp_.c_str());
}

bool SafeFileWriter::Write(const void* data, std::size_t size) {
  if (!file_) return false;
  if (size == 0 || std::fwrite(data, 1, size, file_) == size) return true;
  // The error is recorded before Abandon, whose calls may change errno.
  Fail(errno);
  Abandon();
  return false;
}

bool SafeFileWriter::Commit(fs::perms add) {
  if (!file_) return false;
  // fflush empties the stdio buffer into the system, and only then can fsync bring all of it to
  // the disk.
  if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) {
    Fail(errno);
    Abandon();
    return false;
  }
  const int closed = std::fclose(file_);
  // The stream is gone even when fclose fails, so the destructor must not close it again.
  file_ = nullptr;
  std::error_code ec;
  if (closed != 0) {
    Fail(errno);
  } else if (add != fs::perms::none) {
    fs::permissions(temp_, add, fs::perm_options::add, ec);
  }
  if (closed == 0 && !ec) fs::rename(temp_, destination_, ec);
  if (closed != 0 || ec) {
    if (ec) Fail(ec.value());
    std::remove(temp_.c_str());
    return false;
  }
  return true;
}

}  // namespace tamrik
