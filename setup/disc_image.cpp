#include "setup/disc_image.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

namespace tamrik::setup {
namespace {

struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
using Archive = std::unique_ptr<archive, ArchiveCloser>;

Archive OpenImage(const std::string& file, std::string* error) {
  Archive a(archive_read_new());
  if (!a) {
    if (error) *error = "out of memory";
    return nullptr;
  }
  archive_read_support_format_iso9660(a.get());
  if (archive_read_open_filename(a.get(), file.c_str(), 1 << 16) != ARCHIVE_OK) {
    if (error) {
      const char* why = archive_error_string(a.get());
      *error = why ? why : "not a disc image";
    }
    return nullptr;
  }
  return a;
}

// The entry's name as a relative path: "./" and '/' at either end removed.
std::string CleanName(const char* raw) {
  std::string name = raw ? raw : "";
  while (name.rfind("./", 0) == 0) name.erase(0, 2);
  while (!name.empty() && name.back() == '/') name.pop_back();
  return name;
}

std::string Reason(archive* a, const char* fallback) {
  const char* why = archive_error_string(a);
  return why ? why : fallback;
}

}  // namespace

bool IsSafeRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part(path.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

bool DiscImage::Read(const std::function<bool(const ImageEntry&)>& wanted,
                     const std::function<bool(const ImageEntry&)>& begin, const Sink& sink,
                     std::string* error) const {
  Archive a = OpenImage(file_, error);
  if (!a) return false;
  archive_entry* entry = nullptr;
  for (;;) {
    const int status = archive_read_next_header(a.get(), &entry);
    if (status == ARCHIVE_EOF) return true;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      if (error) *error = Reason(a.get(), "the disc image cannot be read");
      return false;
    }
    const auto type = archive_entry_filetype(entry);
    if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry)) continue;
    ImageEntry item{CleanName(archive_entry_pathname(entry)),
                    static_cast<std::uint64_t>(std::max<la_int64_t>(0, archive_entry_size(entry))),
                    type == AE_IFDIR};
    if (!IsSafeRelativePath(item.path) || !wanted(item)) continue;
    if (!begin(item)) {
      if (error) *error = "cancelled";
      return false;
    }
    if (item.directory || !sink) continue;  // unread data is skipped by the next header
    std::uint8_t buf[1 << 16];
    for (;;) {
      const la_ssize_t got = archive_read_data(a.get(), buf, sizeof buf);
      if (got == 0) break;
      if (got < 0) {
        if (error) *error = Reason(a.get(), "the disc image cannot be read");
        return false;
      }
      if (!sink(item, buf, static_cast<std::size_t>(got))) {
        if (error) *error = "cancelled";
        return false;
      }
    }
  }
}

std::optional<std::vector<ImageEntry>> DiscImage::List(std::string* error) const {
  std::vector<ImageEntry> entries;
  const bool ok = Read([](const ImageEntry&) { return true; },
                       [&entries](const ImageEntry& e) {
                         entries.push_back(e);
                         return true;
                       },
                       nullptr, error);
  if (!ok) return std::nullopt;
  return entries;
}

std::optional<std::vector<std::uint8_t>> DiscImage::ReadHead(const std::string& path,
                                                             std::size_t max_bytes) const {
  std::optional<std::vector<std::uint8_t>> head;
  Read([&path](const ImageEntry& e) { return !e.directory && e.path == path; },
       [&head](const ImageEntry&) {
         head.emplace();
         return true;
       },
       [&head, max_bytes](const ImageEntry&, const std::uint8_t* data, std::size_t size) {
         const std::size_t take = std::min(size, max_bytes - head->size());
         head->insert(head->end(), data, data + take);
         return head->size() < max_bytes;  // enough read: stop
       },
       nullptr);
  return head;
}

}  // namespace tamrik::setup
