#include "shared/cards/email_verification_banner_model.h"

#include <string>
#include <utility>

namespace quorvel {
namespace {

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

}  // namespace

EmailVerificationBannerModel::EmailVerificationBannerModel(EmailVerificationAuth& auth, Scheduler& scheduler,
                                                           SnackSink snack)
    : auth_(auth), scheduler_(scheduler), snack_(std::move(snack)),
      self_(std::make_shared<EmailVerificationBannerModel*>(this)) {}

EmailVerificationBannerModel::~EmailVerificationBannerModel() { stopPolling(); }

bool EmailVerificationBannerModel::shouldShow(const std::optional<VerificationUser>& user, bool compact,
                                              double windowWidth) {
    if (!user || user->isGuest || user->isEmailVerified || isBlank(user->email)) {
        return false;
    }
    return compact || windowWidth < kDesktopSurfaceWidth;
}

void EmailVerificationBannerModel::sendVerificationEmail() {
    if (sending_) {
        return;
    }
    sending_ = true;
    changed();
    std::weak_ptr<EmailVerificationBannerModel*> weak = self_;
    auth_.sendEmailVerification().onComplete([weak](const Outcome<void>& outcome) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        EmailVerificationBannerModel& model = **self;
        model.sending_ = false;
        if (outcome.ok()) {
            model.sent_ = true;
            model.startPolling();
        } else if (model.snack_) {
            model.snack_("emailVerifyFailed", SnackTone::error);
        }
        model.changed();
    });
}

void EmailVerificationBannerModel::startPolling() {
    stopPolling();
    pollCount_ = 0;
    scheduleTick();
}

void EmailVerificationBannerModel::stopPolling() {
    if (timer_ != 0) {
        scheduler_.cancel(timer_);
        timer_ = 0;
    }
}

void EmailVerificationBannerModel::scheduleTick() {
    std::weak_ptr<EmailVerificationBannerModel*> weak = self_;
    timer_ = scheduler_.postDelayed(kPollInterval, [weak] {
        if (const auto self = weak.lock()) {
            EmailVerificationBannerModel& model = **self;
            model.scheduleTick();
            model.checkSilently();
        }
    });
}

void EmailVerificationBannerModel::checkSilently() {
    if (checking_) {
        return;
    }
    if (++pollCount_ > kMaxPolls) {
        stopPolling();
        changed();
        return;
    }
    checking_ = true;
    std::weak_ptr<EmailVerificationBannerModel*> weak = self_;
    isVerifiedNow().onComplete([weak](const Outcome<std::optional<bool>>& outcome) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        EmailVerificationBannerModel& model = **self;
        model.checking_ = false;
        if (outcome.ok() && outcome.value() == std::optional<bool>(true)) {
            model.onVerified();
        }
    });
}

Future<std::optional<bool>> EmailVerificationBannerModel::isVerifiedNow() {
    std::weak_ptr<EmailVerificationBannerModel*> weak = self_;
    return auth_.reloadUser()
        .then([weak]() -> std::optional<bool> {
            const auto self = weak.lock();
            if (!self) {
                return std::nullopt;
            }
            return (*self)->auth_.readEmailVerified();
        })
        .recover([](const std::exception_ptr&) -> std::optional<bool> { return std::nullopt; });
}

void EmailVerificationBannerModel::checkVerification() {
    std::weak_ptr<EmailVerificationBannerModel*> weak = self_;
    isVerifiedNow().onComplete([weak](const Outcome<std::optional<bool>>& outcome) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        EmailVerificationBannerModel& model = **self;
        const std::optional<bool> verified = outcome.ok() ? outcome.value() : std::nullopt;
        if (verified == std::optional<bool>(true)) {
            model.onVerified();
        } else if (!verified) {
            if (model.snack_) {
                model.snack_("emailVerifyCheckFailed", SnackTone::error);
            }
        } else {
            model.startPolling();
            if (model.snack_) {
                model.snack_("emailVerifyNotYet", SnackTone::secondary);
            }
            model.changed();
        }
    });
}

void EmailVerificationBannerModel::onVerified() {
    stopPolling();
    auth_.refreshAuthState();
    if (snack_) {
        snack_("emailVerifySuccess", SnackTone::primary);
    }
    changed();
}

void EmailVerificationBannerModel::changed() {
    if (onChange_) {
        onChange_();
    }
}

}  // namespace quorvel
