/*
 * Builds the installer's fixed-size window and keeps its widgets in step with an Installer, which
 * holds the medium, the copy choice and the installation itself. The folder list and the drive box
 * drive each other: a change in one runs a handler that adjusts the other, and comparing mount
 * points is what ends the exchange. The folder model loads in the background, so the current
 * folder is scrolled into view again as rows arrive until the player touches the list. During a
 * copy the installer calls back into the form, which shows progress and passes on a cancellation.
 */
#include "setup/main_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <cstdlib>

#include "engine/platform/files.h"
#include "setup/installer.h"
#include "setup/volumes.h"

namespace tamrik::setup {
namespace {

const QColor kInfoBackground{255, 255, 225};  // the tool-tip colour of the original form

// Sizes are in pixels, not points, because the form places its widgets at fixed pixel positions; a
// size in points would grow with the screen's resolution and overflow them. WrappedLabel also
// relies on the pixel size.
QFont Font(const char* family, int pixels, bool bold = false) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Passes the length along, since a string_view need not end in a null character.
QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Names and positions a widget and returns it with its own type, so that creating and placing it
// fit in one expression. The widget's parent, given at its construction, owns it.
template <typename W>
W* Place(W* widget, const char* name, int x, int y, int w, int h) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view text, int x, int y, int w,
                  int h) {
  auto* label = Place(new QLabel(Q(text), parent), name, x, y, w, h);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// A word-wrapped label whose lines are exactly as high as its font's pixel size, as the
// original form's font has them, so that its text fits the label's height.
class WrappedLabel final : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // Replaces QLabel's own painting, so the label's alignment has no effect here: text starts at
  // the top left. The font must be set in pixels, because pixelSize() is -1 for one set in points.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QTextLayout layout(text(), font(), this);
    QTextOption option;
    // Japanese text has few spaces to break at, so a line may also break between any two
    // characters.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const int step = font().pixelSize();
    // Lines are placed one font height apart. With the form's 16-pixel font they start at y = 0,
    // 16, 32, so Label3's 33 pixels hold two lines. createLine returns an invalid line once the
    // text is used up, which ends the loop.
    for (int y = 0;; y += step) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      // The width decides how much text this line takes, so it is set before the next createLine.
      line.setLineWidth(width());
      line.setPosition(QPointF(0, y));
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
  }
};

QLabel* MakeWrappedLabel(QWidget* parent, const char* name, std::string_view text, int x, int y,
                         int w, int h) {
  auto* label = Place(new WrappedLabel(Q(text), parent), name, x, y, w, h);
  label->setWordWrap(true);
  return label;
}

// The number of megabytes goes between the two halves, in full-width digits.
constexpr std::string_view kLabel2Head =
    "『TAMRIK』をプレイするために必要なファイルをコピーします。　約";
constexpr std::string_view kLabel2Tail = "Ｍバイトの空き容量が　必要です。";

// A number in full-width digits.
std::string FullWidth(std::uint64_t n) {
  // Strings and not characters, because a full-width digit takes three bytes in UTF-8. 650 becomes
  // "６５０".
  static constexpr const char* kDigits[] = {"０", "１", "２", "３", "４",
                                            "５", "６", "７", "８", "９"};
  std::string out;
  for (const char c : std::to_string(n)) out += kDigits[c - '0'];
  return out;
}

}  // namespace

