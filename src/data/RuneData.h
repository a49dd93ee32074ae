#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// Rune configuration rows with their experience tables, and the runes the player owns.
class RuneData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::RuneData")

  rt::Value runeConfigData;  // 300, in server order
  rt::Value runeGetData;     // 301, in server order
  IntTable runeDic;          // owned runes by instance id

  rt::Value getRuneConfigInfo(int32_t configId) const { return store::find(configs_, configId); }
  rt::Value getRuneInfo(int32_t sId) const { return store::find(runeDic, sId); }
  int32_t getRuneMaxExp(int32_t configId, int32_t level) const { return store::intAt(exps_, configId, level + 1); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  IntTable configs_;
  TableSet exps_;
};

}  // namespace tarvek
