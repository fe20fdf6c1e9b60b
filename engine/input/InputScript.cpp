/*
 * Turns script text into a list of timed events sorted by frame, and replays that list into a
 * sink. Parse walks the text line by line; ParseLine appends the events of one line, and its
 * helpers throw a LineError that Parse turns into a numbered message. The player steps one index
 * forward through the list, so it depends on that sorting. Pointer heights are flipped on the way
 * to the sink, and the GUI sink flips them back.
 */
#include "engine/base/AsciiText.h"
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/media/Gallery.h"
#include "engine/gui/Gui.h"

namespace engine {

namespace {

using Kind = InputScriptEvent::Kind;

// Has no std::exception base, so a handler for that type would miss it; Parse catches it by name.
struct LineError {
  std::string message;
};

std::string_view TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
  // A carriage return goes too, so a script with CRLF line ends parses like one with plain
  // newlines.
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r')) --n;
  return s.substr(0, n);
}

// Splits off the next blank-separated word; `rest` keeps what follows it (leading blanks
// removed).
std::string_view NextWord(std::string_view& rest) {
  rest = TrimLeft(rest);
  size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  std::string_view word = rest.substr(0, end);
  rest = TrimLeft(rest.substr(end));
  return word;
}

std::vector<std::string_view> Words(std::string_view rest) {
  std::vector<std::string_view> out;
  while (!TrimLeft(rest).empty()) out.push_back(NextWord(rest));
  return out;
}

// Bounds that keep a script's arithmetic and memory sane (see the header).
constexpr long kMaxFrame = InputScript::kMaxFrame;
constexpr float kMaxCoordinate = InputScript::kMaxCoordinate;
constexpr size_t kMaxEvents = InputScript::kMaxEvents;
// Below 2^24, so a float holds every whole number up to it exactly and FrameCountArg's cast loses
// nothing.
constexpr long kMaxGestureFrames = 10'000'000;

bool ParseNumber(std::string_view word, float& out) {
  if (word.empty()) return false;
  if (word.front() == '+') word.remove_prefix(1);
  const char* first = word.data();
  const char* last = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  // The whole word must be used up, so "12px" is refused, and isfinite turns away the "inf" and
  // "nan" that from_chars accepts.
  return ec == std::errc() && ptr == last && std::isfinite(out);
}

bool IsDigits(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A frame number: digits only, at most kMaxFrame (a longer run of digits is too large
// too, not "not a number").
long FrameNumber(std::string_view word) {
  if (!IsDigits(word)) throw LineError{"expected a frame number, got \"" + std::string(word) + "\""};
  long frame = 0;
  auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), frame);
  // An overlong run of digits shows up as an error code with `frame` still 0, so comparing with
  // kMaxFrame alone would let it through as frame 0.
  if (ec != std::errc() || ptr != word.data() + word.size() || frame > kMaxFrame)
    throw LineError{"frame numbers go up to " + std::to_string(kMaxFrame) + ", got " + std::string(word)};
  return frame;
}

// The last frame of a command that lasts `length` frames after `frame`.
long EndFrame(std::string_view command, long frame, long length) {
  // Compared by subtraction, so the sum is formed only once it is known to fit. A tap at
  // 999,999,999 ends on the bound and passes; one at 1,000,000,000 is refused.
  if (length > kMaxFrame - frame)
    throw LineError{std::string(command) + " at frame " + std::to_string(frame) + " ends past frame " +
                    std::to_string(kMaxFrame)};
  return frame + length;
}

// A coordinate or distance far off any screen is taken at the bound: a pointer there
// still moves the same way, and nothing downstream meets a number near the float limit.
float Bounded(float v) { return std::clamp(v, -kMaxCoordinate, kMaxCoordinate); }

// Reads exactly `names.size()` numbers, else throws a LineError naming the command.
std::vector<float> Numbers(std::string_view command, std::string_view rest, const std::vector<const char*>& names) {
  auto words = Words(rest);
  std::string wanted;
  for (size_t i = 0; i < names.size(); ++i) wanted += (i ? " " : "") + std::string(names[i]);
  if (words.size() != names.size()) {
    throw LineError{std::string(command) + " takes " + std::to_string(names.size()) +
                    (names.size() == 1 ? " number (" : " numbers (") + wanted + "), got " +
                    std::to_string(words.size())};
  }
  std::vector<float> out(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    if (!ParseNumber(words[i], out[i]))
      throw LineError{std::string(command) + ": " + names[i] + " is not a number: \"" + std::string(words[i]) + "\""};
  }
  return out;
}

long FrameCountArg(std::string_view command, float value) {
  if (value < 1 || value != std::floor(value) || value > static_cast<float>(kMaxGestureFrames))
    throw LineError{std::string(command) + ": frames must be a whole number from 1 to " +
                    std::to_string(kMaxGestureFrames)};
  return static_cast<long>(value);
}

// Refuses a line that would take the script past kMaxEvents, before any is made.
void ReserveEvents(const std::vector<InputScriptEvent>& out, size_t more) {
  // Every line passes here before it adds events, so out.size() stays within the cap and the
  // unsigned subtraction can't wrap. Nothing is allocated.
  if (more > kMaxEvents - out.size())
    throw LineError{"the script would make more than " + std::to_string(kMaxEvents) +
                    " events (a drag or pinch makes one or two a frame)"};
}

// Expects a line trimmed at both ends. It may throw with some events already added, as a tap on
// the last allowed frame does after its down; Parse then clears the whole list.
void ParseLine(std::string_view line, int lineNo, std::vector<InputScriptEvent>& out) {
  std::string_view rest = line;
  long frame = FrameNumber(NextWord(rest));
  if (frame == 0) frame = 1;
  std::string_view commandWord = NextWord(rest);
  if (commandWord.empty()) throw LineError{"missing command after the frame number"};
  const std::string command = AsciiLower(commandWord);

  ReserveEvents(out, 2);  // what every command but a drag or pinch makes at most
  // Returns the event just added so a caller can set `delta` or `text`. The pointer holds only
  // until the next add, which may move the vector's storage.
  auto add = [&](long f, Kind kind, float x = 0, float y = 0, int id = 0) {
    InputScriptEvent e;
    e.frame = f;
    e.kind = kind;
    e.x = Bounded(x);
    e.y = Bounded(y);
    e.pointerId = id;
    e.line = lineNo;
    out.push_back(std::move(e));
    return &out.back();
  };

  if (command == "tap") {
    auto v = Numbers(command, rest, {"x", "y"});
    add(frame, Kind::PointerDown, v[0], v[1]);
    add(EndFrame(command, frame, 1), Kind::PointerUp, v[0], v[1]);
  } else if (command == "press" || command == "release" || command == "move") {
    auto v = Numbers(command, rest, {"x", "y"});
    add(frame, command == "press" ? Kind::PointerDown : command == "release" ? Kind::PointerUp : Kind::PointerMove,
        v[0], v[1]);
  } else if (command == "drag") {
    auto v = Numbers(command, rest, {"x1", "y1", "x2", "y2", "frames"});
    // The ends are bounded before they are subtracted: from -3e38 to 3e38 the difference would be
    // infinite, and the clamp in add comes too late for that.
    for (int i = 0; i < 4; ++i) v[i] = Bounded(v[i]);
    long n = FrameCountArg(command, v[4]);
    EndFrame(command, frame, n);
    ReserveEvents(out, static_cast<size_t>(n) + 2);
    add(frame, Kind::PointerDown, v[0], v[1]);
    for (long k = 1; k <= n; ++k) {
      // With `10 drag 0 0 100 0 4` the down is at frame 10, the moves at frames 11 to 14 reach x
      // 25, 50, 75 and 100, and the up follows in frame 14. At k = n, t is exactly 1.
      float t = static_cast<float>(k) / static_cast<float>(n);
      add(frame + k, Kind::PointerMove, v[0] + (v[2] - v[0]) * t, v[1] + (v[3] - v[1]) * t);
    }
    add(frame + n, Kind::PointerUp, v[2], v[3]);
  } else if (command == "wheel") {
    auto v = Numbers(command, rest, {"delta"});
    add(frame, Kind::Wheel)->delta = v[0];
  } else if (command == "pinch") {
    auto v = Numbers(command, rest, {"cx", "cy", "d1", "d2", "frames"});
    if (v[2] < 0 || v[3] < 0) throw LineError{"pinch: distances must not be negative"};
    for (int i = 0; i < 4; ++i) v[i] = Bounded(v[i]);
    long n = FrameCountArg(command, v[4]);
    EndFrame(command, frame, n);
    ReserveEvents(out, 2 * static_cast<size_t>(n) + 4);
    const float cx = v[0], cy = v[1];
    add(frame, Kind::PointerDown, cx - v[2] / 2, cy, 0);
    add(frame, Kind::PointerDown, cx + v[2] / 2, cy, 1);
    for (long k = 1; k <= n; ++k) {
      // With `5 pinch 500 400 100 200 2` the fingers start at x 450 and 550, reach 425 and 575 in
      // frame 6 (d = 150), then 400 and 600 in frame 7.
      float d = v[2] + (v[3] - v[2]) * static_cast<float>(k) / static_cast<float>(n);
      add(frame + k, Kind::PointerMove, cx - d / 2, cy, 0);
      add(frame + k, Kind::PointerMove, cx + d / 2, cy, 1);
    }
    add(frame + n, Kind::PointerUp, cx - v[3] / 2, cy, 0);
    add(frame + n, Kind::PointerUp, cx + v[3] / 2, cy, 1);
  } else if (command == "type") {
    if (rest.empty()) throw LineError{"type needs the text to type"};
    add(frame, Kind::Text)->text = std::string(rest);
  } else if (command == "key") {
    auto words = Words(rest);
    if (words.size() != 1) throw LineError{"key takes 1 key name, got " + std::to_string(words.size())};
    std::string name = AsciiLower(words[0]);
    if (name == "back") name = "escape";
    if (name == "enter") name = "return";
    const auto& known = InputScript::KeyNames();
    if (std::find(known.begin(), known.end(), name) == known.end())
      throw LineError{"unknown key name \"" + std::string(words[0]) + "\""};
    add(frame, Kind::Key)->text = name;
  } else if (command == "pick") {
    if (rest.empty()) throw LineError{"pick needs a path or cancel"};
    // An empty path means cancel and can't arise otherwise, as an empty `rest` was refused above.
    // The match is exact, so "Cancel" counts as a path.
    add(frame, Kind::Pick)->text = rest == "cancel" ? std::string() : std::string(rest);
  } else {
    throw LineError{"unknown command \"" + std::string(commandWord) + "\""};
  }
}

}  // namespace

