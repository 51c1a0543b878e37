#include "qv_text.h"

#include <iostream>
#include <map>

#include "core/text/date_query.h"
#include "core/text/query_fold.h"
#include "core/text/script_direction.h"
#include "core/text/spelled_numbers.h"
#include "shared/phone/phone_countries.h"
#include "shared/phone/phone_number_input.h"
#include "l10n/app_localizations.h"
#include "shared/errors/user_message.h"

#include <stdexcept>

namespace {

using Args = std::vector<std::string>;

int textUsage() {
    std::cerr << "usage: qv text fold TEXT\n"
                 "       qv text spell TEXT LANGUAGE\n"
                 "       qv text dates QUERY\n"
                 "       qv text direction TEXT\n"
                 "       qv text phone NUMBER COUNTRY\n"
                 "       qv text user-message ERROR_TEXT [LANGUAGE]\n";
    return 2;
}

const char* phoneProblemName(quorvel::PhoneProblem problem) {
    switch (problem) {
        case quorvel::PhoneProblem::empty:
            return "empty";
        case quorvel::PhoneProblem::tooShort:
            return "tooShort";
        case quorvel::PhoneProblem::tooLong:
            return "tooLong";
        case quorvel::PhoneProblem::invalid:
            return "invalid";
    }
    return "invalid";
}

int fold(const Args& args) {
    std::cout << quorvel::text::foldQueryText(std::string_view(args.at(2))) << '\n';
    return 0;
}

int spell(const Args& args) {
    if (args.size() < 4) {
        return textUsage();
    }
    const auto value = quorvel::text::SpelledNumbers::parse(std::string_view(args[2]), args[3]);
    std::cout << (value ? std::to_string(*value) : std::string("none")) << '\n';
    return 0;
}

int dates(const Args& args) {
    std::cout << quorvel::text::describeDateHits(args.at(2)) << '\n';
    return 0;
}

int direction(const Args& args) {
    const auto found = quorvel::text::ScriptDirection::of(std::string_view(args.at(2)));
    std::cout << (found ? std::string(quorvel::text::toString(*found)) : std::string("none")) << '\n';
    return 0;
}

int phone(const Args& args) {
    if (args.size() < 4) {
        return textUsage();
    }
    const auto country = quorvel::PhoneCountries::byIso(std::string_view(args[3]));
    if (!country) {
        std::cout << "unknown country " << args[3] << '\n';
        return 0;
    }
    const auto entry = quorvel::PhoneNumberInput::check(*country, args[2]);
    if (entry.isValid()) {
        std::cout << "valid " << *entry.e164() << '\n';
    } else {
        std::cout << "invalid " << phoneProblemName(*entry.problem()) << '\n';
    }
    return 0;
}

// The sentence a user sees for an error whose text form is the argument.
int userMessage(const Args& args) {
    const std::string language = args.size() > 3 ? args[3] : "en";
    try {
        const auto& l10n = quorvel::lookupAppLocalizations(language);
        std::cout << quorvel::userMessageFor(std::runtime_error(args.at(2)), std::nullopt, &l10n) << '\n';
    } catch (const std::invalid_argument& error) {
        std::cerr << "qv text user-message: " << error.what() << '\n';
        return 2;
    }
    return 0;
}

}  // namespace

int qvText(const Args& args) {
    static const std::map<std::string, int (*)(const Args&)> kCommands{
        {"fold", fold}, {"spell", spell}, {"dates", dates}, {"direction", direction}, {"phone", phone},
        {"user-message", userMessage}};
    if (args.size() < 3) {
        return textUsage();
    }
    const auto command = kCommands.find(args[1]);
    if (command == kCommands.end()) {
        return textUsage();
    }
    return command->second(args);
}
