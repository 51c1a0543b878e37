#include "qv_cloud.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "cloud/backend_failure.h"
#include "cloud/cloud_query.h"
#include "cloud/cloud_value.h"
#include "cloud/document_reference.h"
#include "cloud_local/backend/local_cloud_client.h"
#include "cloud_local/backend/local_cloud_server.h"
#include "core/async/manual_scheduler.h"
#include "qv_await.h"

namespace {

using namespace quorvel;
using Args = std::vector<std::string>;
using qv::await;
using qv::kTick;

// qv's session is kept apart from the application's.
constexpr const char* kClientName = "qv";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string readPassword() {
    std::string password;
    std::getline(std::cin, password);
    return password;
}

nlohmann::json documentJson(const cloud::CloudDocumentSnapshot& snapshot) {
    return {{"path", snapshot.reference.path()},
            {"exists", snapshot.exists},
            {"fromCache", snapshot.metadata.fromCache},
            {"data", cloud::toPlainJson(cloud::CloudValue(snapshot.data))}};
}

nlohmann::json queryJson(const cloud::CloudQuerySnapshot& snapshot) {
    nlohmann::json documents = nlohmann::json::array();
    for (const auto& document : snapshot.documents) {
        documents.push_back(documentJson(document));
    }
    return {{"size", snapshot.size()}, {"fromCache", snapshot.metadata.fromCache}, {"documents", documents}};
}

cloud::FilterOp filterOp(const std::string& text) {
    static const std::map<std::string, cloud::FilterOp> ops = {
        {"==", cloud::FilterOp::equal},
        {"!=", cloud::FilterOp::notEqual},
        {"<", cloud::FilterOp::lessThan},
        {"<=", cloud::FilterOp::lessThanOrEqual},
        {">", cloud::FilterOp::greaterThan},
        {">=", cloud::FilterOp::greaterThanOrEqual},
        {"in", cloud::FilterOp::in},
        {"not-in", cloud::FilterOp::notIn},
        {"array-contains", cloud::FilterOp::arrayContains},
        {"array-contains-any", cloud::FilterOp::arrayContainsAny},
    };
    const auto found = ops.find(text);
    if (found == ops.end()) {
        throw UsageError("unknown operator: " + text);
    }
    return found->second;
}

cloud::CloudValue jsonArgument(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        throw UsageError("not JSON: " + text);
    }
    return cloud::fromPlainJson(json);
}

cloud::CloudQuery parseQuery(const Args& args, std::size_t from) {
    auto query = cloud::CloudQuery::collection(cloud::CollectionReference(args.at(from)));
    for (std::size_t i = from + 1; i < args.size(); ++i) {
        if (args[i] == "--where" && i + 3 < args.size()) {
            query = query.where(args[i + 1], filterOp(args[i + 2]), jsonArgument(args[i + 3]));
            i += 3;
        } else if (args[i] == "--order" && i + 1 < args.size()) {
            const std::string& field = args[i + 1];
            auto direction = cloud::Direction::ascending;
            if (i + 2 < args.size() && (args[i + 2] == "asc" || args[i + 2] == "desc")) {
                direction = args[i + 2] == "desc" ? cloud::Direction::descending : cloud::Direction::ascending;
                ++i;
            }
            query = query.orderBy(field, direction);
            ++i;
        } else if (args[i] == "--limit" && i + 1 < args.size()) {
            query = query.limit(std::stoll(args[i + 1]));
            ++i;
        } else {
            throw UsageError("unknown query argument: " + args[i]);
        }
    }
    return query;
}

std::optional<std::string> option(const Args& args, const std::string& name) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == name) {
            return args[i + 1];
        }
    }
    return std::nullopt;
}

bool flag(const Args& args, const std::string& name) {
    for (const auto& arg : args) {
        if (arg == name) {
            return true;
        }
    }
    return false;
}

// Runs the scheduler for up to `seconds` (forever when 0), stopping early when `done` says so.
template <class Done>
void runFor(ManualScheduler& scheduler, double seconds, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && (seconds <= 0 || std::chrono::steady_clock::now() < end)) {
        std::this_thread::sleep_for(kTick);
        scheduler.advance(kTick);
    }
}