// Creates the widgets first, fills the drive box, and connects the signals after that, so that no
// handler runs on a half-built form. The callbacks given to the installer capture this form, so no
// copy may run once the form is gone.
TForm1::TForm1(Installer& installer) : installer_(installer) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(Q(kTitle));
  setFixedSize(608, 266);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kInfoBackground);
  setPalette(colours);
  setAutoFillBackground(true);
  setFont(Font("IPAGothic", 16));

  label1_ = MakeLabel(this, "Label1", kTitle, 24, 10, 512, 33);
  label1_->setFont(Font("IPAGothic", 32));
  label1_->adjustSize();  // the title label sizes itself to its text
  label2_ = MakeWrappedLabel(this, "Label2",
                             std::string(kLabel2Head) + FullWidth(1) + std::string(kLabel2Tail),
                             232, 64, 337, 47);
  label3_ = MakeWrappedLabel(
      this, "Label3",
      "　インストール先のディレクトリを指定して、〔  開始  〕ボタンを押して下さい。", 232, 120, 337,
      33);

  drive_box_ = Place(new QComboBox(this), "DriveBox", 16, 192, 209, 22);
  drive_box_->setFont(Font("IPAGothic", 16, true));

  folders_ = new QFileSystemModel(this);
  // Folders only, hidden ones included; the columns after the name are hidden further down.
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::Drives);
  folders_->setRootPath(QStringLiteral("/"));
  dir_list_ = Place(new QTreeView(this), "DirList", 16, 56, 207, 131);
  dir_list_->setModel(folders_);
  for (int column = 1; column < folders_->columnCount(); ++column) dir_list_->hideColumn(column);
  dir_list_->setHeaderHidden(true);
  dir_list_->setUniformRowHeights(true);
  dir_list_->setIndentation(12);
  dir_list_->setStyleSheet(QStringLiteral("QTreeView::item { height: 16px; }"));

  drv_free_label_ = MakeLabel(this, "DrvFreeLabel", "", 16, 216, 207, 15);
  drv_free_label_->setAlignment(Qt::AlignRight | Qt::AlignTop);
  drv_free_label_->setFont(Font("IPAPGothic", 13));

  // The copy check box sits in the free row between Label3 and the buttons.
  copy_check_ = Place(new QCheckBox(Q("ゲームをすべてハードディスクにコピーする"), this),
                      "CopyCheck", 232, 162, 337, 24);
  copy_check_->setToolTip(Q("コピーすると、ディスクがなくても遊べます。"));

  button1_ = Place(new QPushButton(Q("開 始"), this), "Button1", 344, 200, 105, 25);
  button2_ = Place(new QPushButton(Q("中 断"), this), "Button2", 472, 200, 105, 25);
  for (QPushButton* b : {button1_, button2_}) b->setFont(Font("IPAGothic", 13, true));

  FillDriveBox();
  connect(drive_box_, &QComboBox::currentIndexChanged, this, [this] { DriveBoxChange(); });
  // The selection model exists only once setModel has been called. Setting another model later
  // would bring a new selection model and lose this connection.
  connect(dir_list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { DirListChange(); });
  // The model lists folders in the background: rows arrive and get sorted above the current
  // folder, so it is revealed again until the player takes the list in hand.
  auto* reveal_later = new QTimer(this);
  reveal_later->setSingleShot(true);
  connect(reveal_later, &QTimer::timeout, this, [this] {
    if (revealing_) RevealCurrent();
  });
  // Restarting the timer merges a burst of signals into one reveal, which runs when the event loop
  // is next idle enough to fire it.
  const auto again = [reveal_later] { reveal_later->start(0); };
  connect(folders_, &QAbstractItemModel::rowsInserted, this, again);
  connect(folders_, &QAbstractItemModel::layoutChanged, this, again);
  connect(folders_, &QFileSystemModel::directoryLoaded, this, again);
  connect(dir_list_, &QAbstractItemView::pressed, this, [this] { revealing_ = false; });
  // actionTriggered reports the player's own scrolling. The scrollTo in RevealCurrent does not
  // raise it, so revealing does not switch itself off.
  connect(dir_list_->verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this] { revealing_ = false; });
  connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(button2_, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(copy_check_, &QCheckBox::clicked, this, [this] { CopyCheckClick(); });
  installer_.SetCopyProgress(
      [this](std::uint64_t done, std::uint64_t total) { return CopyProgress(done, total); });
  installer_.SetCopyEnded([this] { CloseCopyProgress(); });
  ShowMedium();
}

void TForm1::ShowMedium() {
  const auto& medium = installer_.medium();
  // setChecked does not emit clicked, the signal CopyCheckClick is connected to, so this does not
  // call back into it.
  copy_check_->setChecked(installer_.copy_to_disk());
  // A disc image is always copied: the engine reads its data from a folder.
  copy_check_->setEnabled(medium && medium->kind != MediumKind::Image);
  // Rounds up to whole megabytes, so the text does not promise too little: 1048577 bytes give 2.
  // Without a copy the figure shown is 1.
  const std::uint64_t megabytes =
      installer_.copy_to_disk() ? (installer_.NeededBytes() + (1 << 20) - 1) >> 20 : 1;
  label2_->setText(Q(std::string(kLabel2Head) + FullWidth(megabytes) + std::string(kLabel2Tail)));
}

// Lets the installer take the choice, then redraws from what the installer holds, so the box and
// the space shown agree with it.
void TForm1::CopyCheckClick() {
  installer_.SetCopyToDisk(copy_check_->isChecked());
  ShowMedium();
}

bool TForm1::CopyProgress(std::uint64_t done, std::uint64_t total) {
  constexpr int kSteps = 1000;
  if (!progress_) {
    progress_ =
        new QProgressDialog(Q("ゲームのファイルをコピーしています。"), Q("中 断"), 0, kSteps, this);
    progress_->setObjectName(QStringLiteral("CopyProgress"));
    progress_->setWindowTitle(Q(kTitle));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
    // Left on, these two would reset and hide the window when the bar reaches its end.
    // CloseCopyProgress decides that instead.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
  }
  // Scaled to 0..1000 because byte counts can exceed the bar's int range: 300 of 600 MB gives 500.
  // A total of zero shows a full bar.
  progress_->setValue(total ? static_cast<int>(done * kSteps / total) : kSteps);
  // The copy runs inside the button's click handler, so without this the window would neither
  // repaint nor notice its cancel button.
  QCoreApplication::processEvents();
  return !progress_->wasCanceled();
}

