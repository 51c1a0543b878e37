#include "shared/phone/phone_rule.h"

#include <array>

namespace quorvel {
namespace {

using F = PhoneFormat;

constexpr std::array kNgFormats{F{9, "### ### ###"}, F{10, "### ### ####"}, F{11, "#### ### ####"}};
constexpr std::array kGhFormats{F{10, "### ### ####"}};
constexpr std::array kKeFormats{F{10, "#### ######"}};
constexpr std::array kZaFormats{F{10, "### ### ####"}};
constexpr std::array kCmFormats{F{8, "## ## ## ##"}, F{9, "### ## ## ##"}};
constexpr std::array kCiFormats{F{10, "## ## ## ## ##"}};
constexpr std::array kEgFormats{F{11, "#### ### ####"}};
constexpr std::array kTzFormats{F{10, "#### ### ###"}};
constexpr std::array kUgFormats{F{10, "#### ######"}};
constexpr std::array kInFormats{F{10, "##### #####"}};
constexpr std::array kPkFormats{F{11, "#### #######"}};
constexpr std::array kBdFormats{F{11, "#####-######"}};
constexpr std::array kIdFormats{F{11, "####-####-###"}, F{12, "####-####-####"}, F{13, "####-####-#####"}};
constexpr std::array kBrFormats{F{10, "(##) ####-####"}, F{11, "(##) #####-####"}};
constexpr std::array kMxFormats{F{10, "## #### ####"}};
constexpr std::array kNanpFormats{F{10, "(###) ###-####"}};
constexpr std::array kGbFormats{F{11, "##### ######"}};
constexpr std::array kDeFormats{F{10, "#### ######"}, F{11, "#### #######"}, F{12, "#### ########"}};
constexpr std::array kFrFormats{F{10, "## ## ## ## ##"}};
constexpr std::array kItFormats{F{9, "### ### ###"}, F{10, "### ### ####"}};
constexpr std::array kEsFormats{F{9, "### ## ## ##"}};
constexpr std::array kPtFormats{F{9, "### ### ###"}};
constexpr std::array kNlFormats{F{10, "## ########"}};
constexpr std::array kTrFormats{F{11, "#### ### ## ##"}};
constexpr std::array kCnFormats{F{11, "### #### ####"}};
constexpr std::array kJpFormats{F{11, "###-####-####"}};
constexpr std::array kKrFormats{F{10, "###-###-####"}, F{11, "###-####-####"}};
constexpr std::array kAuFormats{F{10, "#### ### ###"}};
constexpr std::array kRuFormats{F{11, "# (###) ###-##-##"}};

// prefix, shown, keeps zero, min, max, formats
constexpr PhoneRule kNg{"0", true, false, 7, 10, kNgFormats};
constexpr PhoneRule kGh{"0", true, false, 7, 9, kGhFormats};
constexpr PhoneRule kKe{"0", true, false, 7, 10, kKeFormats};
constexpr PhoneRule kZa{"0", true, false, 8, 9, kZaFormats};
constexpr PhoneRule kCm{"", true, false, 8, 9, kCmFormats};
constexpr PhoneRule kCi{"", true, true, 8, 10, kCiFormats};
constexpr PhoneRule kEg{"0", true, false, 8, 10, kEgFormats};
constexpr PhoneRule kTz{"0", true, false, 7, 9, kTzFormats};
constexpr PhoneRule kUg{"0", true, false, 7, 9, kUgFormats};
constexpr PhoneRule kIn{"0", false, false, 10, 10, kInFormats};
constexpr PhoneRule kPk{"0", true, false, 9, 10, kPkFormats};
constexpr PhoneRule kBd{"0", true, false, 8, 10, kBdFormats};
constexpr PhoneRule kId{"0", true, false, 8, 12, kIdFormats};
constexpr PhoneRule kBr{"0", false, false, 10, 11, kBrFormats};
constexpr PhoneRule kMx{"", true, false, 10, 10, kMxFormats};
constexpr PhoneRule kNanp{"1", false, false, 10, 10, kNanpFormats};
constexpr PhoneRule kGb{"0", true, false, 9, 10, kGbFormats};
constexpr PhoneRule kDe{"0", true, false, 6, 12, kDeFormats};
constexpr PhoneRule kFr{"0", true, false, 9, 9, kFrFormats};
constexpr PhoneRule kIt{"", true, true, 6, 11, kItFormats};
constexpr PhoneRule kEs{"", true, false, 9, 9, kEsFormats};
constexpr PhoneRule kPt{"", true, false, 9, 9, kPtFormats};
constexpr PhoneRule kNl{"0", true, false, 9, 9, kNlFormats};
constexpr PhoneRule kTr{"0", true, false, 10, 10, kTrFormats};
constexpr PhoneRule kCn{"", true, false, 8, 12, kCnFormats};
constexpr PhoneRule kJp{"0", true, false, 9, 10, kJpFormats};
constexpr PhoneRule kKr{"0", true, false, 8, 10, kKrFormats};
constexpr PhoneRule kAu{"0", true, false, 9, 9, kAuFormats};
constexpr PhoneRule kRu{"8", true, false, 10, 10, kRuFormats};

struct RuleRow {
    std::string_view iso;
    const PhoneRule* rule;
};

constexpr std::array<RuleRow, 65> kRuleRows{{
    {"NG", &kNg}, {"GH", &kGh}, {"KE", &kKe}, {"ZA", &kZa}, {"SA", &kZa}, {"AE", &kZa}, {"CM", &kCm},
    {"CI", &kCi}, {"BJ", &kCi}, {"EG", &kEg}, {"PH", &kEg}, {"TZ", &kTz}, {"UG", &kUg}, {"IN", &kIn},
    {"PK", &kPk}, {"BD", &kBd}, {"ID", &kId}, {"BR", &kBr}, {"MX", &kMx},
    {"US", &kNanp}, {"CA", &kNanp}, {"BS", &kNanp}, {"BB", &kNanp}, {"DO", &kNanp}, {"JM", &kNanp},
    {"PR", &kNanp}, {"TT", &kNanp}, {"AG", &kNanp}, {"DM", &kNanp}, {"GD", &kNanp}, {"KN", &kNanp},
    {"LC", &kNanp}, {"VC", &kNanp}, {"KY", &kNanp}, {"BM", &kNanp}, {"GU", &kNanp}, {"VI", &kNanp},
    {"SX", &kNanp}, {"AI", &kNanp}, {"VG", &kNanp}, {"TC", &kNanp}, {"AS", &kNanp}, {"MP", &kNanp},
    {"MS", &kNanp},
    {"GB", &kGb}, {"GG", &kGb}, {"IM", &kGb}, {"JE", &kGb}, {"DE", &kDe}, {"FR", &kFr}, {"IT", &kIt},
    {"VA", &kIt}, {"ES", &kEs}, {"PT", &kPt}, {"PL", &kPt}, {"NL", &kNl}, {"TR", &kTr}, {"CN", &kCn},
    {"JP", &kJp}, {"KR", &kKr}, {"AU", &kAu}, {"CX", &kAu}, {"CC", &kAu}, {"RU", &kRu}, {"KZ", &kRu},
}};

}  // namespace

std::optional<std::string_view> PhoneRule::patternFor(std::size_t digits) const {
    for (const auto& format : formats) {
        if (static_cast<std::size_t>(format.digits) == digits) {
            return format.pattern;
        }
    }
    return std::nullopt;
}

const PhoneRule* phoneRuleFor(std::string_view iso) {
    for (const auto& row : kRuleRows) {
        if (row.iso == iso) {
            return row.rule;
        }
    }
    return nullptr;
}

}  // namespace quorvel
