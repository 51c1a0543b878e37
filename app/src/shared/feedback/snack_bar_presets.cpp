#include "shared/feedback/snack_bar_presets.h"

#include "shared/feedback/feedback_glyphs.h"

namespace quorvel::feedback {

namespace {

SnackBarRequest preset(char32_t glyph, std::string message, Argb foreground, Argb background,
                       Scheduler::Duration duration) {
    SnackBarRequest request;
    request.content.glyph = glyph;
    request.content.message = std::move(message);
    request.content.translateMessage = true;
    request.content.foreground = foreground;
    request.options.backgroundColor = background;
    request.options.duration = duration;
    return request;
}

}  // namespace

SnackBarRequest errorSnackBar(std::string message, const ColorScheme& scheme, Scheduler::Duration duration) {
    return preset(kLucideAlert, std::move(message), scheme.onError, scheme.error, duration);
}

SnackBarRequest successSnackBar(std::string message) {
    return preset(kLucideCheck, std::move(message), kWhite, kSuccessFill, kShortSnackBarDuration);
}

SnackBarRequest infoSnackBar(std::string message, const ColorScheme& scheme) {
    return preset(kLucideInfo, std::move(message), scheme.onPrimary, scheme.primary, kShortSnackBarDuration);
}

}  // namespace quorvel::feedback
