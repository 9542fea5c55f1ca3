#include "src/console/console_search.h"

#include "engine/core/utf.h"
#include "engine/ui/rich_text.h"
#include "src/console/console_text.h"

namespace ba {
namespace {

// Bytes of the UTF-8 character at s[i] (a malformed one as the text rules cut it).
std::size_t CharLength(std::string_view s, std::size_t i) { return eng::Utf::Decode(s, i).length; }

// Appends the lower case of text, one character at a time. A character is at
// most four bytes, so the case map's own string stays in its small buffer:
// no allocation beyond out's growth.
void AppendFolded(std::string_view text, std::size_t rawOffset, std::string& out,
                  std::vector<std::uint32_t>* rawStart) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharLength(text, i);
        const std::size_t before = out.size();
        const auto c = static_cast<unsigned char>(text[i]);
        if (n == 1 && c < 0x80) out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
        else out += ToLowerText(text.substr(i, n));
        if (rawStart) rawStart->insert(rawStart->end(), out.size() - before, static_cast<std::uint32_t>(rawOffset + i));
        i += n;
    }
}

}  // namespace

void FoldVisibleText(std::string_view richText, std::string& out, std::vector<std::uint32_t>* rawStart) {
    eng::RichText::ForEachRun(richText, eng::TextStyle{}, [&](std::string_view run, const eng::TextStyle&) {
        AppendFolded(run, static_cast<std::size_t>(run.data() - richText.data()), out, rawStart);
    });
}

std::string FoldQuery(std::string_view query) {
    std::string out;
    AppendFolded(query, 0, out, nullptr);
    return out;
}

int MarkMatches(std::string_view richText, std::string_view foldedQuery, std::string_view markColor, std::string& out,
                MarkScratch& scratch) {
    out.assign(richText.data(), richText.size());
    if (foldedQuery.empty()) return 0;
    scratch.folded.clear();
    scratch.rawStart.clear();
    scratch.spans.clear();
    FoldVisibleText(richText, scratch.folded, &scratch.rawStart);
    const std::string_view folded = scratch.folded;
    for (std::size_t at = folded.find(foldedQuery); at != std::string_view::npos;
         at = folded.find(foldedQuery, at + foldedQuery.size())) {
        const std::uint32_t begin = scratch.rawStart[at];
        const std::uint32_t last = scratch.rawStart[at + foldedQuery.size() - 1];
        scratch.spans.push_back(begin);
        scratch.spans.push_back(static_cast<std::uint32_t>(last + CharLength(richText, last)));
    }
    if (scratch.spans.empty()) return 0;

    // The visible runs tell text from tags: inside a match, the gap between
    // two runs is a tag, which the mark must not straddle.
    out.clear();
    const auto openMark = [&] {
        out += "<mark=";
        out += markColor;
        out += '>';
    };
    std::size_t span = 0;  // index of the next (or current) match in spans, by pairs
    std::size_t copied = 0;
    bool open = false;
    eng::RichText::ForEachRun(richText, eng::TextStyle{}, [&](std::string_view run, const eng::TextStyle&) {
        const std::size_t runBegin = static_cast<std::size_t>(run.data() - richText.data());
        const std::size_t runEnd = runBegin + run.size();
        // The tags before this run.
        if (open) out += "</mark>";
        out.append(richText.substr(copied, runBegin - copied));
        if (open) openMark();
        std::size_t at = runBegin;
        while (at < runEnd) {
            if (!open && span < scratch.spans.size() && scratch.spans[span] < runEnd) {
                const std::size_t begin = std::max<std::size_t>(scratch.spans[span], at);
                out.append(richText.substr(at, begin - at));
                openMark();
                open = true;
                at = begin;
            }
            if (open) {
                const std::size_t end = std::min<std::size_t>(scratch.spans[span + 1], runEnd);
                out.append(richText.substr(at, end - at));
                at = end;
                if (end == scratch.spans[span + 1]) {
                    out += "</mark>";
                    open = false;
                    span += 2;
                }
            } else {
                out.append(richText.substr(at, runEnd - at));
                at = runEnd;
            }
        }
        copied = runEnd;
    });
    if (open) out += "</mark>";
    out.append(richText.substr(copied));
    return static_cast<int>(scratch.spans.size() / 2);
}

}  // namespace ba
