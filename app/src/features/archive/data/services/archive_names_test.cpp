#include "features/archive/data/services/archive_names.h"

#include <gtest/gtest.h>

#include "features/archive/data/services/archive_guards.h"
#include "features/archive/data/services/archive_records.h"

namespace quorvel::archive {
namespace {

TEST(ArchiveNamesTest, SafeSegmentsCleanNames) {
    struct Row {
        std::string name;
        std::vector<std::string> segments;
    };
    const std::vector<Row> rows = {
        {"docs\\report.pdf", {"docs", "report.pdf"}},
        {"./a//b/", {"a", "b"}},
        {"what?.txt", {"what_.txt"}},
        {"notes. ", {"notes"}},
        {"a<b>c:d\"e|f*g", {"a_b_c_d_e_f_g"}},
        {"\u00a0x\u3000/y", {"x", "y"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(safeArchiveSegments(row.name), row.segments) << row.name;
    }
}

TEST(ArchiveNamesTest, UnsafeNamesFailWithTheNameAsPath) {
    const std::vector<std::string> names = {"a/../b", "/etc/x",     "C:x",  "c:\\boot.ini", "...", "./", "",
                                            "a\\..\\b", std::string("a\0b", 3), "a/\x01" "b", " . ", "../evil.txt"};
    for (const auto& name : names) {
        try {
            safeArchiveSegments(name);
            ADD_FAILURE() << "accepted " << name;
        } catch (const ArchiveFailure& failure) {
            EXPECT_EQ(failure.problem(), ArchiveProblem::unsafePath) << name;
            EXPECT_EQ(failure.path(), name);
        }
        EXPECT_FALSE(isArchiveNameSafe(name)) << name;
    }
}

TEST(ArchiveNamesTest, NormalisesAndSelectsNames) {
    EXPECT_EQ(normalizeArchiveEntryName("./a/b/"), "a/b");
    EXPECT_EQ(normalizeArchiveEntryName("././x\\y//"), "x/y");
    EXPECT_EQ(normalizeArchiveEntryName("/abs"), "/abs");

    const auto select = archiveEntrySelector({"docs"});
    EXPECT_TRUE(select("docs/"));
    EXPECT_TRUE(select("docs/a.txt"));
    EXPECT_TRUE(select("./docs/sub/b.txt"));
    EXPECT_FALSE(select("docs2/c.txt"));
    EXPECT_FALSE(select("Docs/a.txt"));

    const auto nothing = archiveEntrySelector({"", "./"});
    EXPECT_FALSE(nothing("a"));
    EXPECT_FALSE(nothing(""));
}

TEST(ArchiveNamesTest, JunkNames) {
    for (const char* name : {".DS_Store", "Thumbs.db", "desktop.ini", "._photo.jpg", "._"}) {
        EXPECT_TRUE(isArchiveJunkName(name)) << name;
    }
    for (const char* name : {"thumbs.db", "Desktop.ini", "_.x", ".env"}) {
        EXPECT_FALSE(isArchiveJunkName(name)) << name;
    }
}

TEST(ArchiveTargetsTest, RepeatedNamesGetNumbersBeforeTheExtension) {
    ArchiveTargets targets;
    EXPECT_EQ(targets.target("/root", "Report.pdf"), "/root/Report.pdf");
    EXPECT_EQ(targets.target("/root", "report.PDF"), "/root/report (2).PDF");
    EXPECT_EQ(targets.target("/root", "REPORT.pdf"), "/root/REPORT (3).pdf");
    EXPECT_EQ(targets.target("/root", ".env"), "/root/.env");
    EXPECT_EQ(targets.target("/root", ".env"), "/root/.env (2)");
    EXPECT_EQ(targets.target("/root", "a.tar.gz"), "/root/a.tar.gz");
    EXPECT_EQ(targets.target("/root", "a.tar.gz"), "/root/a.tar (2).gz");
    EXPECT_EQ(targets.target("/root", "docs/"), "/root/docs");
    EXPECT_EQ(targets.target("/root", "docs"), "/root/docs (2)");
    EXPECT_EQ(targets.target("/root", "docs/x.txt"), "/root/docs/x.txt");
    EXPECT_THROW(targets.target("/root", "../x"), ArchiveFailure);
}

TEST(ArchiveLimitsCheckTest, OrderAndBoundaries) {
    const ArchiveLimits limits = ArchiveLimits::defaults();
    EXPECT_NO_THROW(checkArchiveLimits(limits, limits.maxExpandedBytes, limits.maxEntries, limits.maxExpandedBytes));
    const auto problemOf = [&](std::int64_t size, std::int64_t entries, std::int64_t expanded) {
        try {
            checkArchiveLimits(limits, size, entries, expanded);
        } catch (const ArchiveFailure& failure) {
            EXPECT_FALSE(failure.path().has_value());
            return std::optional<ArchiveProblem>(failure.problem());
        }
        return std::optional<ArchiveProblem>();
    };
    EXPECT_EQ(problemOf(1, limits.maxEntries + 1, limits.maxExpandedBytes + 1), ArchiveProblem::tooManyEntries);
    EXPECT_EQ(problemOf(1, 1, limits.maxExpandedBytes + 1), ArchiveProblem::tooLarge);
    EXPECT_EQ(problemOf(1, 1, limits.maxExpandedBytes), ArchiveProblem::unsafeRatio);
    // 64 MiB + 1 byte passes from 67,109 bytes at ratio 1,000 and fails from 67,108.
    EXPECT_EQ(problemOf(67109, 1, 67108865), std::nullopt);
    EXPECT_EQ(problemOf(67108, 1, 67108865), ArchiveProblem::unsafeRatio);
    EXPECT_EQ(problemOf(1, 1, 67108864), std::nullopt);
    EXPECT_EQ(problemOf(0, 1, 67108865), std::nullopt);
}

}  // namespace
}  // namespace quorvel::archive
