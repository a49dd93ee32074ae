#pragma once
#include "common/SubData.h"

namespace tarvek {

/// The server clock: the last server time read, advanced by the local clock since.
class TimeData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::TimeData")

  /// The server time now, in whole seconds.
  int32_t time() const;
  /// When the game server opened, in seconds; 0 before the first 32 reply.
  int32_t serverOpenTime() const { return serverOpenTime_; }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  static double localMs();

  double start_ = 0;
  double stamp_ = 0;
  int32_t serverOpenTime_ = 0;
};

}  // namespace tarvek