int run(const std::filesystem::path& data, const Args& args) {
    ManualScheduler scheduler;
    SystemWallClock clock;
    cloud_local::LocalCloudServer server(cloud_local::DataFolder(data), scheduler, clock);
    auto client = server.connect(kClientName);
    auto& auth = client->auth();
    const std::string& command = args.at(0);

    if (command == "signup" && args.size() == 2) {
        const auto user = await(scheduler, auth.signUpWithEmail(args[1], readPassword()));
        std::cout << user.uid << "\n";
    } else if (command == "signin" && args.size() == 2 && args[1] == "--guest") {
        std::cout << await(scheduler, auth.signInAsGuest()).uid << "\n";
    } else if (command == "signin" && args.size() == 2) {
        std::cout << await(scheduler, auth.signInWithEmail(args[1], readPassword())).uid << "\n";
    } else if (command == "signout") {
        await(scheduler, auth.signOut());
    } else if (command == "whoami") {
        const auto user = auth.currentUser();
        if (!user) {
            std::cout << "signed out\n";
            return 1;
        }
        std::cout << user->uid << " " << user->email.value_or(user->isAnonymous ? "(guest)" : "") << "\n";
    } else if (command == "get" && args.size() == 2) {
        std::cout << documentJson(await(scheduler, client->database().get(cloud::DocumentReference(args[1])))).dump()
                  << "\n";
    } else if (command == "set" && args.size() >= 3) {
        const std::string text =
            args[2] == "-" ? std::string(std::istreambuf_iterator<char>(std::cin), {}) : args[2];
        const cloud::CloudValue value = jsonArgument(text);
        if (!value.tryAs<cloud::CloudMap>()) {
            throw UsageError("the document must be a JSON object");
        }
        const auto options = flag(args, "--merge") ? cloud::SetOptions::mergeAll() : cloud::SetOptions{};
        await(scheduler, client->database().set(cloud::DocumentReference(args[1]), value.as<cloud::CloudMap>(), options));
    } else if (command == "query" && args.size() >= 2) {
        std::cout << queryJson(await(scheduler, client->database().getQuery(parseQuery(args, 1)))).dump() << "\n";
    } else if (command == "listen" && args.size() >= 2) {
        const long count = std::stol(option(args, "--count").value_or("0"));
        const double seconds = std::stod(option(args, "--seconds").value_or("0"));
        long seen = 0;
        bool failed = false;
        const auto print = [&](const nlohmann::json& json) {
            std::cout << json.dump() << std::endl;
            ++seen;
        };
        // The stream closes after an error; the command then ends with it.
        const auto onError = [&](std::exception_ptr error) {
            failed = true;
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                std::cerr << failure.what() << "\n";
            }
        };
        Subscription subscription;
        if (cloud::CollectionReference::segmentCount(args[1]) % 2 == 0) {
            subscription = client->database().snapshots(cloud::DocumentReference(args[1])).listen(
                [&](const cloud::CloudDocumentSnapshot& snapshot) { print(documentJson(snapshot)); }, onError);
        } else {
            subscription = client->database()
                               .querySnapshots(cloud::CloudQuery::collection(cloud::CollectionReference(args[1])))
                               .listen([&](const cloud::CloudQuerySnapshot& snapshot) { print(queryJson(snapshot)); },
                                       onError);
        }
        scheduler.runUntilIdle();
        runFor(scheduler, seconds, [&] { return failed || (count > 0 && seen >= count); });
        return failed ? 1 : 0;
    } else if (command == "put" && args.size() >= 3) {
        cloud::SettableMetadata metadata;
        metadata.contentType = option(args, "--content-type");
        const auto task = client->storage().putFile(args[1], args[2], metadata);
        const auto stored = await(scheduler, task.result());
        std::cout << stored.fullPath << " " << stored.size << " " << stored.md5Hash << "\n";
    } else if (command == "url" && args.size() == 2) {
        std::cout << await(scheduler, client->storage().downloadUrl(args[1])) << "\n";
    } else if (command == "serve") {
        std::cout << server.downloadBaseUrl() << std::endl;
        runFor(scheduler, std::stod(option(args, "--seconds").value_or("0")), [] { return false; });
    } else {
        throw UsageError("unknown command");
    }
    return 0;
}

}  // namespace

int qvCloud(const std::vector<std::string>& args) {
    if (args.size() < 4 || args[1] != "--data") {
        std::cerr << "usage: qv cloud --data DIR signup|signin|signout|whoami|get|set|query|listen|put|url|serve …\n";
        return 2;
    }
    try {
        return run(args[2], Args(args.begin() + 3, args.end()));
    } catch (const UsageError& error) {
        std::cerr << "qv cloud: " << error.what() << "\n";
        return 2;
    } catch (const quorvel::cloud::BackendFailure& failure) {
        std::cerr << failure.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "qv cloud: " << error.what() << "\n";
        return 1;
    }
}
