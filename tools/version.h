// The version every program of the project reports.
#pragma once

namespace tamrik {
inline constexpr const char* kVersion = "0.1.0";
}
