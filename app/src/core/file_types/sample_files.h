#pragma once

// Real files of every kind the checks know, written at test time by
// testdata/make_sample_files.py (standard library only). Tests skip when python3 is missing.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/file_types/file_test_support.h"

namespace quorvel::file_types::testing {

class SampleFiles {
public:
    // The files, made once per test program; none when python3 is not installed.
    static const SampleFiles* get() {
        static const std::unique_ptr<SampleFiles> instance = make();
        return instance.get();
    }

    std::filesystem::path operator/(std::string_view name) const { return folder_ / name; }
    const std::filesystem::path& path() const { return folder_.path(); }

private:
    static std::unique_ptr<SampleFiles> make() {
        if (!hasTool("python3")) {
            return nullptr;
        }
        auto files = std::unique_ptr<SampleFiles>(new SampleFiles());
        runCommand("python3 " + shellQuote(QUORVEL_FILE_SAMPLES_SCRIPT) + " " + shellQuote(files->path().string()));
        return files;
    }

    SampleFiles() = default;

    TempFolder folder_;
};

}  // namespace quorvel::file_types::testing
