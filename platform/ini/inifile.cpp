/*
 * Reads and edits INI text. parse() walks the bytes with readLine(), one logical line at a time,
 * and records each group header and each "key=value" entry with its byte offsets. find() picks the
 * entry for a group and key and decodes its value through UTF-16 units with unescapedValue().
 * withValues() cuts out the old lines for the keys being written, puts freshly escaped lines after
 * the group's header (or in a new group at the end), and then calls find() on the result to check
 * that every value reads back.
 */
#include "platform/ini/inifile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tovik::ini {

namespace {

// Marks a Line with no '=' and a header with no ']'.
constexpr std::size_t none = std::string_view::npos;
// Stands in for undecodable bytes, for surrogate code points that come from escapes, and for lone
// UTF-16 surrogates.
constexpr char32_t replacement = 0xFFFD;

// ASCII only: bytes above 0x7F are never blanks, so trimming never cuts into a multibyte UTF-8
// character.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects isHexDigit(c); any other byte falls through to the last branch.
unsigned hexValue(char c) {
  if (c >= '0' && c <= '9') {
    return static_cast<unsigned>(c - '0');
  }
  if (c >= 'a' && c <= 'f') {
    return static_cast<unsigned>(c - 'a' + 10);
  }
  return static_cast<unsigned>(c - 'A' + 10);
}

// Returns a view into s, for example " a b\t" becomes "a b".
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && isSpace(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

// ASCII case folding only, enough to match "general" and "%general" headers written in any case,
// such as "[GENERAL]".
bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) {
      return false;
    }
  }
  return true;
}

// Callers pass at most 0x10FFFF and swap surrogates for the replacement character first, since
// this encodes whatever it is given. For example, U+00E9 becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point starting at s[i], or U+FFFD for a byte that starts none;
// i moves past what was read.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  // Expects i < s.size().
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) {
    return b;
  }
  // length counts the continuation bytes; least is the smallest code point that needs that many,
  // which rejects overlong forms.
  std::size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;
  // 0xC0, 0xC1 and 0xF5 and above fall to the last branch, because they could only start overlong
  // or out-of-range sequences.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 1;
    c = b & 0x1Fu;
    least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 2;
    c = b & 0x0Fu;
    least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 3;
    c = b & 0x07u;
    least = 0x10000;
  } else {
    return replacement;
  }
  // On a truncated sequence, i has moved past the lead byte only, so the bytes after it are
  // decoded again on their own.
  if (s.size() - i < length) {
    return replacement;
  }
  for (std::size_t k = 0; k < length; ++k) {
    const auto next = static_cast<unsigned char>(s[i + k]);
    // i has not moved past the bad byte, so "\xC3A" yields U+FFFD and then 'A'.
    if ((next & 0xC0) != 0x80) {
      return replacement;
    }
    c = (c << 6) | (next & 0x3Fu);
  }
  // E0 80 80 decodes to 0, which is below 0x800, so it is overlong; ED A0 80 decodes to 0xD800, a
  // surrogate. Both are replaced.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return replacement;
  }
  // The continuation bytes are skipped only when the sequence decoded.
  i += length;
  return c;
}

// Text as Qt holds it, in UTF-16 code units, so that escapes of single units
// combine or fail the way they do in QSettings.
void appendUnits(std::u16string& out, std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t c = nextCodePoint(utf8, i);
    // Splits into a surrogate pair, for example U+1F600 becomes D83D DE00.
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
}

