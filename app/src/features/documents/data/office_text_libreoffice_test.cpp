// Files written by a real office suite, when LibreOffice is installed: the converter's packages
// carry the namespaces, relationships and extra parts that hand-made fixtures leave out.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "features/documents/data/office_text_extractor.h"

namespace quorvel::documents {
namespace {

bool hasLibreOffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

class OfficeTextLibreOfficeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!hasLibreOffice()) {
            GTEST_SKIP() << "soffice is not installed";
        }
        folder_ = std::filesystem::temp_directory_path() /
                  ("office_text_lo_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "source.csv") << "Region,Total\nNorth,42\nSouth,17\n";
        std::ofstream(folder_ / "source.txt") << "Quarterly report\n\nSales grew in the north.\n";
    }
    void TearDown() override {
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    // The converted file's path, or empty when the conversion failed.
    std::filesystem::path convert(const std::string& source, const std::string& format) {
        const std::string command = "cd '" + folder_.string() + "' && soffice -env:UserInstallation=file://" +
                                    folder_.string() + "/profile --headless --convert-to " + format + " '" + source +
                                    "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            return {};
        }
        const std::string extension = format.substr(0, format.find(':'));
        return folder_ / (std::filesystem::path(source).stem().string() + "." + extension);
    }

    std::filesystem::path folder_;
};

TEST_F(OfficeTextLibreOfficeTest, ReadsConvertedFiles) {
    struct Case {
        const char* source;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"source.txt", "docx:\"MS Word 2007 XML\"", "Sales grew in the north."},
        {"source.txt", "odt", "Sales grew in the north."},
        {"source.csv", "xlsx", "North\t42"},
        {"source.csv", "ods", "North\t42"},
        {"source.txt", "doc:\"MS Word 97\"", "Quarterly report"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.format);
        const std::filesystem::path converted = convert(row.source, row.format);
        ASSERT_FALSE(converted.empty()) << "conversion failed";
        const std::optional<std::string> text = OfficeTextExtractor::extractFromFile(converted.string());
        ASSERT_TRUE(text.has_value()) << OfficeTextExtractor::lastError().value_or("");
        EXPECT_NE(text->find(row.expected), std::string::npos) << *text;
    }
}

}  // namespace
}  // namespace quorvel::documents
