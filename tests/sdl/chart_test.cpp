#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/sdl/chart.h"

namespace {

namespace fs = std::filesystem;

struct Extent {
    int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

// Where pixels of about this colour are.
Extent Find(SDL_Surface* s, SDL_Color want) {
    Extent e;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 px = 0;
            std::memcpy(&px, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
            Uint8 r, g, b, a;
            SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
            if (std::abs(r - want.r) < 8 && std::abs(g - want.g) < 8 && std::abs(b - want.b) < 8) {
                e.x0 = std::min(e.x0, x);
                e.x1 = std::max(e.x1, x);
                e.y0 = std::min(e.y0, y);
                e.y1 = std::max(e.y1, y);
            }
        }
    SDL_UnlockSurface(s);
    return e;
}

class ChartTest : public ::testing::Test {
protected:
    fs::path file = fs::temp_directory_path() / ("ba-chart-" + std::to_string(::getpid()) + ".png");
    void TearDown() override {
        std::error_code ec;
        fs::remove(file, ec);
    }
};

TEST_F(ChartTest, BarsAndSpansLandWhereTheirAxesPutThem) {
    ba::sdl::ChartPage page;
    page.title = "A chart";
    page.width = 800;
    page.height = 600;
    page.columns = 1;
    ba::sdl::ChartPanel panel;
    panel.title = "One panel";
    panel.x = {"x (units)", 0, 10, {{0, "0"}, {5, "5"}, {10, "10"}}};
    panel.y = {"y (units)", 0, 10, {{0, "0"}, {10, "10"}}};
    panel.spans.push_back({6, 8, {0, 200, 0, 255}, "span"});
    panel.bars.push_back({"", {220, 0, 0, 255}, 2, {2}, {5}, false});
    // A line wholly outside the axes: only its legend entry can show.
    ba::sdl::ChartLine line;
    line.label = "off the chart";
    line.color = {0, 0, 230, 255};
    line.x = {20, 30};
    line.y = {20, 30};
    panel.lines.push_back(line);
    page.panels.push_back(panel);
    std::string problem;
    ASSERT_TRUE(ba::sdl::WriteChartPng(page, file.string(), problem)) << problem;

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 800);
    EXPECT_EQ(s->h, 600);
    // The span runs the plot's whole height, so it shows where the plot is.
    const Extent span = Find(s, {0, 200, 0, 255});
    const Extent bar = Find(s, {220, 0, 0, 255});
    const Extent legend = Find(s, {0, 0, 230, 255});
    SDL_FreeSurface(s);
    ASSERT_GT(span.width(), 20);
    ASSERT_GT(bar.width(), 20);
    // x from 2 to 4 and 6 to 8: as wide as each other, 2 bar widths apart.
    EXPECT_NEAR(bar.width(), span.width(), 3);
    EXPECT_NEAR(span.x0 - bar.x0, 2 * bar.width(), 4);
    // y from 0 to 5 of 10: from the plot's bottom to its middle.
    EXPECT_NEAR(bar.y1, span.y1, 2);
    EXPECT_NEAR(bar.y0, (span.y0 + span.y1) / 2.0, 3);
    // The legend sits under the plot, where it covers no data.
    ASSERT_GT(legend.width(), 20);
    EXPECT_GT(legend.y0, span.y1 + 20);
}

TEST_F(ChartTest, ABadSizeOrPathIsRefusedWithTheReason) {
    ba::sdl::ChartPage page;
    page.panels.push_back({});
    page.width = 50;
    std::string problem;
    EXPECT_FALSE(ba::sdl::WriteChartPng(page, file.string(), problem));
    EXPECT_NE(problem.find("200x150 to 8192x8192"), std::string::npos) << problem;
    page.width = 400;
    page.height = 300;
    EXPECT_FALSE(ba::sdl::WriteChartPng(page, "/no/such/folder/chart.png", problem));
    EXPECT_NE(problem.find("cannot write /no/such/folder/chart.png"), std::string::npos) << problem;
    EXPECT_FALSE(fs::exists(file));
}

// The chart goes through the atomic writer: a link where the chart goes is
// replaced, never written through, and the folder holds no temporary file.
TEST_F(ChartTest, AChartReplacesWhatIsAtItsPathWholeAndNeverWritesThroughALink) {
    const fs::path dir = fs::temp_directory_path() / ("ba-chart-dir-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path victim = dir / "elsewhere.txt";
    {
        FILE* f = std::fopen(victim.string().c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("keep", f);
        std::fclose(f);
    }
    const fs::path chart = dir / "chart.png";
    fs::create_symlink(victim, chart);
    ba::sdl::ChartPage page;
    page.panels.push_back({});
    page.width = 400;
    page.height = 300;
    std::string problem;
    EXPECT_TRUE(ba::sdl::WriteChartPng(page, chart.string(), problem)) << problem;
    EXPECT_FALSE(fs::is_symlink(chart));
    EXPECT_EQ(fs::file_size(victim), 4u);
    SDL_Surface* loaded = IMG_Load(chart.string().c_str());
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (loaded) SDL_FreeSurface(loaded);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 2);  // the chart and the link's old target
    fs::remove_all(dir);
}

}  // namespace
