// Gallery entries of the application shell: the boot splash face, the offline and back-online
// strips, the splash route's page and the deferred route gate's failure page.
#include <memory>

#include "gallery/gallery_registry.h"
#include "shared/shell/shell_notices.h"
#include "shared/shell_qt/banner_surface_widget.h"
#include "shared/shell_qt/boot_ring_widget.h"
#include "shared/shell_qt/deferred_route_pages.h"
#include "shared/shell_qt/splash_face_widget.h"
#include "shared/shell_qt/splash_screen_widget.h"

namespace quorvel {
namespace {

const GalleryRegistrar kBootSplashFace{"shell_boot_splash_face", [] {
    auto face = std::make_unique<shell_qt::SplashFaceWidget>();
    face->ring().setValue(0.3);  // dots spread round the ring
    face->setMinimumHeight(320);
    return face;
}};

const GalleryRegistrar kOfflineStrip{"shell_offline_strip", [] {
    return std::make_unique<shell_qt::BannerSurfaceWidget>(shell::offlineBanner(3));
}};

const GalleryRegistrar kOfflineStripNoCount{"shell_offline_strip_no_count", [] {
    return std::make_unique<shell_qt::BannerSurfaceWidget>(shell::offlineBanner(std::nullopt));
}};

const GalleryRegistrar kBackOnlineStrip{"shell_back_online_strip", [] {
    return std::make_unique<shell_qt::BannerSurfaceWidget>(shell::backOnlineBanner());
}};

const GalleryRegistrar kSplashScreen{"shell_splash_screen", [] {
    auto screen = std::make_unique<shell_qt::SplashScreenWidget>();
    screen->setMinimumHeight(240);
    return screen;
}};

const GalleryRegistrar kDeferredFailure{"shell_deferred_route_failure", [] {
    auto page = std::make_unique<shell_qt::DeferredRouteFailurePage>([] {}, shell_qt::DeferredRouteFailurePage::Translate{});
    page->setMinimumHeight(360);
    return page;
}};

}  // namespace
}  // namespace quorvel
