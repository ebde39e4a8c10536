#include "setup/disc_image.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>

#include "setup/raw_disc_image.h"

namespace tamrik::setup {
namespace {

constexpr char kReadFailed[] = "ディスクイメージを読めませんでした。";

struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
using Archive = std::unique_ptr<archive, ArchiveCloser>;

// The image's user data as libarchive reads it: through callbacks, from where it lies in the
// image file, without a copy on disk.
struct Source {
  std::unique_ptr<UserDataStream> stream;
  std::uint64_t pos = 0;
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(1 << 16);
};

la_ssize_t ReadCallback(archive* a, void* client, const void** data) {
  auto* source = static_cast<Source*>(client);
  const std::int64_t got =
      source->stream->Read(source->pos, source->buffer.data(), source->buffer.size());
  if (got < 0) {
    archive_set_error(a, EIO, "the image file cannot be read at byte %llu of its data",
                      static_cast<unsigned long long>(source->pos));
    return ARCHIVE_FATAL;
  }
  source->pos += static_cast<std::uint64_t>(got);
  *data = source->buffer.data();
  return static_cast<la_ssize_t>(got);
}

la_int64_t SkipCallback(archive*, void* client, la_int64_t request) {
  auto* source = static_cast<Source*>(client);
  const std::uint64_t left = source->stream->size() - std::min(source->pos, source->stream->size());
  const std::uint64_t skip = std::min<std::uint64_t>(std::max<la_int64_t>(request, 0), left);
  source->pos += skip;
  return static_cast<la_int64_t>(skip);
}

la_int64_t SeekCallback(archive*, void* client, la_int64_t offset, int whence) {
  auto* source = static_cast<Source*>(client);
  const la_int64_t size = static_cast<la_int64_t>(source->stream->size());
  const la_int64_t base = whence == SEEK_SET   ? 0
                          : whence == SEEK_CUR ? static_cast<la_int64_t>(source->pos)
                                               : size;
  if (offset < -base || offset > INT64_MAX - base) return ARCHIVE_FATAL;
  source->pos = static_cast<std::uint64_t>(base + offset);
  return base + offset;
}

// An open image: the archive reads from the source, so it goes first.
struct OpenedImage {
  std::unique_ptr<Source> source;
  Archive archive;
};

// Why libarchive stopped, in Japanese: a volume shorter than its descriptor records is a cut
// file; no ISO 9660 volume found in the data means the file is no disc image this reads; any
// other fault is a read error. libarchive's reason follows on a second line once it had found
// the volume.
std::string Reason(archive* a, const UserDataStream& stream) {
  const char* why = archive_error_string(a);
  const bool volume_found = archive_format(a) != 0 || archive_errno(a) == EIO;
  const std::string detail = why && volume_found ? std::string("\n") + why : std::string();
  const auto recorded = stream.RecordedBlocks();
  if (recorded && *recorded > stream.size() / kUserDataBytes) {
    return "ディスクイメージの終わりが欠けています。" + detail;
  }
  if (!volume_found) return "ディスクイメージとして読めないファイルです。";
  return kReadFailed + detail;
}

std::optional<OpenedImage> OpenImage(const std::string& file, std::string* error) {
  OpenedImage image{std::make_unique<Source>(), nullptr};
  image.source->stream = UserDataStream::Open(file, error);
  if (!image.source->stream) return std::nullopt;
  image.archive.reset(archive_read_new());
  archive* a = image.archive.get();
  if (!a) {
    if (error) *error = "out of memory";
    return std::nullopt;
  }
  archive_read_support_format_iso9660(a);
  archive_read_set_callback_data(a, image.source.get());
  archive_read_set_read_callback(a, ReadCallback);
  archive_read_set_skip_callback(a, SkipCallback);
  archive_read_set_seek_callback(a, SeekCallback);
  if (archive_read_open1(a) != ARCHIVE_OK) {
    if (error) *error = Reason(a, *image.source->stream);
    return std::nullopt;
  }
  return image;
}

// One component of an entry's name as the game knows it: a version suffix (";1") and then one
// trailing dot removed, which libarchive leaves on Joliet and Rock Ridge names ("DATA00.;1").
std::string CleanComponent(std::string_view part) {
  const std::size_t semicolon = part.rfind(';');
  if (semicolon != std::string_view::npos && semicolon + 1 < part.size() &&
      part.find_first_not_of("0123456789", semicolon + 1) == std::string_view::npos) {
    part = part.substr(0, semicolon);
  }
  if (part.size() > 1 && part.back() == '.' && part != "..") part.remove_suffix(1);
  return std::string(part);
}

// The entry's name as a relative path: "./" and '/' at either end removed, and each component
// cleaned.
std::string CleanName(const char* raw) {
  std::string name = raw ? raw : "";
  while (name.rfind("./", 0) == 0) name.erase(0, 2);
  while (!name.empty() && name.back() == '/') name.pop_back();
  std::string clean;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (start > 0) clean += '/';
    clean += CleanComponent(std::string_view(name).substr(start, end - start));
    start = end + 1;
  }
  return clean;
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
  auto image = OpenImage(file_, error);
  if (!image) return false;
  archive* a = image->archive.get();
  archive_entry* entry = nullptr;
  std::map<std::string, std::uint64_t> file_sizes;  // of the files read so far, for second names
  for (;;) {
    const int status = archive_read_next_header(a, &entry);
    if (status == ARCHIVE_EOF) return true;
    if (status != ARCHIVE_OK && status != ARCHIVE_WARN) {
      if (error) *error = Reason(a, *image->source->stream);
      return false;
    }
    const char* hardlink = archive_entry_hardlink(entry);
    const auto type = archive_entry_filetype(entry);
    if (type != AE_IFREG && type != AE_IFDIR && !hardlink) continue;
    ImageEntry item{CleanName(archive_entry_pathname(entry)),
                    static_cast<std::uint64_t>(std::max<la_int64_t>(0, archive_entry_size(entry))),
                    type == AE_IFDIR && !hardlink, {}};
    if (hardlink) {
      // Only a second name of a plain file read before: its data came with that file.
      item.same_as = CleanName(hardlink);
      const auto first = file_sizes.find(item.same_as);
      if (first == file_sizes.end()) continue;
      item.size = first->second;
    }
    if (!IsSafeRelativePath(item.path)) continue;
    if (!item.directory && item.same_as.empty()) file_sizes[item.path] = item.size;
    if (!wanted(item)) continue;
    if (!begin(item)) {
      if (error) *error = "cancelled";
      return false;
    }
    // Unread data is skipped by the next header.
    if (item.directory || !item.same_as.empty() || !sink) continue;
    std::uint8_t buf[1 << 16];
    for (;;) {
      const la_ssize_t got = archive_read_data(a, buf, sizeof buf);
      if (got == 0) break;
      if (got < 0) {
        if (error) *error = Reason(a, *image->source->stream);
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
  std::string same_as;
  Read([&path](const ImageEntry& e) { return !e.directory && e.path == path; },
       [&head, &same_as](const ImageEntry& e) {
         head.emplace();
         same_as = e.same_as;
         return true;
       },
       [&head, max_bytes](const ImageEntry&, const std::uint8_t* data, std::size_t size) {
         const std::size_t take = std::min(size, max_bytes - head->size());
         head->insert(head->end(), data, data + take);
         return head->size() < max_bytes;  // enough read: stop
       },
       nullptr);
  // A second name has the data of the file it names.
  if (!same_as.empty() && same_as != path) return ReadHead(same_as, max_bytes);
  return head;
}

}  // namespace tamrik::setup
