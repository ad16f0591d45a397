#pragma once
// The names layouts give an enum's values. An enum that a layout may set specialises
//   template <> struct EnumNames<E> {
//       static constexpr std::array<std::string_view, N> kNames{"First", "Second"};
//   };
// with one name per value, in value order from 0. The loader takes only these names, so a
// bare number or a misspelt name fails the load instead of landing out of range.

#include <array>
#include <string_view>

namespace engine {

template <class E>
struct EnumNames;

}  // namespace engine
