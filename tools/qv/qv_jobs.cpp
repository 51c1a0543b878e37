#include "qv_jobs.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "core/async/manual_scheduler.h"
#include "core/jobs/preferences_background_job_store.h"
#include "core/jobs/stored_job_list.h"
#include "core/preferences/qt/qsettings_preferences_store.h"

namespace {

int jobsUsage() {
    std::cerr << "usage: qv jobs list [--settings FILE | --json TEXT|-]\n";
    return 2;
}

std::string readAll(std::FILE* in) {
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), in)) > 0) {
        text.append(buffer, n);
    }
    return text;
}

// The stored text under the job list's key; nothing when the key is absent. Throws when the file
// cannot be read or the value is not text.
std::optional<std::string> storedText(const std::string& settingsFile) {
    if (!std::filesystem::is_regular_file(settingsFile)) {
        throw std::runtime_error("no such settings file: " + settingsFile);
    }
    quorvel::ManualScheduler scheduler;
    quorvel::QSettingsPreferencesStore preferences(settingsFile, scheduler);
    const auto read = preferences.getString(std::string(quorvel::jobs::kBackgroundJobsPreferenceKey));
    scheduler.runUntilIdle();
    return read.value();
}

void printJob(const quorvel::jobs::BackgroundJob& job) {
    namespace jobs = quorvel::jobs;
    std::cout << job.id << ' ' << jobs::backgroundJobTypeName(job.type) << ' ' << jobs::backgroundJobStatusName(job.status)
              << ' ' << job.progress << "% attempt " << job.attemptCount << '/' << job.maxAttempts << " updated "
              << job.updatedAt.toIso8601();
    if (job.nextRetryAt) {
        std::cout << " retry " << job.nextRetryAt->toIso8601();
    }
    if (job.lastError) {
        std::cout << " error \"" << *job.lastError << '"';
    }
    std::cout << '\n';
}

}  // namespace

int qvJobs(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1] != "list") {
        return jobsUsage();
    }
    std::optional<std::string> text;
    if (args.size() == 2 || (args.size() == 3 && args[2] == "-")) {
        text = readAll(stdin);
    } else if (args.size() == 4 && args[2] == "--json") {
        text = args[3] == "-" ? readAll(stdin) : args[3];
    } else if (args.size() == 4 && args[2] == "--settings") {
        try {
            text = storedText(args[3]);
        } catch (const std::exception& error) {
            std::cerr << "qv jobs: " << error.what() << '\n';
            return 2;
        }
        if (!text) {
            return 0;  // no key: no jobs
        }
    } else {
        return jobsUsage();
    }
    if (text->empty()) {
        return 0;
    }
    const quorvel::jobs::StoredJobList stored = quorvel::jobs::decodeStoredJobs(*text);
    if (stored.unreadable) {
        std::cerr << "qv jobs: the text is not a JSON array of jobs\n";
        return 1;
    }
    for (const auto& job : stored.jobs) {
        printJob(job);
    }
    for (const auto& problem : stored.problems) {
        std::cerr << "qv jobs: " << problem << '\n';
    }
    return stored.problems.empty() ? 0 : 1;
}
