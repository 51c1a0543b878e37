#pragma once

#include "core/navigation/app_destination.h"

#include <span>
#include <string_view>
#include <vector>

namespace quorvel::navigation {

// Number of rows in the destination table, and of those that are navigable.
inline constexpr std::size_t kDestinationCount = 250;
inline constexpr std::size_t kNavigableDestinationCount = 199;

// The constant table of every place in the application, in table order (the order decides every
// first-row rule). Built once on first use and shared by reference for the life of the process.
std::span<const AppDestination> appDestinations();

// The first row whose id equals `id` exactly, navigable or not; null when none.
const AppDestination* destinationById(std::string_view id);
// The first navigable row whose path pattern equals `path` exactly (no parameter matching).
const AppDestination* destinationByPath(std::string_view path);
// The navigable row that a concrete location stands for: the exact path first, then the first
// navigable pattern with the same number of segments whose literal segments all match.
const AppDestination* destinationForLocation(std::string_view location);
// The rows without a non-navigable reason, in table order.
const std::vector<const AppDestination*>& navigableDestinations();

}  // namespace quorvel::navigation
