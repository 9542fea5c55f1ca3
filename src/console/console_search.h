#pragma once
// Case-insensitive search in what a log row shows: its rich-text tags are not
// text, so "<color=#f00>Sum</color>" is found by "sum" and not by "color".
//
// Each row keeps its visible text folded to lower case once, when it is made
// (FoldVisibleText); a search is then a plain substring test per row. Only
// the rows in view get their matches marked (MarkMatches), into buffers kept
// between frames, so scrolling a searched list allocates nothing once the
// buffers have grown to the longest row in view.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ba {

// The visible text of richText (tags removed), in lower case, appended to out.
// When rawStart is given it gets, for each byte appended, where the character
// it came from starts in richText.
void FoldVisibleText(std::string_view richText, std::string& out, std::vector<std::uint32_t>* rawStart = nullptr);

// The search text as rows are compared with it: lower case, tags kept as typed.
std::string FoldQuery(std::string_view query);

// Buffers MarkMatches reuses from call to call.
struct MarkScratch {
    std::string folded;
    std::vector<std::uint32_t> rawStart;
    std::vector<std::uint32_t> spans;  // pairs of raw begin, raw end
};

// Writes richText into out with every non-overlapping occurrence of
// foldedQuery (see FoldQuery) in its visible text inside <mark=markColor>;
// a match that runs over a tag is closed before the tag and opened again
// after it, so the tags around it stay well nested. Returns the number of
// matches; out is richText unchanged when there are none or the query is empty.
int MarkMatches(std::string_view richText, std::string_view foldedQuery, std::string_view markColor, std::string& out,
                MarkScratch& scratch);

}  // namespace ba
