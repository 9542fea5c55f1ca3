/*
 * Locates the regular and bold font files, opens them on demand at each pixel size, and keeps
 * rendered strings as textures between frames. TextCache asks Fonts for a font when a string is
 * not cached yet, and TtfMeasurer asks it for the size of each line, so the Fonts object must
 * outlive both. EndFrame advances the frame count that Get stamps on slots, and old textures are
 * freed only through those calls or on destruction.
 */
#include "platform/sdl/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"

namespace ba::sdl {

std::string FindFontPath(bool bold) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const char* envName = bold ? "BUFFARENA_FONT_BOLD" : "BUFFARENA_FONT";
    if (const char* env = std::getenv(envName); env && *env) {
        // With an error_code, a path that cannot be examined counts as no file instead of
        // throwing. A bad override is logged and the search goes on.
        if (fs::is_regular_file(env, ec)) return env;
        eng::Log::Error(std::string(envName) + " is not a font file: " + env);
    }
    // A regular override also beats the built-in bold faces. A bad path is passed over quietly
    // here, since the regular lookup reports it.
    if (bold)
        if (const char* env = std::getenv("BUFFARENA_FONT"); env && *env && fs::is_regular_file(env, ec)) return env;
    // Bold text is the game's display face: titles, buttons, ranks.
    const char* candidates[] = {
        bold ? "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf"
             : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
             : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        bold ? "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf" : "/usr/share/fonts/TTF/DejaVuSans.ttf",
        bold ? "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const char* c : candidates)
        if (fs::is_regular_file(c, ec)) return c;
    return "";
}

Fonts::Fonts() {
    // When SDL_ttf does not start, both paths stay empty, so ok() is false and Get returns
    // nullptr.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        eng::Log::Error(std::string("SDL_ttf does not start: ") + TTF_GetError());
        return;
    }
    regularPath_ = FindFontPath(false);
    boldPath_ = FindFontPath(true);
    if (regularPath_.empty())
        eng::Log::Error("No font found: install fonts-dejavu-core or set BUFFARENA_FONT to a .ttf file");
}

Fonts::~Fonts() {
    for (TTF_Font*& f : fonts_) {
        if (f) TTF_CloseFont(f);
        f = nullptr;
    }
}

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    if (regularPath_.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinSize, kMaxSize);
    // Two entries per size: 10 px bold gives (10 - 4) * 2 + 1 = 13, and 400 px bold gives 793, the
    // last entry. The clamp above keeps the index inside the table.
    const std::size_t index = static_cast<std::size_t>(pixelSize - kMinSize) * 2 + (bold ? 1 : 0);
    if (tried_[index]) return fonts_[index];
    tried_[index] = true;  // a font that failed to open is not tried again every frame
    const std::string& path = bold && !boldPath_.empty() ? boldPath_ : regularPath_;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    // One flag covers every size and both faces, so only the first failure is logged.
    if (!f && !reported_) {
        reported_ = true;
        eng::Log::Error("Cannot open font " + path + ": " + TTF_GetError());
    }
    fonts_[index] = f;
    return f;
}

eng::Vec2 Fonts::Measure(std::string_view text, int pixelSize, bool bold) {
    TTF_Font* f = Get(pixelSize, bold);
    // Without a font, layout still gets an estimate, counted in bytes: 4 bytes at 20 px measure 44
    // by 24.
    if (!f)
        return {0.55f * static_cast<float>(pixelSize) * static_cast<float>(text.size()),
                1.2f * static_cast<float>(pixelSize)};
    scratch_.assign(text.data(), text.size());  // keeps its capacity: no allocation once warm
    int w = 0, h = 0;
    TTF_SizeUTF8(f, scratch_.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(f))};
}

TextCache::TextCache(SDL_Renderer* renderer, Fonts& fonts) : renderer_(renderer), fonts_(fonts) {
    hashes_.assign(kSlots, 0);
    slots_.resize(kSlots);
    for (Slot& s : slots_) s.text.reserve(kTextBytes);
}

TextCache::~TextCache() {
    for (std::size_t i = 0; i < slots_.size(); ++i) Free(i);
}

