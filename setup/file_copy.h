// Copying one file of an installation (a slot file, the engine) safely.
#pragma once

#include <string>

namespace tamrik::setup {

enum class CopyResult {
  Copied,
  SourceMissing,  // the source cannot be opened
  CannotCreate,   // the destination cannot be created
  ReadError,      // the source fails while it is read
  WriteError,     // the destination fails while it is written or put in place
};

// Copies src to dst through a temporary file beside dst that is renamed over dst once
// complete, so dst is never left half written. With executable, dst gets src's run bits.
// On a read or write error, error (when given) receives the system's reason.
CopyResult CopyFileWhole(const std::string& src, const std::string& dst, bool executable,
                         std::string* error = nullptr);

}  // namespace tamrik::setup
