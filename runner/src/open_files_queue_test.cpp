#include "open_files_queue.h"

#include <gtest/gtest.h>

namespace quorvel::runner {
namespace {

using List = std::vector<std::string>;

TEST(OpenFilesQueue, QueuesUntilFirstRequestThenDeliversDirectly) {
    OpenFilesQueue queue;
    EXPECT_FALSE(queue.offer({"/a.pdf"}));
    EXPECT_FALSE(queue.offer({"/b.pdf", "/c.pdf"}));
    EXPECT_EQ(queue.takePending(), (List{"/a.pdf", "/b.pdf", "/c.pdf"}));
    EXPECT_TRUE(queue.delivered());
    EXPECT_TRUE(queue.offer({"/d.pdf"}));
    // Later requests answer only what arrived since, normally nothing.
    EXPECT_EQ(queue.takePending(), List{});
}

TEST(OpenFilesQueue, FirstRequestWithNothingForwardedIsEmpty) {
    OpenFilesQueue queue;
    EXPECT_EQ(queue.takePending(), List{});
    EXPECT_TRUE(queue.offer({"/a.pdf"}));
}

}  // namespace
}  // namespace quorvel::runner
