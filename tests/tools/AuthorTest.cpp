// twinsight-author's level making: picture pairs painted here (a photo-like picture and a
// copy with changes, as PNG and as JPEG at quality 85), each with its outcome.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "tests/tools/PaintedPair.h"
#include "tools/author/AreaFitter.h"
#include "tools/author/ContentCopy.h"
#include "tools/author/DiffRegions.h"
#include "tools/author/LevelAuthor.h"
#include "tools/author/PictureFile.h"
#include "tools/levelgen/BoundedFile.h"
#include "tools/levelgen/LevelChecker.h"
#include "tools/levelgen/LevelLine.h"

namespace {

namespace fs = std::filesystem;
using ts::author::LevelAuthor;
using ts::levelgen::Image;
using namespace painted;

// Reads in binary so the text compares byte for byte with what was written. A file that can't be
// opened gives an empty string, not an error.
std::string readText(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The path to totalLevel mirrors the scene that SetUp writes: first object, first component. A
// scene without that field makes the conversion to int throw, so the test fails instead of getting
// a made-up count.
int homeLevelCount(const fs::path& content) {
    auto j = nlohmann::json::parse(readText(content / "scenes/1_home.json"));
    return j["objects"][0]["components"][0]["fields"]["totalLevel"];
}

class AuthorTest : public ::testing::Test {
  protected:
    // Runs before each test, and some tests call it again inside a loop to get back to a fresh
    // two-level folder. The process id and test name in the path keep test processes running side
    // by side out of each other's folders.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("author-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier pass or an aborted run left under the same name.
        fs::remove_all(dir_);
        fs::create_directories(content() / "scenes");
        // A content folder with two levels already listed and a home scene holding the count.
        std::ofstream(content() / "LevelInfo") << "{\"pos\":[]}\n{\"pos\":[]}";
        // totalLevel agrees with the two lines of LevelInfo, so the next level to be added is
        // number 3.
        std::ofstream(content() / "scenes/1_home.json")
            << R"({"format":1,"objects":[{"name":"Home","components":[)"
            << R"({"type":"HomeManagerScript","fields":{"totalLevel":2}}]}]})";
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Derived from dir_, so it means something only after SetUp has run. Tests put their pictures
    // and previews beside this folder, not in it, so whatever turns up inside came from the code
    // under test.
    fs::path content() const { return dir_ / "content"; }
    fs::path dir_;
};

// One picture pair and its expected result. The value of found also picks the set of checks: 5
// means the level is added, any other number means the pair is refused and the content stays as it
// was.
struct PairCase {
    const char* what;
    int width, height;
    int changes;  // painted spots, from kSpots
    bool speck;
    bool jpeg;
    int found;  // regions the tool reports
};

// The large photo is exactly twice 1042 x 763, so it scales by 0.5. The 900 x 900 one scales by
// 763 / 900, about 0.848, which leaves bars at its sides. The speck must never count: it leaves
// five changes at 5 and an otherwise unchanged pair at 0.
const PairCase kPairs[] = {
    {"five changes, PNG", 1042, 763, 5, false, false, 5},
    {"five changes, JPEG quality 85", 1042, 763, 5, false, true, 5},
    {"five changes on a large photo, JPEG quality 85", 2084, 1526, 5, false, true, 5},
    {"five changes on a square picture, letterboxed", 900, 900, 5, false, false, 5},
    {"five changes and a speck of 2 pixels", 1042, 763, 5, true, false, 5},
    {"four changes", 1042, 763, 4, false, false, 4},
    {"six changes", 1042, 763, 6, false, true, 6},
    {"only a speck of 2 pixels", 1042, 763, 0, true, false, 0},
};

TEST_F(AuthorTest, EachPairGivesItsOutcome) {
    for (const PairCase& c : kPairs) {
        SCOPED_TRACE(c.what);
        // The pair before may have added level 3, so the folder is rebuilt. Without this the next
        // accepted pair would become level 4.
        SetUp();
        Image photo = paintPhoto(c.width, c.height);
        Image edited = copyOf(photo);
        // Only the copy is painted, taking the first spots of kSpots in order; the photo stays as
        // the original.
        for (int i = 0; i < c.changes; ++i) paintChange(edited, kSpots[i]);
        if (c.speck) paintSpeck(edited);
        const char* ext = c.jpeg ? ".jpg" : ".png";
        fs::path a = dir_ / (std::string("photo") + ext), b = dir_ / (std::string("edit") + ext);
        if (c.jpeg) {
            // Both pictures go through lossy compression on their own, so the files may differ
            // slightly away from the painted spots too. Those differences must not raise the
            // region count.
            ASSERT_TRUE(saveJpeg(photo, a, 85) && saveJpeg(edited, b, 85)) << IMG_GetError();
        } else {
            ASSERT_TRUE(photo.writePng(a.string()) && edited.writePng(b.string()));
        }
        // Kept to show that a refused pair leaves the level list byte for byte the same.
        std::string levelsBefore = readText(content() / "LevelInfo");

        auto r = LevelAuthor::add(a.string(), b.string(), content(), dir_ / "previews");

        EXPECT_EQ(r.regionsFound, c.found) << r.message;
        // The preview is expected for refused pairs as well as accepted ones, so it is checked
        // before the two outcomes part.
        EXPECT_TRUE(fs::is_regular_file(r.preview)) << r.preview;
        if (c.found != 5) {
            EXPECT_FALSE(r.ok);
            EXPECT_NE(r.message.find("found " + std::to_string(c.found)), std::string::npos)
                << r.message;
            EXPECT_EQ(readText(content() / "LevelInfo"), levelsBefore);
            // SetUp makes no resources folder, so its mere existence would mean a refused pair had
            // left pictures behind.
            EXPECT_FALSE(fs::exists(content() / "resources"));
            EXPECT_EQ(homeLevelCount(content()), 2);
            continue;
        }
        // Stops here on a refusal, since the checks below read the third line of LevelInfo.
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(r.levelNumber, 3);
        EXPECT_EQ(homeLevelCount(content()), 3);
        auto lines = ts::levelgen::LevelLine::splitLines(readText(content() / "LevelInfo"));
        // SetUp wrote no final line feed, so the new line has to be set off from the second one.
        // Exactly 3 also means none was added at the end, because splitLines would return it as an
        // empty fourth piece.
        ASSERT_EQ(lines.size(), 3u);
        // parse gives an optional, so a line that can't be read back fails here just as different
        // areas do.
        EXPECT_EQ(ts::levelgen::LevelLine::parse(lines[2]), r.areas);
        // The level as stored on disk, pictures included, must pass the same checker that the
        // generated levels go through.
        EXPECT_TRUE(
            ts::levelgen::LevelChecker::checkLevel(content().string(), 3, lines[2]).empty());
        // Every painted change lies in one of the areas, each area in its own.
        double s = std::min(1042.0 / c.width, 763.0 / c.height);
        for (int i = 0; i < 5; ++i) {
            // kSpots holds fractions of the picture with y going down, while areas use layout
            // units from the centre with y going up. A spot at x 0.75 in the 2084 wide photo lands
            // at 0.25 * 2084 * 0.5 = 260.5; at y 0.25 it lands at 0.25 * 1526 * 0.5 = 190.75,
            // above the centre.
            double lx = (kSpots[i].x - 0.5) * c.width * s;
            double ly = (0.5 - kSpots[i].y) * c.height * s;
            int holders = 0;
            for (const auto& area : r.areas) holders += area.contains(lx, ly) ? 1 : 0;
            // 0 would mean a change was missed, 2 that two areas overlap on it.
            EXPECT_EQ(holders, 1) << "change " << i;
        }
        // The disc changes fit the marker circle; the bar needs a box.
        int circles = 0;
        for (const auto& area : r.areas) circles += area.isCircle() ? 1 : 0;
        // The count of 4 is required only at widths 1042 and 2084, which fill the frame exactly.
        // The square pair is compared with itself, so its mix of circles and boxes is left open.
        EXPECT_EQ(circles, c.width == 1042 || c.width == 2084 ? 4 : circles);
    }
}

// Saves a photo, loads it, and saves the loaded pixels once more, so the two pictures compared are
// one JPEG generation apart with nothing painted on either.
TEST_F(AuthorTest, APhotoSavedTwiceAsJpegAtQuality85HasNoDifferences) {
    Image photo = paintPhoto(1042, 763);
    fs::path first = dir_ / "first.jpg", second = dir_ / "second.jpg";
    ASSERT_TRUE(saveJpeg(photo, first, 85));
    std::string error;
    auto once = ts::author::PictureFile::load(first.string(), error);
    ASSERT_TRUE(once) << error;
    Image decoded = ts::author::PictureFile::fit(*once, 1042, 763, {0, 0, 0});
    // Saves the decoded pixels, not the painted photo; saving the photo again would only repeat
    // the first file.
    ASSERT_TRUE(saveJpeg(decoded, second, 85));
    auto twice = ts::author::PictureFile::load(second.string(), error);
    ASSERT_TRUE(twice) << error;
    Image again = ts::author::PictureFile::fit(*twice, 1042, 763, {0, 0, 0});
    // The two generations do differ, pixel by pixel, everywhere.
    int differing = 0;
    // Every third pixel each way is enough: 255 rows of 348 samples, 88740 in all.
    for (int y = 0; y < 763; y += 3)
        for (int x = 0; x < 1042; x += 3) {
            auto p = decoded.pixel(x, y), q = again.pixel(x, y);
            differing += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    // Guards the check below: if the second save had changed nothing, finding no regions would
    // prove nothing.
    EXPECT_GT(differing, 1000);
    EXPECT_TRUE(ts::author::DiffRegions::find(decoded, again).empty());
}

TEST_F(AuthorTest, PicturesOfDifferentSizesOrUnreadableFilesAreRefusedClearly) {
    // The second picture is 42 pixels narrower and of the same height, so a difference in one
    // dimension alone must be enough for a refusal.
    Image a = paintPhoto(1042, 763), b = paintPhoto(1000, 763);
    ASSERT_TRUE(a.writePng((dir_ / "a.png").string()) && b.writePng((dir_ / "b.png").string()));
    std::ofstream(dir_ / "not.png") << "not a picture";
    struct Case {
        const char* original;
        const char* changed;
        const char* says;
    };
    for (Case c :
         {Case{"a.png", "b.png", "the pictures differ in size: "},
          Case{"a.png", "not.png", "cannot read "}, Case{"missing.png", "a.png", "cannot read "}}) {
        SCOPED_TRACE(c.changed);
        auto r = LevelAuthor::add((dir_ / c.original).string(), (dir_ / c.changed).string(),
                                  content(), dir_ / "previews");
        EXPECT_FALSE(r.ok);
        // rfind from position 0 matches only at the start, so the message has to begin with this
        // text; what follows, such as sizes or paths, is free.
        EXPECT_EQ(r.message.rfind(c.says, 0), 0u) << r.message;
        EXPECT_EQ(homeLevelCount(content()), 2);
    }
    // The content folder doesn't exist here, and the message must name the command that creates
    // one.
    auto r = LevelAuthor::add((dir_ / "a.png").string(), (dir_ / "a.png").string(),
                              dir_ / "no-content", dir_ / "previews");
    EXPECT_NE(r.message.find("twinsight-author init"), std::string::npos) << r.message;
}

// The sizes a picture's header gives are checked before a pixel is decoded: a header of a
// huge picture in a tiny file would otherwise have the decoder ask for gigabytes.
TEST_F(AuthorTest, OutsizedPicturesAreRefusedBeforeDecoding) {
    Image a = paintPhoto(1042, 763);
    ASSERT_TRUE(a.writePng((dir_ / "a.png").string()));
    // A valid PNG start claiming 20000 x 20000, and a JPEG frame header claiming 10000 x 6000
    // after an application segment.
    std::string png = readText(dir_ / "a.png").substr(0, 33);
    // The cut at 33 keeps the 8-byte signature and the whole 25-byte header chunk. Width and
    // height sit at offsets 16 and 20, four bytes each with the high byte first, and 0x4E20 is
    // 20000. The length 8 is passed because the text contains zero bytes, which would otherwise
    // end it early.
    png.replace(16, 8, std::string("\0\0\x4e\x20\0\0\x4e\x20", 8));
    std::ofstream(dir_ / "huge.png", std::ios::binary) << png;
    // The application segment has length 4, counting its own two length bytes, so a reader must
    // skip it to reach the frame header. There the height comes before the width: 0x1770 is 6000
    // and 0x2710 is 10000, 60 million pixels together.
    const char jpeg[] = "\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x11\x08\x17\x70\x27\x10";
    // The explicit length keeps the zero bytes inside the array, and the minus 1 drops the one
    // that ends the literal.
    std::ofstream(dir_ / "huge.jpg", std::ios::binary) << std::string(jpeg, sizeof jpeg - 1);
    fs::copy_file(dir_ / "a.png", dir_ / "long.png");
    // A readable PNG stretched to one byte over the limit, so the file size is the only thing left
    // to refuse it for.
    fs::resize_file(dir_ / "long.png", ts::author::PictureFile::kMaxFileBytes + 1);
    struct Case {
        const char* file;
        const char* says;
    };
    for (Case c :
         {Case{"huge.png", "is 20000 x 20000 pixels, more than the 50 million a picture may have"},
          Case{"huge.jpg", "is 10000 x 6000 pixels, more than the 50 million a picture may have"},
          Case{"long.png", "is larger than the 64 MB a picture may take"}}) {
        SCOPED_TRACE(c.file);
        auto r = LevelAuthor::add((dir_ / "a.png").string(), (dir_ / c.file).string(), content(),
                                  dir_ / "previews");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "cannot read " + (dir_ / c.file).string() + ": it " + c.says)
            << r.message;
    }
}

// The content folder's own files are read under a size limit too.
TEST_F(AuthorTest, OutsizedContentFilesAreRefused) {
    // This pair has five good changes and would be accepted in a normal content folder, so a
    // refusal can come only from the stretched file.
    Image photo = paintPhoto(1042, 763);
    Image edited = copyOf(photo);
    for (int i = 0; i < 5; ++i) paintChange(edited, kSpots[i]);
    struct Case {
        const char* file;
        std::uintmax_t size;
        const char* says;
    };
    for (Case c : {Case{"LevelInfo", ts::levelgen::kMaxListFileBytes + 1, "32 MB"},
                   Case{"scenes/1_home.json", ts::levelgen::kMaxSceneFileBytes + 1, "4 MB"}}) {
        SCOPED_TRACE(c.file);
        // Brings back the file stretched in the pass before. It also deletes the two pictures,
        // which is why they are written again in each pass.
        SetUp();
        ASSERT_TRUE(photo.writePng((dir_ / "a.png").string()) &&
                    edited.writePng((dir_ / "b.png").string()));
        fs::resize_file(content() / c.file, c.size);
        auto r = LevelAuthor::add((dir_ / "a.png").string(), (dir_ / "b.png").string(), content(),
                                  dir_ / "previews");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find((content() / c.file).string() + " is larger than the " + c.says +
                                 " a file of its kind may take"),
                  std::string::npos)
            << r.message;
        // The refused file must keep its size, which shows it was neither rewritten nor cut.
        EXPECT_EQ(fs::file_size(content() / c.file), c.size);
        // Level 3 would have been the next one, so its original picture must not be left behind by
        // the failed attempt.
        EXPECT_FALSE(fs::exists(content() / "resources/OriginalImg/img_original_3.png"));
    }
}

// Box corners are inclusive, so {0, 0, 9, 9} is 10 x 10 pixels. The marker circle has radius 55:
// pushed into a corner, its centre is still about 78 from the corner point, so only a box reaches.
// Near the top edge alone a circle does. Changes 131 wide or 163 tall exceed its 110 width and
// need a box too.
TEST(AreaFitter, AreasOfChangesAtTheEdgeStayInsideThePicture) {
    struct Case {
        const char* what;
        ts::author::PixelBox box;
        bool circle;
    };
    const Case cases[] = {
        {"small, top left corner: only a box reaches it", {0, 0, 9, 9}, false},
        {"small, bottom right corner", {1032, 753, 1041, 762}, false},
        {"small, near the top edge", {500, 8, 520, 20}, true},
        {"wide, on the left edge", {0, 300, 130, 330}, false},
        {"tall, on the bottom edge", {500, 600, 520, 762}, false},
        {"small, mid-picture", {500, 300, 540, 340}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ts::author::Region r;
        r.box = c.box;
        // Fills the whole box row by row, with each pixel stored as the single index y * width +
        // x.
        for (int y = c.box.y0; y <= c.box.y1; ++y)
            for (int x = c.box.x0; x <= c.box.x1; ++x) r.pixels.push_back(y * 1042 + x);
        auto area = ts::author::AreaFitter::fit(r, 1042, 763);
        EXPECT_TRUE(area.insidePicture(1042, 763)) << area.describe();
        EXPECT_EQ(area.isCircle(), c.circle) << area.describe();
        EXPECT_TRUE(ts::levelgen::LevelChecker::checkAreas({area}, 1042, 763).empty());
        ts::levelgen::PictureFrame f{1042, 763};
        // Because of the fill order, the first and last entries are the top left and bottom right
        // corners, the two pixels farthest apart. The remainder and quotient by 1042 turn the
        // index back into x and y.
        for (int i : {r.pixels.front(), r.pixels.back()})
            EXPECT_TRUE(area.contains(f.pixelX(i % 1042), f.pixelY(i / 1042))) << area.describe();
    }
}

// The steps share one folder and depend on their order: the second make into the same target is
// refused because the first one filled it.
TEST_F(AuthorTest, InitCopiesTheContentAndNeverOverwrites) {
    fs::path user = dir_ / "mine";
    std::string error;
    ASSERT_TRUE(ts::author::ContentCopy::make(content(), user, error)) << error;
    EXPECT_EQ(readText(user / "LevelInfo"), readText(content() / "LevelInfo"));
    EXPECT_EQ(homeLevelCount(user), 2);
    // The copy is the user's own: changing it leaves the source alone.
    std::ofstream(user / "LevelInfo") << "changed";
    EXPECT_NE(readText(content() / "LevelInfo"), "changed");
    EXPECT_FALSE(ts::author::ContentCopy::make(content(), user, error));
    EXPECT_NE(error.find("not empty"), std::string::npos) << error;
    EXPECT_FALSE(ts::author::ContentCopy::make(dir_ / "nothing", dir_ / "other", error));
    // With no source to copy from, the target must not be created at all, not even as an empty
    // folder.
    EXPECT_FALSE(fs::exists(dir_ / "other"));
    // A folder by the name init works in is somebody's: it is left alone, and so is the target.
    fs::create_directories(dir_ / "new.partial");
    std::ofstream(dir_ / "new.partial" / "notes.txt") << "mine";
    EXPECT_FALSE(ts::author::ContentCopy::make(content(), dir_ / "new", error));
    EXPECT_NE(error.find("new.partial already exists"), std::string::npos) << error;
    // The refusal must leave the other person's file as it was, neither cleared nor reused.
    EXPECT_EQ(readText(dir_ / "new.partial" / "notes.txt"), "mine");
    EXPECT_FALSE(fs::exists(dir_ / "new"));
}

}  // namespace
