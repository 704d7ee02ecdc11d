/*
 * Adds one level to a content folder from an original picture and a changed one. Both are fitted
 * to the level size, their differences become hit areas, and a preview is written whether or not
 * the count is right. The changed picture is then rebuilt from the original plus the hit areas and
 * checked in memory, and after that the content folder is touched: pictures, then the level line,
 * then the count in the home scene. Once the pictures are being written, a failed step puts back
 * what the earlier ones changed, so the order of writing and undoing must stay matched.
 */
#include "tools/author/LevelAuthor.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <system_error>

#include "tools/author/PictureFile.h"
#include "tools/levelgen/BoundedFile.h"
#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/LevelLine.h"

namespace ts::author {

namespace fs = std::filesystem;
using levelgen::HitArea;
using levelgen::Image;
using levelgen::kPictureHeight;
using levelgen::kPictureWidth;

namespace {

// Written beside the target and renamed over it, so a failure never leaves half a file.
bool writeTextAtomically(const fs::path& file, const std::string& text) {
    // In the same folder as the target, so the rename stays within one file system and can replace
    // the old file in one step.
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // The flush brings a write error to light while the old file is still in place; the end of
        // the scope closes the stream before the rename.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    return !ec;
}

std::string joinFindings(const std::vector<levelgen::Finding>& findings) {
    std::string s;
    for (const auto& f : findings) s += "\n  " + f.message;
    return s;
}

// The level lines of a content folder, without the empty piece a final line feed leaves.
std::vector<std::string> levelLines(const std::string& text) {
    // The number of these lines decides the next level number, so a leftover empty piece would
    // skip a number. One empty piece at most is dropped.
    auto lines = levelgen::LevelLine::splitLines(text);
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// The number of a difference in stroked segments, as on a clock: no font needed.
void drawNumber(cairo_t* cr, int n, double x, double y) {
    // Segments a to g of each digit 0 to 9, as bits.
    static const int kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const double w = 14, h = 14;
    std::string digits = std::to_string(n);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (size_t k = 0; k < digits.size(); ++k) {
        // n must not be negative, as a minus sign has no entry in the table. The digit 1 has the
        // bits 0x06, which are entries 1 and 2 of seg: the two strokes on the right.
        int bits = kSegments[digits[k] - '0'];
        // Digits are 14 wide with a gap of 10, so the second one starts 24 to the right.
        double ox = x + k * (w + 10);
        const double seg[7][4] = {{0, 0, w, 0},         {w, 0, w, h},     {w, h, w, 2 * h},
                                  {0, 2 * h, w, 2 * h}, {0, h, 0, 2 * h}, {0, 0, 0, h},
                                  {0, h, w, h}};
        for (int b = 0; b < 7; ++b) {
            if (!(bits & (1 << b))) continue;
            cairo_move_to(cr, ox + seg[b][0], y + seg[b][1]);
            cairo_line_to(cr, ox + seg[b][2], y + seg[b][3]);
        }
        cairo_stroke(cr);
    }
}

}  // namespace

// Starts from the original and takes pixels from the changed picture inside the areas only, so
// noise and dropped specks elsewhere do not reach the level. Both pictures must have the same
// size. With the same picture twice and no areas it is a plain copy.
Image LevelAuthor::composeChanged(const Image& original, const Image& changed,
                                  const std::vector<HitArea>& areas) {
    Image out(original.width(), original.height());
    levelgen::PictureFrame f{original.width(), original.height()};
    {
        levelgen::DrawContext dc(out);
        cairo_set_source_surface(dc.get(), original.surface(), 0, 0);
        cairo_paint(dc.get());
    }
    // Cairo wants pending drawing flushed before its pixels are touched directly, and to be told
    // afterwards through mark_dirty.
    cairo_surface_flush(out.surface());
    unsigned char* data = cairo_image_surface_get_data(out.surface());
    const int stride = cairo_image_surface_get_stride(out.surface());
    const unsigned char* from = cairo_image_surface_get_data(changed.surface());
    // Each surface has its own stride, since rows may be padded; the copy assumes four bytes per
    // pixel in both.
    const int fromStride = cairo_image_surface_get_stride(changed.surface());
    for (int py = 0; py < out.height(); ++py)
        for (int px = 0; px < out.width(); ++px) {
            // Hit areas are in layout coordinates, so each pixel is converted before the test.
            double lx = f.pixelX(px), ly = f.pixelY(py);
            bool inside = false;
            for (const HitArea& a : areas) inside = inside || a.contains(lx, ly);
            if (inside)
                std::memcpy(data + static_cast<ptrdiff_t>(py) * stride + px * 4,
                            from + static_cast<ptrdiff_t>(py) * fromStride + px * 4, 4);
        }
    cairo_surface_mark_dirty(out.surface());
    return out;
}

void LevelAuthor::drawPreview(Image& picture, const std::vector<FittedArea>& areas) {
    levelgen::DrawContext dc(picture);
    cairo_t* cr = dc.get();
    levelgen::PictureFrame f{picture.width(), picture.height()};
    cairo_set_line_width(cr, 4);
    for (size_t i = 0; i < areas.size(); ++i) {
        const PixelBox& b = areas[i].region;
        // The changed pixels in red, the hit area that will be tapped in yellow.
        cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
        // The 4 wide line runs 2 pixels outside the box and so frames the changed pixels without
        // covering them. For x from 10 to 19 it is centred on 8 and 22, and its inner edges lie on
        // 10 and 20.
        cairo_rectangle(cr, b.x0 - 2, b.y0 - 2, b.width() + 4, b.height() + 4);
        cairo_stroke(cr);
        const HitArea& a = areas[i].area;
        cairo_set_source_rgb(cr, 1.0, 0.85, 0.0);
        if (a.isCircle()) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, f.toPixelX(a.x), f.toPixelY(a.y), levelgen::kCircleRadius, 0,
                      2 * std::numbers::pi);
        } else {
            // Layout y grows upwards, so the top edge is the centre plus half the height.
            cairo_rectangle(cr, f.toPixelX(a.x - a.w / 2.0), f.toPixelY(a.y + a.h / 2.0), a.w, a.h);
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.9, 0.1, 0.1);
        // Digits are 28 high, so starting 34 above the box leaves a small gap. Near the top edge
        // the number is held at 4 and may overlap the box.
        drawNumber(cr, static_cast<int>(i) + 1, b.x0, std::max(4, b.y0 - 34));
    }
}

