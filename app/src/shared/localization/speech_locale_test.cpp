#include "shared/localization/speech_locale.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"

namespace quorvel {
namespace {

TEST(BestSpeechLocaleIdTest, FirstIdWhoseLanguageMatches) {
    struct Row {
        const char* code;
        std::vector<std::string> ids;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows{
        {"de", {"en_US", "de-DE", "de_AT"}, "de-DE"},
        {"de", {"de_AT", "de-DE"}, "de_AT"},
        {"DE", {"De-de"}, "De-de"},
        {"en", {"en"}, "en"},
        {"nb", {"no_NO", "nb-NO"}, "nb-NO"},
        {"pt", {"pt_BR"}, "pt_BR"},
        {"de", {"deu_DE", "fr_FR"}, std::nullopt},
        {"de", {}, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(bestSpeechLocaleId(row.code, row.ids), row.expected) << row.code;
    }
}

class FakeRecognizer : public SpeechRecognizerLocales {
public:
    explicit FakeRecognizer(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<std::vector<std::string>> localeIds() override {
        if (mode == Mode::throwAtOnce) {
            throw std::runtime_error("recogniser unavailable");
        }
        if (mode == Mode::fail) {
            return makeFailedFuture<std::vector<std::string>>(scheduler_, std::runtime_error("denied"));
        }
        return makeReadyFuture(scheduler_, ids);
    }

    enum class Mode { answer, fail, throwAtOnce };
    Mode mode = Mode::answer;
    std::vector<std::string> ids;

private:
    Scheduler& scheduler_;
};

TEST(MicLocaleIdForAppLocaleTest, PicksTheMatchingIdOrNothingOnFailure) {
    ManualScheduler scheduler;
    FakeRecognizer recognizer(scheduler);
    recognizer.ids = {"en_US", "de-DE", "de_AT"};

    const auto ask = [&](std::string_view code) {
        Future<std::optional<std::string>> answer = micLocaleIdForAppLocale(recognizer, code, scheduler);
        scheduler.runUntilIdle();
        return answer.value();
    };
    EXPECT_EQ(ask("de"), "de-DE");
    EXPECT_EQ(ask("fr"), std::nullopt);
    recognizer.mode = FakeRecognizer::Mode::fail;
    EXPECT_EQ(ask("de"), std::nullopt);
    recognizer.mode = FakeRecognizer::Mode::throwAtOnce;
    EXPECT_EQ(ask("de"), std::nullopt);
}

}  // namespace
}  // namespace quorvel
