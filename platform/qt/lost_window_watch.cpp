#include "platform/qt/lost_window_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace tamrik::qt {

LostWindowWatch::LostWindowWatch(const QWidget& window, std::function<void()> lost)
    : window_(window), lost_(std::move(lost)) {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

LostWindowWatch::~LostWindowWatch() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool LostWindowWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
  const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
  // internalWinId never makes a native window; 0 while the widget has none.
  const WId current = window_.internalWinId();
  if (current == 0 || destroyed->window != current) return false;
  // Qt itself still handles the event; the program ends after it.
  QTimer::singleShot(0, QCoreApplication::instance(), lost_);
  return false;
}

}  // namespace tamrik::qt
