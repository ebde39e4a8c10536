// The text codec of the browser page: Shift-JIS through the browser's own decoder (the page's
// codec.js), the encoder its exact inverse.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/platform.h"

namespace tamrik::web {

class WebTextCodec final : public TextCodec {
 public:
  std::string SjisToUtf8(std::string_view sjis) override;
  std::optional<std::string> Utf8ToSjis(std::string_view utf8) override;
};

}  // namespace tamrik::web
