// Drawing one sheet onto a surface that discards the operations: the cost of the sheet itself.

#include "render/renderertable.h"
#include "render/svgsurface.h"

#include <benchmark/benchmark.h>

using namespace masuwaku;

namespace {

class discardsurface final : public drawsurface {
public:
    void setcolor(int index) override { benchmark::DoNotOptimize(index); }
    void setpen(int width, penstyle) override { benchmark::DoNotOptimize(width); }
    void setfontname(std::string_view name) override { benchmark::DoNotOptimize(name.data()); }
    void setfontsize(float points) override { benchmark::DoNotOptimize(points); }
    void setfontbold(bool bold) override { benchmark::DoNotOptimize(bold); }
    void moveto(float x, float y) override {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    void drawtext(std::string_view text) override { benchmark::DoNotOptimize(text.data()); }
    void drawline(float x1, float y1, float x2, float y2, int color) override {
        ++lines;
        benchmark::DoNotOptimize(x1 + y1 + x2 + y2);
        benchmark::DoNotOptimize(color);
    }
    long lines = 0;
};

sheetsettings sheet(layoutkind layout, int format, int side = 10) {
    sheetsettings s;
    s.layout = layout;
    s.fixedformat = static_cast<std::int16_t>(format);
    s.cellside = static_cast<std::int16_t>(side);
    s.marks = true;
    return s;
}

void drawonto(benchmark::State& state, const sheetsettings& s) {
    discardsurface surface;
    for (auto _ : state) {
        drawsheet(s, surface);
    }
    state.counters["lines"] = benchmark::Counter(static_cast<double>(surface.lines) /
                                                 static_cast<double>(state.iterations()));
}

void fixed400(benchmark::State& st) {
    drawonto(st, sheet(layoutkind::fixed, 400));
}
void fixed240(benchmark::State& st) {
    drawonto(st, sheet(layoutkind::fixed, 240));
}
void fixed182(benchmark::State& st) {
    drawonto(st, sheet(layoutkind::fixed, 182));
}
void fixed100(benchmark::State& st) {
    drawonto(st, sheet(layoutkind::fixed, 100));
}
void landscape5(benchmark::State& st) {
    drawonto(st, sheet(layoutkind::landscape, 0, 5));
}
void a4side5(benchmark::State& st) {
    drawonto(st, sheet(layoutkind::a4portrait, 0, 5));
}

// The SVG writer, repeats left out, for the densest sheet.
void svglandscape5(benchmark::State& state) {
    const sheetsettings s = sheet(layoutkind::landscape, 0, 5);
    for (auto _ : state) {
        svgsurface surface(364, 257, 600);
        drawsheet(s, surface);
        benchmark::DoNotOptimize(surface.finish());
    }
}

} // namespace

BENCHMARK(fixed400)->Unit(benchmark::kMicrosecond);
BENCHMARK(fixed240)->Unit(benchmark::kMicrosecond);
BENCHMARK(fixed182)->Unit(benchmark::kMicrosecond);
BENCHMARK(fixed100)->Unit(benchmark::kMicrosecond);
BENCHMARK(landscape5)->Unit(benchmark::kMicrosecond);
BENCHMARK(a4side5)->Unit(benchmark::kMicrosecond);
BENCHMARK(svglandscape5)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