const std::vector<std::string>& InputScript::KeyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"escape", "back", "return", "enter", "backspace", "tab", "space", "delete",
                                  "insert", "left", "right", "up", "down", "home", "end", "pageup", "pagedown"};
    for (int i = 1; i <= 12; ++i) n.push_back("f" + std::to_string(i));
    for (char c = 'a'; c <= 'z'; ++c) n.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
    return n;
  }();
  return names;
}

InputScript::ParseResult InputScript::Parse(std::string_view text) {
  ParseResult result;
  int lineNo = 0;
  size_t pos = 0;
  // `<=` lets empty text, or text ending in a newline, take one last pass over an empty line; find
  // and substr both accept pos == size().
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = TrimRight(text.substr(pos, end - pos));
    ++lineNo;
    std::string_view body = TrimLeft(line);
    if (!body.empty() && body.front() != '#') {
      try {
        ParseLine(body, lineNo, result.events);
      } catch (const LineError& e) {
        result.events.clear();
        result.error = "input script line " + std::to_string(lineNo) + ": " + e.message;
        return result;
      }
    }
    if (end == text.size()) break;
    pos = end + 1;
  }
  // Stability matters: a drag's last move and its up share a frame, and the move has to stay
  // first. Sorting also interleaves commands that overlap in time.
  std::stable_sort(result.events.begin(), result.events.end(),
                   [](const InputScriptEvent& a, const InputScriptEvent& b) { return a.frame < b.frame; });
  return result;
}

