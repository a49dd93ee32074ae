#pragma once
// The side a picture faces: the left camp's and the right camp's.
namespace tarvek {

struct DirectionType {
  static constexpr const char* 左 = "1";
  static constexpr const char* 右 = "2";
};

}  // namespace tarvek
