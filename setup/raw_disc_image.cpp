#include "setup/raw_disc_image.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/platform/files.h"
#include "engine/platform/strings.h"

namespace tamrik::setup {
namespace fs = std::filesystem;
namespace {

constexpr char kNotAnImage[] = "ディスクイメージとして読めないファイルです。";
constexpr char kTruncated[] = "ディスクイメージの終わりが欠けています。";
// Enough of a file's start for every magic and for the second sector's sync pattern.
constexpr std::size_t kHeadBytes = 4096;
constexpr std::size_t kTailBytes = 16;
// Raw sectors read at once: 32 sectors give 64 KiB of user data.
constexpr std::size_t kBatchSectors = 32;
// Volume descriptors are looked for up to this block.
constexpr std::uint64_t kMaxDescriptorBlock = 16 + 64;

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

bool ReadAt(std::FILE* f, std::uint64_t at, std::uint8_t* out, std::size_t n) {
  return fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0 && std::fread(out, 1, n, f) == n;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// An existing file, its name matched case-insensitively; nullopt when there is none.
std::optional<std::string> Existing(const fs::path& path) {
  const std::string found = ResolvePath(path.string());
  std::error_code ec;
  if (!fs::is_regular_file(found, ec)) return std::nullopt;
  return found;
}

// The file a cue sheet names, beside the sheet. Windows separators are read as '/'; a name
// with a drive or an absolute path is looked for by its last component, as is a relative
// one that is not where it says.
std::optional<std::string> BesideSheet(const std::string& sheet, std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  const fs::path folder = fs::path(sheet).parent_path();
  const fs::path named(name);
  const bool rooted = named.is_absolute() || (name.size() > 1 && name[1] == ':');
  if (!rooted) {
    if (auto found = Existing(folder / named)) return found;
  }
  return Existing(folder / named.filename());
}

// The file beside path with the same stem and another extension, in any letter case.
std::optional<std::string> Sibling(const std::string& path, const char* extension) {
  return Existing(fs::path(path).replace_extension(extension));
}

std::string ExtensionOf(const std::string& path) {
  return AsciiLower(fs::path(path).extension().string());
}

bool IsSheet(const std::string& path) {
  const std::string extension = ExtensionOf(path);
  return extension == ".cue" || extension == ".ccd" || extension == ".mds";
}

// The data track a sheet describes, by its extension, and the file holding it (set in
// data_file); nullopt when the sheet cannot be read or its file is not there.
std::optional<DataTrack> TrackOfSheet(const std::string& sheet,
                                      std::optional<std::string>* data_file, std::string* error) {
  const auto bytes = ReadWholeFile(sheet, kMaxSheetBytes + 1);
  const std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  const std::string extension = ExtensionOf(sheet);
  std::optional<DataTrack> track;
  std::string missing;
  if (extension == ".cue") {
    track = ParseCueSheet(text, error);
    if (!track) return std::nullopt;
    *data_file = BesideSheet(sheet, track->file);
    missing = "キューシートにあるファイル「" + track->file + "」が見つかりません。";
  } else if (extension == ".ccd") {
    track = ParseCcdSheet(text, error);
    if (!track) return std::nullopt;
    *data_file = Sibling(sheet, ".img");
    missing = "CCD ファイルと同じ名前の IMG ファイルが見つかりません。";
  } else {
    track = ParseMdsSheet(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), error);
    if (!track) return std::nullopt;
    *data_file = Sibling(sheet, ".mdf");
    missing = "MDS ファイルと同じ名前の MDF ファイルが見つかりません。";
  }
  if (!*data_file) {
    Fail(error, missing);
    return std::nullopt;
  }
  return track;
}

}  // namespace

UserDataStream::UserDataStream(std::FILE* file, const DataTrack& track, std::uint64_t sectors)
    : file_(file), track_(track), sectors_(sectors) {}

UserDataStream::~UserDataStream() {
  std::fclose(file_);
}

std::unique_ptr<UserDataStream> UserDataStream::Open(const std::string& path, std::string* error) {
  File image(std::fopen(path.c_str(), "rb"));
  const int open_errno = errno;
  std::error_code ec;
  const std::uint64_t image_size = fs::file_size(path, ec);
  if (!image || ec) {
    Fail(error, std::string("ディスクイメージのファイルを開けません。\n") +
                    (image ? ec.message() : std::strerror(open_errno)));
    return nullptr;
  }
  std::uint8_t head[kHeadBytes] = {}, tail[kTailBytes] = {};
  const std::size_t head_size = std::fread(head, 1, sizeof head, image.get());
  const std::size_t tail_size = std::min<std::uint64_t>(image_size, kTailBytes);
  if (!ReadAt(image.get(), image_size - tail_size, tail, tail_size)) {
    Fail(error, kNotAnImage);
    return nullptr;
  }
  const std::string extension = ExtensionOf(path);
  if (const auto format = UnreadFormat(extension, head, head_size, tail, tail_size)) {
    Fail(error, *format + " 形式のディスクイメージは読めません。");
    return nullptr;
  }

  // A data file named without its sheet: the sheet beside it knows its tracks best (the
  // first may be audio); without one, the first sector tells raw sectors from a plain ISO.
  std::string sheet = path;
  for (const auto& [data_extension, sheet_extension] :
       {std::pair{".bin", ".cue"}, std::pair{".img", ".ccd"}, std::pair{".mdf", ".mds"}}) {
    if (extension != data_extension) continue;
    if (const auto beside = Sibling(path, sheet_extension)) sheet = *beside;
  }
  std::optional<DataTrack> track;
  std::optional<std::string> data_file = path;
  if (IsSheet(sheet)) {
    track = TrackOfSheet(sheet, &data_file, error);
    if (!track) return nullptr;
  } else {
    track = DetectTrack(head, head_size, error);
    if (!track) return nullptr;
  }

  File data = *data_file == path ? std::move(image) : File(std::fopen(data_file->c_str(), "rb"));
  const std::uint64_t data_size = fs::file_size(*data_file, ec);
  if (!data || ec) {
    Fail(error, "ディスクイメージのファイル「" + fs::path(*data_file).filename().string() +
                    "」を開けません。");
    return nullptr;
  }
  if (track->offset >= data_size) {
    Fail(error, track->offset == 0 ? kNotAnImage
                                   : "データのトラックの始まりがファイルの終わりを越えています。");
    return nullptr;
  }
  if (track->sector_size >= kRawSectorBytes) {
    // A raw data sector starts with the sync pattern, and its header's mode says where its
    // user data lies, whatever the sheet said.
    std::uint8_t header[16];
    if (!ReadAt(data.get(), track->offset, header, sizeof header) ||
        !HasSectorSync(header, sizeof header)) {
      Fail(error, "データのトラックの位置にデータのセクタがありません。");
      return nullptr;
    }
    const auto user_offset = RawUserOffset(header, sizeof header);
    if (!user_offset) {
      Fail(error, "データのセクタのモードが読めません。");
      return nullptr;
    }
    track->user_offset = *user_offset;
  }
  const std::uint64_t available = (data_size - track->offset) / track->sector_size;
  const bool partial = (data_size - track->offset) % track->sector_size != 0;
  std::uint64_t sectors = available;
  if (track->sectors) {
    if (*track->sectors > available) {
      Fail(error, kTruncated);
      return nullptr;
    }
    sectors = *track->sectors;
  } else if (partial && track->sector_size != kUserDataBytes) {
    Fail(error, kTruncated);  // raw sectors come whole: a part of one is a cut file
    return nullptr;
  }
  if (sectors == 0) {
    Fail(error, kNotAnImage);
    return nullptr;
  }
  std::unique_ptr<UserDataStream> stream(new UserDataStream(data.release(), *track, sectors));
  stream->PlaceAtDiscAddress();
  return stream;
}

std::int64_t UserDataStream::Read(std::uint64_t pos, std::uint8_t* out, std::size_t n) const {
  if (pos >= size()) return 0;
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size() - pos));
  const std::uint64_t block = pos / kUserDataBytes;
  if (shift_ == 0 || block < descriptors_end_) {
    const std::uint64_t end = shift_ == 0 ? size() : descriptors_end_ * kUserDataBytes;
    return ReadTrack(pos, out, static_cast<std::size_t>(std::min<std::uint64_t>(n, end - pos)));
  }
  const std::uint64_t shift = shift_ * kUserDataBytes;
  if (pos >= shift) return ReadTrack(pos - shift, out, n);
  // Between the descriptors and the track's address no block is used: zeros.
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, shift - pos));
  std::memset(out, 0, n);
  return static_cast<std::int64_t>(n);
}

