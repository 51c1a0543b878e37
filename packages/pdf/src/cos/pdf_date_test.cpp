#include "cos/pdf_date.h"

#include <vector>

#include <gtest/gtest.h>

namespace quorvel::pdf {
namespace {

TEST(PdfDateTest, FormatsUtc) {
    using namespace std::chrono;
    struct Row {
        sys_time<milliseconds> time;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {sys_days{year{1970} / 1 / 1}, "D:19700101000000Z"},
        {sys_days{year{2024} / 2 / 29} + hours{23} + minutes{59} + seconds{59} + milliseconds{999},
         "D:20240229235959Z"},
        {sys_days{year{1969} / 12 / 31} + hours{23} + minutes{5} + seconds{7} + milliseconds{500}, "D:19691231230507Z"},
        {sys_days{year{2000} / 3 / 1} + hours{9}, "D:20000301090000Z"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(PdfDate::format(time_point_cast<system_clock::duration>(row.time)), row.expected) << row.expected;
    }
}

}  // namespace
}  // namespace quorvel::pdf
