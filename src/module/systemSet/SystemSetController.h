#pragma once
// The system settings: the two sound switches kept in the per-player "systemSet" record.
#include "container/ModuleController.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace tarvek {

class SystemSetController : public ModuleController {
public:
  static constexpr const char* kRecordType = "systemSet";

  using ModuleController::ModuleController;

  /// Start-up: reads the record (writing a new one when the read found none), runs done, then sets the
  /// music and click-sound switches from it. Done runs in every case.
  void init(const rt::Handler& done);
  /// isEffect of the record in use.
  bool getIsEffect() const { return record_["isEffect"].toBoolean(); }
  const rt::Value& record() const { return record_; }
  /// False in a run whose read failed: the page must not write its values over the stored record.
  bool canSave() const { return !writesBlocked_; }
  static rt::Value newRecord();

private:
  void read();
  void systemSetInfoHandler(const rt::Value& reply, const rt::Value& param);
  void newRecordSaved(const rt::Value& reply, const rt::Value& param);
  void finishInit();

  rt::Handler initDoneHandler;
  rt::Value record_;
  bool newRecordWritten_ = false;
  bool writesBlocked_ = false;
};

}  // namespace tarvek
