#include "shared/localization/ui_text_locale_loaders.h"

#include <stdexcept>
#include <string>

namespace quorvel {

namespace {

UiTextLocaleLoader packagedLoader(std::string code) {
    return [code = std::move(code)](Scheduler& scheduler) {
        using Tables = std::shared_ptr<const UiTextLocaleTables>;
        auto promise = std::make_shared<Promise<Tables>>(scheduler);
        Future<Tables> future = promise->future();
        scheduler.post([promise, code] {
            try {
                const std::optional<std::string_view> file =
                    findEmbeddedFile(detail::embeddedUiTextFiles(), code + ".json");
                if (!file) {
                    throw UiTextTablesError("UI text tables of \"" + code + "\" are not packaged");
                }
                promise->setValue(std::make_shared<const UiTextLocaleTables>(parseUiTextLocaleTables(*file)));
            } catch (...) {
                promise->setException(std::current_exception());
            }
        });
        return future;
    };
}

}  // namespace

const UiTextLocaleLoaders& builtInUiTextLocaleLoaders() {
    static const UiTextLocaleLoaders loaders = [] {
        UiTextLocaleLoaders list;
        for (const std::string_view code : kUiTextLocaleCodes) {
            list.push_back({std::string(code), packagedLoader(std::string(code))});
        }
        return list;
    }();
    return loaders;
}

}  // namespace quorvel
