#include "core/ocr/scan_text_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "core/async/manual_scheduler.h"

namespace quorvel {
namespace {

OcrLine line(std::string text, double confidence, OcrRegion region = {}) {
    return OcrLine{std::move(text), confidence, region};
}

TEST(ScanTextReaderTest, PageReadingKeepsReadableLinesAndMarksTheRest) {
    struct Case {
        const char* name;
        OcrPageText page;
        std::string text;
        std::size_t unread;
        bool notRead;
        std::optional<std::string> skipReason;
    };
    const Case cases[] = {
        {"all lines read", {{line(" Invoice 42 ", 0.9), line("Total 10.00", 0.8)}}, "Invoice 42\nTotal 10.00", 0, false,
         std::nullopt},
        {"a smudged line is left unread",
         {{line("Invoice", 0.9), line("x#~", 0.1, {4, 20, 30, 10}), line("Total", 0.7)}},
         "Invoice\nTotal",
         1,
         false,
         std::nullopt},
        {"blank lines are ignored", {{line("  ", 0.9), line("Hello", 0.95)}}, "Hello", 0, false, std::nullopt},
        {"nothing seen", {}, "", 0, false, ScanTextReader::kSkipNoText},
        {"text seen but unreadable", {{line("~~", 0.05), line("..", 0.2)}}, "", 2, true,
         ScanTextReader::kSkipUnreadable},
    };
    for (const Case& row : cases) {
        const ScanPageReading reading = ScanTextReader::pageReading("/p.png", row.page);
        EXPECT_EQ(reading.path, "/p.png") << row.name;
        EXPECT_EQ(reading.text, row.text) << row.name;
        EXPECT_EQ(reading.unreadRegions.size(), row.unread) << row.name;
        EXPECT_EQ(reading.notRead, row.notRead) << row.name;
        EXPECT_EQ(reading.skipReason, row.skipReason) << row.name;
    }
    const ScanPageReading smudged = ScanTextReader::pageReading("/p.png", cases[1].page);
    EXPECT_EQ(smudged.unreadRegions.front(), (OcrRegion{4, 20, 30, 10}));
    EXPECT_EQ(smudged.lineScores, (std::vector<double>{0.9, 0.7}));
}

TEST(ScanTextReaderTest, ComposeJoinsPagesAndAddsUpTheirQuality) {
    ScanPageReading first;
    first.text = "  First page\n";
    first.lineScores = {1.0, 0.5};
    ScanPageReading blank;
    ScanPageReading unreadable;
    unreadable.notRead = true;
    unreadable.unreadRegions = {{0, 0, 5, 5}, {0, 10, 5, 5}};
    ScanPageReading last;
    last.text = "Last page";
    last.lineScores = {0.9};

    const ScanComposition composed = ScanTextReader::compose({first, blank, unreadable, last});
    EXPECT_EQ(composed.text, "First page\n\nLast page");
    EXPECT_EQ(composed.quality.pageCount, 4);
    EXPECT_EQ(composed.quality.pagesNotRead, 1);
    EXPECT_EQ(composed.quality.lineCount, 3);
    EXPECT_EQ(composed.quality.weakLineCount, 1);
    EXPECT_EQ(composed.quality.unreadRegionCount, 2);
    EXPECT_DOUBLE_EQ(composed.quality.averageScore, 0.8);

    const ScanComposition none = ScanTextReader::compose({});
    EXPECT_EQ(none.text, "");
    EXPECT_EQ(none.quality.pageCount, 0);
    EXPECT_DOUBLE_EQ(none.quality.averageScore, 0.0);
}

// Answers from the worker thread; records which thread asked.
class ThreadRecordingEngine final : public OcrEngine {
public:
    OcrPageText recognize(const std::string& picturePath) override {
        {
            const std::lock_guard lock(mutex);
            thread = std::this_thread::get_id();
        }
        if (picturePath == "/broken.png") {
            throw OcrFailure("cannot decode");
        }
        return OcrPageText{{line("Read " + picturePath, 0.9)}};
    }

    std::mutex mutex;
    std::thread::id thread;
};

// Waits for the worker without sleeping: the future's state is set from the worker thread.
template <class T>
void waitUntilReady(const Future<T>& future) {
    while (!future.isReady()) {
        std::this_thread::yield();
    }
}

TEST(ScanTextReaderTest, ReadsOnTheWorkerAndPassesFailuresOn) {
    ManualScheduler scheduler;
    auto engine = std::make_shared<ThreadRecordingEngine>();
    ScanTextReader reader(engine, scheduler);

    const Future<ScanPageReading> good = reader.readPage("/a.png");
    const Future<ScanPageReading> broken = reader.readPage("/broken.png");
    waitUntilReady(good);
    waitUntilReady(broken);
    scheduler.runUntilIdle();

    EXPECT_EQ(good.value().text, "Read /a.png");
    EXPECT_EQ(good.value().path, "/a.png");
    EXPECT_THROW(broken.value(), OcrFailure);
    const std::lock_guard lock(engine->mutex);
    EXPECT_NE(engine->thread, std::this_thread::get_id());
}

}  // namespace
}  // namespace quorvel