std::string utf8Of(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    // A high surrogate followed by a low one is joined back into one code point. Any other
    // surrogate unit, such as one made by the escape "\xd800", becomes U+FFFD, so the output is
    // valid UTF-8.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00u));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendUtf8(out, replacement);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

// One logical line of the file, found as QSettings finds it: a quoted part
// or a backslash may carry it over a line end, and ';' starts a comment
// outside quotes. A line that starts with '#' is a comment too.
struct Line {
  // start and end are byte offsets into the whole data. end is exclusive and stops before the line
  // break or a ';' comment; equals is the first '=' outside quotes.
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t equals = none;
};

// pos moves to where scanning stopped: a line break, a ';' or the end. The next call skips blanks,
// line breaks included. Returns false once only blanks and comments remain.
bool readLine(std::string_view d, std::size_t& pos, Line& line) {
  const std::size_t n = d.size();
  std::size_t i = pos;
  while (i < n && isSpace(d[i])) {
    ++i;
  }
  std::size_t start = i;
  std::size_t equals = none;
  bool inQuotes = false;
  while (i < n) {
    const char c = d[i];
    // A comment runs to the end of its physical line. Scanning then restarts after the blanks that
    // follow, so a run of comment lines yields no Line.
    if (i == start && (c == ';' || c == '#')) {
      while (i < n && d[i] != '\n' && d[i] != '\r') {
        ++i;
      }
      while (i < n && isSpace(d[i])) {
        ++i;
      }
      start = i;
      continue;
    }
    ++i;
    bool ended = false;
    switch (c) {
    case '=':
      // Only the first unquoted '=' counts, so "a=b=c" has the key "a" and the value "b=c".
      if (!inQuotes && equals == none) {
        equals = i - 1;
      }
      break;
    case '\n':
    case '\r':
      if (!inQuotes) {
        // Steps back so that end excludes the break.
        --i;
        ended = true;
      }
      break;
    case '\\':
      // The escaped byte is consumed whatever it is, so \" does not toggle quotes and \= is not
      // the separator. A backslash before CRLF or LFCR continues the line over both bytes.
      if (i < n) {
        const char escaped = d[i++];
        if (i < n && ((escaped == '\n' && d[i] == '\r') || (escaped == '\r' && d[i] == '\n'))) {
          ++i;
        }
      }
      break;
    case '"':
      inQuotes = !inQuotes;
      break;
    case ';':
      if (!inQuotes) {
        // Stays on the ';', so the next call finds it at its start and skips the comment.
        --i;
        ended = true;
      }
      break;
    default:
      break;
    }
    if (ended) {
      break;
    }
  }
  pos = i;
  line = {start, i, equals};
  return i > start;
}

// A group or key name as QSettings writes it: '/' as '\', other characters
// than letters, digits, '_', '-' and '.' as %XX.
std::string escapedKey(std::string_view key) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  // For example "a b/c" becomes "a%20b\c". Bytes above 0x7F are escaped one by one.
  for (const char c : key) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '/') {
      out += '\\';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.') {
      out += c;
    } else {
      out += '%';
      out += digits[b >> 4];
      out += digits[b & 0xF];
    }
  }
  return out;
}

std::string unescapedKey(std::string_view key) {
  std::string out;
  for (std::size_t i = 0; i < key.size(); ++i) {
    const char c = key[i];
    if (c == '\\') {
      out += '/';
      continue;
    }
    // "%UXXXX" takes four hex digits and "%XX" takes two; each gives one code point, so "%41"
    // gives 'A' and "%U00E9" gives é.
    const std::size_t digits = i + 1 < key.size() && key[i + 1] == 'U' ? 4 : 2;
    const std::size_t first = digits == 4 ? i + 2 : i + 1;
    // Too few characters left, or a non-hex digit below, keeps the '%' as literal text.
    bool coded = c == '%' && first + digits <= key.size();
    char32_t value = 0;
    for (std::size_t k = 0; coded && k < digits; ++k) {
      coded = isHexDigit(key[first + k]);
      value = (value << 4) | (coded ? hexValue(key[first + k]) : 0u);
    }
    if (coded) {
      // Surrogate values are replaced, since appendUtf8 would encode them as given.
      appendUtf8(out, value >= 0xD800 && value <= 0xDFFF ? replacement : value);
      // Lands on the last digit; the loop's ++i steps past it.
      i = first + digits - 1;
    } else {
      out += c;
    }
  }
  // Raw bytes copied from the key that are not UTF-8 become U+FFFD.
  return validUtf8(out);
}

