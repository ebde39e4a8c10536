// The installer run end to end on crafted media: a folder and a disc image holding links out
// of the medium, hard links, a FIFO, a device and names that climb out of their folder. After
// the installation the whole file tree is compared with its state before: only the install
// and settings folders changed, nothing outside the medium was read into the copy, and the
// copy holds plain files only.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/headless/headless_platform.h"
#include "setup/installer.h"
#include "setup/medium.h"
#include "support/fixtures.h"

namespace tamrik::setup {
namespace {
namespace fs = std::filesystem;
using test::Bytes;

const std::string kDemo = TAMRIK_DEMO_DIR;
const std::string kSecret = "SECRET-OUTSIDE-THE-MEDIUM";

// Names in the image that the test rewrites afterwards in the Rock Ridge name field, each
// as long as its replacement, so that the image stays well-formed.
const struct {
  const char* placeholder;
  const char* hostile;
} kRenamed[] = {
    {"CLIMB_UP_OUT_OF_IT", "../../../escaped-1"},  // lands beside the target folder
    {"CLIMB_INTO_SLOTS_X", "../DATA01"},  // over a slot of the installation
    {"ABSOLUTE_NAME_HERE", "/tmp/escaped-abs-2"},
    {"DOT_DOT_ALONE", ".."},  // shorter: the field's length is rewritten too
};

class NullStarter final : public ProcessStarter {
 public:
  bool Start(const std::string&, const std::string&) override { return true; }
};

// What the tree under root holds: each path's type, link target or content.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& p = it->path();
    const auto status = fs::symlink_status(p);
    std::string what;
    if (fs::is_symlink(status)) {
      what = "link:" + fs::read_symlink(p).string();
    } else if (fs::is_regular_file(status)) {
      const Bytes b = test::ReadFile(p);
      what = "file:" + std::string(b.begin(), b.end());
    } else if (fs::is_directory(status)) {
      what = "dir";
    } else {
      what = "other";
    }
    tree[fs::relative(p, root).string()] = what;
  }
  return tree;
}

// Rewrites the Rock Ridge name field (NM) holding placeholder to hostile.
void RenameInImage(Bytes& iso, const std::string& placeholder, const std::string& hostile) {
  const std::string field = std::string("NM") + char(5 + placeholder.size()) + '\1' + '\0' +
                            placeholder;
  const auto at = std::search(iso.begin(), iso.end(), field.begin(), field.end());
  ASSERT_NE(at, iso.end()) << placeholder;
  ASSERT_LE(hostile.size(), placeholder.size());
  at[2] = static_cast<std::uint8_t>(5 + hostile.size());
  std::copy(hostile.begin(), hostile.end(), at + 5);
  // A shorter name leaves its field shorter: the rest of the old name goes into a field
  // no reader knows ("ZZ"), which keeps the following fields where they were.
  const std::size_t left = placeholder.size() - hostile.size();
  if (left > 0) {
    ASSERT_GE(left, 4u);
    auto pad = at + 5 + static_cast<std::ptrdiff_t>(hostile.size());
    pad[0] = 'Z', pad[1] = 'Z', pad[2] = static_cast<std::uint8_t>(left), pad[3] = 1;
  }
}

class HostileMedium : public testing::Test {
 protected:
  HostileMedium() {
    if (const char* old = std::getenv("TAMRIK_WINDIR")) saved_windir_ = old;
    setenv("TAMRIK_WINDIR", (root() / "windir").c_str(), 1);
    fs::create_directories(root() / "windir");
    fs::create_directories(root() / "target");
    test::WriteFile(root() / "bin" / std::string(EngineFile()), Bytes{0x7f, 'E', 'L', 'F'});
    test::WriteText(root() / "outside" / "secret.txt", kSecret);
    test::WriteText(root() / "outside" / "dir" / "hidden.bin", kSecret);

    // The medium: a game folder with the demo's start-up slot and a picture, then the
    // crafted entries.
    const fs::path game = root() / "medium" / "TAMRIK";
    fs::create_directories(game / "CG");
    fs::copy_file(kDemo + "/DATA00", game / "DATA00");
    test::WriteText(game / "CG" / "TITLE.BMP", "picture");
    fs::create_symlink(root() / "outside" / "secret.txt", game / "ABSLINK.TXT");
    fs::create_symlink("../../outside/secret.txt", game / "CG" / "RELLINK.TXT");
    fs::create_symlink(root() / "outside" / "dir", game / "LINKDIR");
    fs::create_symlink(root() / "outside", game / "CG" / "UP");
    test::WriteText(root() / "outside" / "shared.txt", "shared");
    fs::create_hard_link(root() / "outside" / "shared.txt", game / "HARDOUT.TXT");
    // Second names of the medium's own files: the image gives their data once.
    fs::create_hard_link(game / "CG" / "TITLE.BMP", game / "CG" / "HARDIN.BMP");
    fs::create_hard_link(game / "DATA00", game / "A_SLOT_COPY");
    EXPECT_EQ(mkfifo((game / "PIPE").c_str(), 0644), 0);
    // A device (root only): the null device, which reads as empty forever where /dev/zero
    // would fill the disc.
    if (geteuid() == 0) mknod((game / "NULLDEV").c_str(), S_IFCHR | 0644, makedev(1, 3));
    for (const auto& r : kRenamed) test::WriteText(game / r.placeholder, "crafted");
  }
  ~HostileMedium() override {
    if (saved_windir_) {
      setenv("TAMRIK_WINDIR", saved_windir_->c_str(), 1);
    } else {
      unsetenv("TAMRIK_WINDIR");
    }
  }
  fs::path root() const { return dir_.path(); }
  std::string instdir() const { return (root() / "target" / "TAMRIK").string() + "/"; }

