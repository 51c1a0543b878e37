#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace quorvel {

class AppLocalizations;

// The rules by which an error's own text is judged and shortened before it may reach the
// user. Lengths are UTF-16 code units.

// Longest error text shown as it is; longer ones are clipped and end in "…".
inline constexpr std::size_t kErrorTextMaxLength = 160;
// A clipped text ends at the last blank at or before this index, or is cut to this length...
inline constexpr std::size_t kErrorTextClipIndex = 159;
// ...when that blank is at this index or lower, or there is none.
inline constexpr std::size_t kErrorTextMinBlankIndex = 40;
// Texts shorter than this are machine text.
inline constexpr std::size_t kErrorTextMinLength = 3;

// The text form of an error: what() of a std::exception, the text of a thrown std::string or
// C string, otherwise (and for no error) the empty text.
std::string errorTextOf(const std::exception_ptr& error);
std::string errorTextOf(const std::exception& error);

// Trims Unicode white space (and the byte order mark) at both ends.
std::string trimText(std::string_view text);

// Strips what machines put in front of a message: a bracketed backend code
// ("[cloud_firestore/not-found] "), an exception type name with an optional parenthesised
// part and a colon ("FooException (x): "), a runtime prefix ("Bad state: ", "Invalid
// argument(s): "...), each once; then keeps the first line (the whole text when that line
// is blank), trimmed.
std::string cleanErrorText(std::string_view text);

// Whether a (cleaned) text looks machine-made rather than a human sentence: shorter than 3
// characters, an upper-case code ("NOT_FOUND"), a lower-case code with hyphens or
// underscores ("not-found"), text beginning with "#", a source reference of a stack frame,
// the runtime's default description of an object; otherwise text without any lower-case or
// caseless letter.
bool isMachineText(std::string_view text);

// Whether a text says that the cloud backend was never initialised.
bool namesUninitialisedBackend(std::string_view text);

// At most kErrorTextMaxLength characters; a longer text is cut at a word break and ends in
// "…" (see the constants above).
std::string clipErrorText(std::string_view text);

// The English text in the catalog's language through the UI text tables; unchanged for
// English or when the tables have no translation.
std::string localizeErrorText(std::string_view text, const AppLocalizations& l10n);

}  // namespace quorvel