// Edits the parsed scene in memory and writes it back once exactly one matching component has been
// found, so a refusal leaves the file as it was.
bool LevelAuthor::setLevelCount(const fs::path& contentDir, int count, std::string& error) {
    fs::path scene = contentDir / "scenes" / "1_home.json";
    std::string text;
    if (levelgen::readBoundedFile(scene, levelgen::kMaxSceneFileBytes, text, error) !=
        levelgen::ReadOutcome::Read) {
        error = "cannot read the level count: " + error;
        return false;
    }
    // Parsing without exceptions yields a discarded value for bad JSON. `set` then stays 0 and the
    // check below reports it like a missing component.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    int set = 0;
    // A std::function, because the visitor calls itself for child objects at any depth.
    std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& o) {
        if (!o.is_object()) return;
        if (o.contains("components") && o["components"].is_array())
            for (auto& c : o["components"])
                if (c.is_object() && c.value("type", "") == "HomeManagerScript" &&
                    c.contains("fields") && c["fields"].is_object()) {
                    c["fields"]["totalLevel"] = count;
                    ++set;
                }
        if (o.contains("children") && o["children"].is_array())
            for (auto& child : o["children"]) visit(child);
    };
    if (!j.is_discarded() && j.contains("objects") && j["objects"].is_array())
        for (auto& o : j["objects"]) visit(o);
    if (set != 1) {
        error = scene.string() + " has no single HomeManagerScript to hold the level count";
        return false;
    }
    // Written with an indent of one space and non-ASCII text unescaped. The library's default
    // object type sorts keys by name, so the file's order may change.
    if (!writeTextAtomically(scene, j.dump(1, ' ', false) + "\n")) {
        error = "cannot write " + scene.string();
        return false;
    }
    return true;
}

