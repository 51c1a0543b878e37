#pragma once

#include <vector>

#include "shared/styles/argb.h"

namespace quorvel {

// One drop shadow with a normal blur.
struct BoxShadow {
  Argb color = kBlack;
  double dx = 0;
  double dy = 0;
  double blurRadius = 0;
  double spreadRadius = 0;

  friend bool operator==(const BoxShadow&, const BoxShadow&) = default;
};

using ShadowList = std::vector<BoxShadow>;

}  // namespace quorvel
