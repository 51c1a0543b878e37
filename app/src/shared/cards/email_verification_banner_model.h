#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "core/async/scheduler.h"
#include "shared/cards/email_verification_auth.h"

namespace quorvel {

enum class SnackTone { error, secondary, primary };

// The state behind the e-mail verification banner: sending the e-mail, then polling quietly
// for the click on the link, and the "I've Verified" check. Runs on the UI scheduler; results
// that arrive after the model is gone change nothing.
class EmailVerificationBannerModel {
public:
    static constexpr Scheduler::Duration kPollInterval = std::chrono::seconds(3);
    static constexpr int kMaxPolls = 200;
    // Windows this wide are desktop surfaces, where only the compact chip shows.
    static constexpr double kDesktopSurfaceWidth = 900.0;

    using ChangeListener = std::function<void()>;
    using SnackSink = std::function<void(std::string_view catalogKey, SnackTone tone)>;

    EmailVerificationBannerModel(EmailVerificationAuth& auth, Scheduler& scheduler, SnackSink snack);
    EmailVerificationBannerModel(const EmailVerificationBannerModel&) = delete;
    EmailVerificationBannerModel& operator=(const EmailVerificationBannerModel&) = delete;
    ~EmailVerificationBannerModel();

    // Whether a banner of the given form shows for this user and window width.
    static bool shouldShow(const std::optional<VerificationUser>& user, bool compact, double windowWidth);

    void setChangeListener(ChangeListener listener) { onChange_ = std::move(listener); }

    bool sending() const { return sending_; }
    bool sent() const { return sent_; }
    bool polling() const { return timer_ != 0; }
    int pollCount() const { return pollCount_; }
    bool checking() const { return checking_; }

    // "Send Verification Email"; ignored while a send is under way.
    void sendVerificationEmail();
    // "I've Verified".
    void checkVerification();

private:
    void startPolling();
    void stopPolling();
    void scheduleTick();
    void checkSilently();
    // Completes with the verified flag, or nothing when the reload failed.
    Future<std::optional<bool>> isVerifiedNow();
    void onVerified();
    void changed();

    EmailVerificationAuth& auth_;
    Scheduler& scheduler_;
    SnackSink snack_;
    ChangeListener onChange_;
    std::shared_ptr<EmailVerificationBannerModel*> self_;
    bool sending_ = false;
    bool sent_ = false;
    Scheduler::TimerId timer_ = 0;
    int pollCount_ = 0;
    bool checking_ = false;
};

}  // namespace quorvel
