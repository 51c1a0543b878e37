#include "shared/styles/text_style.h"

namespace quorvel {

TextStyle TextStyle::withSize(double newSize) const {
  TextStyle copy = *this;
  copy.size = newSize;
  return copy;
}

TextStyle TextStyle::withWeight(int newWeight) const {
  TextStyle copy = *this;
  copy.weight = newWeight;
  return copy;
}

TextStyle TextStyle::withColor(Argb newColor) const {
  TextStyle copy = *this;
  copy.color = newColor;
  return copy;
}

}  // namespace quorvel
