// Writing a file safely: the data goes to a temporary file beside the destination, which is
// flushed to the disk and only then renamed over the destination. A write that fails or is
// abandoned leaves the destination as it was and no temporary file behind.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tamrik {

class SafeFileWriter {
 public:
  // Opens the temporary file for destination; opened() tells whether that worked.
  explicit SafeFileWriter(std::string destination);
  ~SafeFileWriter();  // an uncommitted file is removed
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  bool opened() const { return file_ != nullptr; }
  bool Write(const void* data, std::size_t size);
  // Flushes the data to the disk, adds permissions (such as run bits) and puts the file in
  // place under its name. False on any failure, with the file removed.
  bool Commit(std::filesystem::perms add = std::filesystem::perms::none);

  const std::string& destination() const { return destination_; }
  // The system's reason of the first failure ("" while none).
  const std::string& error() const { return error_; }

 private:
  void Fail(int error_number);
  void Abandon();

  std::string destination_;
  std::string temp_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace tamrik
