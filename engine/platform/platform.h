// engine/platform: what the core needs from the machine (the interfaces below) and the plain
// parts it builds on: surfaces and regions, glyph masks, Shift-JIS, profile files, files
// read and written safely.
//
// The services the engine core needs from the machine it runs on. The core depends on
// these interfaces only; platform/qt and platform/sdl_mixer (the desktop), platform/headless
// (tests and the runner), platform/web (the browser), platform/portable (the picture decoder
// of them all) and platform/record (the window that records, of the headless runs and the
// page) implement them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/geometry.h"
#include "engine/platform/surface.h"

namespace tamrik {

// Windows BMP files (1, 4, 8, 24, 32 bit, RLE) decoded to 32-bit RGB.
class ImageLoader {
 public:
  virtual ~ImageLoader() = default;
  // Loads the file at path into out (size and pixels). On failure out is unchanged.
  virtual bool LoadBmp(const std::string& path, Surface& out) = 0;
};

// Canvas text: each character cell is painted opaque in the surface's brush colour,
// then the glyph in the surface's font.
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  virtual void TextOut(Surface& surface, int x, int y, std::string_view sjis) = 0;
  // Width in pixels that TextOut would cover for this text in this font.
  virtual int TextWidth(const Font& font, std::string_view sjis) = 0;
};

// Shift-JIS conversion of the game's texts.
class TextCodec {
 public:
  virtual ~TextCodec() = default;
  virtual std::string SjisToUtf8(std::string_view sjis) = 0;
  // Fails when a character has no Shift-JIS form.
  virtual std::optional<std::string> Utf8ToSjis(std::string_view utf8) = 0;
};

enum class DialogKind { Error, Information, Confirmation };
enum class DialogButton { OK, Cancel, Yes, No };

// Modal message boxes. The box keeps the event loop turning while it is open.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual DialogButton Show(DialogKind kind, std::string_view utf8_text,
                            std::initializer_list<DialogButton> buttons) = 0;
};

// A player of one WAVE or MIDI file at a time.
class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  virtual const std::string& FileName() const = 0;
  virtual void SetFileName(const std::string& path) = 0;
  // Closes the file open before and opens FileName(); false when it cannot be opened.
  virtual bool Open() = 0;
  // Plays the open file, from its beginning when it stands at its end.
  virtual void Play() = 0;
  virtual void Stop() = 0;
  // True when nothing is playing.
  virtual bool Stopped() const = 0;
  // Result of the last command: 0 for success.
  virtual int Error() const = 0;
  // Advances silent players by one tick of 20 ms; real players ignore it.
  virtual void AdvanceTick() {}
  // The music volume in percent (0-100) for this piece and every later one.
  virtual void SetVolume(int percent) { (void)percent; }
};

// The system mouse pointer.
class SystemCursor {
 public:
  virtual ~SystemCursor() = default;
  // Increments (show) or decrements (hide) the display count and returns it; the pointer
  // is visible while the count is 0 or more.
  virtual int ShowCursor(bool show) = 0;
  // Pointer position in window pixels.
  virtual Point Position() const = 0;
};

// The main window, whose canvas the engine draws into as a surface of the screen's size.
class Window {
 public:
  virtual ~Window() = default;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  // The engine changed rect of the window canvas.
  virtual void Invalidate(const Rect& rect) = 0;
  // A text was drawn straight onto the window canvas (scenario fault messages).
  virtual void ScreenTextDrawn(std::string_view utf8) { (void)utf8; }
  // Ends the application with the exit code once the current handler returns.
  virtual void Quit(int exit_code) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t MillisecondsOfDay() const = 0;
};

// Everything the core uses from the platform, owned by the program that runs it.
struct Platform {
  ImageLoader* images = nullptr;
  TextRenderer* text = nullptr;
  TextCodec* codec = nullptr;
  Dialogs* dialogs = nullptr;
  MediaPlayer* media = nullptr;
  SystemCursor* cursor = nullptr;
  Window* window = nullptr;
  Clock* clock = nullptr;
};

}  // namespace tamrik