// The value after '=' as QSettings reads it: quotes, escapes, blanks around
// it dropped, and an unquoted comma making a list (here joined again by
// commas, the text a person who wrote it meant).
std::string unescapedValue(std::string_view s) {
  // list holds the finished items and text the current one, in UTF-16 units.
  std::vector<std::u16string> list;
  std::u16string text;
  bool isList = false;
  bool inQuotes = false;
  bool quoted = false;
  bool endsInBackslash = false;
  std::size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
      ++i;
    }
  };
  const auto chopBlanks = [&](std::size_t limit) {
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t')) {
      text.pop_back();
    }
  };
  skipBlanks();
  // Units of text below chopLimit came from escapes or quotes and keep their blanks: x\t keeps its
  // tab, while "x " loses its blank.
  std::size_t chopLimit = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\') {
      ++i;
      if (i >= s.size()) {
        // QSettings stops here without dropping trailing blanks.
        endsInBackslash = true;
        break;
      }
      const char e = s[i++];
      static constexpr char simple[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                           {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                           {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
      bool done = false;
      for (const auto& code : simple) {
        if (e == code[0]) {
          text += static_cast<char16_t>(code[1]);
          done = true;
          break;
        }
      }
      // Octal reuses the digit already read. "\x" needs one hex digit; without it, as with any
      // unknown escape such as \q, both bytes are dropped and nothing is added.
      if (!done && (e == 'x' || (e >= '0' && e <= '7'))) {
        const bool hex = e == 'x';
        std::uint32_t value = hex ? 0u : static_cast<std::uint32_t>(e - '0');
        if (!hex || (i < s.size() && isHexDigit(s[i]))) {
          // There is no digit limit; only the low 16 bits are kept, so \x1F600 gives the unit
          // 0xF600.
          while (i < s.size() && (hex ? isHexDigit(s[i]) : (s[i] >= '0' && s[i] <= '7'))) {
            value =
                hex ? (value << 4) | hexValue(s[i]) : (value << 3) | static_cast<std::uint32_t>(s[i] - '0');
            ++i;
          }
          // One UTF-16 unit, as QSettings keeps it.
          text += static_cast<char16_t>(value & 0xFFFF);
          done = true;
        }
      }
      // An escaped line break, CRLF or LFCR pair included, adds nothing.
      if (!done && (e == '\n' || e == '\r') && i < s.size() && (s[i] == '\n' || s[i] == '\r') && s[i] != e) {
        ++i;
      }
      chopLimit = text.size();
    } else if (c == '"') {
      ++i;
      quoted = true;
      // After a closing quote, the blanks that follow are skipped and the quoted text is kept
      // whole.
      inQuotes = !inQuotes;
      if (!inQuotes) {
        skipBlanks();
        chopLimit = text.size();
      }
    } else if (c == ',' && !inQuotes) {
      // Blanks before the comma are trimmed only when the item had no quotes.
      if (!quoted) {
        chopBlanks(chopLimit);
      }
      isList = true;
      list.push_back(std::move(text));
      text.clear();
      quoted = false;
      ++i;
      skipBlanks();
      chopLimit = 0;
    } else {
      // Copies a run of plain bytes, up to the next backslash, quote or comma.
      std::size_t j = i + 1;
      while (j < s.size() && s[j] != '\\' && s[j] != '"' && s[j] != ',') {
        ++j;
      }
      appendUnits(text, s.substr(i, j - i));
      i = j;
    }
  }
  if (!quoted && !endsInBackslash) {
    chopBlanks(chopLimit);
  }
  if (!isList) {
    // What the program itself writes for a text with a NUL in it, or one
    // that starts with '@'. Every other form stays literal text.
    const std::u16string_view v = text;
    if (v.size() >= 9 && v.substr(0, 8) == u"@String(" && v.back() == u')') {
      return utf8Of(v.substr(8, v.size() - 9));
    }
    if (v.substr(0, 2) == u"@@") {
      return utf8Of(v.substr(1));
    }
    return utf8Of(v);
  }
  // For example a, "b" ,c gives the items a, b and c, which are joined as "a,b,c".
  list.push_back(std::move(text));
  std::string joined;
  for (std::size_t k = 0; k < list.size(); ++k) {
    const std::u16string_view item = list[k];
    if (k > 0) {
      joined += ',';
    }
    // In a list, a leading "@@" loses one '@', but "@String(" is not unwrapped.
    joined += utf8Of(item.substr(0, 2) == u"@@" ? item.substr(1) : item);
  }
  return joined;
}

