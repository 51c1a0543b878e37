#include "core/links/deep_link_channel_source.h"

#include "channels/method_result_functions.h"

namespace quorvel::links {

DeepLinkChannelSource::DeepLinkChannelSource(channels::BinaryMessenger& messenger, Scheduler& scheduler)
    : channel_(messenger, kDeepLinksChannel), links_(std::make_shared<Links>(scheduler)) {}

DeepLinkChannelSource::~DeepLinkChannelSource() {
    if (started_) {
        channel_.setMethodCallHandler({});
    }
}

Stream<LinkUri> DeepLinkChannelSource::links() {
    if (!started_) {
        started_ = true;
        start();
    }
    return links_->controller.stream();
}

void DeepLinkChannelSource::start() {
    std::weak_ptr<Links> weak = links_;
    channel_.setMethodCallHandler(
        [weak](const channels::MethodCall& call, std::unique_ptr<channels::MethodResult> result) {
            if (call.method != "onLink") {
                result->notImplemented();
                return;
            }
            const auto links = weak.lock();
            const auto* text = call.arguments.getIf<std::string>();
            if (links && text != nullptr) {
                links->receive(*text);
            }
            result->success();
        });
    // A missing handler or an error on the runner's side means there is nothing waiting.
    channel_.invokeMethod("takePendingLinks", {},
                          std::make_unique<channels::MethodResultFunctions>(
                              [weak](const channels::EncodableValue& value) {
                                  const auto links = weak.lock();
                                  const auto* list = value.getIf<channels::EncodableList>();
                                  if (!links || list == nullptr) {
                                      return;
                                  }
                                  for (const auto& item : *list) {
                                      if (const auto* text = item.getIf<std::string>()) {
                                          links->receive(*text);
                                      }
                                  }
                              },
                              nullptr, nullptr));
}

void DeepLinkChannelSource::Links::receive(const std::string& text) {
    if (text.empty() || text.size() > kMaxIncomingLinkBytes) {
        return;
    }
    if (auto link = LinkUri::parse(text)) {
        controller.add(std::move(*link));
    }
}

}  // namespace quorvel::links
