#pragma once
// Feature unlocks and button highlights, kept in the per-player "unlock" record.
#include "orvel/core/interfaces/IData.h"
#include "orvel/game/Controller.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace tarvek {

class ControllerContainer;

class UnlockController : public orvel::Controller {
public:
  static constexpr const char* kRecordType = "unlock";

  UnlockController(orvel::ICommand* command, orvel::IData* data, ControllerContainer* controllerContainer);

  /// Start-up: reads the record, or writes a new one when the read found none; done runs in every case.
  void init(const rt::Handler& done);
  /// Writes the whole record, without a callback. Nothing is written in a run whose read failed.
  void saveData();

  /// After a hero level-up: lists the features the new level opened and saves the record (comes with the
  /// unlock announcements).
  void updateLevelChangeList() {}

  /// The record in memory: the truth from start-up on.
  const rt::Value& record() const { return record_; }
  /// A new player's record: thirteen feature ids at 0, eleven button keys at 1.
  static rt::Value newRecord();

private:
  void unlockInfoHandler(const rt::Value& reply, const rt::Value& param);
  void newRecordSaved(const rt::Value& reply, const rt::Value& param);
  void finishInit();

  orvel::IData* data;
  ControllerContainer* controllerContainer;
  rt::Handler initDoneHandler;
  rt::Value record_;
  bool writesBlocked_ = false;
};

}  // namespace tarvek