// Every "group/key" line of the file, with where it lies, in file order.
struct Entry {
  std::string group; // "" for keys outside any group, else "name/"
  std::string path;  // group + key
  Line line;
};

struct Parsed {
  std::vector<Entry> entries;
  // Every header in file order, duplicates kept, named as Entry::group names it.
  std::vector<std::pair<std::string, Line>> headers;
};

Parsed parse(std::string_view d) {
  Parsed parsed;
  std::string group;
  // Skips a UTF-8 byte order mark.
  std::size_t pos = d.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  Line line;
  while (readLine(d, pos, line)) {
    const std::string_view text = d.substr(line.start, line.end - line.start);
    // text is never empty here, because readLine returned true.
    if (text.front() == '[') {
      std::size_t close = text.find(']');
      if (close == none) {
        close = text.size();
      }
      const std::string_view name = trimmed(text.substr(1, close - 1));
      if (equalsNoCase(name, "general")) {
        group.clear();
      } else {
        // "[%General]" names the group "General", case kept; any other name is unescaped.
        group = equalsNoCase(name, "%general") ? std::string(name.substr(1)) : unescapedKey(name);
        group += '/';
      }
      parsed.headers.emplace_back(group, line);
    } else if (line.equals != none) {
      parsed.entries.push_back(
          {group, group + unescapedKey(trimmed(d.substr(line.start, line.equals - line.start))), line});
    }
  }
  return parsed;
}

} // namespace

// For example "a\xFFb" becomes 'a', U+FFFD, 'b'.
std::string validUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    appendUtf8(out, nextCodePoint(text, i));
  }
  return out;
}

std::optional<std::string> find(std::string_view file, std::string_view group, std::string_view key) {
  const std::string path = std::string(group) + '/' + std::string(key);
  // QSettings reads the groups one after the other in the order of their
  // names, each overriding what came before.
  const Parsed parsed = parse(file);
  const Entry* found = nullptr;
  for (const Entry& entry : parsed.entries) {
    // Among equal paths, a higher-sorting group wins, and a later line wins within the same group.
    // Groups "a" and "a/b" can both hold "a/b/c"; the entry under "a/b/" wins wherever it lies.
    if (entry.path == path && (found == nullptr || entry.group >= found->group)) {
      found = &entry;
    }
  }
  if (found == nullptr) {
    return std::nullopt;
  }
  const Line& line = found->line;
  // The value runs from just after '=' to end, which already excludes any comment.
  return unescapedValue(file.substr(line.equals + 1, line.end - line.equals - 1));
}

std::string escapedValue(std::string_view text) {
  std::string value = validUtf8(text);
  // Both wrappings are undone by unescapedValue() when find() reads the value.
  if (value.find('\0') != std::string::npos) {
    value = "@String(" + value + ")";
  } else if (!value.empty() && value.front() == '@') {
    value.insert(value.begin(), '@');
  }
  static constexpr char digits[] = "0123456789abcdef";
  // Writes one or two lowercase digits, so 0x1B becomes "\x1b" and 0x05 becomes "\x5".
  const auto hex = [](std::string& out, unsigned char c) {
    out += "\\x";
    if (c >= 16) {
      out += digits[c >> 4];
    }
    out += digits[c & 0xF];
  };
  std::string out;
  bool needsQuotes = false;
  bool escapeNextIfDigit = false;
  for (const char c : value) {
    const auto b = static_cast<unsigned char>(c);
    // One such byte quotes the whole value, so that ';' does not start a comment and ',' does not
    // split a list.
    if (c == ';' || c == ',' || c == '=') {
      needsQuotes = true;
    }
    // A digit right after a numeric escape would be read as part of it.
    if (escapeNextIfDigit && isHexDigit(c)) {
      hex(out, b);
      continue;
    }
    escapeNextIfDigit = false;
    switch (c) {
    case '\0':
      out += "\\0";
      escapeNextIfDigit = true;
      break;
    case '\a':
      out += "\\a";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    case '\v':
      out += "\\v";
      break;
    case '"':
    case '\\':
      out += '\\';
      out += c;
      break;
    default:
      // Other control bytes are written in hex; bytes of 0x20 and above, UTF-8 included, are
      // copied as they are.
      if (b <= 0x1F) {
        hex(out, b);
        escapeNextIfDigit = true;
      } else {
        out += c;
      }
    }
  }
  // The reader drops blanks at either end of unquoted text.
  if (needsQuotes || (!out.empty() && (out.front() == ' ' || out.back() == ' '))) {
    out.insert(out.begin(), '"');
    out += '"';
  }
  return out;
}

