#pragma once
#include "orvel/core/implement/ResponseContent.h"
#include "orvel/core/interfaces/ISubData.h"

namespace tarvek {

/// Base of every store: only replies with errno 0 reach the store's own hook.
class SubData : public orvel::ISubData {
public:
  void handleData(int code, const rt::Value& param) final;

protected:
  /// Every store overrides this; it sees successful replies of every code.
  virtual void _handleData(orvel::ResponseContent& rc);
};

}  // namespace tarvek
