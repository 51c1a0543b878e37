#include "core/policy/cloud_upload_disclosure.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/async/manual_scheduler.h"
#include "l10n/app_localizations.h"

namespace quorvel::policy {
namespace {

using Decision = CloudUploadDecision;
using Purpose = CloudUploadPurpose;

constexpr CloudUploadConditions kOnline{false, false};

// Records every time the disclosure is shown; the test answers each one.
class CloudUploadDecisionTest : public ::testing::Test {
protected:
    Future<Decision> decide(Purpose purpose, CloudUploadConditions conditions = kOnline) {
        return decideCloudUpload(scheduler_, session_, conditions, purpose, [this] {
            asks_.push_back(std::make_unique<Promise<bool>>(scheduler_));
            return asks_.back()->future();
        });
    }

    Decision settle(const Future<Decision>& decision) {
        scheduler_.runUntilIdle();
        return decision.value();
    }

    void answer(std::size_t ask, bool accepted) {
        asks_.at(ask)->setValue(accepted);
        scheduler_.runUntilIdle();
    }

    ManualScheduler scheduler_;
    std::shared_ptr<CloudUploadSession> session_ = std::make_shared<CloudUploadSession>();
    std::vector<std::unique_ptr<Promise<bool>>> asks_;
};

TEST_F(CloudUploadDecisionTest, AcceptedPurposeIsNotAskedAgainButOthersAre) {
    const Future<Decision> first = decide(Purpose::conversion);
    ASSERT_EQ(asks_.size(), 1u);
    answer(0, true);
    EXPECT_EQ(settle(first), Decision::proceed);

    EXPECT_EQ(settle(decide(Purpose::conversion)), Decision::proceed);
    EXPECT_EQ(asks_.size(), 1u);

    const Future<Decision> recognition = decide(Purpose::textRecognition);
    EXPECT_EQ(asks_.size(), 2u);
    answer(1, false);
    EXPECT_EQ(settle(recognition), Decision::declined);
    EXPECT_FALSE(session_->hasAccepted(Purpose::textRecognition));
}

TEST_F(CloudUploadDecisionTest, RefusalsComeBeforeTheSessionAndTheQuestion) {
    session_->accept(Purpose::conversion);
    const struct {
        const char* name;
        CloudUploadConditions conditions;
        Purpose purpose;
        Decision expected;
    } rows[] = {
        {"blocked and offline", {true, true}, Purpose::photoProcessing, Decision::blockedByOrganization},
        {"blocked, accepted purpose", {true, false}, Purpose::conversion, Decision::blockedByOrganization},
        {"offline, accepted purpose", {false, true}, Purpose::conversion, Decision::offline},
        {"offline", {false, true}, Purpose::webVideoRender, Decision::offline},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(settle(decide(row.purpose, row.conditions)), row.expected) << row.name;
    }
    EXPECT_TRUE(asks_.empty());
    EXPECT_EQ(cloudUploadUnavailable({true, true}), Decision::blockedByOrganization);
    EXPECT_EQ(cloudUploadUnavailable({false, true}), Decision::offline);
    EXPECT_EQ(cloudUploadUnavailable(kOnline), std::nullopt);
}

TEST_F(CloudUploadDecisionTest, DefaultConditionsCountAsBlocked) {
    EXPECT_EQ(settle(decide(Purpose::conversion, CloudUploadConditions{})), Decision::blockedByOrganization);
}

TEST_F(CloudUploadDecisionTest, QuestionThatCannotBeAskedIsDeclined) {
    const std::vector<std::pair<const char*, CloudUploadAsk>> asks{
        {"no question", CloudUploadAsk()},
        {"question throws", [] () -> Future<bool> { throw std::runtime_error("no window"); }},
        {"question fails", [this] { return makeFailedFuture<bool>(scheduler_, std::runtime_error("gone")); }},
        {"empty future", [] { return Future<bool>(); }},
    };
    for (const auto& [name, ask] : asks) {
        const Future<Decision> decision = decideCloudUpload(scheduler_, session_, kOnline, Purpose::conversion, ask);
        EXPECT_EQ(settle(decision), Decision::declined) << name;
    }
    EXPECT_FALSE(session_->hasAccepted(Purpose::conversion));
}

TEST_F(CloudUploadDecisionTest, TwoUploadsAtOnceEachAskAndTheFirstContinueAccepts) {
    const Future<Decision> a = decide(Purpose::videoProjectSync);
    const Future<Decision> b = decide(Purpose::videoProjectSync);
    ASSERT_EQ(asks_.size(), 2u);
    answer(1, true);
    EXPECT_EQ(settle(b), Decision::proceed);
    answer(0, false);
    EXPECT_EQ(settle(a), Decision::declined);
    EXPECT_TRUE(session_->hasAccepted(Purpose::videoProjectSync));
}

TEST(CloudUploadTextsTest, FileNameIsThePartAfterTheLastSeparator) {
    const struct {
        const char* path;
        const char* name;
    } rows[] = {
        {"C:\\Users\\anna\\Report 2024.docx", "Report 2024.docx"},
        {"/home/anna/scan.pdf", "scan.pdf"},
        {"C:\\Users/anna\\photos/beach.png", "beach.png"},
        {"/home/anna\\odd/name.txt", "name.txt"},
        {"plain.pdf", "plain.pdf"},
        {"folder/", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(cloudUploadFileName(row.path), row.name) << row.path;
    }
}

TEST(CloudUploadTextsTest, ExplanationOfEachPurpose) {
    const AppLocalizations& english = lookupAppLocalizations("en");
    const struct {
        Purpose purpose;
        const char* text;
    } rows[] = {
        {Purpose::conversion,
         "This conversion runs on Quorvel\xE2\x80\x99s online converter: a.docx is uploaded, converted and deleted."},
        {Purpose::photoProcessing,
         "This runs on Quorvel\xE2\x80\x99s online photo service: a.docx is uploaded, processed and deleted."},
        {Purpose::captureReconstruction,
         "Building the 3D model needs Quorvel\xE2\x80\x99s servers: the photos of this capture (1) are uploaded to "
         "your Quorvel storage and scanned for malware. They stay there until you delete your account; a single "
         "capture can\xE2\x80\x99t be deleted yet."},
        {Purpose::webVideoRender,
         "In the browser, Quorvel renders videos on its servers: your clips, pictures and music are uploaded to your "
         "Quorvel storage, and the finished video is stored there too. They stay there until you delete your account; "
         "single files can\xE2\x80\x99t be deleted yet."},
        {Purpose::videoProjectSync,
         "To let you continue this edit on your other devices, Quorvel uploads a.docx to your Quorvel storage and "
         "scans it for malware. It stays there until you delete this project or your account."},
        {Purpose::textRecognition,
         "To read the text in a.docx online, each scanned page is sent as a picture to Quorvel\xE2\x80\x99s AI "
         "service. Pages that already have text are not sent."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(cloudUploadExplanation(row.purpose, "a.docx", &english), row.text)
            << cloudUploadPurposeName(row.purpose);
    }
}

TEST(CloudUploadTextsTest, RefusalMessages) {
    const AppLocalizations& english = lookupAppLocalizations("en");
    EXPECT_EQ(cloudUploadRefusalMessage(Decision::blockedByOrganization, &english),
              "Your organization allows only on-device work in Quorvel: cloud upload, sync, sharing links and "
              "connectors are turned off.");
    EXPECT_EQ(cloudUploadRefusalMessage(Decision::offline, &english),
              "You\xE2\x80\x99re offline. This needs Quorvel\xE2\x80\x99s online service, so nothing was sent. Connect "
              "to the internet and try again.");
    EXPECT_EQ(cloudUploadRefusalMessage(Decision::declined, &english), std::nullopt);
    EXPECT_EQ(cloudUploadRefusalMessage(Decision::proceed, &english), std::nullopt);
}

}  // namespace
}  // namespace quorvel::policy
