#pragma once
#include "common/SubData.h"
#include "data/StoreTables.h"

namespace tarvek {

/// The per-player key/value record kept on the server, by record type.
class ConfigData : public SubData {
public:
  ORVEL_CLASS_NAME("tarvek.data::ConfigData")

  /// The last content read for that type ("guide", "unlock", "systemSet", "storyConfig"), or undefined.
  rt::Value getConfigData(const std::string& type) const { return store::find(configs_, type); }

protected:
  void _handleData(orvel::ResponseContent& rc) override;

private:
  TextTable configs_;
};

}  // namespace tarvek
