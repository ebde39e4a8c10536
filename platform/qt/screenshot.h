// Screenshots of the front surface as PNG files in the player's pictures folder.
#pragma once

#include <QDateTime>
#include <string>

#include "engine/platform/surface.h"

namespace tamrik::qt {

// $XDG_PICTURES_DIR, else the desktop's pictures folder (its user-dirs file) when it
// exists, else the home folder.
std::string PicturesFolder();
// A file name of the form folder/tamrik-YYYYMMDD-HHMMSS.png that does not exist yet
// (-2, -3... are added when one second holds several shots).
std::string ScreenshotPath(const std::string& folder, const QDateTime& when);
// Writes the surface as PNG; false when the file cannot be written.
bool SavePng(const Surface& surface, const std::string& path);

}  // namespace tamrik::qt
