#pragma once
// Where text sits in its rectangle, and the font sizes text may take.
namespace engine {

template <class E>
struct EnumNames;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
};

// 0 left or top, 0.5 centre, 1 right or bottom.
inline float HorizontalFraction(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float VerticalFraction(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

inline constexpr int kMinFontSize = 1;
inline constexpr int kMaxFontSize = 300;

}  // namespace engine
