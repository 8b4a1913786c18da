#pragma once
// A float that stays within 0..1 whatever is written to it: fill amounts and slider
// values clamp on every write, so game code can assign a raw ratio and read back what shows.

#include "platform/core/FieldTraits.h"
#include "platform/core/Math.h"

class Fraction {
public:
    Fraction(float value = 0.0f) : value_(Mathf::Clamp01(value)) {}
    Fraction& operator=(float value) {
        value_ = Mathf::Clamp01(value);
        return *this;
    }
    Fraction& operator+=(float delta) { return *this = value_ + delta; }
    Fraction& operator-=(float delta) { return *this = value_ - delta; }
    operator float() const { return value_; }

private:
    float value_;
};

/// Designer data writes a plain number; values outside 0..1 are clamped as at run time.
template <>
struct FieldTraits<Fraction> : field_detail::PlainCopy<Fraction> {
    static void Read(const nlohmann::json& j, Fraction& v, FieldReader&) { v = field_detail::ReadFloat(j); }
    static void Write(const Fraction& v, nlohmann::ordered_json& j) { j = field_detail::FloatForJson(v); }
};
