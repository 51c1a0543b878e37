#include "core/jobs/stored_job_list.h"

#include <exception>
#include <utility>

#include "core/jobs/background_job_json.h"

namespace quorvel::jobs {
namespace {

using Json = nlohmann::ordered_json;

// Whether `value` nests deeper than `limit` levels, walked without recursion.
bool nestsDeeperThan(const Json& value, std::size_t limit) {
    std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 1}};
    while (!pending.empty()) {
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured()) {
            continue;
        }
        if (depth > limit) {
            return true;
        }
        for (const auto& child : *current) {
            pending.emplace_back(&child, depth + 1);
        }
    }
    return false;
}

}  // namespace

StoredJobList decodeStoredJobs(std::string_view text) {
    StoredJobList result;
    // The parser keeps its own stack on the heap, so deep nesting cannot overflow it.
    const Json stored = Json::parse(text.begin(), text.end(), nullptr, false);
    if (stored.is_discarded() || !stored.is_array()) {
        result.unreadable = true;
        return result;
    }
    std::size_t index = 0;
    for (const Json& record : stored) {
        const std::string where = "record " + std::to_string(index++) + ": ";
        if (!record.is_object()) {
            result.problems.push_back(where + "not a JSON object");
            continue;
        }
        if (nestsDeeperThan(record, kMaxStoredRecordNesting)) {
            result.problems.push_back(where + "nests deeper than " + std::to_string(kMaxStoredRecordNesting) +
                                      " levels");
            continue;
        }
        try {
            result.jobs.push_back(backgroundJobFromJson(record));
        } catch (const std::exception& error) {
            result.problems.push_back(where + error.what());
        }
    }
    return result;
}

std::string encodeStoredJobs(const std::vector<BackgroundJob>& jobs) {
    Json list = Json::array();
    for (const BackgroundJob& job : jobs) {
        list.push_back(backgroundJobToJson(job));
    }
    return list.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace quorvel::jobs
