#include "core/files/document_os_integration_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/async/manual_scheduler.h"

namespace quorvel::files {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(LaunchArgsRecordTest, KeepsACopyOfTheLastRecordedList) {
    DocumentOsIntegrationService::recordLaunchArgs({});
    EXPECT_THAT(*DocumentOsIntegrationService::recordedLaunchArgs(), IsEmpty());

    std::vector<std::string> args = {"/home/u/a.pdf", "file:///home/u/b.docx"};
    DocumentOsIntegrationService::recordLaunchArgs({"--first"});
    DocumentOsIntegrationService::recordLaunchArgs(args);
    args.push_back("/late.txt");
    args[0] = "changed";
    EXPECT_THAT(*DocumentOsIntegrationService::recordedLaunchArgs(),
                ElementsAre("/home/u/a.pdf", "file:///home/u/b.docx"));

    DocumentOsIntegrationService::recordLaunchArgs({});
    EXPECT_THAT(*DocumentOsIntegrationService::recordedLaunchArgs(), IsEmpty());
}

// The incoming file service as the intake sees it: records what it was given.
class RecordingIntake final : public IncomingFileIntake {
public:
    void attachRouter(const links::LinkRouter& router) override {
        ++routersAttached;
        lastRouter = router;
    }
    void ensureInitialized() override { ++initializations; }
    std::optional<LaunchIntakeTarget> takeLaunchFiles(const std::vector<std::string>& launchArgs) override {
        taken.push_back(launchArgs);
        if (failure) {
            throw std::runtime_error(*failure);
        }
        return target;
    }

    int routersAttached = 0;
    int initializations = 0;
    links::LinkRouter lastRouter;
    std::vector<std::vector<std::string>> taken;
    std::optional<LaunchIntakeTarget> target;
    std::optional<std::string> failure;
};

class DocumentOsIntegrationServiceTest : public ::testing::Test {
protected:
    void SetUp() override { DocumentOsIntegrationService::recordLaunchArgs({"/home/u/a.pdf"}); }
    void TearDown() override { DocumentOsIntegrationService::recordLaunchArgs({}); }

    links::LinkRouter makeRouter(std::string name) {
        links::LinkRouter result;
        result.go = [this, name](const std::string& location, const router::RouteExtra& extra) {
            if (goFailure) {
                throw std::runtime_error(*goFailure);
            }
            navigations.push_back(name + " " + location + " " + extra.plainValue().dump());
        };
        return result;
    }

    ManualScheduler scheduler;
    RecordingIntake intake;
    std::vector<std::string> traces;
    DocumentOsIntegrationService service{scheduler, intake,
                                         [this](std::string_view line) { traces.emplace_back(line); }};
    std::vector<std::string> navigations;
    std::optional<std::string> goFailure;
};

TEST_F(DocumentOsIntegrationServiceTest, FirstBuildOpensTheLaunchFilesLaterBuildsOnlyHandOverTheRouter) {
    intake.target = LaunchIntakeTarget{"/viewer", router::RouteExtra::plain({{"path", "/home/u/a.pdf"}})};

    const auto first = service.ensureInitialized(makeRouter("first"));
    EXPECT_TRUE(first.isReady());
    EXPECT_THAT(intake.taken, ElementsAre(ElementsAre("/home/u/a.pdf")));
    EXPECT_THAT(navigations, ElementsAre("first /viewer {\"path\":\"/home/u/a.pdf\"}"));

    (void)service.ensureInitialized(makeRouter("second"));
    EXPECT_EQ(intake.routersAttached, 2);
    EXPECT_EQ(intake.initializations, 2);
    EXPECT_EQ(intake.taken.size(), 1u);
    EXPECT_EQ(navigations.size(), 1u);
    intake.lastRouter.go("/x", {});
    EXPECT_EQ(navigations.back(), "second /x null");
    EXPECT_THAT(traces, IsEmpty());
}

TEST_F(DocumentOsIntegrationServiceTest, NoTargetMeansNoNavigation) {
    (void)service.ensureInitialized(makeRouter("root"));
    EXPECT_EQ(intake.taken.size(), 1u);
    EXPECT_THAT(navigations, IsEmpty());
    EXPECT_TRUE(service.started());
}

TEST_F(DocumentOsIntegrationServiceTest, AFailedIntakeIsSwallowedWithAConsoleLineAndNotRetried) {
    struct Row {
        const char* name;
        std::optional<std::string> intakeFailure;
        std::optional<std::string> navigationFailure;
        const char* line;
    };
    const Row rows[] = {
        {"navigation fails", std::nullopt, "no such route",
         "[DocumentOsIntegration] desktop intake failed: no such route"},
        {"the intake fails", "unreadable", std::nullopt, "[DocumentOsIntegration] desktop intake failed: unreadable"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingIntake failingIntake;
        failingIntake.target = LaunchIntakeTarget{"/viewer", {}};
        failingIntake.failure = row.intakeFailure;
        goFailure = row.navigationFailure;
        traces.clear();
        DocumentOsIntegrationService fresh(scheduler, failingIntake,
                                           [this](std::string_view line) { traces.emplace_back(line); });

        const auto done = fresh.ensureInitialized(makeRouter("root"));
        ASSERT_TRUE(done.isReady());
        EXPECT_FALSE(done.hasFailed());
        EXPECT_THAT(traces, ElementsAre(row.line));

        (void)fresh.ensureInitialized(makeRouter("root"));
        EXPECT_EQ(failingIntake.taken.size(), 1u);
    }
}

}  // namespace
}  // namespace quorvel::files
