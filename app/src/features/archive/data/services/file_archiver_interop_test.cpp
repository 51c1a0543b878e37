// Archives made by the system's tar and zip programs extract with the same tree and bytes; a
// gzip bomb is refused with bounded memory. Tests skip when a program is missing.
#include <cstdlib>
#include <filesystem>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include "features/archive/data/services/archive_test_support.h"
#include "features/archive/data/services/file_archiver.h"

namespace quorvel::archive {
namespace {

using testing::Bytes;

bool hasProgram(const char* path) { return std::filesystem::exists(path); }

int run(const std::string& command) { return std::system(command.c_str()); }

class ArchiveInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::writeFile(folder_.path() / "src/docs/report.txt", testing::bytesOf("report"));
        testing::writeFile(folder_.path() / "src/docs/deep/data.bin", Bytes(200000, 0x5A));
        testing::writeFile(folder_.path() / "src/top.txt", testing::bytesOf("top"));
    }

    void expectSameTree(const std::string& archive) {
        ArchiveCancelToken token;
        const std::string out = folder_ / "out";
        std::filesystem::remove_all(out);
        FileArchiver().extract(archive, out, token);
        for (const char* name : {"docs/report.txt", "docs/deep/data.bin", "top.txt"}) {
            EXPECT_EQ(testing::readFile(std::filesystem::path(out) / name),
                      testing::readFile(folder_.path() / "src" / name))
                << archive << " " << name;
        }
    }

    testing::TempFolder folder_;
};

TEST_F(ArchiveInteropTest, TarAndZipProgramsArchives) {
    const std::string src = folder_ / "src";
    if (hasProgram("/usr/bin/tar")) {
        ASSERT_EQ(run("tar -C '" + src + "' -cf '" + (folder_ / "t.tar") + "' docs top.txt"), 0);
        ASSERT_EQ(run("tar -C '" + src + "' -czf '" + (folder_ / "t.tar.gz") + "' docs top.txt"), 0);
        ASSERT_EQ(run("tar -C '" + src + "' --format=pax -cf '" + (folder_ / "p.tar") + "' docs top.txt"), 0);
        expectSameTree(folder_ / "t.tar");
        expectSameTree(folder_ / "t.tar.gz");
        expectSameTree(folder_ / "p.tar");
    }
    if (hasProgram("/usr/bin/zip")) {
        ASSERT_EQ(run("cd '" + src + "' && zip -qr '" + (folder_ / "z.zip") + "' docs top.txt"), 0);
        expectSameTree(folder_ / "z.zip");
    }
    if (hasProgram("/usr/bin/7z")) {
        ASSERT_EQ(run("cd '" + src + "' && 7z a -bd -tzip '" + (folder_ / "s.zip") + "' docs top.txt >/dev/null"), 0);
        expectSameTree(folder_ / "s.zip");
    }
}

TEST_F(ArchiveInteropTest, ParentPathFromTarWritesNothing) {
    if (!hasProgram("/usr/bin/tar")) {
        GTEST_SKIP() << "tar is not installed";
    }
    testing::writeFile(folder_.path() / "evil.txt", testing::bytesOf("evil"));
    const std::string archive = folder_ / "work/evil.tar";
    std::filesystem::create_directories(folder_.path() / "work/inner");
    ASSERT_EQ(run("cd '" + (folder_ / "work/inner") + "' && tar -P -cf '" + archive + "' ../../evil.txt"), 0);
    std::filesystem::remove(folder_.path() / "evil.txt");
    ArchiveCancelToken token;
    try {
        FileArchiver().extract(archive, folder_ / "work/inner/out", token);
        ADD_FAILURE() << "extracted";
    } catch (const ArchiveFailure& failure) {
        EXPECT_EQ(failure.problem(), ArchiveProblem::unsafePath);
        EXPECT_EQ(failure.path(), "../../evil.txt");
    }
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "evil.txt"));
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path() / "work/inner"));
}

// Streams size bytes of zeros through gzip into path without holding them.
void writeZeroGzip(const std::string& path, std::int64_t size) {
    gzFile out = gzopen(path.c_str(), "wb9");
    ASSERT_NE(out, nullptr);
    const Bytes zeros(1 << 20, 0);
    for (std::int64_t left = size; left > 0; left -= static_cast<std::int64_t>(zeros.size())) {
        gzwrite(out, zeros.data(), static_cast<unsigned>(std::min<std::int64_t>(left, static_cast<std::int64_t>(zeros.size()))));
    }
    gzclose(out);
}

// The bomb runs in a child process so its peak resident size can be read alone. QUORVEL_BOMB_MB
// sets the decoded size (3000 for a manual run).
TEST_F(ArchiveInteropTest, GzipBombIsRefusedWithBoundedMemory) {
    const char* configured = std::getenv("QUORVEL_BOMB_MB");
    const std::int64_t megabytes = configured != nullptr ? std::atoll(configured) : 256;
    const std::string archive = folder_ / "bomb.gz";
    writeZeroGzip(archive, megabytes << 20);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 1;
        try {
            ArchiveCancelToken token;
            FileArchiver().extract(archive, folder_ / "bomb", token);
            code = 2;
        } catch (const ArchiveFailure& failure) {
            code = failure.problem() == ArchiveProblem::unsafeRatio ? 0 : 3;
        } catch (...) {
            code = 4;
        }
        struct rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        // ru_maxrss is in KiB; the whole child, test binary included, stays below 64 MiB.
        if (code == 0 && usage.ru_maxrss > 64 * 1024) {
            code = 5;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1 other, 2 extracted, 3 other problem, 4 other error, 5 memory";
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "bomb"));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "bomb.quorvel-partial"));
}

}  // namespace
}  // namespace quorvel::archive