std::size_t TextCache::size() const {
    return static_cast<std::size_t>(
        std::count_if(hashes_.begin(), hashes_.end(), [](std::uint64_t h) { return h != 0; }));
}

// The hash and the texture are cleared together, and a slot that is already free is left alone, so
// repeated calls do no harm.
void TextCache::Free(std::size_t slot) {
    if (hashes_[slot] == 0) return;
    if (slots_[slot].tex.texture) SDL_DestroyTexture(slots_[slot].tex.texture);
    slots_[slot].tex = {};
    hashes_[slot] = 0;
}

TextTexture TextCache::Get(std::string_view text, int pixelSize, bool bold, bool italic) {
    if (text.empty()) return {};
    pixelSize = std::clamp(pixelSize, 4, 400);
    const int style = pixelSize * 4 + (bold ? 1 : 0) + (italic ? 2 : 0);
    // The low bit is forced on because a hash of 0 marks a free slot. Hashes can collide, so the
    // lookup also compares style and text.
    const std::uint64_t hash =
        (std::hash<std::string_view>{}(text) ^ (static_cast<std::uint64_t>(style) * 0x9E3779B97F4A7C15ull)) | 1u;
    std::size_t free = hashes_.size();
    for (std::size_t i = 0; i < hashes_.size(); ++i) {
        if (hashes_[i] == hash && slots_[i].style == style && slots_[i].text == text) {
            slots_[i].lastUsed = frame_;
            return slots_[i].tex;
        }
        // Notes the first free slot but keeps scanning, as a match may sit further on.
        if (hashes_[i] == 0 && free == hashes_.size()) free = i;
    }
    if (free == hashes_.size()) {  // more live texts than ever before: grow, outside the steady state
        hashes_.push_back(0);
        slots_.emplace_back().text.reserve(kTextBytes);
    }
    Slot& slot = slots_[free];
    hashes_[free] = hash;
    slot.text.assign(text.data(), text.size());  // NUL-terminated for SDL_ttf, in the slot's own storage
    slot.style = style;
    slot.lastUsed = frame_;
    // If rendering fails, the empty result stays cached and is returned until the slot is swept,
    // so the text is not rendered again each frame.
    slot.tex = {};
    if (TTF_Font* f = fonts_.Get(pixelSize, bold)) {
        TTF_SetFontStyle(f, italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f, slot.text.c_str(), SDL_Color{255, 255, 255, 255});
        // The font is shared with Measure and with upright text of this size, so italic must not
        // stay set on it.
        TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
        if (surf) {
            slot.tex.texture = SDL_CreateTextureFromSurface(renderer_, surf);
            slot.tex.w = surf->w;
            slot.tex.h = surf->h;
            SDL_FreeSurface(surf);
            if (slot.tex.texture) SDL_SetTextureBlendMode(slot.tex.texture, SDL_BLENDMODE_BLEND);
        }
    }
    return slot.tex;
}

void TextCache::EndFrame(int frames) {
    ++frame_;
    if (frame_ % 30 != 0) return;  // sweeping every frame would cost more than it saves
    // With the default 120, a text last used in frame 1 survives the sweep at 120 (119 frames old)
    // and goes at 150.
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (hashes_[i] != 0 && frame_ - slots_[i].lastUsed > static_cast<std::uint64_t>(frames)) Free(i);
}

eng::Vec2 TtfMeasurer::Measure(std::string_view plainText, int fontSize, eng::FontStyle style) const {
    bool bold = style == eng::FontStyle::Bold || style == eng::FontStyle::BoldAndItalic;
    eng::Vec2 size{};
    int lines = 0;
    std::size_t start = 0;
    float lineH = 0;
    // The <= lets an empty text count as one line and a trailing newline add one: "a\n" is two
    // lines high.
    while (start <= plainText.size()) {
        std::size_t nl = plainText.find('\n', start);
        std::string_view line =
            plainText.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        eng::Vec2 m = fonts_.Measure(line, fontSize, bold);
        size.x = std::max(size.x, m.x);
        lineH = m.y;
        ++lines;
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    size.y = lineH * static_cast<float>(lines);
    return size;
}

}  // namespace ba::sdl
