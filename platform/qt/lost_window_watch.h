// Notices that another program (the window manager) destroyed a window's native window
// without asking the program to close it, which would leave the program running with
// nothing on screen. Only the X11 platform can lose a window so; elsewhere nothing is seen.
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

namespace tamrik::qt {

class LostWindowWatch final : public QAbstractNativeEventFilter {
 public:
  // lost runs (from the event loop) once the window's current native window is destroyed
  // by someone else; a native window the widget replaced itself is not its current one.
  LostWindowWatch(const QWidget& window, std::function<void()> lost);
  ~LostWindowWatch() override;
  LostWindowWatch(const LostWindowWatch&) = delete;
  LostWindowWatch& operator=(const LostWindowWatch&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  const QWidget& window_;
  std::function<void()> lost_;
};

}  // namespace tamrik::qt
