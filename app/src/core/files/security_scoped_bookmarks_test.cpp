#include "core/files/security_scoped_bookmarks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "channels/in_process_messenger.h"
#include "channels/method_channel.h"
#include "core/async/manual_scheduler.h"

namespace quorvel::files {
namespace {

using channels::EncodableList;
using channels::EncodableMap;
using channels::EncodableValue;
using channels::MethodCall;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

EncodableValue answerMap(std::initializer_list<std::pair<const char*, EncodableValue>> entries) {
    EncodableMap map;
    for (const auto& [key, value] : entries) {
        map.emplace(EncodableValue(key), value);
    }
    return map;
}

TEST(ReadResolvedBookmarkTest, ReadsTheResolveAnswer) {
    struct Row {
        const char* name;
        EncodableValue answer;
        std::optional<ResolvedBookmark> expected;
    };
    const Row rows[] = {
        {"all given", answerMap({{"path", "/a"}, {"stale", true}, {"accessing", false}}),
         ResolvedBookmark{"/a", true, false}},
        {"accessing absent means accessing", answerMap({{"path", "/a"}}), ResolvedBookmark{"/a", false, true}},
        {"accessing null means accessing", answerMap({{"path", "/a"}, {"accessing", EncodableValue()}}),
         ResolvedBookmark{"/a", false, true}},
        {"stale only when exactly true", answerMap({{"path", "/a"}, {"stale", "true"}}),
         ResolvedBookmark{"/a", false, true}},
        {"stale as a number", answerMap({{"path", "/a"}, {"stale", EncodableValue(std::int32_t{1})}}),
         ResolvedBookmark{"/a", false, true}},
        {"empty path", answerMap({{"path", ""}}), std::nullopt},
        {"no path", answerMap({{"stale", true}}), std::nullopt},
        {"null path", answerMap({{"path", EncodableValue()}}), std::nullopt},
        {"no answer", EncodableValue(), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(readResolvedBookmark(row.answer), row.expected);
    }
}

TEST(ReadResolvedBookmarkTest, AnswersOfTheWrongShapeAreErrors) {
    struct Row {
        const char* name;
        EncodableValue answer;
    };
    const Row rows[] = {
        {"path not text", answerMap({{"path", EncodableValue(std::int32_t{5})}})},
        {"accessing not a boolean", answerMap({{"path", "/a"}, {"accessing", "yes"}})},
        {"not a map", EncodableValue("/a")},
        {"a list", EncodableValue(EncodableList{EncodableValue("/a")})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(readResolvedBookmark(row.answer), BookmarkAnswerError);
    }
}

TEST(ReadCreatedBookmarkTest, OnlyNonEmptyTextIsABookmark) {
    EXPECT_EQ(readCreatedBookmark(EncodableValue("bm")), "bm");
    EXPECT_EQ(readCreatedBookmark(EncodableValue("")), std::nullopt);
    EXPECT_EQ(readCreatedBookmark(EncodableValue()), std::nullopt);
    EXPECT_THROW(readCreatedBookmark(EncodableValue(true)), BookmarkAnswerError);
}

TEST(SecurityScopedBookmarksTest, SwitchedOffEveryOperationAnswersNothingAtOnce) {
    ManualScheduler scheduler;
    SecurityScopedBookmarks bookmarks(scheduler);
    EXPECT_FALSE(bookmarks.enabled());

    const auto created = bookmarks.create("/home/u/a.pdf");
    const auto resolved = bookmarks.resolve("bm");
    const auto detailed = bookmarks.resolveDetailed("bm");
    const auto released = bookmarks.release("/home/u/a.pdf");
    ASSERT_TRUE(created.isReady() && resolved.isReady() && detailed.isReady() && released.isReady());
    EXPECT_EQ(created.value(), std::nullopt);
    EXPECT_EQ(resolved.value(), std::nullopt);
    EXPECT_EQ(detailed.value(), std::nullopt);
    EXPECT_NO_THROW(released.value());
}

// The platform's end of "quorvel/bookmarks": records each call and answers with `reply`.
class EnabledBookmarksTest : public ::testing::Test {
protected:
    using Reply = std::function<void(const MethodCall&, channels::MethodResult&)>;

    void SetUp() override {
        platform_.setMethodCallHandler([this](const MethodCall& call, std::unique_ptr<channels::MethodResult> result) {
            calls_.push_back(call);
            reply_(call, *result);
        });
    }

    void answer(EncodableValue value) {
        reply_ = [value](const MethodCall&, channels::MethodResult& result) { result.success(value); };
    }

    template <class T>
    Future<T> settle(Future<T> future) {
        scheduler_.runUntilIdle();
        return future;
    }

    ManualScheduler scheduler_;
    channels::InProcessMessengerPair pair_{scheduler_};
    channels::MethodChannel platform_{pair_.host(), kBookmarksChannel};
    std::vector<std::string> traces_;
    SecurityScopedBookmarks bookmarks_{scheduler_, pair_.module(),
                                       [this](std::string_view line) { traces_.emplace_back(line); }};
    std::vector<MethodCall> calls_;
    Reply reply_ = [](const MethodCall&, channels::MethodResult& result) { result.success(); };
};

TEST_F(EnabledBookmarksTest, CreateSendsThePathAndReadsTheBookmark) {
    answer("bookmark-1");
    EXPECT_EQ(settle(bookmarks_.create("/home/u/a.pdf")).value(), "bookmark-1");
    EXPECT_THAT(calls_, ElementsAre(MethodCall{"create", answerMap({{"path", "/home/u/a.pdf"}})}));

    answer("");
    EXPECT_EQ(settle(bookmarks_.create("/b")).value(), std::nullopt);
    answer(EncodableValue(std::int32_t{7}));
    EXPECT_THROW(settle(bookmarks_.create("/c")).value(), BookmarkAnswerError);
}

TEST_F(EnabledBookmarksTest, EmptyInputsMakeNoCall) {
    const auto blank = settle(bookmarks_.create(" \t "));
    const auto noBookmark = settle(bookmarks_.resolveDetailed(""));
    const auto noPath = settle(bookmarks_.release(""));
    EXPECT_EQ(blank.value(), std::nullopt);
    EXPECT_EQ(noBookmark.value(), std::nullopt);
    EXPECT_NO_THROW(noPath.value());
    EXPECT_THAT(calls_, IsEmpty());
}

TEST_F(EnabledBookmarksTest, ResolveSendsTheBookmarkAndReadsTheAnswer) {
    answer(answerMap({{"path", "/home/u/a.pdf"}, {"stale", true}}));
    EXPECT_EQ(settle(bookmarks_.resolveDetailed("bm")).value(), (ResolvedBookmark{"/home/u/a.pdf", true, true}));
    EXPECT_EQ(settle(bookmarks_.resolve("bm")).value(), "/home/u/a.pdf");
    EXPECT_THAT(calls_, ElementsAre(MethodCall{"resolve", answerMap({{"bookmark", "bm"}})},
                                    MethodCall{"resolve", answerMap({{"bookmark", "bm"}})}));

    answer(answerMap({{"path", "/a"}, {"accessing", "yes"}}));
    EXPECT_THROW(settle(bookmarks_.resolve("bm")).value(), BookmarkAnswerError);
}

TEST_F(EnabledBookmarksTest, PlatformErrorsGiveNothingWithAConsoleLine) {
    reply_ = [](const MethodCall&, channels::MethodResult& result) { result.error("denied", "no access"); };
    EXPECT_EQ(settle(bookmarks_.create("/a")).value(), std::nullopt);
    EXPECT_EQ(settle(bookmarks_.resolveDetailed("bm")).value(), std::nullopt);
    EXPECT_EQ(settle(bookmarks_.resolve("bm")).value(), std::nullopt);
    EXPECT_NO_THROW(settle(bookmarks_.release("/a")).value());
    EXPECT_THAT(traces_, ElementsAre("bookmarks: create failed for /a: no access",
                                     "bookmarks: resolve failed: no access", "bookmarks: resolve failed: no access",
                                     "bookmarks: release failed for /a: no access"));
}

TEST_F(EnabledBookmarksTest, AMissingHandlerGivesNothingSilently) {
    platform_.setMethodCallHandler({});
    EXPECT_EQ(settle(bookmarks_.create("/a")).value(), std::nullopt);
    EXPECT_EQ(settle(bookmarks_.resolveDetailed("bm")).value(), std::nullopt);
    EXPECT_NO_THROW(settle(bookmarks_.release("/a")).value());
    EXPECT_THAT(traces_, IsEmpty());
}

TEST_F(EnabledBookmarksTest, ReleaseSendsThePath) {
    settle(bookmarks_.release("/home/u/a.pdf")).value();
    EXPECT_THAT(calls_, ElementsAre(MethodCall{"release", answerMap({{"path", "/home/u/a.pdf"}})}));
}

}  // namespace
}  // namespace quorvel::files
