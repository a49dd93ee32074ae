#pragma once
#include "runtime/core/Handler.h"
#include "runtime/core/Value.h"

namespace orvel {

/// The command channel: sends requests and matches replies to callbacks by code, last in first out.
class ICommand {
public:
  virtual ~ICommand() = default;
  virtual void call(int code, const rt::Handler& callback = rt::Handler(), const rt::Value& param = rt::Value::null(),
                    const rt::Value& callbackParam = rt::Value::null()) = 0;
  virtual void addObserver(int code, const rt::Handler& callback, const rt::Value& callbackParam = rt::Value::null()) = 0;
  virtual void removeObserver(int code, const rt::Handler& callback) = 0;
  virtual void clearCallback() = 0;
  virtual void clearObserver() = 0;
};

}  // namespace orvel