bool UserDataStream::DirectoryAt(std::uint64_t sector, std::uint64_t address) const {
  // A directory's first record is ".": its length, its extent (little-endian) at byte 2, a
  // name of one zero byte at byte 32.
  std::uint8_t record[34];
  return sector < sectors_ &&
         ReadTrack(sector * kUserDataBytes, record, sizeof record) == sizeof record &&
         record[0] >= sizeof record && record[32] == 1 && record[33] == 0 &&
         (record[2] | record[3] << 8 | record[4] << 16 |
          static_cast<std::uint64_t>(record[5]) << 24) == address;
}

void UserDataStream::PlaceAtDiscAddress() {
  const std::uint64_t address = track_.address.value_or(0);
  std::uint8_t pvd[kUserDataBytes];
  if (address == 0 || ReadTrack(16 * kUserDataBytes, pvd, sizeof pvd) != sizeof pvd ||
      pvd[0] != 1 || std::memcmp(pvd + 1, "CD001", 5) != 0) {
    return;
  }
  // The root directory's record sits at byte 156 of the primary volume descriptor; its
  // extent says which way the addresses count.
  const std::uint64_t root =
      pvd[158] | pvd[159] << 8 | pvd[160] << 16 | static_cast<std::uint64_t>(pvd[161]) << 24;
  if (DirectoryAt(root, root) || root < address || !DirectoryAt(root - address, root)) return;
  std::uint64_t end = 16;
  std::uint8_t type = 0;
  while (end < std::min<std::uint64_t>(sectors_, kMaxDescriptorBlock) && type != 255 &&
         ReadTrack(end * kUserDataBytes, &type, 1) == 1) {
    ++end;
  }
  shift_ = address;
  descriptors_end_ = end;
}

