// The backlog: the last message pages as they were typed (speaker, line breaks, colours)
// and the menu lines the player chose, shown over the picture on the mouse wheel or Page Up
// during any wait. While it is open nothing of the game runs; closing it puts the front
// surface back byte for byte. It lives only in memory: slot files never carry it, and
// loading a slot starts a new history.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/geometry.h"
#include "engine/platform/surface.h"

namespace tamrik {

struct Engine;

inline constexpr std::size_t kBacklogPages = 200;
inline constexpr int kBacklogVisibleLines = 20;

struct BacklogRun {
  Color color = kBlack;
  std::string sjis;
};

struct BacklogLine {
  std::vector<BacklogRun> runs;
  bool Empty() const { return runs.empty(); }
};

struct BacklogPage {
  std::string speaker;  // the label typed in the speaker row (Shift-JIS), or ""
  std::vector<BacklogLine> lines;
  bool choice = false;  // a menu line the player chose
  bool Empty() const;
};

struct Backlog {
  std::deque<BacklogPage> pages;  // oldest first, at most kBacklogPages
  bool open = false;
  int first_line = 0;  // the first line shown, counted over all pages' lines
  // The lines shown while it is open (the pages cannot change then: the game stands still).
  std::vector<BacklogLine> shown;
  Surface saved;  // the front surface as it was when the backlog opened
  bool saved_spf = true;
};

// Recording, called by the message typing and the choice menu.
void BacklogNewPage(Engine& e, std::string_view speaker_sjis = {});
void BacklogNewLine(Engine& e);
void BacklogType(Engine& e, std::string_view sjis, Color color);
void BacklogChoice(Engine& e, std::string_view sjis);
// Forgets every page (a slot was loaded).
void BacklogClear(Engine& e);

// The lines the backlog shows, oldest first: each page's speaker and lines (without the
// empty lines at its end), pages apart by an empty line.
std::vector<BacklogLine> BacklogLines(const Backlog& b);

// The tick's part: opens the backlog on the wheel or Page Up during a wait over the picture,
// scrolls it, closes it. Returns true when the backlog took this tick (it is or was open),
// so that neither the wait state nor the interpreter runs.
bool BacklogTick(Engine& e);

}  // namespace tamrik
