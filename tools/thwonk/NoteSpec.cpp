/*
 * Parses one command-line note, PITCH[:VELOCITY]@START[+LENGTH], into a NoteSpec. The text is
 * split at the first '@', the key at its first ':' and the time at its first '+'. Each part must
 * parse whole through ParseNumber, and an omitted velocity or length keeps NoteSpec's default of
 * 100 or 1 second.
 */
#include "tools/thwonk/NoteSpec.h"

#include <charconv>
#include <cmath>

namespace {

// The whole text as a number; nothing for an empty, partial or non-finite one.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [last, ec] = std::from_chars(text.data(), end, value);
  // from_chars refuses a leading '+' or space, and last != end refuses trailing text.
  if (text.empty() || ec != std::errc() || last != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars accepts "inf" and "nan" for floating types; these are refused here.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<NoteSpec> ParseNoteSpec(const std::string& text, double maxSeconds, std::string* error) {
  auto fail = [&](const std::string& reason) {
    // error may be null. Each reason quotes the whole input.
    if (error) *error = "bad --note '" + text + "': " + reason;
    return std::optional<NoteSpec>();
  };
  const size_t at = text.find('@');
  if (at == std::string::npos) return fail("expected PITCH[:VELOCITY]@START[+LENGTH]");
  const std::string key = text.substr(0, at);
  const std::string time = text.substr(at + 1);
  const size_t colon = key.find(':');
  const size_t plus = time.find('+');

  NoteSpec note;
  // With no ':', substr(0, npos) takes the whole key, so "60@1" reads pitch 60.
  const auto pitch = ParseNumber<int>(key.substr(0, colon));
  if (!pitch || *pitch < 0 || *pitch > 127) return fail("the pitch must be a whole number from 0 to 127");
  note.pitch = *pitch;
  if (colon != std::string::npos) {
    const auto velocity = ParseNumber<int>(key.substr(colon + 1));
    if (!velocity || *velocity < 1 || *velocity > 127)
      return fail("the velocity must be a whole number from 1 to 127");
    note.velocity = *velocity;
  }
  const auto start = ParseNumber<double>(time.substr(0, plus));
  if (!start || *start < 0.0 || *start > maxSeconds)
    return fail("the start must be a number of seconds from 0 to " +
                std::to_string(static_cast<int>(maxSeconds)));
  note.start = *start;
  if (plus != std::string::npos) {
    const auto length = ParseNumber<double>(time.substr(plus + 1));
    if (!length || *length <= 0.0) return fail("the length must be a number of seconds above 0");
    note.length = *length;
  }
  // Checked after the defaults apply, so a start of 3599.5 with the default length of 1 second
  // also fails.
  if (note.start + note.length > maxSeconds)
    return fail("the note must end within " + std::to_string(static_cast<int>(maxSeconds)) + " s");
  return note;
}
