#pragma once
// The system settings: the two sound switches kept in the per-player "systemSet" record, and the page
// with the switches and the head chooser.
#include "container/ModuleController.h"
#include "module/systemSet/SystemSetConfig.h"
#include "module/systemSet/SystemSetView.h"
#include "module/util/RequestChain.h"
#include "module/util/PlayerRecord.h"
#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace rt {
class Event;
}
namespace ulvar {
struct ListClickEvent;
}

namespace tarvek {

class CardItemRendererVo;
namespace module::publicComponents {
class HeadItemRendererUI;
}

class SystemSetController : public ModuleController {
public:
  static constexpr const char* kRecordType = SystemSetConfig::kRecordType;

  SystemSetController(orvel::ICommand* cmd, orvel::IData* gameData, WindowContainer* windows,
                      ResourceContainer* resources, ControllerContainer* controllers);

  /// Start-up: reads the record (writing a new one, and reading it back, when the read succeeded and found
  /// none), runs done, then sets the music and click-sound switches from it. A read still failing after its
  /// retries leaves the stored record alone: the defaults serve this run and nothing of the type is
  /// written. Done runs in every case.
  void init(const rt::Handler& initDoneHandler);
  /// isEffect of the stored record; true before any record is read.
  bool getIsEffect() const;
  /// The record in use this run.
  const rt::Value& record() const { return record_; }
  /// False in a run whose read failed: nothing of the type is written.
  bool canSave() const { return !writesBlocked_; }
  static rt::Value newRecord();
  /// Opens the page of the two switches and the head chooser; also its re-show function.
  virtual void showWindow();
  SystemSetView& view() { return view_; }

private:
  void recordRead(const PlayerRecordRead& read);
  void newRecordSaved(const rt::Value& reply, const rt::Value& param);
  void finishInit(bool applySwitches);

  /// Appends the record read and the owned-cards read to chain and runs it.
  void readPage(RequestChain chain);
  void pageDataRead();
  void fillAndPush(const rt::Value& record);
  void soundOff();
  void soundOn();
  void effectOff();
  void effectOn();
  void pageTapped(rt::Event& e);
  void closePage();
  void closeSaved(double showing);
  void openChooser();
  void chooserTapped(rt::Event& e);
  void headTapped(ulvar::ListClickEvent* click);
  void headChosen(const rt::Value& reply, const rt::Value& param);
  void renderHead(module::publicComponents::HeadItemRendererUI* item, CardItemRendererVo* vo);

  SystemSetView view_;
  bool pageReadOk_ = false;
  bool createdThisOpening_ = false;
  rt::Lifetime alive_;

  PlayerRecordReader reader_;
  rt::Handler initDoneHandler_;
  rt::Value record_;
  bool newRecordWritten_ = false;
  bool writesBlocked_ = false;
};

}  // namespace tarvek
