/*
 * Text helpers for the console: filling numbered placeholders, splitting, changing case, parsing
 * integers and drawing a source location out of a stack trace. SourceReference finds the location
 * and WithSourceReference appends it to a message as smaller rich text. The case functions share
 * MapCase, which works by code point and falls back to the byte-wise versions. The only state kept
 * between calls is the project root and the case locale, each made on first use.
 */
#include "src/console/console_text.h"

#include <locale.h>
#include <cctype>
#include <cwctype>

#include "engine/core/utf.h"

namespace ba {
namespace {

// The colon is part of each mark, so "a.cpp:12" counts as a source position and a bare "a.cpp"
// does not.
constexpr std::string_view kSourceMarks[] = {".cpp:", ".cc:", ".hpp:", ".h:", ".cs:"};

bool NamesSourceFile(std::string_view line) {
    for (std::string_view m : kSourceMarks)
        if (line.find(m) != std::string_view::npos) return true;
    return false;
}

// The project root as this file was compiled: everything before "src/console/".
std::string_view ProjectRoot() {
    // A path of "/work/src/console/console_text.cpp" gives "/work/"; a path that begins with
    // "src/console/" gives an empty root, and then nothing is stripped from references.
    static const std::string root = [] {
        std::string self = __FILE__;
        auto at = self.rfind("src/console/");
        return at == std::string::npos ? std::string() : self.substr(0, at);
    }();
    return root;
}

}  // namespace

// Replaces "{0}", "{1}" and so on by position. A brace group that is empty, not all digits or
// beyond the arguments is copied as it stands, and inserted text is not scanned again for
// placeholders.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            std::size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t index = 0;
                bool digits = true;
                for (std::size_t k = i + 1; k < close; ++k) {
                    if (!std::isdigit(static_cast<unsigned char>(pattern[k]))) {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<std::size_t>(pattern[k] - '0');
                    // Stopping here keeps a long run of digits from overflowing index. With two
                    // arguments "{10}" reaches 10, fails the range test below and stays literal.
                    if (index > args.size()) break;
                }
                if (digits && index < args.size()) {
                    out += *(args.begin() + index);
                    // The loop's own increment then steps past the closing brace.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

// Adjacent separators give empty pieces: "a  b" split at spaces yields "a", "" and "b". Empty text
// yields one empty piece, so the result is never empty.
std::vector<std::string> SplitKeepEmpty(std::string_view text, char sep) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative values other than EOF, which
    // bytes above 127 become where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string ToUpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

namespace {

// A UTF-8 locale for the case maps only: the program's own locale stays as it is.
locale_t CaseLocale() {
    static const locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return l;
}

// Maps one code point to one code point, but the UTF-8 length may change, so byte offsets into the
// input need not fit the result.
std::string MapCase(std::string_view s, bool upper) {
    const locale_t l = CaseLocale();
    if (!l) return upper ? ToUpperAscii(s) : ToLowerAscii(s);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const eng::Utf::Decoded d = eng::Utf::Decode(s, i);
        if (!d.valid) {
            out.append(s.substr(i, d.length));  // kept as it is
        } else {
            const wint_t w = static_cast<wint_t>(d.codePoint);
            const wint_t mapped = upper ? towupper_l(w, l) : towlower_l(w, l);
            const char32_t m = static_cast<char32_t>(mapped);
            // A mapped value that is a surrogate or above the Unicode range is dropped in favour
            // of the original character.
            eng::Utf::AppendUtf8(out, m <= 0x10FFFF && !(m >= 0xD800 && m <= 0xDFFF) ? m : d.codePoint);
        }
        i += d.length;
    }
    return out;
}

}  // namespace

std::string ToLowerText(std::string_view s) { return MapCase(s, false); }
std::string ToUpperText(std::string_view s) { return MapCase(s, true); }

// Only the first line naming a source file is tried; if it has no usable parenthesis, later lines
// are not searched. With root "/work/", "Run() (at /work/src/a.cpp:12)" becomes "src/a.cpp:12".
std::optional<std::string> SourceReference(std::string_view stackTrace) {
    std::string_view line;
    bool found = false;
    while (!stackTrace.empty()) {
        std::size_t nl = stackTrace.find('\n');
        line = stackTrace.substr(0, nl);
        stackTrace = nl == std::string_view::npos ? std::string_view() : stackTrace.substr(nl + 1);
        if (NamesSourceFile(line)) {
            found = true;
            break;
        }
    }
    if (!found) return std::nullopt;
    std::size_t open = line.rfind('(');
    if (open == std::string_view::npos) return std::nullopt;
    std::string_view r = line.substr(open + 1);
    // The mark may stand before the last parenthesis: "a.cpp:12 Run(int)" leaves "int)", which is
    // no location.
    if (!NamesSourceFile(r)) return std::nullopt;
    if (r.substr(0, 3) == "at ") r.remove_prefix(3);
    while (!r.empty() && (r.back() == ')' || r.back() == '\r' || r.back() == ' ')) r.remove_suffix(1);
    std::string_view root = ProjectRoot();
    if (!root.empty() && r.substr(0, root.size()) == root) r.remove_prefix(root.size());
    if (r.empty()) return std::nullopt;
    return std::string(r);
}

std::string WithSourceReference(std::string_view message, std::string_view stackTrace) {
    std::string out(message);
    if (auto ref = SourceReference(stackTrace)) {
        out += "<size=18>\n(";
        out += *ref;
        out += ")</size>";
    }
    return out;
}

// Writes out only on Ok, so the caller's value survives a failure.
IntParse ParseInt32(std::string_view s, std::int32_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        i = 1;
    }
    if (i == s.size()) return IntParse::NotDecimal;
    std::int64_t value = 0;
    bool overflow = false;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return IntParse::NotDecimal;
        // Digits after an overflow are still checked, so a long number with a stray letter is
        // NotDecimal, not OutOfRange.
        if (!overflow) {
            value = value * 10 + (s[i] - '0');
            // The limit is one above INT32_MAX so that "-2147483648" passes; the same digits
            // without the minus are refused by the range test at the end.
            if (value > 2147483648LL) overflow = true;
        }
    }
    if (negative) value = -value;
    if (overflow || value > INT32_MAX || value < INT32_MIN) return IntParse::OutOfRange;
    out = static_cast<std::int32_t>(value);
    return IntParse::Ok;
}

}  // namespace ba
