#include "features/search/data/voice_search_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "l10n/app_localizations.h"

namespace quorvel::search {
namespace {

using namespace std::chrono_literals;

class FakeRecognizer : public SpeechRecognizer {
public:
    explicit FakeRecognizer(Scheduler& scheduler) : scheduler_(scheduler) {}

    Future<std::vector<std::string>> localeIds() override { return makeReadyFuture(scheduler_, locales); }
    Future<bool> initialize(ErrorHandler onError) override {
        errorHandler = std::move(onError);
        return makeReadyFuture(scheduler_, available);
    }
    Future<void> listen(const SpeechListenOptions& options, ResultHandler onResult,
                        SoundLevelHandler onSoundLevel) override {
        ++listenCalls;
        lastOptions = options;
        resultHandler = std::move(onResult);
        levelHandler = std::move(onSoundLevel);
        if (listenFailure) {
            return makeFailedFuture<void>(scheduler_, *listenFailure);
        }
        return makeReadyFuture(scheduler_);
    }
    void stop() override { ++stopCalls; }

    std::vector<std::string> locales{"de_DE", "en_US"};
    bool available = true;
    std::optional<SpeechListenFailure> listenFailure;
    ErrorHandler errorHandler;
    ResultHandler resultHandler;
    SoundLevelHandler levelHandler;
    std::optional<SpeechListenOptions> lastOptions;
    int listenCalls = 0;
    int stopCalls = 0;

private:
    Scheduler& scheduler_;
};

class FakeMicrophone : public MicrophonePermission {
public:
    explicit FakeMicrophone(Scheduler& scheduler) : scheduler_(scheduler) {}
    Future<bool> request() override { return makeReadyFuture(scheduler_, granted); }
    void openAppSettings() override { ++settingsOpened; }
    bool granted = true;
    int settingsOpened = 0;

private:
    Scheduler& scheduler_;
};

class VoiceSearchSessionTest : public ::testing::Test {
protected:
    void open() {
        session = std::make_unique<VoiceSearchSession>(
            VoiceSearchSession::Collaborators{recognizer, microphone, policy, scheduler, "en"}, [this] { ++changes; },
            [this](std::optional<std::string> text) { closed.push_back(std::move(text)); });
        session->start();
        scheduler.runUntilIdle();
    }
    const VoiceSearchState& state() const { return session->state(); }
    void say(const std::string& words, bool isFinal = false) {
        recognizer.resultHandler({words, isFinal});
        scheduler.runUntilIdle();
    }

