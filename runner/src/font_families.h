#pragma once

#include <QStringList>

#include <string>
#include <vector>

namespace quorvel::runner {

// Installed face names in case-insensitive order, each family once (the first of its letter-case
// variants), without empty names and without vertical-writing variants (names starting with "@").
QStringList orderFontFamilies(const QStringList& faces);

// The font families of the system, ordered as above, as UTF-8.
std::vector<std::string> availableFontFamilies();

}  // namespace quorvel::runner
