/*
 * Polls a press source from a repeating Qt timer and passes the buttons on in order.
 */
#include "platform/qt/pad_press_timer.h"

#include <utility>

#include "engine/shell/front_end.h"

namespace tamrik::qt {

PadPressTimer::PadPressTimer(PadPressSource source, std::function<void(PadButton)> answer) {
  if (!source) return;
  // The connection ends with timer_, so whatever answer captures by reference must outlive this
  // object.
  QObject::connect(&timer_, &QTimer::timeout,
                   [source = std::move(source), answer = std::move(answer)] {
                     for (PadButton b : source()) answer(b);
                   });
  timer_.start(kTickMilliseconds);
}

}  // namespace tamrik::qt
