/// \file
/// Small sets of enumeration members, one bit per member (bit n for the member of ordinal n),
/// as component properties such as debug options use them.
/// \ingroup framework
#pragma once

/// \addtogroup framework
/// @{

#include <cstdint>
#include <initializer_list>

/// A set of members of the enumeration E (ordinals 0 to 31), a value type: `TSet<E>{a, b}`.
template <class E>
class TSet {
 public:
  /// The empty set.
  constexpr TSet() = default;
  /// The set of the listed members.
  constexpr TSet(std::initializer_list<E> members) {
    for (E m : members) bits_ |= Bit(m);
  }
  /// The set whose bit n is set for each member of ordinal n.
  static constexpr TSet FromBits(std::uint32_t bits) {
    TSet s;
    s.bits_ = bits;
    return s;
  }

  /// m is in the set.
  constexpr bool Contains(E m) const { return (bits_ & Bit(m)) != 0; }
  /// No member is in the set.
  constexpr bool Empty() const { return bits_ == 0; }
  /// The set as bits, bit n for the member of ordinal n.
  constexpr std::uint32_t Bits() const { return bits_; }

  /// Adds m.
  constexpr TSet& Include(E m) {
    bits_ |= Bit(m);
    return *this;
  }
  /// Removes m.
  constexpr TSet& Exclude(E m) {
    bits_ &= ~Bit(m);
    return *this;
  }
  /// Union.
  friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.bits_ | b.bits_); }
  /// Difference.
  friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.bits_ & ~b.bits_); }
  /// Intersection.
  friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.bits_ & b.bits_); }
  /// Same members.
  friend constexpr bool operator==(TSet, TSet) = default;

 private:
  static constexpr std::uint32_t Bit(E m) { return std::uint32_t{1} << static_cast<unsigned>(m); }
  std::uint32_t bits_ = 0;
};

/// @}
