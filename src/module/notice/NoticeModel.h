#pragma once
// Notices from the notice configuration (3100) and from the system-notice push (-3101).
#include <vector>

#include "module/notice/NoticeVo.h"
#include "orvel/game/Model.h"
#include "runtime/core/Value.h"

namespace tarvek {

class NoticeModel : public orvel::Model {
public:
  using orvel::Model::Model;

  /// The notice configuration as the store holds it.
  rt::Value config() const;
  int playSpeed() const;
  /// The rows of the kind, in configuration order.
  std::vector<NoticeVoPtr> getVoListOfType(int type) const;
  /// A notice from one configuration row.
  static NoticeVoPtr getVo(const rt::Value& row);
  /// The announcements of a system-notice push: rank first, final blow second; none without a template row.
  std::vector<NoticeVoPtr> getVoList(const rt::Value& notice) const;
};

}  // namespace tarvek
