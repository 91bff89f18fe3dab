/*
 * Turns a Cast into asciicast text and back. write() puts out the header line and one array per
 * event, and read() finds its way through that layout by fixed key spellings and quotes, not by
 * general JSON parsing, so a change to the spacing in one needs the same in the other. Strings
 * pass through quoted() on the way out and unquote() on the way in.
 */
#include "recording.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace recording {

namespace {

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // Plain char may be signed: without the cast, UTF-8 bytes from 0x80 up could compare below
    // 0x20 and be escaped.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          char hex[8];
          (void)std::snprintf(hex, sizeof hex, "\\u%04x", byte);
          out += hex;
        } else {
          out += c;  // UTF-8 passes as it is
        }
    }
  }
  return out + "\"";
}

// Parses a JSON string starting at text[at] == '"'; only the escapes that
// quoted() writes, and \u below 0x80.
bool unquote(const std::string& text, std::size_t& at, std::string* out) {
  // On success `at` is left just past the closing quote, where read() looks for the next string.
  // `out` is appended to, and keeps what was decoded before a failure.
  if (at >= text.size() || text[at] != '"') return false;
  for (++at; at < text.size(); ++at) {
    char c = text[at];
    if (c == '"') {
      ++at;
      return true;
    }
    if (c != '\\') {
      *out += c;
      continue;
    }
    if (++at >= text.size()) return false;
    switch (text[at]) {
      case '"': *out += '"'; break;
      case '\\': *out += '\\'; break;
      case '/': *out += '/'; break;
      case 'n': *out += '\n'; break;
      case 'r': *out += '\r'; break;
      case 't': *out += '\t'; break;
      case 'u': {
        if (at + 4 >= text.size()) return false;
        long code = std::strtol(text.substr(at + 1, 4).c_str(), nullptr, 16);
        if (code >= 0x80) return false;
        *out += static_cast<char>(code);
        // Leaves `at` on the last digit; the loop's own step moves past it.
        at += 4;
        break;
      }
      default: return false;
    }
  }
  return false;
}

}  // namespace

std::string write(const Cast& cast) {
  std::ostringstream out;
  out << "{\"version\": 2, \"width\": " << cast.width << ", \"height\": " << cast.height
      << ", \"title\": " << quoted(cast.title) << ", \"env\": {\"TERM\": \"xterm-256color\"}}\n";
  for (const Event& e : cast.events) {
    char time[32];
    (void)std::snprintf(time, sizeof time, "%.6f", e.time);
    out << '[' << time << ", \"" << e.kind << "\", " << quoted(e.data) << "]\n";
  }
  return out.str();
}

bool read(const std::string& text, Cast* cast) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line.find("\"version\": 2") == std::string::npos) return false;
  // atoi stops at the comma after the number; a missing key gives 0.
  auto number = [&](const char* key) {
    std::size_t at = line.find(key);
    return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + std::string(key).size());
  };
  cast->width = number("\"width\": ");
  cast->height = number("\"height\": ");
  // The title is not read back: `cast` keeps the one it had.
  cast->events.clear();
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    Event e{};
    char* end = nullptr;
    if (line[0] != '[') return false;
    e.time = std::strtod(line.c_str() + 1, &end);
    std::size_t at = static_cast<std::size_t>(end - line.c_str());
    std::string kind;
    at = line.find('"', at);
    if (at == std::string::npos || !unquote(line, at, &kind) || kind.size() != 1) return false;
    e.kind = kind[0];
    at = line.find('"', at);
    if (at == std::string::npos || !unquote(line, at, &e.data)) return false;
    cast->events.push_back(e);
  }
  return true;
}

std::string output(const Cast& cast) {
  std::string out;
  for (const Event& e : cast.events) {
    if (e.kind == 'o') out += e.data;
  }
  return out;
}

}  // namespace recording
