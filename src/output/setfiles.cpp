/*
 * Draws sheet sets as SVG on svgsurface without Qt, and writes a set's files. Each page is drawn
 * by drawpage, and a drawing failure is given its page number and English words by drawingfailure.
 * writesetfiles checks every path before writing any file, and syncs the folder once after the
 * last.
 */
#include "setfiles.h"

#include "base/utf8.h"
#include "sheets/glyphplacement.h"
#include "sheets/sheetgeometry.h"
#include "sheets/svgsurface.h"
#include "words/english.h"

#include <algorithm>
#include <optional>

namespace masuwaku {

// Page 0 stands for a single page with no number of its own: svgfiles sets the real number, from
// 1. When englishcause has no words for the problem, the drawing's own message is kept.
failure drawingfailure(const failure& drawn, std::size_t page) {
    outputproblem problem = drawn.problem;
    problem.page = static_cast<int>(page);
    const std::string said = englishcause(problem);
    return failure{said.empty() ? drawn.message : said, std::move(problem)};
}

outcome<std::string> svgpage(const sheetpage& page, double dpi, const formface& faces,
                             const printcorrection& correction) {
    const paperinfo paper = makesheetgeometry(page.settings).paper();
    svgsurface surface(paper.widthmm, paper.heightmm, dpi, correction);
    if (faces) {
        surface.setgroupface(faces);
    }
    // Page 0 here; svgfiles replaces it with the page's place in the set.
    if (const outcome<void> drawn = drawpage(page, surface); !drawn) {
        return drawingfailure(drawn.reason(), 0);
    }
    return surface.finish();
}

outcome<std::vector<std::string>> svgfiles(const sheetset& set, double dpi, const formface& faces,
                                           const printcorrection& correction) {
    std::vector<std::string> files;
    files.reserve(set.size());
    for (std::size_t i = 0; i < set.size(); ++i) {
        outcome<std::string> svg = svgpage(set[i], dpi, faces, correction);
        if (!svg) {
            return drawingfailure(svg.reason(), i + 1);
        }
        files.push_back(std::move(svg).value());
    }
    return files;
}

bool variationselector(char32_t cp) {
    return (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF);
}

bool choosesforms(const sheetset& set) {
    for (const sheetpage& page : set) {
        for (const placedgroup& group : page.groups) {
            // At least one byte is removed each time, so a byte that decodes with no length cannot
            // stall the loop.
            for (std::string_view text = group.text; !text.empty();) {
                const utf8point point = decodeutf8(text);
                if (variationselector(point.cp)) {
                    return true;
                }
                text.remove_prefix(std::max<std::size_t>(point.length, 1));
            }
        }
    }
    return false;
}

bool hasemoji(const sheetset& set) {
    for (const sheetpage& page : set) {
        for (const placedgroup& group : page.groups) {
            if (emojitext(group.text)) {
                return true;
            }
        }
    }
    return false;
}

std::vector<std::filesystem::path> setpaths(const std::filesystem::path& path, std::size_t files) {
    // One file keeps the path as given. For "out.svg" and three files the paths are out-1.svg,
    // out-2.svg and out-3.svg, in the same folder.
    if (files == 1) {
        return {path};
    }
    std::vector<std::filesystem::path> paths;
    paths.reserve(files);
    const std::string stem = path.stem().string();
    const std::string extension = path.extension().string();
    for (std::size_t k = 1; k <= files; ++k) {
        paths.push_back(path.parent_path() / (stem + "-" + std::to_string(k) + extension));
    }
    return paths;
}

outcome<void> writesetfiles(const std::vector<std::string>& files,
                            const std::filesystem::path& path, exportfault* fault) {
    const auto cannot = [fault](const std::filesystem::path& file, const filestatus& status) {
        if (fault != nullptr) {
            *fault = {file, status};
        }
        return failure{"cannot write " + file.string() + ": " + describe(status)};
    };
    const std::vector<std::filesystem::path> paths = setpaths(path, files.size());
    // Checking every path first means that a bad third path leaves the first two unwritten.
    for (const std::filesystem::path& file : paths) {
        if (const filestatus why = writablepath(file); !why) {
            return cannot(file, why);
        }
    }
    // Every file is on the disk before it is renamed into its place; their names, all in one
    // folder, need that folder synced once.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const writeoutcome written =
            writeregularfile(paths[i], files[i], std::nullopt, foldersync::later);
        // A failure still syncs the folder, so the files already renamed into place reach the disk
        // before the failure is returned.
        if (!written.status) {
            syncfolder(paths.front());
            return cannot(paths[i], written.status);
        }
    }
    syncfolder(paths.front());
    return {};
}

} // namespace masuwaku
