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
        if (fs::is_regular_file(env, ec)) return env;
        eng::Log::Error(std::string(envName) + " is not a font file: " + env);
    }
    if (bold)
        if (const char* env = std::getenv("BUFFARENA_FONT"); env && *env && fs::is_regular_file(env, ec)) return env;
    const char* candidates[] = {
        bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        bold ? "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf" : "/usr/share/fonts/TTF/DejaVuSans.ttf",
        bold ? "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const char* c : candidates)
        if (fs::is_regular_file(c, ec)) return c;
    return "";
}

Fonts::Fonts() {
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
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
}

TTF_Font* Fonts::Get(int pixelSize, bool bold) {
    if (regularPath_.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    int key = pixelSize * 2 + (bold ? 1 : 0);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::string& path = bold && !boldPath_.empty() ? boldPath_ : regularPath_;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f && !reported_) {
        reported_ = true;
        eng::Log::Error("Cannot open font " + path + ": " + TTF_GetError());
    }
    fonts_[key] = f;
    return f;
}

eng::Vec2 Fonts::Measure(std::string_view text, int pixelSize, bool bold) {
    TTF_Font* f = Get(pixelSize, bold);
    if (!f) return {0.55f * static_cast<float>(pixelSize) * static_cast<float>(text.size()), 1.2f * static_cast<float>(pixelSize)};
    scratch_.assign(text.data(), text.size());  // keeps its capacity: no allocation once warm
    int w = 0, h = 0;
    TTF_SizeUTF8(f, scratch_.c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(TTF_FontLineSkip(f))};
}

TextCache::~TextCache() {
    for (auto& [k, e] : entries_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
}

TextTexture TextCache::Get(std::string_view text, int pixelSize, bool bold, bool italic) {
    if (text.empty()) return {};
    pixelSize = std::clamp(pixelSize, 4, 400);
    key_.assign(text.data(), text.size());
    key_ += '\x1f';
    key_ += std::to_string(pixelSize * 4 + (bold ? 1 : 0) + (italic ? 2 : 0));
    auto it = entries_.find(key_);
    if (it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.tex;
    }
    Entry e;
    e.lastUsed = frame_;
    if (TTF_Font* f = fonts_.Get(pixelSize, bold)) {
        TTF_SetFontStyle(f, italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
        std::string s(text);
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
        TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
        if (surf) {
            e.tex.texture = SDL_CreateTextureFromSurface(renderer_, surf);
            e.tex.w = surf->w;
            e.tex.h = surf->h;
            SDL_FreeSurface(surf);
            if (e.tex.texture) SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
        }
    }
    entries_.emplace(key_, e);
    return e.tex;
}

void TextCache::EndFrame(int frames) {
    ++frame_;
    if (frame_ % 30 != 0) return;  // sweeping every frame would cost more than it saves
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(frames)) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

eng::Vec2 TtfMeasurer::Measure(std::string_view plainText, int fontSize, eng::FontStyle style) const {
    bool bold = style == eng::FontStyle::Bold || style == eng::FontStyle::BoldAndItalic;
    eng::Vec2 size{};
    int lines = 0;
    std::size_t start = 0;
    float lineH = 0;
    while (start <= plainText.size()) {
        std::size_t nl = plainText.find('\n', start);
        std::string_view line = plainText.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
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