// Failures come back in the message with ok unset. Until the pictures are moved or written, the
// preview folder is the one place this writes to.
AddResult LevelAuthor::add(const std::string& originalPath, const std::string& changedPath,
                           const fs::path& contentDir, const fs::path& previewDir) {
    AddResult r;
    std::string error;
    auto original = PictureFile::load(originalPath, error);
    // The second picture is loaded only after the first succeeds, so the message is about the one
    // that failed first.
    auto changed = original ? PictureFile::load(changedPath, error) : std::nullopt;
    if (!original || !changed) {
        r.message = error;
        return r;
    }
    // Compared before fitting, which brings both to the level size and would hide the mismatch.
    if (original->width != changed->width || original->height != changed->height) {
        r.message = "the pictures differ in size: " + originalPath + " is " +
                    std::to_string(original->width) + "x" + std::to_string(original->height) +
                    ", " + changedPath + " is " + std::to_string(changed->width) + "x" +
                    std::to_string(changed->height) + "; a level needs the same picture twice";
        return r;
    }
    std::string levelText;
    switch (levelgen::readBoundedFile(contentDir / "LevelInfo", levelgen::kMaxListFileBytes,
                                      levelText, error)) {
        case levelgen::ReadOutcome::Read:
            break;
        case levelgen::ReadOutcome::Missing:
            r.message = "no content folder at " + contentDir.string() +
                        " (no LevelInfo); make one with: twinsight-author init " +
                        contentDir.string();
            return r;
        default:
            r.message = error + "; nothing was added";
            return r;
    }
    // One border colour for both, so the letterbox bands never differ.
    levelgen::Pixel border = PictureFile::borderColour(*original);
    Image a = PictureFile::fit(*original, kPictureWidth, kPictureHeight, border);
    Image b = PictureFile::fit(*changed, kPictureWidth, kPictureHeight, border);

    std::vector<Region> regions = DiffRegions::find(a, b);
    std::vector<FittedArea> fitted = AreaFitter::fitAll(regions, kPictureWidth, kPictureHeight);
    // fitAll may join regions whose areas overlap, so this can be lower than the number
    // DiffRegions found.
    r.regionsFound = static_cast<int>(fitted.size());
    for (const FittedArea& f : fitted) r.areas.push_back(f.area);

    std::vector<std::string> lines = levelLines(levelText);
    // Levels count from 1: with 40 lines in the file the new one is level 41.
    const int n = static_cast<int>(lines.size()) + 1;
    std::error_code ec;
    // An error here is not reported on its own; it shows up as a preview that could not be
    // written, which does not stop the level from being added.
    fs::create_directories(previewDir, ec);
    std::string stem = fs::path(changedPath).stem().string();
    r.preview = previewDir / (r.regionsFound == levelgen::kDifferencesPerLevel
                                  ? "level_" + std::to_string(n) + ".png"
                                  : "refused_" + stem + ".png");
    // An accepted level previews the rebuilt picture that players will get; a refused one shows
    // the whole changed picture, so that each region found can be seen.
    Image preview = r.regionsFound == levelgen::kDifferencesPerLevel ? composeChanged(a, b, r.areas)
                                                                     : composeChanged(b, b, {});
    drawPreview(preview, fitted);
    bool previewWritten = preview.writePng(r.preview.string());
    // An empty path tells the caller that there is no preview file.
    if (!previewWritten) r.preview.clear();

    if (r.regionsFound != levelgen::kDifferencesPerLevel) {
        r.message = "found " + std::to_string(r.regionsFound) +
                    (r.regionsFound == 1 ? " difference" : " differences") +
                    " after merging close ones; a level needs exactly " +
                    std::to_string(levelgen::kDifferencesPerLevel) +
                    ". Nothing was added; the regions are outlined in " +
                    (previewWritten ? r.preview.string() : std::string("(no preview written)"));
        return r;
    }
    // Composed afresh, because the preview now has outlines and numbers drawn on it.
    Image levelChanged = composeChanged(a, b, r.areas);
    if (auto findings = levelgen::LevelChecker::checkPair(a, levelChanged, r.areas);
        !findings.empty()) {
        r.message = "the level checker refuses these differences; nothing was added:" +
                    joinFindings(findings);
        return r;
    }

    // Pictures first, the level line and count last: the folder holds a playable set at
    // every step that a reader could see.
    fs::path originalFile = levelgen::LevelChecker::originalPath(contentDir.string(), n);
    fs::path changedFile = levelgen::LevelChecker::changedPath(contentDir.string(), n);
    fs::create_directories(originalFile.parent_path(), ec);
    fs::create_directories(changedFile.parent_path(), ec);
    // A picture already at a new level's name (left by an interrupted run) is kept aside, so
    // that undoing removes only what this run wrote and puts back what was there.
    std::vector<fs::path> keptAside;
    for (const fs::path& f : {originalFile, changedFile}) {
        // symlink_status looks at the name itself, so a link that leads nowhere is also moved
        // aside instead of being written through.
        if (!fs::exists(fs::symlink_status(f, ec))) continue;
        fs::path aside = f;
        aside += ".before-add";
        fs::rename(f, aside, ec);
        if (ec) {
            r.message = "cannot move " + f.string() + " aside: " + ec.message();
            return r;
        }
        keptAside.push_back(f);
    }
    // The suffix must match the one used when moving aside, or the undo cannot find the files.
    auto asideOf = [](fs::path f) { return f += ".before-add"; };
    // The new pictures go first, so that the old ones can take their names back. Removing a file
    // that was never written is no error, so this also works when just one picture was made.
    auto undoPictures = [&] {
        fs::remove(originalFile, ec);
        fs::remove(changedFile, ec);
        for (const fs::path& f : keptAside) fs::rename(asideOf(f), f, ec);
    };
    if (!a.writePng(originalFile.string()) || !levelChanged.writePng(changedFile.string())) {
        undoPictures();
        r.message = "cannot write the pictures into " + contentDir.string();
        return r;
    }
    std::vector<std::string> newLines = lines;
    newLines.push_back(levelgen::LevelLine::format(r.areas));
    // The file keeps its own habit of ending, or not, with a line feed.
    std::string newText = levelgen::LevelLine::join(newLines);
    if (levelText.ends_with('\n')) newText += '\n';
    if (!writeTextAtomically(contentDir / "LevelInfo", newText)) {
        undoPictures();
        r.message = "cannot write " + (contentDir / "LevelInfo").string();
        return r;
    }
    if (!setLevelCount(contentDir, n, error)) {
        // levelText is the text as first read, so the file gets back its exact content, line feed
        // included.
        writeTextAtomically(contentDir / "LevelInfo", levelText);
        undoPictures();
        r.message = error + "; nothing was added";
        return r;
    }
    // The checker is now given the folder and not the images in memory, so it judges what was
    // written.
    auto findings = levelgen::LevelChecker::checkLevel(contentDir.string(), n, newLines.back());
    if (!findings.empty()) {
        writeTextAtomically(contentDir / "LevelInfo", levelText);
        // n - 1 is the number of lines LevelInfo held before this run.
        setLevelCount(contentDir, n - 1, error);
        undoPictures();
        r.message = "the written level fails the level checker; nothing was added:" +
                    joinFindings(findings);
        return r;
    }
    // The old pictures are deleted last, since each undo above still needs them.
    for (const fs::path& f : keptAside) fs::remove(asideOf(f), ec);
    r.ok = true;
    r.levelNumber = n;
    r.message = "added level " + std::to_string(n);
    return r;
}

}  // namespace ts::author
