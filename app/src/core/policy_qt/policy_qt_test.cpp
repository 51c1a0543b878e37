#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/async/manual_scheduler.h"
#include "core/policy/policy_providers.h"
#include "core/policy_qt/cloud_upload_disclosure_dialog.h"
#include "core/policy_qt/managed_by_organization_notice.h"
#include "shared/feedback_qt/snack_bar_host_widget.h"

namespace quorvel::policy {
namespace {

constexpr const char* kCloudText =
    "Your organization allows only on-device work in Quorvel: cloud upload, sync, sharing links and connectors are "
    "turned off.";
constexpr CloudUploadPurpose kConversion = CloudUploadPurpose::conversion;

class PolicyWidgetsTest : public ::testing::Test {
protected:
    PolicyWidgetsTest() {
        window->resize(1000, 700);
        host = new feedback::SnackBarHostWidget(scheduler, *window);  // owned by the window
        window->show();
    }

    void pump() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        scheduler.runUntilIdle();
    }

    QDialog* openDisclosure() const { return window->findChild<QDialog*>(CloudUploadDisclosureDialog::kDialogKey); }

    void press(const char* key) {
        QDialog* dialog = openDisclosure();
        ASSERT_NE(dialog, nullptr);
        auto* button = dialog->findChild<QPushButton*>(key);
        ASSERT_NE(button, nullptr);
        button->click();
        pump();
    }

    // A container whose policy is loaded with the given values.
    std::unique_ptr<ProviderContainer> loadedContainer(const PolicyValues& values) {
        service = std::make_unique<EnterprisePolicyService>(
            std::make_unique<PolicyFileReader>(scheduler, [values](bool machine) -> std::optional<PolicyValues> {
                return machine ? std::optional<PolicyValues>(values) : std::nullopt;
            }),
            DebugTraceSink());
        auto container = std::make_unique<ProviderContainer>(
            scheduler, std::vector<Override>{enterprisePolicyServiceProvider.overrideWithValue(service.get())});
        container->read(enterprisePolicyProvider);
        pump();
        return container;
    }

    ManualScheduler scheduler;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    feedback::SnackBarHostWidget* host = nullptr;
    std::unique_ptr<EnterprisePolicyService> service;
};

TEST_F(PolicyWidgetsTest, ManagedAreaNoticesShowTheirCatalogTexts) {
    EXPECT_TRUE(showCloudManagedByOrganization(window.get()));
    EXPECT_EQ(host->messageLabel()->text().toStdString(), kCloudText);
    EXPECT_TRUE(showAiManagedByOrganization(window.get()));
    EXPECT_EQ(host->messageLabel()->text().toStdString(), "Your organization has turned off AI features in Quorvel.");

    QWidget bare;
    EXPECT_FALSE(showCloudManagedByOrganization(&bare));
    EXPECT_FALSE(showAiManagedByOrganization(nullptr));
}

TEST_F(PolicyWidgetsTest, DisclosureShowsTheFileNameAndAnswersContinue) {
    const char* path = "C:\\Users\\anna/Report.docx";
    Future<bool> answer = showCloudUploadDisclosure(window.get(), scheduler, path, kConversion);
    pump();
    QDialog* dialog = openDisclosure();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_LE(dialog->maximumWidth(), CloudUploadDisclosureDialog::kMaxWidth);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("This runs online"));
    const auto* disclosure = dynamic_cast<CloudUploadDisclosureDialog*>(dialog);
    ASSERT_NE(disclosure, nullptr);
    EXPECT_EQ(disclosure->explanation()->text().toStdString(),
              "This conversion runs on Quorvel\xE2\x80\x99s online converter: Report.docx is uploaded, converted and "
              "deleted.");
    EXPECT_EQ(disclosure->cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(disclosure->continueButton()->text(), QStringLiteral("Continue"));

    press(CloudUploadDisclosureDialog::kContinueKey);
    ASSERT_TRUE(answer.isReady());
    EXPECT_TRUE(answer.value());
    EXPECT_EQ(openDisclosure(), nullptr);
}

TEST_F(PolicyWidgetsTest, DisclosureClosedAnyOtherWayAnswersNo) {
    Future<bool> cancelled = showCloudUploadDisclosure(window.get(), scheduler, "a.pdf", kConversion);
    pump();
    press(CloudUploadDisclosureDialog::kCancelKey);
    EXPECT_FALSE(cancelled.value());

    Future<bool> escaped = showCloudUploadDisclosure(window.get(), scheduler, "a.pdf", kConversion);
    pump();
    QTest::keyClick(openDisclosure(), Qt::Key_Escape);
    pump();
    EXPECT_FALSE(escaped.value());

    Future<bool> windowGone = showCloudUploadDisclosure(window.get(), scheduler, "a.pdf", kConversion);
    pump();
    window.reset();
    pump();
    ASSERT_TRUE(windowGone.isReady());
    EXPECT_FALSE(windowGone.value());

    Future<bool> noContext = showCloudUploadDisclosure(nullptr, scheduler, "a.pdf", kConversion);
    pump();
    EXPECT_FALSE(noContext.value());
}

TEST_F(PolicyWidgetsTest, AcceptedPurposeUploadsWithoutAskingAgain) {
    const auto container = loadedContainer({});
    Future<bool> first = confirmCloudUploadOrExplain(window.get(), *container, scheduler, "/tmp/a.pdf");
    pump();
    press(CloudUploadDisclosureDialog::kContinueKey);
    EXPECT_TRUE(first.value());

    Future<bool> second = confirmCloudUploadOrExplain(window.get(), *container, scheduler, "/tmp/b.pdf");
    pump();
    EXPECT_EQ(openDisclosure(), nullptr);
    EXPECT_TRUE(second.value());
}

TEST_F(PolicyWidgetsTest, CancelIsNotExplainedButABlockIs) {
    const auto open = loadedContainer({});
    Future<bool> cancelled = confirmCloudUploadOrExplain(window.get(), *open, scheduler, "a.png",
                                                         CloudUploadPurpose::photoProcessing);
    pump();
    press(CloudUploadDisclosureDialog::kCancelKey);
    EXPECT_FALSE(cancelled.value());
    EXPECT_EQ(host->host().current(), nullptr);

    const auto blocked = loadedContainer({{"CloudFeatures", PolicyValue::boolean(false)}});
    Future<bool> refused = confirmCloudUploadOrExplain(window.get(), *blocked, scheduler, "a.png");
    pump();
    EXPECT_EQ(openDisclosure(), nullptr);
    EXPECT_FALSE(refused.value());
    ASSERT_NE(host->host().current(), nullptr);
    EXPECT_EQ(host->messageLabel()->text().toStdString(), kCloudText);
}

TEST_F(PolicyWidgetsTest, ScreenGoneBeforeTheQuestionIsDeclined) {
    const auto container = loadedContainer({});
    Future<CloudUploadDecision> decision = decideCloudUpload(nullptr, *container, scheduler, "a.pdf");
    pump();
    EXPECT_EQ(decision.value(), CloudUploadDecision::declined);
}

}  // namespace
}  // namespace quorvel::policy

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
