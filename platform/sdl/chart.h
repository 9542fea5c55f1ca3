#pragma once
// Charts as PNG pictures, drawn with SDL's software renderer and SDL2_ttf,
// no display needed: a page of panels, each with labelled axes, shaded spans
// and bands, bars, and lines with markers and error bars, and a legend. The
// page is drawn at twice its size and scaled down, which smooths the edges.
// Legends sit under their panel's x axis, where they cover no data.
#include <cstdint>
#include <string>
#include <vector>

namespace ba::sdl {

struct ChartColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct ChartTick {
    double value = 0;
    std::string label;
};

struct ChartAxis {
    std::string label;  // with its unit, e.g. "match length (s)"
    double min = 0, max = 1;
    std::vector<ChartTick> ticks;  // also drawn as grid lines
};

// Points joined by straight lines (or by steps: along x first), with optional
// vertical error bars from low to high at each point.
struct ChartLine {
    std::string label;  // empty: not in the legend
    ChartColor color;
    std::vector<double> x, y;
    std::vector<double> low, high;  // empty, or one per point
    bool markers = true;
    bool hollowMarkers = false;
    bool dashed = false;
    bool steps = false;
    float width = 3;         // pixels (0: markers alone)
    float markerRadius = 6;  // pixels; a hollow marker keeps a rim of 2.5
};

// A shaded area between two curves over the same x.
struct ChartBand {
    std::string label;  // empty: not in the legend
    ChartColor color;
    std::vector<double> x, low, high;
    bool steps = false;
};

// A shaded stretch of the x axis across the whole height, labelled at the top.
struct ChartSpan {
    double from = 0, to = 0;
    ChartColor color;
    std::string label;
};

// Bars from 0 up, each from left[i] to left[i] + width.
struct ChartBars {
    std::string label;
    ChartColor color;
    double width = 1;
    std::vector<double> left, height;
    bool outline = false;  // only the outline, for a second set over a first
};

struct ChartPanel {
    std::string title;
    ChartAxis x, y;
    std::vector<ChartSpan> spans;
    std::vector<ChartBand> bands;
    std::vector<ChartBars> bars;
    std::vector<ChartLine> lines;
    std::vector<std::string> notes;  // lines of text in the plot's upper left
};

struct ChartPage {
    std::string title, subtitle;
    int width = 1600, height = 1000;  // pixels
    int columns = 2;                  // panels fill rows of this many
    std::vector<ChartPanel> panels;
};

// Draws the page and writes it as a PNG; false with the reason in error when
// it was not written.
bool WriteChartPng(const ChartPage& page, const std::string& path, std::string& error);

}  // namespace ba::sdl
