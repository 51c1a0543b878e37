#include "app/app_module.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <filesystem>

#include "core/router/router_screens.h"
#include "core/router_qt/router_host_widget.h"
#include "shared/localization/ui_text_translations.h"
#include "l10n/app_language.h"
#include "channels/method_result_functions.h"

namespace quorvel {
namespace {

constexpr const char* kOpenFilesChannel = "com.quorvel.app/desktop_open_files";
constexpr const char* kLifecycleChannel = "com.quorvel.app/lifecycle";

// Developer console output; not kept in the log ring.
void debugLog(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

std::vector<std::string> textsOf(const channels::EncodableValue& value) {
    std::vector<std::string> texts;
    if (const auto* list = value.getIf<channels::EncodableList>()) {
        for (const auto& item : *list) {
            if (const auto* text = item.getIf<std::string>()) {
                texts.push_back(*text);
            }
        }
    }
    return texts;
}

std::string fileNames(const std::vector<std::string>& files) {
    std::string names;
    for (const auto& file : files) {
        if (!names.empty()) {
            names += ", ";
        }
        names += std::filesystem::path(file).filename().string();
    }
    return names;
}

router::AppRouterEnvironment signedOutEnvironment() {
    router::AppRouterEnvironment environment;
    environment.authState = [] { return router::RouterAuthState::signedOut(); };
    return environment;
}

void setPlainClipboardText(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(QString::fromStdString(text));
    }
}

}  // namespace

AppModule::AppModule(channels::BinaryMessenger& messenger, Scheduler& scheduler, QWidget* view,
                     std::vector<std::string> arguments)
    : messenger_(messenger),
      scheduler_(scheduler),
      openFiles_(messenger, kOpenFilesChannel),
      lifecycle_(messenger, kLifecycleChannel),
      richClipboard_(messenger, scheduler, setPlainClipboardText),
      // No account service runs yet: everyone is signed out and the cloud backend is absent.
      routerHost_(signedOutEnvironment(), scheduler),
      screens_(router_qt::ScreenFactoryRegistry::withRouterScreens([](std::string_view english) {
          return UiTextTranslations::translate(english, currentLanguageCode());
      })),
      deepLinkSource_(messenger, scheduler),
      // The drive agent link inbox does not exist yet: no link is taken by it.
      appLinks_([this] { return deepLinkSource_.links(); },
                [](const links::LinkUri&, const std::string&) { return false; }) {
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    root_ = new router_qt::RouterHostWidget(routerHost_.router(), scheduler, router::DeferredRouteRegistry::shared(),
                                            screens_, router::SplashAnimationFlag::shared(), view);
    layout->addWidget(root_);

    std::vector<std::string> launchFiles;
    for (const auto& argument : arguments) {
        if (!argument.empty() && argument.front() != '-') {
            launchFiles.push_back(argument);
        }
    }
    if (!launchFiles.empty()) {
        receiveFiles(launchFiles, "launch arguments");
    }

    openFiles_.setMethodCallHandler([this](const channels::MethodCall& call,
                                           std::unique_ptr<channels::MethodResult> result) {
        if (call.method == "openFiles") {
            receiveFiles(textsOf(call.arguments), "openFiles");
            result->success();
            return;
        }
        result->notImplemented();
    });
    openFiles_.invokeMethod("getPendingFiles", {},
                            std::make_unique<channels::MethodResultFunctions>(
                                [this](const channels::EncodableValue& files) {
                                    const auto pending = textsOf(files);
                                    if (!pending.empty()) {
                                        receiveFiles(pending, "getPendingFiles");
                                    }
                                },
                                nullptr, nullptr));

    // The orderly shutdown comes with the root application; until then every exit is accepted.
    lifecycle_.setMethodCallHandler([](const channels::MethodCall& call,
                                       std::unique_ptr<channels::MethodResult> result) {
        if (call.method == "requestExit") {
            debugLog("[Shutdown] requestExit");
            result->success(channels::EncodableValue(channels::EncodableMap{
                {channels::EncodableValue("response"), channels::EncodableValue("exit")}}));
            return;
        }
        result->notImplemented();
    });

    // Links that later starts forwarded open their locations through the router.
    auto& appRouter = routerHost_.router();
    appLinks_.ensureListening(links::LinkRouter{
        [&appRouter](const std::string& location, const router::RouteExtra& extra) { appRouter.go(location, extra); },
        [&appRouter](const std::string& location, const router::RouteExtra& extra) {
            appRouter.push(location, extra);
        },
        [&appRouter] { return appRouter.canPop(); },
        [&appRouter] { (void)appRouter.pop(); },
    });

    debugLog("[Boot] Root view ready");
}

AppModule::~AppModule() {
    routerHost_.dispose();
    openFiles_.setMethodCallHandler({});
    lifecycle_.setMethodCallHandler({});
}

void AppModule::receiveFiles(const std::vector<std::string>& files, const char* how) {
    debugLog(std::string("[OpenFiles] ") + how + ": " + fileNames(files));
}

}  // namespace quorvel
