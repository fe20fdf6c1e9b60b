// The answer reader of the engine's own http:// client, on what a hostile peer may send: an
// answer reads the same however its bytes are cut into reads, the body is never longer than
// what came, a failure always says why, and a head it gives has a final status and header
// lines without line breaks in them.
#include <string>
#include <vector>

#include "engine/net/PlainHttp.h"
#include "fuzz/FuzzTarget.h"

namespace {

struct Read {
  long status = 0;
  std::string body;
  std::vector<engine::PlainHttpHeader> headers, trailers;
  std::string error;
  bool done = false;
  bool operator==(const Read&) const = default;
};

Read ReadInPieces(std::string_view in, std::size_t piece) {
  engine::HttpAnswerReader reader;
  Read out;
  while (!in.empty() && !reader.IsDone() && !reader.Failed()) {
    std::string_view part = in.substr(0, piece);
    in.remove_prefix(part.size());
    while (!part.empty() && !reader.IsDone() && !reader.Failed()) part.remove_prefix(reader.Take(part, out.body));
  }
  out.done = reader.IsDone();
  out.error = reader.IsDone() ? reader.Error() : reader.Close();
  FUZZ_CHECK(reader.Failed() == !out.error.empty(), "a failure without a reason, or a reason without one");
  out.status = reader.Status();
  out.headers = reader.Headers();
  out.trailers = reader.Trailers();
  FUZZ_CHECK(reader.HasHead() == (out.status != 0), "a status without a head");
  return out;
}

bool CleanLine(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

}  // namespace

GL_FUZZ_TARGET(HttpAnswerFuzz) {
  const std::string_view in = fuzz::AsText(data);
  const Read whole = ReadInPieces(in, in.size() + 1);
  const std::size_t piece = in.empty() ? 1 : 1 + static_cast<unsigned char>(in[0]) % 7;
  FUZZ_CHECK(ReadInPieces(in, piece) == whole, "the same answer read otherwise in pieces");
  FUZZ_CHECK(whole.body.size() <= in.size(), "a body longer than the answer");
  if (whole.status != 0) FUZZ_CHECK(whole.status >= 200 && whole.status <= 999, "an interim or impossible status given as the answer's");
  for (const auto* lines : {&whole.headers, &whole.trailers}) {
    for (const auto& [name, value] : *lines) {
      FUZZ_CHECK(!name.empty() && name.find(':') == std::string::npos, "a header without a clean name");
      FUZZ_CHECK(CleanLine(name) && CleanLine(value), "a line break inside a header");
    }
  }
}
