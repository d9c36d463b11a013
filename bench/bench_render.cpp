// Drawing one sheet onto a surface that discards the operations: the cost of the sheet itself.

#include "base/utf8.h"
#include "document/documentservice.h"
#include "document/sheetset.h"
#include "sheets/sheetgeometry.h"
#include "sheets/svgsurface.h"
#include "typeset/typeset.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

using namespace masuwaku;

namespace {

// Counts what a sheet asks to draw and throws the rest away, so a run measures the sheet code
// alone. Every argument goes through DoNotOptimize, so the compiler cannot drop the work that
// produced it. lines counts drawline calls, and groups counts drawgroup and drawruby calls
// together.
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
    void drawgroup(const groupbox& group) override {
        ++groups;
        benchmark::DoNotOptimize(group.text.data());
    }
    void drawruby(const rubybox& ruby) override {
        ++groups;
        benchmark::DoNotOptimize(ruby.glyphs.data());
    }
    // Running totals over the surface's whole life, never reset; callers that reuse one surface
    // across iterations divide them by the iteration count.
    long lines = 0;
    long groups = 0;
};

// Settings for one benchmark sheet with marks on. Format and side are narrowed to std::int16_t,
// and side is 10 unless given, as in the fixed-format runs.
sheetsettings sheet(layoutkind layout, int format, int side = 10) {
    sheetsettings s;
    s.layout = layout;
    s.fixedformat = static_cast<std::int16_t>(format);
    s.cellside = static_cast<std::int16_t>(side);
    s.marks = true;
    return s;
}

// Times drawsheet alone on one discarding surface, then reports lines per pass: after 3 iterations
// that drew 441 lines each, surface.lines is 1323 and the counter shows 1323 / 3 = 441.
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
// The densest grids: landscape and A4 portrait with 5 mm cells and format 0.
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
        // A new surface each pass, so the time includes setting up and finishing a whole SVG
        // document; handing finish()'s result to DoNotOptimize keeps that output from being
        // discarded.
        svgsurface surface(364, 257, 600);
        drawsheet(s, surface);
        benchmark::DoNotOptimize(surface.finish());
    }
}

// A composition of the given number of characters, sentences of a pupil's prose with commas,
// full stops, quotations, a parenthesis, two-digit numbers and a paragraph every few sentences.
std::string prose(std::size_t characters) {
    static constexpr std::array<std::string_view, 9> sentences{
        "きのうの朝、わたしは母といっしょに近くの公園へ出かけました。",
        "「いい天気だね。」と母が言いました。",
        "公園には大きなさくらの木が12本あって、花びらがひらひらとまっていました。",
        "ベンチにすわって、ぼくたちはおにぎりを食べました。",
        "『はるのうた』という本を思い出し、（ちょうどこんな日だったな）と思いました。",
        "ちょっと寒かったけれど、ジャングルジムにのぼると、遠くの山まで見えました。",
        "「もう帰ろうか。」「まだ遊びたい！」",
        "時計を見ると、もう11時45分でした……。",
        "家に帰ってから、今日のことを日記に書きました。",
    };
    std::string text;
    std::size_t count = 0;
    // Cycles through the nine sentences, counting code points rather than bytes: decodeutf8 gives
    // each character's byte length, so a three-byte kana adds one to count. The inner loop can
    // stop mid-sentence once count reaches characters. After every fourth sentence (i = 3, 7, 11,
    // ...) a newline is added that is not counted. A request for 0 characters returns an empty
    // string.
    for (std::size_t i = 0; count < characters; ++i) {
        const std::string_view s = sentences[i % sentences.size()];
        for (std::size_t at = 0; at < s.size() && count < characters; ++count) {
            const std::size_t length = decodeutf8(s.substr(at)).length;
            text.append(s.substr(at, length));
            at += length;
        }
        if (i % 4 == 3) {
            text += '\n';
        }
    }
    return text;
}

void typesetonto(benchmark::State& state, gridshape shape) {
    // The 100,000-character body is built once, outside the timed loop, so only typeset is
    // measured.
    const document doc{"はるの公園", "三年二組 山田 花子", prose(100000)};
    typesetresult result;
    for (auto _ : state) {
        result = typeset(doc, shape);
        benchmark::DoNotOptimize(result.groups.data());
    }
    // The counters come from the last pass's result. Items processed assumes the 100,000
    // characters passed to prose above, so the two numbers must change together.
    state.counters["groups"] = static_cast<double>(result.groups.size());
    state.counters["sheets"] = result.sheets;
    state.SetItemsProcessed(state.iterations() * 100000);
}

