// Gallery entries of the offline guard: the application's content under the offline strip (with
// changes waiting to sync) and under the back-online strip.
#include <QLabel>
#include <QVBoxLayout>

#include <cstddef>
#include <memory>

#include "core/async/manual_scheduler.h"
#include "core/offline/offline_providers.h"
#include "core/offline_qt/offline_banner.h"
#include "core/offline_queue/offline_queue_providers.h"
#include "core/providers/provider_container.h"
#include "core/providers/state_provider.h"
#include "gallery/gallery_registry.h"

namespace quorvel {
namespace {

const StateProvider<bool> galleryOffline("galleryOffline", [](Ref&) { return true; });

// Owns what the banner reads, and lets it go before them.
class OfflineBannerSample final : public QWidget {
public:
    explicit OfflineBannerSample(bool backOnline)
        : container_(scheduler_,
                     {offline::isOfflineProvider.overrideWith([](Ref& ref) { return ref.watch(galleryOffline); }),
                      pendingQueueCountProvider.overrideWithValue(AsyncValue<std::size_t>::data(3))}) {
        auto content = std::make_unique<QLabel>(QStringLiteral("Reader workspace"));
        content->setAlignment(Qt::AlignCenter);
        content->setMinimumHeight(120);
        banner_ = std::make_unique<offline_qt::OfflineBanner>(container_, scheduler_, std::move(content), this);
        auto* column = new QVBoxLayout(this);  // owned by this widget
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(banner_.get());
        if (backOnline) {
            // The three seconds never pass here: virtual time stands still.
            container_.read(galleryOffline.notifier())->setState(false);
        }
    }

private:
    ManualScheduler scheduler_;
    ProviderContainer container_;
    std::unique_ptr<offline_qt::OfflineBanner> banner_;
};

const GalleryRegistrar kOfflineBanner{"offline_banner_offline",
                                      [] { return std::make_unique<OfflineBannerSample>(false); }};

const GalleryRegistrar kBackOnlineBanner{"offline_banner_back_online",
                                         [] { return std::make_unique<OfflineBannerSample>(true); }};

}  // namespace
}  // namespace quorvel
