// The player's own folders holding something other than plain files, and outputs that cannot
// be written: never a hang, never a failure told as a success.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include "platform/testing/Harness.h"
#include "tests/e2e/PlayerProcess.h"

namespace {

using namespace player_e2e;

// A FIFO (or a link) where the game keeps a file of its own: the start goes on, the file is
// refused with a line naming it.
TEST_F(PlayerE2e, AFifoOrALinkInTheGamesFoldersIsRefusedWithoutWaiting) {
    struct Case {
        const char* name;
        const char* told;
        bool link = false;
    };
    for (const Case& c :
         {Case{"twinsight.log", "(it is a FIFO, not a regular file)"},
          Case{"language.txt", "is a FIFO, not a regular file"},
          Case{"prefs.sqlite3", "it is a FIFO, not a regular file"},
          Case{"twinsight.log", "(it is a symbolic link, not a regular file)", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file("data"));
        fs::create_directories(file("data"));
        const fs::path at = file("data") / c.name;
        if (c.link) {
            std::ofstream(file("elsewhere.txt")) << "someone's file\n";
            fs::create_symlink(file("elsewhere.txt"), at);
        } else {
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        }
        const auto begun = std::chrono::steady_clock::now();
        std::vector<std::string> args{"--headless",          "--fast",          "--offline",
                                      "--content",           kContent.string(), "--data-dir",
                                      file("data").string(), "--quit-after",    "2"};
        Outcome run = e2e::finishProgram(startPlayer(args, file("output.txt")), file("output.txt"),
                                         std::chrono::seconds(30));
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(25));
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(run.output.find(at.string()), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.told), std::string::npos) << run.output;
        if (c.link) {
            std::ifstream in(file("elsewhere.txt"));
            std::string line;
            std::getline(in, line);
            EXPECT_EQ(line, "someone's file");
            EXPECT_TRUE(in.peek() == EOF) << "nothing was written through the link";
        }
    }
}

// Screenshots and dumps that cannot be written whole (a full disk) or go to a folder that does
// not exist: an error line each, a failing exit status, and nothing left behind or created.
TEST_F(PlayerE2e, OutputsThatCannotBeWrittenFailTheRun) {
    const fs::path disk = file("disk");
    fs::create_directories(disk);
    const bool mounted = ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") == 0;
    struct Case {
        const char* what;
        fs::path folder;
    };
    std::vector<Case> cases{{"a missing folder", file("missing")}};
    if (mounted) {
        // Filled up to the last block.
        std::FILE* f = std::fopen((disk / "filler").c_str(), "wb");
        const std::string block(4096, 'f');
        while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() &&
               std::fflush(f) == 0) {
        }
        if (f) std::fclose(f);
        cases.push_back({"a full disk", disk});
    } else {
        std::cerr << "no tmpfs can be mounted here; the full disk is not tried\n";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path shot = c.folder / "shot.png";
        const fs::path dump = c.folder / "state.json";
        auto script = writeScript("1.5 dump " + dump.string() + "\n");
        Outcome run = play({"--quit-after", "2", "--screenshot", "1:" + shot.string(), "--script",
                            script.string()});
        EXPECT_EQ(run.code, 3) << run.output;
        EXPECT_NE(run.output.find("screenshot: cannot write " + shot.string()), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("cannot write the dump " + dump.string()), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("screenshot: " + shot.string() + "\n"), std::string::npos);
        EXPECT_FALSE(fs::exists(shot));
        EXPECT_FALSE(fs::exists(dump));
        for (const char* tmp : {"shot.png.tmp", "state.json.tmp"})
            EXPECT_FALSE(fs::exists(c.folder / tmp)) << tmp;
    }
    EXPECT_FALSE(fs::exists(file("missing"))) << "no folder is made for an output";
    if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
}

}  // namespace