InputScript::ParseResult InputScript::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ParseResult r;
    r.error = "input script " + path + ": cannot be read";
    return r;
  }
  std::ostringstream all;
  all << in.rdbuf();
  return Parse(all.str());
}

// `events` must be sorted by frame, as Parse leaves them, and the sink must outlive the player.
InputScriptPlayer::InputScriptPlayer(std::vector<InputScriptEvent> events, InputSink& sink,
                                     std::function<float()> screenHeight)
    : events_(std::move(events)), sink_(sink), screenHeight_(std::move(screenHeight)) {}

long InputScriptPlayer::LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

void InputScriptPlayer::DeliverDue(long frame) {
  // Events of skipped frames are caught up in order, and asking for the same frame twice delivers
  // nothing more. The loop stops at the first later event.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const InputScriptEvent& e = events_[next_++];
    // At a height of 1080, y 100 becomes 980. The height is asked for at every event, whatever its
    // kind, so the callback must not be empty.
    const float yUp = screenHeight_() - e.y;
    switch (e.kind) {
      case Kind::PointerDown: sink_.PointerDown(e.x, yUp, e.pointerId); break;
      case Kind::PointerMove: sink_.PointerMove(e.x, yUp, e.pointerId); break;
      case Kind::PointerUp: sink_.PointerUp(e.x, yUp, e.pointerId); break;
      case Kind::Wheel: sink_.Wheel(e.delta); break;
      case Kind::Text: sink_.Text(e.text); break;
      case Kind::Key: sink_.Key(e.text); break;
      case Kind::Pick: Gallery::QueuePickAnswer(e.text); break;
    }
  }
}

void GuiInputSink::PointerDown(float x, float y, int id) {
  // Undoes the player's flip: 1080 - 980 gives 100 again, as long as both callbacks report the
  // same height. A pinch reaches the GUI as a drag of finger 0.
  if (id == 0) Gui::InjectPointerDown({x, screenHeight_() - y});
}
void GuiInputSink::PointerMove(float x, float y, int id) {
  if (id == 0) Gui::InjectPointerMove({x, screenHeight_() - y});
}
void GuiInputSink::PointerUp(float x, float y, int id) {
  if (id == 0) Gui::InjectPointerUp({x, screenHeight_() - y});
}
void GuiInputSink::Wheel(float delta) { Gui::InjectWheel(delta); }
void GuiInputSink::Text(const std::string& text) { Gui::InjectText(text); }
void GuiInputSink::Key(const std::string& name) { Gui::InjectKey(name); }

}  // namespace engine