void TForm1::CloseCopyProgress() {
  // May run twice for one copy, from the installer's callback and from Button1Click; deleting null
  // does nothing. Clearing the pointer makes the next copy open a new window.
  delete progress_;
  progress_ = nullptr;
}

void TForm1::FillDriveBox() {
  // Clearing the box and adding its first item both change the current index, which would
  // otherwise run DriveBoxChange.
  const QSignalBlocker quiet(drive_box_);
  drive_box_->clear();
  for (const std::string& point : MountedVolumes()) drive_box_->addItem(Q(point));
}

bool TForm1::StartGame(bool reinstall) {
  SetDirectory(PrepareDefaultParent(installer_.installation()));
  if (const QScreen* where = screen()) {
    // Uses the screen's own offset, which is not zero on a second monitor. On a 1920 x 1080 screen
    // at the origin, the 608 x 266 form goes to (656, 407).
    const QRect area = where->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  UpdateFreeSpace();
  // The tests before installer_.StartGame() must stay in front of it, as that call starts the
  // game.
  return !reinstall && !installer_.medium_named() && installer_.StartGame();
}

void TForm1::UpdateFreeSpace() {
  installer_.UpdateFreeSpace(drive_box_->currentText().toStdString());
  drv_free_label_->setText(Q(FreeSpaceText(installer_.freemb())));
}

std::string TForm1::SelectedFolder() const {
  const QModelIndex current = dir_list_->currentIndex();
  // With no folder selected, the root of the volume in the drive box is meant.
  if (!current.isValid()) return EnsureSlash(drive_box_->currentText().toStdString());
  return EnsureSlash(folders_->filePath(current).toStdString());
}

void TForm1::SetDirectory(const std::string& folder) {
  // A folder that is gone gives way to the nearest folder above it that exists.
  QDir dir(Q(folder));
  while (!dir.exists() && dir.cdUp()) {
  }
  const QModelIndex index = folders_->index(dir.absolutePath());
  if (!index.isValid()) return;
  // Runs DirListChange when the current folder changes, so the drive box is already in step when
  // this returns.
  dir_list_->setCurrentIndex(index);
  dir_list_->expand(index);
  revealing_ = true;
  RevealCurrent();
}

void TForm1::RevealCurrent() {
  const QModelIndex current = dir_list_->currentIndex();
  for (QModelIndex above = current.parent(); above.isValid(); above = above.parent()) {
    dir_list_->expand(above);
  }
  dir_list_->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

// Runs at each showing, so the focus is set again every time, while the message about a named
// medium is queued on the first one only.
void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  button2_->setFocus();
  if (shown_once_) return;
  shown_once_ = true;
  // Once the form is on screen: a medium the player named may already be installed.
  QTimer::singleShot(0, this, [this] { installer_.TellAboutNamedMedium(kNamedInstallOnForm); });
}

void TForm1::DirListChange() {
  // The drive box follows the folder list to the volume that holds the selected folder.
  const QString mount = Q(MountPointOf(SelectedFolder(), ReadMountTable()));
  if (mount == drive_box_->currentText()) return;
  int row = drive_box_->findText(mount);
  if (row < 0) {
    // A mount point the box does not list, for example one mounted after the box was filled, is
    // added. The blocker keeps the adding itself from running DriveBoxChange.
    const QSignalBlocker quiet(drive_box_);
    drive_box_->addItem(mount);
    row = drive_box_->count() - 1;
  }
  drive_box_->setCurrentIndex(row);  // runs DriveBoxChange
}

void TForm1::DriveBoxChange() {
  const std::string mount = drive_box_->currentText().toStdString();
  // When DirListChange caused this, the selected folder is already on that volume and stays
  // selected. Without the test, picking a folder deep in a volume would jump to the volume's root.
  // A volume picked by the player differs, and its root becomes the current folder.
  if (MountPointOf(SelectedFolder(), ReadMountTable()) != mount) SetDirectory(mount);
  UpdateFreeSpace();
}

// Does not return until the installer has finished, with CopyProgress called in between. Any
// result but Next::End leaves the form open for another try.
void TForm1::Button1Click() {
  const Next next = installer_.Button1Click(SelectedFolder());
  CloseCopyProgress();
  if (next == Next::End) EndInstaller();
}

void TForm1::Button2Click() {
  if (installer_.Button2Click() == Next::End) EndInstaller();
}

// Makes the exec call in main return 0.
void TForm1::EndInstaller() {
  hide();
  QCoreApplication::exit(0);
}

}  // namespace tamrik::setup