    ManualScheduler scheduler;
    FakeRecognizer recognizer{scheduler};
    FakeMicrophone microphone{scheduler};
    DictationAiState ai;
    bool organizationBlocksCloud = false;
    GuardDictationPolicy policy{[this] { return ai; }, [this] { return organizationBlocksCloud; },
                                lookupAppLocalizations("en")};
    std::unique_ptr<VoiceSearchSession> session;
    std::vector<std::optional<std::string>> closed;
    int changes = 0;
};

TEST_F(VoiceSearchSessionTest, FinalResultClosesOnceWithTheTranscriptAfterADelay) {
    open();
    ASSERT_TRUE(state().listening);
    EXPECT_EQ(recognizer.lastOptions->localeId, "en_US");
    EXPECT_FALSE(recognizer.lastOptions->onDeviceOnly);
    EXPECT_EQ(state().statusText(), "Listening...");

    say("Search for");
    EXPECT_EQ(state().statusText(), "Search for");
    say("Search for invoices", true);
    EXPECT_FALSE(state().listening);
    EXPECT_TRUE(state().showsSearching());
    EXPECT_TRUE(closed.empty());

    // A late final result and the cap must not close a second time.
    say("Search for invoices", true);
    scheduler.advance(399ms);
    EXPECT_TRUE(closed.empty());
    scheduler.advance(20s);
    ASSERT_EQ(closed.size(), 1U);
    EXPECT_EQ(closed[0], "Search for invoices");
    EXPECT_FALSE(session->isShown());
}

TEST_F(VoiceSearchSessionTest, SilenceAfterWordsFinishesButLevelsKeepItOpenUpToTheCap) {
    open();
    say("receipts");
    // Levels every 100 ms keep resetting the 3 s silence timer.
    for (int i = 0; i < 140; ++i) {
        recognizer.levelHandler(i % 10);
        scheduler.advance(100ms);
    }
    EXPECT_TRUE(state().listening);
    scheduler.advance(1s);  // 15 s since listening started
    EXPECT_FALSE(state().listening);
    scheduler.advance(400ms);
    ASSERT_EQ(closed.size(), 1U);
    EXPECT_EQ(closed[0], "receipts");
}

TEST_F(VoiceSearchSessionTest, SilenceTimerNeedsWordsAndFiresAfterThreeSeconds) {
    open();
    recognizer.levelHandler(3);
    scheduler.advance(5s);
    EXPECT_TRUE(state().listening);  // nothing heard yet: no silence timer
    say("tax");
    recognizer.levelHandler(4);
    scheduler.advance(2999ms);
    EXPECT_TRUE(state().listening);
    scheduler.advance(1ms);
    EXPECT_FALSE(state().listening);
}

TEST_F(VoiceSearchSessionTest, SoundLevelsAreTakenAtMostEvery16Milliseconds) {
    open();
    recognizer.levelHandler(5);
    EXPECT_DOUBLE_EQ(state().soundLevel, 5);
    scheduler.advance(15ms);
    recognizer.levelHandler(9);
    EXPECT_DOUBLE_EQ(state().soundLevel, 5);
    scheduler.advance(1ms);
    recognizer.levelHandler(20);
    EXPECT_DOUBLE_EQ(state().soundLevel, 20);
    EXPECT_DOUBLE_EQ(state().circleDiameter(), 150);  // clamped to 10
}

TEST_F(VoiceSearchSessionTest, RecognizerErrorBeforeWordsAsksToTryAgainAndRetryListens) {
    open();
    recognizer.errorHandler("error_no_match");
    EXPECT_FALSE(state().listening);
    EXPECT_EQ(state().error, "I didn't catch that. Try again?");
    EXPECT_TRUE(state().showsRetry());
    EXPECT_FALSE(state().showsSettings());

    session->retry();
    scheduler.runUntilIdle();
    EXPECT_TRUE(state().listening);
    EXPECT_FALSE(state().error);
    EXPECT_EQ(recognizer.listenCalls, 2);
}

TEST_F(VoiceSearchSessionTest, RecognizerErrorAfterWordsKeepsTheTranscript) {
    open();
    say("lease");
    recognizer.errorHandler("error_network");
    EXPECT_FALSE(state().error);
    EXPECT_EQ(state().transcript, "lease");
}

TEST_F(VoiceSearchSessionTest, DeniedMicrophoneOffersSettingsInsteadOfCancel) {
    microphone.granted = false;
    open();
    EXPECT_EQ(state().error, "Microphone access is required for voice search");
    EXPECT_TRUE(state().showsSettings());
    EXPECT_EQ(recognizer.listenCalls, 0);
    session->openSettings();
    EXPECT_EQ(microphone.settingsOpened, 1);
}

TEST_F(VoiceSearchSessionTest, DesktopWithoutSpeechInputReportsRecognitionUnavailable) {
    UnavailableSpeechRecognizer desktop(scheduler);
    DesktopMicrophonePermission desktopMicrophone(scheduler);
    VoiceSearchSession desktopSession({desktop, desktopMicrophone, policy, scheduler, "en"}, {}, {});
    desktopSession.start();
    scheduler.runUntilIdle();
    EXPECT_EQ(desktopSession.state().error, "Speech recognition not available");
    EXPECT_FALSE(desktopSession.state().listening);
    EXPECT_TRUE(desktopSession.isShown());
}

TEST_F(VoiceSearchSessionTest, PolicyRefusalIsTheErrorAndNothingElseHappens) {
    ai.managedByOrganization = true;
    open();
    EXPECT_EQ(state().error, lookupAppLocalizations("en").text("aiModeManagedByOrganizationError"));
    EXPECT_EQ(recognizer.listenCalls, 0);
    EXPECT_TRUE(recognizer.errorHandler == nullptr);
}

TEST_F(VoiceSearchSessionTest, OnDeviceDecisionAndItsUnavailableLanguage) {
    struct Case {
        const char* name;
        AiMode mode;
        bool orgBlocks;
        bool onDeviceUnavailable;
        std::string expectedError;
    };
    const auto& l10n = lookupAppLocalizations("en");
    const Case cases[] = {
        {"localOnly", AiMode::localOnly, false, true, *voiceInputKeptOnDeviceText(DictationBlockReason::aiLocalOnly, l10n)},
        {"organization", AiMode::on, true, true, std::string(kVoiceInputNeedsOnlineManagedEnglish)},
        {"otherFailure", AiMode::localOnly, false, false, "Speech recognition not available"},
        {"onlineButNoOnDevice", AiMode::on, false, true, "Speech recognition not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ai.mode = c.mode;
        organizationBlocksCloud = c.orgBlocks;
        recognizer.listenFailure = SpeechListenFailure("cannot start", c.onDeviceUnavailable);
        open();
        EXPECT_EQ(recognizer.lastOptions->onDeviceOnly, c.mode == AiMode::localOnly || c.orgBlocks);
        EXPECT_FALSE(state().listening);
        EXPECT_EQ(state().error, c.expectedError);
    }
}

TEST_F(VoiceSearchSessionTest, DismissClosesWithNothingAndStopsEverything) {
    open();
    say("draft");
    session->dismiss();
    ASSERT_EQ(closed.size(), 1U);
    EXPECT_FALSE(closed[0]);
    EXPECT_GE(recognizer.stopCalls, 1);
    // Late events after closing change nothing.
    const int before = changes;
    say("draft more", true);
    scheduler.advance(20s);
    EXPECT_EQ(changes, before);
    EXPECT_EQ(closed.size(), 1U);
}

TEST_F(VoiceSearchSessionTest, DestroyedSessionIgnoresLateAnswers) {
    open();
    auto handler = recognizer.resultHandler;
    session.reset();
    handler({"late", true});
    scheduler.advance(20s);
    EXPECT_TRUE(closed.empty());
}

TEST(VoiceTranscriptTest, CutsTo200CodeUnitsWithoutSplittingAPair) {
    EXPECT_EQ(cutVoiceTranscript(std::string(250, 'a')), std::string(200, 'a'));
    EXPECT_EQ(cutVoiceTranscript("short"), "short");
    const std::string face = "\xF0\x9F\x98\x80";  // two code units
    std::string text(199, 'b');
    text += face;
    EXPECT_EQ(cutVoiceTranscript(text), std::string(199, 'b'));
}

TEST(DictationDecisionTest, ReasonsInOrderAndRefusals) {
    struct Case {
        const char* name;
        DictationAiState ai;
        bool orgBlocks;
        bool allowOnline;
        std::optional<DictationBlockReason> reason;
    };
    const Case cases[] = {
        {"online", {AiMode::on, false}, false, true, std::nullopt},
        {"localOnlyFirst", {AiMode::localOnly, false}, true, false, DictationBlockReason::aiLocalOnly},
        {"organization", {AiMode::on, false}, true, false, DictationBlockReason::organizationCloudPolicy},
        {"person", {AiMode::on, false}, false, false, DictationBlockReason::personSetting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decision = decideDictationRecognizer(kVoiceSearchDictationFeature, c.orgBlocks, true, c.ai, c.allowOnline);
        EXPECT_EQ(decision.onDeviceOnly, c.reason.has_value());
        EXPECT_EQ(decision.blockReason, c.reason);
    }
    EXPECT_THROW(decideDictationRecognizer(kVoiceSearchDictationFeature, false, false, {AiMode::off, false}, true),
                 AiDisabled);
    const auto& l10n = lookupAppLocalizations("en");
    const std::string offText = voiceInputRefusalText(AiDisabled("voiceSearchDictation", AiMode::off), l10n);
    EXPECT_NE(offText.find(l10n.text("settingsAi")), std::string::npos) << offText;
    EXPECT_FALSE(voiceInputKeptOnDeviceText(DictationBlockReason::personSetting, l10n));
}

}  // namespace
}  // namespace quorvel::search
