// The installer's window: shows the installer's logic and forwards the player's clicks.
#pragma once

#include <QWidget>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QProgressDialog;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace tamrik::setup {

class Installer;

class TForm1 final : public QWidget {
 public:
  explicit TForm1(Installer& installer);

  // Points the folder list at the data folder, centres the form and reads the free space;
  // then, unless reinstall is asked for or the player named a medium to install, when the
  // game is installed, starts it: true then, and the form stays unseen.
  bool StartGame(bool reinstall = false);
  void UpdateFreeSpace();
  // Shows the installer's medium: the copy check box's state and the space it needs.
  void ShowMedium();

  // The folder selected in the folder list, ending in '/'.
  std::string SelectedFolder() const;
  // Makes folder the folder list's current folder; the drive box follows.
  void SetDirectory(const std::string& folder);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void DriveBoxChange();
  void DirListChange();
  void Button1Click();
  void Button2Click();
  void CopyCheckClick();
  // The copy's progress window; false when the player cancelled.
  bool CopyProgress(std::uint64_t done, std::uint64_t total);
  // Closes the progress window once the copy has ended.
  void CloseCopyProgress();
  void EndInstaller();
  void FillDriveBox();
  // Expands the folders above the current one and scrolls it into view.
  void RevealCurrent();

  Installer& installer_;
  QLabel* label1_;
  QLabel* label2_;
  QLabel* label3_;
  QComboBox* drive_box_;
  QTreeView* dir_list_;
  QFileSystemModel* folders_;
  bool revealing_ = false;  // reveal the current folder again as the folders above it load
  QLabel* drv_free_label_;
  QPushButton* button1_;
  QPushButton* button2_;
  QCheckBox* copy_check_;
  QProgressDialog* progress_ = nullptr;
  bool shown_once_ = false;  // what the installer says on the first show is said once
};

}  // namespace tamrik::setup