  // Installs medium_path with its copy to disk and checks the whole tree afterwards.
  void InstallAndCheckTheTree(const std::string& medium_path) {
    const auto before = Snapshot(root());
    std::string error;
    auto medium = OpenMedium(medium_path, MediumOrigin::CommandLine, &error);
    ASSERT_TRUE(medium) << error;
    headless::ScriptedDialogs dialogs;
    NullStarter starter;
    Installer installer(dialogs, starter, medium, (root() / "bin" / std::string(EngineFile())).string());
    installer.SetCopyToDisk(true);
    dialogs.QueueAnswer(DialogButton::OK);
    dialogs.QueueAnswer(DialogButton::No);
    installer.UpdateFreeSpace((root() / "target").string());
    installer.Button1Click((root() / "target").string());
    EXPECT_TRUE(installer.installed());

    const auto after = Snapshot(root());
    const std::string inst = "target/TAMRIK";
    for (const auto& [path, what] : after) {
      const bool ours = path.rfind(inst, 0) == 0 || path.rfind("windir", 0) == 0;
      if (!ours) {
        EXPECT_EQ(before.count(path) ? before.at(path) : "(new)", what) << path;
        continue;
      }
      // The installation holds plain files and folders, none read from outside the medium.
      EXPECT_TRUE(what == "dir" || what.rfind("file:", 0) == 0) << path << " is " << what;
      EXPECT_EQ(what.find(kSecret), std::string::npos) << path << " was read from outside";
      const fs::path p = root() / path;
      if (fs::is_regular_file(fs::symlink_status(p))) {
        EXPECT_EQ(fs::hard_link_count(p), 1u) << path << " shares its data with another name";
      }
    }
    for (const auto& [path, what] : before) EXPECT_TRUE(after.count(path)) << path << " is gone";
    for (const char* slot : {"DATA01", "DATA06", "DATAFF"}) {
      EXPECT_EQ(test::ReadFile(instdir() + slot), test::ReadFile(kDemo + "/DATA00")) << slot;
    }
    const std::string copy = instdir() + "GAME/";
    EXPECT_EQ(test::ReadFile(copy + "DATA00"), test::ReadFile(kDemo + "/DATA00"));
    for (const char* picture : {"CG/TITLE.BMP", "CG/HARDIN.BMP"}) {
      EXPECT_EQ(test::ReadFile(copy + picture), Bytes({'p', 'i', 'c', 't', 'u', 'r', 'e'}));
    }
    EXPECT_EQ(test::ReadFile(copy + "A_SLOT_COPY"), test::ReadFile(kDemo + "/DATA00"));
    EXPECT_FALSE(fs::exists("/tmp/escaped-abs-2"));
  }

  test::TempDir dir_;

 private:
  std::optional<std::string> saved_windir_;
};

TEST_F(HostileMedium, AFolderWithLinksFifosAndDevicesInstallsOnlyItsOwnFiles) {
  InstallAndCheckTheTree((root() / "medium").string());
}

TEST_F(HostileMedium, ADiscImageWithNamesAndLinksOutOfItsFolderWritesNothingOutside) {
  // Rock Ridge names only, so that no Joliet or plain name stands in for a rewritten one;
  // links, hard links, the FIFO and the device recorded as they are.
  const fs::path iso = root() / "crafted.iso";
  const std::string cmd = "xorriso -as mkisofs -quiet -R --hardlinks -V TAMRIK -o '" +
                          iso.string() + "' '" + (root() / "medium").string() +
                          "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "xorriso could not make the disc image";
  Bytes image = test::ReadFile(iso);
  for (const auto& r : kRenamed) RenameInImage(image, r.placeholder, r.hostile);
  test::WriteFile(iso, image);
  fs::remove_all(root() / "medium");  // nothing but the image is the medium now
  InstallAndCheckTheTree(iso.string());
}

}  // namespace
}  // namespace tamrik::setup