std::int64_t UserDataStream::ReadTrack(std::uint64_t pos, std::uint8_t* out, std::size_t n) const {
  const std::uint64_t track_size = sectors_ * kUserDataBytes;
  if (pos >= track_size) return 0;
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, track_size - pos));
  if (track_.sector_size == kUserDataBytes) {
    return ReadAt(file_, track_.offset + pos, out, n) ? static_cast<std::int64_t>(n) : -1;
  }
  std::size_t copied = 0;
  while (copied < n) {
    const std::uint64_t sector = (pos + copied) / kUserDataBytes;
    std::size_t within = static_cast<std::size_t>((pos + copied) % kUserDataBytes);
    const std::size_t wanted = (within + (n - copied) + kUserDataBytes - 1) / kUserDataBytes;
    const std::size_t count = std::min(wanted, kBatchSectors);
    raw_.resize(count * track_.sector_size);
    if (!ReadAt(file_, track_.offset + sector * track_.sector_size, raw_.data(), raw_.size())) {
      return -1;
    }
    for (std::size_t i = 0; i < count && copied < n; ++i) {
      const std::size_t take = std::min(kUserDataBytes - within, n - copied);
      std::memcpy(out + copied, raw_.data() + i * track_.sector_size + track_.user_offset + within,
                  take);
      copied += take;
      within = 0;
    }
  }
  return static_cast<std::int64_t>(copied);
}

std::optional<std::uint64_t> UserDataStream::RecordedBlocks() const {
  // The descriptor is block 16: type 1, "CD001", the block count (both-endian) at byte 80.
  std::uint8_t block[kUserDataBytes];
  if (Read(16 * kUserDataBytes, block, sizeof block) != sizeof block || block[0] != 1 ||
      std::memcmp(block + 1, "CD001", 5) != 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(block[80]) | block[81] << 8 | block[82] << 16 |
         static_cast<std::uint64_t>(block[83]) << 24;
}

}  // namespace tamrik::setup