std::string withValues(std::string_view file, std::string_view group,
                       const std::map<std::string, std::string>& values) {
  std::string lines;
  for (const auto& [key, text] : values) {
    lines += escapedKey(key) + '=' + escapedValue(text) + '\n';
  }
  const std::string header = '[' + escapedKey(group) + "]\n";
  const std::string groupPath = std::string(group) + '/';

  const Parsed parsed = parse(file);
  // Where a line ends, with its line break.
  const auto lineEnd = [&](std::size_t i) {
    while (i < file.size() && file[i] != '\n' && file[i] != '\r') {
      ++i;
    }
    if (i < file.size()) {
      i += file.substr(i, 2) == "\r\n" ? 2u : 1u;
    }
    return i;
  };
  // Each matching entry is dropped, duplicates included, from its start through its line break,
  // and in file order, which copyUpTo relies on. A line ended by ';' is dropped only up to the
  // ';', so its comment stays.
  std::vector<std::pair<std::size_t, std::size_t>> dropped;
  for (const Entry& entry : parsed.entries) {
    for (const auto& kv : values) {
      if (entry.path == groupPath + kv.first) {
        std::size_t end = entry.line.end;
        if (end < file.size() && (file[end] == '\n' || file[end] == '\r')) {
          end = lineEnd(end);
        }
        dropped.emplace_back(entry.line.start, end);
        break;
      }
    }
  }
  // The new lines go after the first header of the group, past its line break.
  std::size_t insertAt = none;
  for (const auto& [name, line] : parsed.headers) {
    if (name == groupPath) {
      insertAt = lineEnd(line.end);
      break;
    }
  }

  std::string out;
  out.reserve(file.size() + lines.size() + header.size() + 2);
  std::size_t from = 0;
  // Copies file[from, to) while skipping every dropped range.
  const auto copyUpTo = [&](std::size_t to) {
    for (const auto& [start, end] : dropped) {
      if (end <= from || start >= to) {
        continue;
      }
      out.append(file.substr(from, start - from));
      from = end;
    }
    if (to > from) {
      out.append(file.substr(from, to - from));
      from = to;
    }
  };
  if (insertAt != none) {
    copyUpTo(insertAt);
    // Keeps the inserted lines off the header's line when the header had no line break.
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') {
      out += '\n';
    }
    out += lines;
    copyUpTo(file.size());
  } else {
    copyUpTo(file.size());
    if (!out.empty() && out.back() != '\n' && out.back() != '\r') {
      out += '\n';
    }
    // Leaves a blank line before the new group; an empty file gets the header at its very start.
    if (!out.empty()) {
      out += '\n';
    }
    out += header + lines;
  }

  // A layout that hides what was just written (a quote left open above the
  // group, say) would make the save lose the values: write the group alone.
  for (const auto& [key, text] : values) {
    // find() returns valid UTF-8, so the text is compared in the same form escapedValue() wrote.
    if (find(out, group, key) != validUtf8(text)) {
      return header + lines;
    }
  }
  return out;
}

} // namespace tovik::ini
