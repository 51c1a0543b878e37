#pragma once

// The module's end of the runner's deep link channel: links of the quorvel: scheme that later
// starts of the program forwarded. The runner keeps them until the module first asks
// ("takePendingLinks", answered with a list of texts) and from then on calls "onLink" with each
// one. Texts that do not parse as links are dropped here.

#include <cstddef>
#include <memory>
#include <string>

#include "channels/binary_messenger.h"
#include "channels/method_channel.h"
#include "core/async/scheduler.h"
#include "core/async/stream.h"
#include "core/links/link_uri.h"

namespace quorvel::links {

inline constexpr const char* kDeepLinksChannel = "quorvel/deep_links";
// The runner forwards nothing longer; a longer text did not come from it.
inline constexpr std::size_t kMaxIncomingLinkBytes = 8192;

class DeepLinkChannelSource {
public:
    // The messenger and the scheduler must outlive the source.
    DeepLinkChannelSource(channels::BinaryMessenger& messenger, Scheduler& scheduler);
    // Removes the channel handler; the stream ends.
    ~DeepLinkChannelSource();
    DeepLinkChannelSource(const DeepLinkChannelSource&) = delete;
    DeepLinkChannelSource& operator=(const DeepLinkChannelSource&) = delete;

    // The incoming links. The first call also starts the channel: it answers "onLink" from then
    // on and asks the runner once for the links that waited. Both arrive through the scheduler,
    // so a caller that listens right after this call sees them all.
    Stream<LinkUri> links();

private:
    // What the channel's callbacks reach; they hold it weakly, so a reply that arrives after
    // the source is gone finds nothing.
    struct Links {
        explicit Links(Scheduler& scheduler) : controller(scheduler) {}
        void receive(const std::string& text);
        StreamController<LinkUri> controller;
    };

    void start();

    channels::MethodChannel channel_;
    std::shared_ptr<Links> links_;
    bool started_ = false;
};

}  // namespace quorvel::links