// 100,000 characters on 400-character sheets, and on the densest grid.
void typeset400(benchmark::State& st) {
    // The grid shape comes from the sheet geometry of the same settings the drawing benchmarks
    // use.
    typesetonto(st, makesheetgeometry(sheet(layoutkind::fixed, 400)).shape());
}
void typesetlandscape5(benchmark::State& st) {
    typesetonto(st, makesheetgeometry(sheet(layoutkind::landscape, 0, 5)).shape());
}

// A composition of 8,000 characters written into 400-character sheets, page after page through
// the one drawing path: onto a surface that discards it, and as SVG documents.
setresult essay400() {
    // Typesets once per benchmark, outside its callers' timed loops, so composition400 and
    // svgcomposition400 time only the drawing of pages already laid out.
    return makesheetset(sheet(layoutkind::fixed, 400),
                        {{"はるの公園", "三年二組 山田 花子", prose(8000)}, {}, 0, true, 1});
}

void composition400(benchmark::State& state) {
    const setresult set = essay400();
    discardsurface surface;
    // One surface serves every page and pass, so groups grows across iterations and is averaged
    // below. A page that fails to draw ends the run before any counter is set.
    for (auto _ : state) {
        for (const sheetpage& page : set.pages) {
            if (!drawpage(page, surface)) {
                state.SkipWithError("a sheet was not drawn");
                return;
            }
        }
    }
    state.counters["sheets"] = static_cast<double>(set.pages.size());
    state.counters["groups"] = benchmark::Counter(static_cast<double>(surface.groups) /
                                                  static_cast<double>(state.iterations()));
}

void svgcomposition400(benchmark::State& state) {
    const setresult set = essay400();
    for (auto _ : state) {
        for (const sheetpage& page : set.pages) {
            // A fresh SVG surface per page, each finished on its own, so every sheet becomes its
            // own document.
            svgsurface surface(364, 257, 600);
            if (!drawpage(page, surface)) {
                state.SkipWithError("a sheet was not drawn");
                return;
            }
            benchmark::DoNotOptimize(surface.finish());
        }
    }
    state.counters["sheets"] = static_cast<double>(set.pages.size());
}

// The document service's sheets of a 600-character composition for one pupil and for a class set
// of 40: the set typesets the body once and writes each pupil's name over it.
void classset(benchmark::State& state) {
    documentrequest request;
    request.settings = sheet(layoutkind::fixed, 400);
    request.text = {"はるの公園", "三年二組", "山田 花子", prose(600), {}, {}, {}};
    request.numbered = true;
    // The roster holds range(0) pupils numbered from 1: with argument 0 it stays empty, and with
    // 40 it runs from 1 to 40.
    for (int i = 0; i < state.range(0); ++i) {
        request.roster.push_back({i + 1, "生徒" + std::to_string(i + 1)});
    }
    documentresult made;
    for (auto _ : state) {
        made = makedocument(request);
        benchmark::DoNotOptimize(made.pages.data());
    }
    // Reports the page count of the last document made.
    state.counters["sheets"] = static_cast<double>(made.pages.size());
}

} // namespace

BENCHMARK(fixed400)->Unit(benchmark::kMicrosecond);
BENCHMARK(fixed240)->Unit(benchmark::kMicrosecond);
BENCHMARK(fixed182)->Unit(benchmark::kMicrosecond);
BENCHMARK(fixed100)->Unit(benchmark::kMicrosecond);
BENCHMARK(landscape5)->Unit(benchmark::kMicrosecond);
BENCHMARK(a4side5)->Unit(benchmark::kMicrosecond);
BENCHMARK(svglandscape5)->Unit(benchmark::kMicrosecond);
BENCHMARK(typeset400)->Unit(benchmark::kMillisecond);
BENCHMARK(typesetlandscape5)->Unit(benchmark::kMillisecond);
BENCHMARK(composition400)->Unit(benchmark::kMillisecond);
BENCHMARK(svgcomposition400)->Unit(benchmark::kMillisecond);
BENCHMARK(classset)->Arg(0)->Arg(1)->Arg(40)->Unit(benchmark::kMillisecond);

// Supplies main, which initialises and runs every benchmark registered above.
BENCHMARK_MAIN();
