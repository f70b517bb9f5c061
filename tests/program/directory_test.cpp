// The main routine's directory rule and the directory change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "support/files.h"
#include "zarvoprogram.h"

namespace {

// A separator is dropped from the result but a colon stays: "/opt/demo/prog" gives "/opt/demo",
// while "D:prog.exe" gives "D:". A file directly under the root, "/prog", therefore gives the same
// empty string as a bare name.
TEST(DirectoryPart, TakesEverythingBeforeTheLastSeparatorOrUpToTheColon) {
    const struct {
        const char* path;
        const char* directory;
    } cases[] = {
        {"D:\\apps\\demo\\prog.exe", "D:\\apps\\demo"},
        {"D:\\prog.exe", "D:"},
        {"D:prog.exe", "D:"},
        {"/opt/demo/prog", "/opt/demo"},
        {"prog.exe", ""},
        {"/prog", ""},
        {"./zarvo", "."},
        {"", ""},
        // The last of the three characters counts, whichever it is.
        {"/a:b/prog", "/a:b"},
        {"a/b:prog", "a/b:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(directoryPart(c.path), c.directory) << c.path;
    }
}

TEST(ExecutablePath, IsTheRunningFileNotTheFirstArgument) {
    const std::string path = executablePath("test-binary-started-through-PATH");
    EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
    // /proc/self/exe is a link to the running binary; equivalent() follows it and compares the
    // files themselves, so the two paths may be spelled differently.
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe")) << path;
}

TEST(ChangeDirectory, MakesTheDirectoryCurrent) {
    support::TempDir dir;
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end for later tests in the same binary.
    const std::filesystem::path before = std::filesystem::current_path();
    changeDirectory(dir.path());
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dir.path()));
    std::filesystem::current_path(before);
}

TEST(ChangeDirectory, FailureNamesTheDirectoryAndTheSystemsReason) {
    const struct {
        const char* directory;
        const char* message;
    } cases[] = {
        {"/no/such/directory", "/no/such/directory: No such file or directory"},
        // The empty directory part of a bare name is tried all the same.
        {"", ": No such file or directory"},
        {"/dev/null", "/dev/null: Not a directory"},
    };
    for (const auto& c : cases) {
        try {
            changeDirectory(c.directory);
            // ADD_FAILURE records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "no error for '" << c.directory << "'";
        } catch (const std::runtime_error& e) {
            // Both sides are C strings: EXPECT_EQ would compare the pointers, not the text.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
